/*
 * Runs an item result list screen: viewDidLoad builds a title bar with the title and count labels,
 * the sort bar and the list/grid switch above the table. itemModel and itemDataSource are made
 * lazily. The data source's items per row follow viewMode, the orientation and the table's width.
 * reArrangeTableData applies that count again after a mode switch, a rotation or a resize of the
 * root view, and keeps the first visible items in view. A tap on a list row or a grid tile finds
 * the item in the data source's list and pushes the detail home, made by class name, over the same
 * model.
 */
#include "QDXItemListViewController.h"

#include <algorithm>

#include "Libraries/QDCore/QDOrientation.h"
#include "Platform/UIKit/UIWindow.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDTransitionAnimations.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDNavigationController.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Libraries/QDUI/Views/QDSizeReportingView.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "QDItemTableViewItem.h"
#include "QDXListTitleBar.h"
#include "QDXMultiItemViewCell.h"

QD_REGISTER_CLASS(QDXItemListViewController, b) {
    b.selector("qdAuctionDidSelected:", &QDXItemListViewController::qdAuctionDidSelected);
    b.property("viewMode", &QDXItemListViewController::viewMode, &QDXItemListViewController::setViewMode);
}

QDXItemListViewController::QDXItemListViewController(UITableViewStyle style) : QDTableViewController(style) {}

std::shared_ptr<QDSDKRequestModel> QDXItemListViewController::itemModel() {
    // Made on the first call and kept, so createModel, reload and the detail push all share one
    // instance.
    if (!itemModel_) itemModel_ = std::make_shared<QDSDKRequestModel>();
    return itemModel_;
}

std::shared_ptr<QDXItemListDataSource> QDXItemListViewController::itemDataSource() {
    if (!itemDataSource_) {
        // The model is attached and the items per row are set before the source is first returned.
        // initializeNumberOfLines needs itemDataSource_ to be assigned already.
        itemDataSource_ = newItemDataSource();
        itemDataSource_->setModel(itemModel());
        initializeNumberOfLines();
    }
    return itemDataSource_;
}

std::shared_ptr<QDXItemListDataSource> QDXItemListViewController::newItemDataSource() {
    return std::make_shared<QDXItemListDataSource>();
}

const Value& QDXItemListViewController::sortButtonsInfo() {
    if (sortButtonsInfo_.isNil()) {
        constexpr auto entry = QDXListTitleBar::sortButtonEntry;
        // Built once, with four entries in bar order placed left, center, center and right. Only
        // the third entry, the price button of showOrderOnSortBar, starts with the default price
        // image instead of the down arrow.
        sortButtonsInfo_ = Value::array({entry("人 气", "left", "bundle://sort_segment_down_arrow.png"),
                                         entry("信 用", "center", "bundle://sort_segment_down_arrow.png"),
                                         entry("价 格", "center", "bundle://sort_segment_price_default.png"),
                                         entry("销 量", "right", "bundle://sort_segment_down_arrow.png")});
    }
    return sortButtonsInfo_;
}

void QDXItemListViewController::switchPositionSelected(int index) {
    if (index == 0) setViewMode(kListViewMode);
    else if (index == 1) setViewMode(kGridViewMode);
}

void QDXItemListViewController::setViewMode(int mode) {
    // Selecting the same mode again returns here and does not reload the table.
    if (mode == viewMode_) return;
    viewMode_ = mode;
    reArrangeTableData();
}

uint32_t QDXItemListViewController::itemsPerLine() {
    if (viewMode_ == kListViewMode) return 1;
    // Example: grid mode in portrait wants 3 tiles. Before the view loads there is no table width
    // to fit, so 3 is returned as it is.
    const uint32_t wanted = QDOrientation::rootOrientationIsLandscape() ? kGridItemsLandscape : kGridItemsPortrait;
    // Inside a narrower pane (a home category's) the grid takes as many as its width holds.
    if (!isViewLoaded()) return wanted;
    return QDXMultiItemViewCell::tilesFittingRowWidth(tableView()->bounds().size.width, wanted);
}

void QDXItemListViewController::initializeNumberOfLines() {
    // Does nothing until itemDataSource has made the source. The setter itself skips an unchanged
    // count.
    if (auto source = itemDataSource_) source->setNumberOfItemsPerLine(itemsPerLine());
}

