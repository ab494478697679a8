// The base of the item result lists (the item search results, the shop's items): a
// 70-point title bar with the list's title, the result count, a bar of four sort
// buttons and a list/grid switch, over a table of the items, one a row in list mode
// (viewMode 1) or several a row in grid mode (any other value; 5 in landscape, 3 in
// portrait). A tap on an item opens the paged item-detail home over the same model at
// that item (reached by name: "QDXItemDetailHomeController"), pushed with style 5.
//
// Subclasses supply the model (itemModel), the rows (itemDataSource), the look of the
// sort buttons (sortButtonsInfo) and what a sort button does (sortButtonTouchedAtIndex);
// the base only switches the mode. A switch of mode or a rotation keeps the first
// visible item in view. An empty result reads "共0件宝贝" and hides the sort bar and
// the switch. The title is narrowed so that title, count and a 30-point gap fit
// before the sort bar.
#pragma once

#include <memory>
#include <optional>
#include <vector>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDSDK/Classes/Requests/VOXSearchRequest.h"
#include "Libraries/QDUI/Controllers/QDTableViewController.h"
#include "Platform/Packages/SegmentedControl/SegmentedControl.h"
#include "Platform/Packages/SegmentedControl/SlidingSegmentedControl.h"
#include "QDXItemListDataSource.h"
#include "QDXListTitleBar.h"

class UILabel;

class QDXItemListViewController : public QDTableViewController,
                                  public SegmentedControlDelegate,
                                  public SlidingSegmentedControlDelegate {
    QD_CLASS(QDXItemListViewController, QDTableViewController)
public:
    static constexpr int kListViewMode = 1;
    static constexpr int kGridViewMode = 0;
    static constexpr int kSortButtonCount = 4;
    static constexpr uint32_t kGridItemsLandscape = 5;
    static constexpr uint32_t kGridItemsPortrait = 3;
    static constexpr auto kTitleBarHeight = QDXListTitleBar::kHeight;
    static constexpr auto kTitleFontSize = QDXListTitleBar::kTitleFontSize;
    static constexpr auto kTitleLabelFrame = QDXListTitleBar::kTitleLabelFrame;
    static constexpr auto kCountLabelFrame = QDXListTitleBar::kCountLabelFrame;
    static constexpr auto kCountGap = QDXListTitleBar::kCountGap;
    static constexpr auto kTitleToSortBarGap = QDXListTitleBar::kTitleToSortBarGap;
    static constexpr double kSwitchRightMargin = 20;
    static constexpr double kSwitchRaise = 5;
    static constexpr auto kSortSegmentSize = QDXListTitleBar::kSortSegmentSize;
    // The sort bar's right margin: the switch's room (18 + 64 + 20).
    static constexpr double kSortBarRightMargin = 102;
    static constexpr auto kSortBarY = QDXListTitleBar::kSortBarY;
    static constexpr auto kSortArrowSpace = QDXListTitleBar::kSortArrowSpace;
    static constexpr auto kSortTitleWhite = QDXListTitleBar::kSortTitleWhite;
    static constexpr const char* kSwitchImageName = "shop_check_box";
    static constexpr const char* kSwitchThumbImageName = "shop_check_box_thumb";
    static constexpr auto kSortDividerImageURL = QDXListTitleBar::kSortDividerImageURL;
    static constexpr const char* kEmptyCountText = "共0件宝贝";
    static constexpr const char* kItemDetailHomeClass = "QDXItemDetailHomeController";
    static constexpr const char* kWrappedDetailHomeSelector = "wrappedDetailHomeWithDataModel:currentDataIndex:";

    explicit QDXItemListViewController(UITableViewStyle style = UITableViewStylePlain);

    // ----- hooks
    // The list's model, made on first use (a plain service model here).
    virtual std::shared_ptr<QDSDKRequestModel> itemModel();
    // The rows over itemModel, made on first use (newItemDataSource) with the items per row set.
    std::shared_ptr<QDXItemListDataSource> itemDataSource();
    // The kind of rows the list shows: a plain item list here.
    virtual std::shared_ptr<QDXItemListDataSource> newItemDataSource();
    // The look of the four sort buttons: "title", "backgroundImage",
    // "selectedBackgroundImage", "buttonImage" (made on first use).
    virtual const Value& sortButtonsInfo();
    // A touch down on sort button i: nothing here.
    virtual void sortButtonTouchedAtIndex(int index) {}
    // Position 0 of the switch is list mode, 1 grid mode; others are ignored.
    virtual void switchPositionSelected(int index);

    int viewMode() const { return viewMode_; }
    // Another mode is kept and the rows rearranged.
    void setViewMode(int mode);
    // 1 in list mode, else 5 in landscape and 3 in portrait, as far as the table's width
    // holds them (QDXMultiItemViewCell::tilesFittingRowWidth).
    uint32_t itemsPerLine();
    // The data source's items per row set to itemsPerLine.
    void initializeNumberOfLines();
    void reArrangeTableData();
    void refreshTitleView();
    // The model reset, the table back at its voz, then loaded again.
    void reload() override;
    // Opens the item-detail home at the item when the rows hold it.
    void gotoShowDetailForItem(const std::shared_ptr<QDWapItem>& item);
    // Registered as "qdAuctionDidSelected:" (a grid tile was tapped).
    void qdAuctionDidSelected(const std::shared_ptr<QDWapItem>& item);

    void setTitle(const std::string& title) override;

    const std::shared_ptr<UIView>& titleView() const { return titleView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& countLabel() const { return countLabel_; }
    const std::shared_ptr<SegmentedControl>& sortBar() const { return sortBar_; }
    const std::shared_ptr<SlidingSegmentedControl>& modeSwitch() const { return modeSwitch_; }

    // ----- table screen
    void createModel() override;
    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    void didShowModel(bool firstTime) override;
    void showEmpty(bool show) override;
    void showError(bool show) override;
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;

    // ----- sort bar and switch
    std::shared_ptr<UIButton> buttonForAtIndex(SegmentedControl* control, int index) override;
    void touchDownAtSegmentIndex(int index) override { sortButtonTouchedAtIndex(index); }
    void slidingSegmentedControlDidSelectIndex(SlidingSegmentedControl* control, int index) override {
        switchPositionSelected(index);
    }

protected:
    bool isOnScreen();
    // The sort bar shows the button whose code (codesForSetting) is the order, and the
    // price button's arrow: up for 1, down for 2, none for another button.
    void showOrderOnSortBar(int32_t order, const std::vector<std::string>& codesForSetting);
    // Gives the request the order of sort button i (codes); answers the new order when
    // it changed.
    static std::optional<int32_t> changeOrderToButton(VOXSearchRequest& request, const std::vector<std::string>& codes,
                                                      int index);

    std::shared_ptr<QDSDKRequestModel> itemModel_;
    std::shared_ptr<QDXItemListDataSource> itemDataSource_;
    Value sortButtonsInfo_;

private:
    int viewMode_ = kGridViewMode;
    std::shared_ptr<UIView> titleView_;
    std::shared_ptr<UILabel> titleLabel_, countLabel_;
    std::shared_ptr<SegmentedControl> sortBar_;
    std::shared_ptr<SlidingSegmentedControl> modeSwitch_;
};
