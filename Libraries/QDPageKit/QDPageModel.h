// The model of a page document. It loads the document from the page URL through the URL
// cache, parses it on a thread of its own (templates, then "@initial" data from the page
// URL's "_initialData", then "@local" data from the document), and either builds the pages
// for portrait and landscape at once or, when the document names a data URL, keeps the
// content until the page controller has the page data. A document that is not a JSON
// object, or whose page class object gives no page, fails with "QDPageError" and its
// cache entry is removed, so the next load asks the network.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDPageKit/QDPageParsing.h"
#include "Libraries/QDSDK/Classes/QDURLRequestModel.h"

class QDPage;

class QDPageModel : public QDURLRequestModel {
    QD_CLASS(QDPageModel, QDURLRequestModel)
public:
    static constexpr const char* kPortraitKey = "_portrait";
    static constexpr const char* kLandscapeKey = "_landscape";

    QDPageModel() = default;
    static std::shared_ptr<QDPageModel> initWithPageURLPageExpirationAge(std::string pageURL, double age);

    const std::string& pageURL() const { return pageURL_; }
    void setPageURL(std::string url) { pageURL_ = std::move(url); }
    double pageExpirationAge() const { return pageExpirationAge_; }
    void setPageExpirationAge(double age) { pageExpirationAge_ = age; }
    unsigned pageRequestCachePolicy() const { return pageRequestCachePolicy_; }
    void setPageRequestCachePolicy(unsigned policy) { pageRequestCachePolicy_ = policy; }
    const Value& pageInitialData() const { return pageInitialData_; }
    void setPageInitialData(Value data) { pageInitialData_ = std::move(data); }
    const Value& pageContent() const { return pageContent_; }
    void setPageContent(Value content) { pageContent_ = std::move(content); }
    const std::string& pageDataURL() const { return pageDataURL_; }
    void setPageDataURL(std::string url) { pageDataURL_ = std::move(url); }
    const std::shared_ptr<QDPage>& portraitPage() const { return portraitPage_; }
    void setPortraitPage(std::shared_ptr<QDPage> page) { portraitPage_ = std::move(page); }
    const std::shared_ptr<QDPage>& landscapePage() const { return landscapePage_; }
    void setLandscapePage(std::shared_ptr<QDPage> page) { landscapePage_ = std::move(page); }
    // The page of the root orientation, falling back to the other one.
    std::shared_ptr<QDPage> page() const;
    void clearPages();
    std::vector<std::shared_ptr<NSObject>>& itemObjectList() { return itemObjectList_; }
    void setItemObjectList(std::vector<std::shared_ptr<NSObject>> list) { itemObjectList_ = std::move(list); }

    // load:more: (the more-flag is ignored).
    void loadMore(unsigned cachePolicy, bool more) override;
    bool isOutdated() const override;

    // ----- document readers (static: the parse runs on its own thread)
    // Only "_portrait", "_landscape" and the members named by a page class.
    static Dictionary getValidPageContent(const Dictionary& content);
    // The first member named by a page class (its name and attributes), or nullopt.
    static std::optional<std::pair<std::string, Value>> getClassPageContent(const Dictionary& content);
    static std::string getPageDataURL(const Dictionary& content);

    // Builds the pages of the content: "_portrait" and/or "_landscape" → page, or the
    // failure marker (nil Value in the answer) when the class object gave nothing.
    struct BuiltPages {
        std::optional<std::shared_ptr<QDPage>> portrait;  // present: tried; nullptr: failed
        std::optional<std::shared_ptr<QDPage>> landscape;
        bool failed() const { return (portrait && !*portrait) || (landscape && !*landscape); }
    };
    BuiltPages parsePagesWithRawPageContent(const Dictionary& content) const;
    // Builds and installs the pages; YES when one failed (that orientation keeps its page).
    bool parsePagesWithPageContent(const Dictionary& content);
    // Rebuilds itemObjectList from the data with the pages' item templates.
    void scrapItemObjectsFromPageData(const Value& data);

    // ----- request callbacks
    void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) override;

private:
    struct Record {
        std::string dataURL;
        Value content;
        BuiltPages pages;
        Value localData;
    };
    // The parse (on its own thread): the record, or the error to report.
    std::function<void()> handleRequestDidFinishLoadInBackground(const std::shared_ptr<URLRequest>& request,
                                                                 unsigned generation);
    void callSuperRequestDidFinishLoad(const std::shared_ptr<URLRequest>& request, Record record);
    void callRequestDidFailLoadWithObjects(const std::shared_ptr<URLRequest>& request,
                                           const std::shared_ptr<NSError>& error);

    std::string pageURL_;
    double pageExpirationAge_ = 0;
    unsigned pageRequestCachePolicy_ = 0;
    Value pageInitialData_;
    Value pageContent_;
    std::string pageDataURL_;
    std::shared_ptr<QDPage> portraitPage_;
    std::shared_ptr<QDPage> landscapePage_;
    std::vector<std::shared_ptr<NSObject>> itemObjectList_;
    QDPageParsing::AnswerGeneration generation_;
};