void QDXItemListViewController::loadView() {
    QDTableViewController::loadView();
    // The root view tells a change of its size, so the grid fits its columns to the width
    // a container gives it after the appearance calls.
    auto plain = view();
    // The controller's plain view is replaced by a size-reporting view with the same frame and
    // autoresizing, which takes over its subviews.
    auto root = std::make_shared<QDSizeReportingView>(plain->frame());
    root->setAutoresizingMask(plain->autoresizingMask());
    // The subviews are copied into a vector first, because each addSubview takes the view out of
    // plain's subview list during the loop.
    for (const auto& subview : std::vector<std::shared_ptr<UIView>>(plain->subviews())) root->addSubview(subview);
    // The capture is weak because the root view is held by this controller and holds the closure.
    // Only a change in the per-row count rebuilds the rows.
    root->sizeChanged = [weak = weakSelf<QDXItemListViewController>()] {
        auto self = weak.lock();
        if (self && self->itemDataSource_ && self->itemsPerLine() != self->itemDataSource_->numberOfItemsPerLine())
            self->reArrangeTableData();
    };
    setView(root);
}

// A loaded view that is not in a window counts as off screen. reArrangeTableData then only updates
// the data source.
bool QDXItemListViewController::isOnScreen() { return isViewLoaded() && view()->window() != nullptr; }

void QDXItemListViewController::reArrangeTableData() {
    auto source = itemDataSource();
    // before is read ahead of initializeNumberOfLines so that the first visible row can be
    // rescaled to the new per-row count.
    const uint32_t before = source->numberOfItemsPerLine();
    initializeNumberOfLines();
    if (!isOnScreen()) return;
    auto table = tableView();
    const auto visible = table->indexPathsForVisibleRows();
    // The visible rows are read before reloadData changes them.
    const int64_t firstRow = visible.empty() ? 0 : visible.front().row();
    table->reloadData();
    // A text input of the list being edited (the shop's search in the header) stays in view:
    // the keyboard is still up for it.
    if (auto window = table->window())
        if (auto input = std::dynamic_pointer_cast<UIView>(window->firstResponder());
            input && input->isDescendantOfView(table.get())) {
            table->scrollRectToVisibleAnimated(input->convertRectToView(input->bounds(), table.get()), true);
            return;
        }
    // Clamped to at least 1 so the division below never divides by zero.
    const uint32_t after = std::max<uint32_t>(source->numberOfItemsPerLine(), 1);
    // Example: first visible row 4 at 3 per row shows item 12. At 5 per row that becomes row 12/5
    // = 2, the row holding items 10 to 14.
    const int64_t row = firstRow * int64_t(before) / int64_t(after);
    // The first items keep the list at its voz, where a header above the rows (the shop's
    // search band) stays in sight.
    if (row == 0) table->setContentOffsetAnimated(CGPointMake(0, -table->contentInset().top), true);
    else if (!source->items().empty() && row < table->numberOfRowsInSection(0))
        table->scrollToRowAtIndexPathAtScrollPositionAnimated(NSIndexPath(0, row), UITableViewScrollPositionTop, true);
}

void QDXItemListViewController::refreshTitleView() {
    // All three views exist only between viewDidLoad and viewDidUnload. Outside that span nothing
    // is laid out.
    if (!titleLabel_ || !countLabel_ || !sortBar_) return;
    QDXListTitleBar::layOutLabels(*titleLabel_, *countLabel_, sortBar_->frame().origin.x);
}

void QDXItemListViewController::showOrderOnSortBar(int32_t order, const std::vector<std::string>& codesForSetting) {
    auto bar = sortBar_;
    if (!bar) return;
    // Stays -1 when no code matches the order. No button is then exempt from dimming, and the
    // price button shows its default image.
    int position = -1;
    for (size_t i = 0; i < codesForSetting.size(); ++i)
        if (codesForSetting[i] == std::to_string(order)) {
            position = int(i);
            break;
        }
    const auto& buttons = bar->buttons();
    // The price button is only looked for at index 2 when the bar has at least three buttons.
    if (buttons.size() > 2) {
        const char* image = position != 2 ? "bundle://sort_segment_price_default.png"
                            : order == 1  ? "bundle://sort_segment_price_up.png"
                                          : "bundle://sort_segment_price_down.png";
        buttons[2]->setImageForState(URLImageResponse::cachedImageForURL(image), UIControlStateNormal);
    }
    bar->dimAllButtonsExcept(position >= 0 && size_t(position) < buttons.size() ? buttons[size_t(position)].get() : nullptr);
}

