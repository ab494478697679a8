// The tag panel above the brand map page: it loads the tag document of the global
// shopping site, shows one button per category tag (four a line from x 16) and per
// country tag (four a line from x 448) under the headings "分类" and "国家", and tells its
// delegate the chosen tag with the brand list data URL for the chosen ids.
//
// The first category is marked after every build of the buttons. A category tap marks it,
// clears the country mark and takes its "tagId" as catId with countryId 0; a country tap
// marks it and takes its "tagId" as countryId, keeping the category. Each build starts
// again from catId and countryId 0. A document without categories marks nothing and
// tells the delegate nothing; a failed or unreadable one changes nothing.
//
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDPageKit/QDTagPanel.h"
#include "Platform/TableFramework/Network/URLRequestDelegate.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"

class QDGlobalBrand;
class UIButton;
class URLRequest;

class QDBrandTagViewDelegate {
public:
    virtual ~QDBrandTagViewDelegate() = default;
    virtual void didSelectBrandTagBrandTagURL(const std::shared_ptr<QDGlobalBrand>& tag, const std::string& url) = 0;
};

class QDBrandTagView : public UIView, public URLRequestDelegate {
    QD_CLASS(QDBrandTagView, UIView)
public:
    static constexpr int kCountryTagBase = 100;
    static constexpr int kNoCountryTag = 100;
    static constexpr int kTagsPerLine = 4;
    static constexpr double kTagLineHeight = 40;

    explicit QDBrandTagView(const CGRect& frame);

    const std::vector<std::shared_ptr<QDGlobalBrand>>& catGroup() const { return catGroup_; }
    const std::vector<std::shared_ptr<QDGlobalBrand>>& countryGroup() const { return countryGroup_; }
    const std::vector<std::shared_ptr<UIButton>>& catButtonArray() const { return catButtonArray_; }
    const std::vector<std::shared_ptr<UIButton>>& countryButtonArray() const { return countryButtonArray_; }
    int catId() const { return catId_; }
    int countryId() const { return countryId_; }
    // The tag document's request, made once.
    const std::shared_ptr<URLRequest>& brandTagRequest();
    const std::optional<Date>& loadedTime() const { return load_.loadedTime(); }
    QDBrandTagViewDelegate* brandDelegate() const { return brandDelegate_.get(); }
    void setBrandDelegate(WeakDelegate<QDBrandTagViewDelegate> delegate) { brandDelegate_ = std::move(delegate); }

    // The tag document's address and the brand list data URL for the ids.
    static std::string brandTagDocumentURL();
    static std::string brandListDataURL(int countryId, int catId);

    // Loads the document when no load runs and nothing is loaded yet or it is outdated.
    void getBrandTags();
    // The same, only for a loaded, outdated document (the page's reload path).
    void reloadIfNeeded();
    bool isLoading() const { return load_.isLoading(); }
    bool isLoaded() const { return load_.isLoaded(); }
    bool isOutdated() const { return load_.isOutdated(); }

    void addBrandTags();
    void selectCatTag(int index);
    // kNoCountryTag marks none.
    void selectCountryTag(int index);
    void tagClicked(const std::shared_ptr<NSObject>& sender);

    void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) override;

private:
    std::vector<std::shared_ptr<QDGlobalBrand>> catGroup_, countryGroup_;
    std::vector<std::shared_ptr<UIButton>> catButtonArray_, countryButtonArray_;
    int catId_ = 0, countryId_ = 0;
    QDTagPanel::TagDocumentLoad load_;
    WeakDelegate<QDBrandTagViewDelegate> brandDelegate_;
};
