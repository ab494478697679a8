// The result list of an item search (the right side of the item search split screen):
// an item list over QDKAPIItemSearchModel whose four sort buttons pick the request's
// sort code (popularity 0, credit 3, price 1/2 toggled by the price button, sales 4),
// with the hot-search words in two columns under an empty result, and the receiver of
// the filter panels' choices.
//
// A search arrives by setKeyword (the whole request is reset first; the same keyword
// again does nothing), by configureFromQueryUrl (a search URL's query, once at
// creation) or by a tap on a hot word (a setKeyword that adds no history entry). Each
// change of order or filter that differs from the request is recorded as a click on
// the split screen ("Page_SearchItemList_Button-…") and reloads page 1 once. The sort
// bar follows the request's order through its orderBy observers.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "QDFilterDelegate.h"
#include "QDKAPIItemSearchModel.h"
#include "QDVozSearchModel.h"
#include "QDXItemListViewController.h"

class ActivityLabel;

class QDXItemSearchViewController : public QDXItemListViewController, public QDFilterDelegate {
    QD_CLASS(QDXItemSearchViewController, QDXItemListViewController)
public:
    static constexpr const char* kPassiveSearch = "passive";
    static constexpr const char* kInitiativeSearch = "initiative";
    static constexpr const char* kListReason = "itemsearch_itemlist";
    static constexpr const char* kSortReason = "itemsearch_itemsort";
    static constexpr const char* kCountFormat = "共%ld件宝贝";
    static constexpr const char* kListClick = "Page_SearchItemList_Button-List";
    static constexpr const char* kGridClick = "Page_SearchItemList_Button-Smallpic";
    static constexpr CGSize kHotKeywordViewSize{520, 200};
    static constexpr const char* kHotLineImageURL = "bundle://hot_search_segment_line.png";
    static constexpr double kHotLineY = 40;
    static constexpr CGRect kHotLoadingFrame{{0, 100}, {520, 50}};
    static constexpr const char* kHotLoadingText = "正在加载...";
    static constexpr double kHotColumnsWidth = 230;
    static constexpr CGSize kHotButtonSize{170, 24};
    static constexpr double kHotButtonsY = 64;
    static constexpr double kHotRankSize = 24;
    static constexpr double kHotLabelGap = 5;
    static constexpr const char* kHotRankImageFormat = "bundle://hot_search_voz_%d.png";

    explicit QDXItemSearchViewController(UITableViewStyle style = UITableViewStylePlain);
    ~QDXItemSearchViewController() override;

    // The tracking control of a sort code ("" for codes outside 0-4).
    static std::string orderClickName(int32_t order);

    std::shared_ptr<QDSDKRequestModel> itemModel() override;
    std::shared_ptr<QDXItemListDataSource> newItemDataSource() override;
    // itemModel after handing it the positive-search flag.
    std::shared_ptr<QDKAPIItemSearchModel> searchModel();
    const std::shared_ptr<KAPISearchRequest>& searchRequest() { return searchModel()->searchRequest(); }
    const std::shared_ptr<QDVozSearchModel>& hotSearchModel();

    bool positiveSearch() const { return positiveSearch_; }
    void setPositiveSearch(bool value) { positiveSearch_ = value; }
    const std::optional<std::string>& keyword() const { return keyword_; }
    void setKeyword(const std::optional<std::string>& keyword);
    const std::string& searchType() const { return searchType_; }
    void setSearchType(std::string type) { searchType_ = std::move(type); }
    const std::optional<std::string>& contentChangeReason() const { return contentChangeReason_; }
    // Configures the request from a search URL's query and loads.
    void configureFromQueryUrl(const std::string& url);
    // Makes the sort bar show the request's order.
    void setOrderSegmentStatus();
    // Registered as "hotKeywordButtonClicked:".
    void hotKeywordButtonClicked(const std::shared_ptr<NSObject>& sender);
    const std::shared_ptr<UIView>& hotKeywordView() const { return hotKeywordView_; }
    const std::shared_ptr<ActivityLabel>& hotLoadingView() const { return hotLoadingView_; }

    void finishFilterWithFrom(const Value& filter, UIViewController* sender) override;

    void sortButtonTouchedAtIndex(int index) override;
    void switchPositionSelected(int index) override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void didShowModel(bool firstTime) override;
    void showEmpty(bool show) override;
    std::shared_ptr<UIView> footerViewForEmpty() override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    // A failed hot-word load ends the spinner; the next empty result asks again.
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;

private:
    // Records a click on the split screen around the list.
    void recordClick(const std::string& control);
    void addHotKeywordButtons();
    // The spinner under the hot-word line while the hot words load.
    void showHotLoading(bool show);
    // The request's text filter from a panel, applied when it differs; answers whether it changed.
    static bool applyTextFilter(const Value& value, std::optional<std::string>& current);

    std::shared_ptr<QDKAPIItemSearchModel> searchModel_;
    std::shared_ptr<QDVozSearchModel> hotSearchModel_;
    std::shared_ptr<UIView> hotKeywordView_;
    std::shared_ptr<ActivityLabel> hotLoadingView_;
    bool positiveSearch_ = false;
    std::optional<std::string> keyword_;
    std::string searchType_ = kPassiveSearch;
    std::optional<std::string> contentChangeReason_;
    int orderObserverToken_ = 0;
};