std::optional<int32_t> QDXItemListViewController::changeOrderToButton(VOXSearchRequest& request,
                                                                      const std::vector<std::string>& codes, int index) {
    // An index outside the codes changes nothing.
    if (index < 0 || size_t(index) >= codes.size()) return std::nullopt;
    const int32_t previous = request.orderBy();
    // A code that is not a number parses as 0, and 0 is then set as the order.
    const int32_t order = int32_t(std::strtol(codes[size_t(index)].c_str(), nullptr, 10));
    // The order is set even when it is unchanged. Only the returned value tells whether it
    // changed.
    request.setOrderBy(order);
    if (order == previous) return std::nullopt;
    return order;
}

void QDXItemListViewController::reload() {
    itemModel()->reset();
    // The offset goes to 0, not to minus the top inset as in reArrangeTableData. The offset is
    // skipped while the view is off screen.
    if (isOnScreen()) tableView()->setContentOffsetAnimated(CGPointMake(0, 0), false);
    QDTableViewController::reload();
}

void QDXItemListViewController::gotoShowDetailForItem(const std::shared_ptr<QDWapItem>& item) {
    if (!item) return;
    // The item must be in the data source's current list. Its index there becomes the detail
    // home's starting index.
    const auto items = itemDataSource()->itemList();
    auto found = std::find_if(items.begin(), items.end(),
                              [&](const std::shared_ptr<QDWapItem>& candidate) { return candidate && candidate->isEqual(item); });
    if (found == items.end()) return;
    // The class is looked up by name at run time. Without that class or a navigation stack, the
    // tap does nothing.
    Class home = NSClassFromString(kItemDetailHomeClass);
    auto stack = UIViewControllerQDNavigationController::qdNavigationController(*this);
    if (!home || !stack) return;
    // The arguments follow the selector's two parts: the shared model, then the item's index, for
    // example 2 for the third item.
    Value args[] = {Value(std::static_pointer_cast<NSObject>(itemModel())), Value(int64_t(found - items.begin()))};
    auto wrapped = performClassSelector(home, kWrappedDetailHomeSelector, args).objectAs<UIViewController>();
    if (wrapped) stack->pushViewControllerWithTransitionStyle(wrapped, QDTransitionStyleSlideLeft);
}

void QDXItemListViewController::qdAuctionDidSelected(const std::shared_ptr<QDWapItem>& item) { gotoShowDetailForItem(item); }

void QDXItemListViewController::setTitle(const std::string& title) {
    QDTableViewController::setTitle(title);
    // Before viewDidLoad, only the base title changes, and refreshTitleView returns at once.
    if (titleLabel_) titleLabel_->setText(title);
    refreshTitleView();
}

void QDXItemListViewController::createModel() { setModel(itemModel()); }

std::shared_ptr<UIButton> QDXItemListViewController::buttonForAtIndex(SegmentedControl*, int index) {
    return QDXListTitleBar::sortButtonWithInfo(sortButtonsInfo()[index], index);
}

