// The screen of an item search: the icon column (category, seller location, filters)
// at the left and, in an extra-panel container, the result list
// (QDXItemSearchViewController). A tap on an icon unfolds its filter panel over the
// list, primed from the search request; the panel reports to the list, which applies
// the choice and closes it. The main screen keeps one for the toolbar's searches
// (setKeyword, setPositiveSearch); the navigator makes one per search URL by name
// ("initWithQueryUrl:"). Clicks of the list and the column are recorded on this page
// ("Class2PageMap": "SearchItemList"); dataForUserTrack tells how the search began.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDSDK/Classes/UserTrack/UIViewController+QDUserTrack.h"
#include "Libraries/QDUI/Controllers/QDIconSplitViewController.h"

class QDXItemSearchCategoryViewController;
class QDXItemSearchFilterViewController;
class QDXItemSearchIconViewController;
class QDXItemSearchLocationFilterViewController;
class QDXItemSearchViewController;

class QDItemSearchSplitViewController : public QDIconSplitViewController, public QDUserTrackPage {
    QD_CLASS(QDItemSearchSplitViewController, QDIconSplitViewController)
public:
    static constexpr const char* kLoadingIconURL = "bundle://left_icon_loading.png";
    static constexpr const char* kCategoryIconURL = "bundle://item_search_category_filter_icon.png";
    static constexpr const char* kLocationIconURL = "bundle://item_search_location_filter_icon.png";
    static constexpr const char* kFilterIconURL = "bundle://item_search_filter_icon.png";

    // Fields only; use init or initWithQueryUrl.
    QDItemSearchSplitViewController() = default;
    static std::shared_ptr<QDItemSearchSplitViewController> init();
    static std::shared_ptr<QDItemSearchSplitViewController> initWithQueryUrl(const std::string& url);

    // The result list, made on first use.
    const std::shared_ptr<QDXItemSearchViewController>& searchViewController();
    std::shared_ptr<QDXItemSearchIconViewController> iconColumn();

    std::optional<std::string> keyword() const;
    // The list's new keyword, then any open panel closes.
    void setKeyword(const std::optional<std::string>& keyword);
    bool positiveSearch() const { return positiveSearch_; }
    void setPositiveSearch(bool value);
    int viewMode() const { return viewMode_; }
    void setViewMode(int mode);
    std::shared_ptr<UIViewController> preContentViewController() const;
    void setPreContentViewController(const std::shared_ptr<UIViewController>& controller);
    const std::optional<std::string>& trackCode() const { return trackCode_; }
    void setTrackCode(std::optional<std::string> code) { trackCode_ = std::move(code); }

    // The panels, as they are now (nil until their icon is first tapped).
    const std::shared_ptr<QDXItemSearchCategoryViewController>& categoryPanel() const { return categoryPanel_; }
    const std::shared_ptr<QDXItemSearchLocationFilterViewController>& locationPanel() const { return locationPanel_; }
    const std::shared_ptr<QDXItemSearchFilterViewController>& switchPanel() const { return switchPanel_; }

    std::shared_ptr<QDIconTableViewController> iconMasterController() override;
    std::shared_ptr<QDExtraViewContainerController> iconDetailController() override;
    std::shared_ptr<UIViewController> controllerForObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                                     const NSIndexPath& indexPath) override;
    Value dataForUserTrack() const override;
    void viewDidUnload() override;

private:
    std::shared_ptr<QDXItemSearchViewController> searchViewController_;
    std::shared_ptr<QDXItemSearchCategoryViewController> categoryPanel_;
    std::shared_ptr<QDXItemSearchLocationFilterViewController> locationPanel_;
    std::shared_ptr<QDXItemSearchFilterViewController> switchPanel_;
    bool positiveSearch_ = false;
    int viewMode_ = 0;
    std::optional<std::string> trackCode_;
};