void QDXItemListViewController::viewDidLoad() {
    QDTableViewController::viewDidLoad();
    // Row heights are asked for each object, because list, grid and loading rows use different
    // cells.
    setVariableHeightRows(true);
    auto root = view();
    const CGRect bounds = root->bounds();
    auto bar = QDXListTitleBar::barWithWidthTitle(bounds.size.width, title());
    titleView_ = bar.view;
    titleLabel_ = bar.titleLabel;
    countLabel_ = bar.countLabel;

    auto switchImage = UIImage::imageNamed(kSwitchImageName);
    // A missing switch image gives size zero, so the frame below still computes.
    const CGSize switchSize = switchImage ? switchImage->size() : CGSizeZero;
    modeSwitch_ = std::make_shared<SlidingSegmentedControl>(
        CGRectMake(bounds.size.width - kSwitchRightMargin - switchSize.width,
                   (kTitleBarHeight - switchSize.height) / 2 - kSwitchRaise, switchSize.width, switchSize.height),
        std::vector<std::string>{"", ""});
    modeSwitch_->setBackgroundImage(switchImage);
    modeSwitch_->setCornerRadius(switchSize.height / 2);
    modeSwitch_->setThumbEdgeInset(0);
    auto thumbImage = UIImage::imageNamed(kSwitchThumbImageName);
    modeSwitch_->thumb()->setBackgroundImageForState(thumbImage, UIControlStateNormal);
    modeSwitch_->thumb()->setBackgroundImageForState(thumbImage, UIControlStateHighlighted);
    modeSwitch_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    // The thumb starts at the current mode without animation: position 0 for list, 1 for grid.
    modeSwitch_->moveThumbToIndexAnimate(viewMode_ == kListViewMode ? 0 : 1, false);
    modeSwitch_->setDelegate(this);
    titleView_->addSubview(modeSwitch_);

    sortBar_ = SegmentedControl::controlWithSegmentCountSegmentsizeDividerImageTagDelegate(
        kSortButtonCount, kSortSegmentSize, URLImageResponse::cachedImageForURL(kSortDividerImageURL), 0, this);
    CGRect sortFrame = sortBar_->frame();
    // The sort bar ends 102 points from the right, which leaves the room kept for the switch.
    sortFrame.origin = CGPointMake(bounds.size.width - sortFrame.size.width - kSortBarRightMargin, kSortBarY);
    sortBar_->setFrame(sortFrame);
    sortBar_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    titleView_->addSubview(sortBar_);
    root->addSubview(titleView_);

    auto table = tableView();
    // The table starts below the title bar and takes the rest of the height.
    table->setFrame(CGRectMake(0, kTitleBarHeight, bounds.size.width, bounds.size.height - kTitleBarHeight));
    table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    table->setBackgroundColor(QDXStyleSheet::globalColor("backgroundColor"));
    table->setSeparatorColor(UIColor::clearColor());
    // Called last, once the sort bar has its frame, so the title is sized against the bar's x.
    refreshTitleView();
}

void QDXItemListViewController::viewDidUnload() {
    QDTableViewController::viewDidUnload();
    // The views are dropped together with the unloaded view. The show and refresh methods check
    // them for null until viewDidLoad builds them again.
    titleView_.reset();
    titleLabel_.reset();
    countLabel_.reset();
    sortBar_.reset();
    modeSwitch_.reset();
}

void QDXItemListViewController::viewWillAppear(bool animated) {
    QDTableViewController::viewWillAppear(animated);
    // The data source is set on each appearance, and its per-row count is refreshed before the
    // reload. A rotation or resize while hidden is therefore picked up.
    setDataSource(itemDataSource());
    initializeNumberOfLines();
    tableView()->reloadData();
    refreshTitleView();
}

void QDXItemListViewController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                                 double duration) {
    QDTableViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    // Rearranged while the rotation animates, and then the title is laid out again against the
    // sort bar's new position.
    reArrangeTableData();
    refreshTitleView();
}

void QDXItemListViewController::didShowModel(bool firstTime) {
    QDTableViewController::didShowModel(firstTime);
    refreshTitleView();
}

void QDXItemListViewController::showEmpty(bool show) {
    QDTableViewController::showEmpty(show);
    // titleLabel_ is made together with countLabel_, so checking the count label is enough.
    if (show && countLabel_) {
        countLabel_->setText(kEmptyCountText);
        titleLabel_->setText(title());
        refreshTitleView();
    }
    // Hidden while the list is empty and shown again once the empty view goes.
    if (modeSwitch_) modeSwitch_->setHidden(show);
    if (sortBar_) sortBar_->setHidden(show);
}

void QDXItemListViewController::showError(bool show) {
    QDTableViewController::showError(show);
    if (!titleView_) return;
    // The error view stands in the rows' place (the rows of the search before may still be in
    // the data source, not shown): the failed search got no count to tell.
    if (show && errorView()) {
        countLabel_->setText("");
        titleLabel_->setText("");
        titleView_->setHidden(true);
    } else {
        titleLabel_->setText(title());
        titleView_->setHidden(false);
    }
}

void QDXItemListViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath&) {
    // Only exact QDItemTableViewItem rows, which appear in list mode, open here. Grid tiles report
    // through qdAuctionDidSelected, and the loading row is ignored.
    if (object && object->isMemberOfClass(QDItemTableViewItem::staticClass()))
        gotoShowDetailForItem(std::static_pointer_cast<QDItemTableViewItem>(object)->item());
}
