/*
 * Shows a row of item detail pages that the user swipes through sideways, one page for each entry
 * that dataItems draws from the data model and the candidate list model. Pages are made by class
 * name when first needed and kept in detailPageMap_ by index. After each settle the map is trimmed
 * to the current page and its two neighbours. The current index drives the progress bar, the strip
 * of small cells and page tracking. Swiping past the last page shows a load-more sign that asks
 * the model for its next batch, and modelDidFinishLoad, called as the model's delegate, resizes
 * the pages afterwards.
 */
#include "QDXItemDetailHomeController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDSDK/Classes/Requests/KAPISearchRequest.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/Account/QDTradeHistoryModel.h"
#include "Libraries/QDXScreens/Cart/QDCartModel.h"
#include "Libraries/QDXScreens/Search/QDKAPIItemSearchModel.h"
#include "Platform/TableFramework/Controllers/UIViewControllerAdditions.h"
#include "Platform/TableFramework/Model/Model.h"
#include "Platform/TableFramework/Model/URLRequestCachePolicy.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "QDXItemDetailDataListModel.h"
#include "QDXItemDetailListPaging.h"
#include "QDXItemDetailListProgressBar.h"
#include "QDXItemDetailLoadMoreIndicator.h"
#include "QDXItemDetailRootView.h"
#include "QDXItemDetailPage.h"
#include "QDXMoreItemListCell.h"
#include "QDXMoreItemListLoadingCell.h"

// Makes these methods callable by name; the more button and the clear button over the pages reach
// showMoreDetailList: and hideMoreDetailList: through these selector strings.
QD_REGISTER_CLASS(QDXItemDetailHomeController, b) {
    b.initializer("initWithItemId:", &QDXItemDetailHomeController::initWithItemId);
    b.initializer("initWithDataModel:currentDataIndex:", &QDXItemDetailHomeController::initWithDataModelCurrentDataIndex);
    b.selector("initialWithExtraInfo:", &QDXItemDetailHomeController::initialWithExtraInfo);
    b.selector("dataForItemDetailUserTrack", &QDXItemDetailHomeController::dataForItemDetailUserTrack);
    b.selector("showMoreDetailList:", &QDXItemDetailHomeController::showMoreDetailList);
    b.selector("hideMoreDetailList:", &QDXItemDetailHomeController::hideMoreDetailList);
    b.classSelector("wrappedViewController:", &QDXItemDetailHomeController::wrappedViewController);
    b.classSelector("wrappedDetailHomeWithDataModel:currentDataIndex:",
                    &QDXItemDetailHomeController::wrappedDetailHomeWithDataModelCurrentDataIndex);
    b.classSelector("wrappedDetailHomeWithItemId:", &QDXItemDetailHomeController::wrappedDetailHomeWithItemId);
}

namespace {
constexpr double kHomeWrapInset = 20;
constexpr float kHomeWrapCornerRadius = 2;
constexpr double kHomeProgressBarY = 8;
constexpr double kHomeMoreButtonMargin = 25;
constexpr double kHomeStripInsetX = 20;
constexpr double kHomeStripInsetY = 14;
constexpr double kHomeStripViewHeight = 100;
constexpr const char* kHomeMoreButtonImage = "bundle://floating_button_more_item.png";
constexpr const char* kHomeMoreButtonSelectedImage = "bundle://floating_button_more_item_selected.png";
constexpr const char* kHomeTrackingPageName = "Page_DetailHome";
constexpr const char* kHomeStripClickName = "Page_DetailHome_Button-Other";
}  // namespace

QDXItemDetailHomeController::QDXItemDetailHomeController() = default;

// The model was given an aliasing shared pointer to this object, so it is removed here by raw
// pointer. Every page still held is detached as a child controller.
QDXItemDetailHomeController::~QDXItemDetailHomeController() {
    if (dataModel_) dataModel_->removeDelegate(static_cast<ModelDelegate*>(this));
    for (auto& [index, page] : detailPageMap_) UIViewControllerQDAdditions::removeQdChildViewController(*this, page);
    detailPageMap_.clear();
}

// ---------------------------------------------------------------- creation

std::shared_ptr<UIViewController> QDXItemDetailHomeController::wrappedViewController(
    const std::shared_ptr<UIViewController>& controller) {
    // A null controller gives a null result instead of an empty step controller.
    if (!controller) return nullptr;
    auto steps = std::make_shared<QDStepNavigationController>();
    // Insets are 20 at the top, bottom and right and 0 on the left.
    const UIEdgeInsets insets = UIEdgeInsetsMake(kHomeWrapInset, 0, kHomeWrapInset, kHomeWrapInset);
    // The root panel takes its own settings, so both are set before it is pushed.
    steps->setRootContentInsets(insets);
    steps->setContentInsets(insets);
    steps->setRootContentCornerRadius(kHomeWrapCornerRadius);
    steps->setContentCornerRadius(kHomeWrapCornerRadius);
    steps->setBackgroundColor(QDXStyleSheet::globalColor("detailHomeBackgroundColor"));
    steps->setViewControllers({controller});
    return steps;
}

std::shared_ptr<UIViewController> QDXItemDetailHomeController::wrappedDetailHomeWithDataModelCurrentDataIndex(
    const std::shared_ptr<Model>& model, int index) {
    return wrappedViewController(initWithDataModelCurrentDataIndex(model, index));
}

std::shared_ptr<UIViewController> QDXItemDetailHomeController::wrappedDetailHomeWithItemId(const std::string& itemId) {
    return wrappedViewController(initWithItemId(itemId));
}

std::shared_ptr<QDXItemDetailHomeController> QDXItemDetailHomeController::initWithDataModelCurrentDataIndex(
    const std::shared_ptr<Model>& model, int index) {
    // The controller is owned by a shared pointer before setup, which selfAsModelDelegate needs
    // for shared_from_this.
    auto home = std::make_shared<QDXItemDetailHomeController>();
    home->setupWithDataModelCurrentIndex(model, index);
    return home;
}

std::shared_ptr<QDXItemDetailHomeController> QDXItemDetailHomeController::initWithItemId(const std::string& itemId) {
    // With no data model, setup leaves the candidate list empty. It is then filled with the single
    // id string, which configDetailPageAtIndex turns into a page through initWithItemId:. Because
    // viewDidLoad stops early without a data model, this path gets no progress bar and no more
    // button.
    auto home = initWithDataModelCurrentDataIndex(nullptr, 0);
    home->candicateDataModel_ = std::make_shared<QDXItemDetailDataListModel>();
    home->candicateDataModel_->addItems({Value(itemId)});
    return home;
}

// Reads the model from "_data_model" and the index from "_current_index". Input that is not a
// dictionary, or has no model, leaves the controller unchanged.
void QDXItemDetailHomeController::initialWithExtraInfo(const Value& info) {
    if (!info.isDictionary()) return;
    auto model = info["_data_model"].objectAs<Model>();
    if (!model) return;
    setupWithDataModelCurrentIndex(model, info["_current_index"].intValue());
}

std::shared_ptr<ModelDelegate> QDXItemDetailHomeController::selfAsModelDelegate() {
    // Shares ownership with the controller but points at its ModelDelegate base. shared_from_this
    // requires that a shared pointer already owns the controller.
    return std::shared_ptr<ModelDelegate>(shared_from_this(), static_cast<ModelDelegate*>(this));
}

void QDXItemDetailHomeController::leaveDataModel() {
    if (dataModel_) dataModel_->removeDelegate(static_cast<ModelDelegate*>(this));
    dataModel_.reset();
}

void QDXItemDetailHomeController::removeAllPages() {
    // Iterates a local copy so the member is already empty while pages are detached. clear() makes
    // the moved-from map certainly empty.
    auto pages = std::move(detailPageMap_);
    detailPageMap_.clear();
    for (auto& [index, page] : pages) {
        if (page->isViewLoaded()) page->view()->removeFromSuperview();
        UIViewControllerQDAdditions::removeQdChildViewController(*this, page);
    }
}

void QDXItemDetailHomeController::setupWithDataModelCurrentIndex(const std::shared_ptr<Model>& model, int index) {
    // The old model is left and its pages dropped first, because page indices belong to the old
    // list. A negative index is clamped to 0.
    leaveDataModel();
    removeAllPages();
    candicateDataModel_.reset();
    dataModel_ = model;
    if (dataModel_) dataModel_->addDelegate(selfAsModelDelegate());
    currentPageIndex_ = std::max(0, index);
    // Only cart and trade history models get a candidate list built from them; any other model
    // leaves it null.
    if (auto cart = std::dynamic_pointer_cast<QDCartModel>(dataModel_))
        candicateDataModel_ = QDXItemDetailDataListModel::dataListModelWithCartModel(*cart);
    else if (auto trades = std::dynamic_pointer_cast<QDTradeHistoryModel>(dataModel_))
        candicateDataModel_ = QDXItemDetailDataListModel::dataListModelWithTradeHistoryModel(*trades);
}

std::vector<Value> QDXItemDetailHomeController::dataItems() const {
    return QDXItemDetailListPaging::dataItems(dataModel_.get(), candicateDataModel_.get());
}

// ---------------------------------------------------------------- tracking

Value QDXItemDetailHomeController::dataForItemDetailUserTrack() {
    // The page name is taken once, on the first call, and reused after that.
    if (lastPageName_.empty()) lastPageName_ = QDUserTrack::currentPage();
    Value data = Value::dictionary({{"_lastPageName_", Value(lastPageName_)}});
    if (auto search = std::dynamic_pointer_cast<QDKAPIItemSearchModel>(dataModel_)) {
        // A search with no keyword sends an empty string.
        data.setObjectForKey(Value(search->searchRequest()->keyword().value_or("")), "keyword");
        if (search->positiveSearch()) data.setObjectForKey(Value("1"), "positiveSearch");
    }
    return data;
}

// ---------------------------------------------------------------- geometry and pages

CGRect QDXItemDetailHomeController::frameForDetailPageAtIndex(int index) {
    // Each page sits inside its full-width slot with kPageMargin on both sides. For index 2 at
    // width 1024, x is 2048 + kPageMargin. y is 0 because the scroll view itself starts at
    // kPageMargin.
    const CGSize size = view()->bounds().size;
    return CGRectMake(size.width * index + kPageMargin, 0, size.width - 2 * kPageMargin, size.height - 2 * kPageMargin);
}

CGRect QDXItemDetailHomeController::fullFrameForPageAtIndex(int index) {
    const CGSize size = view()->bounds().size;
    return CGRectMake(size.width * index, 0, size.width, size.height);
}

void QDXItemDetailHomeController::resetDetailScrollView() {
    const size_t count = dataItems().size();
    // With no items the scroll view keeps its old size. Otherwise the content is one screen width
    // per item, so 5 items at 1024 wide give 5120.
    if (count == 0 || !detailScrollView_) return;
    const CGSize size = view()->bounds().size;
    detailScrollView_->setFrame(CGRectMake(0, kPageMargin, size.width, size.height - 2 * kPageMargin));
    detailScrollView_->setContentSize(CGSizeMake(size.width * double(count), size.height - 2 * kPageMargin));
}

void QDXItemDetailHomeController::scrollToCurrentPage() {
    // Jumps without animation to the current page's slot.
    if (detailScrollView_)
        detailScrollView_->setContentOffsetAnimated(CGPointMake(fullFrameForPageAtIndex(currentPageIndex_).origin.x, 0),
                                                    false);
}

std::shared_ptr<UIViewController> QDXItemDetailHomeController::pageAtIndex(int index) const {
    auto it = detailPageMap_.find(index);
    return it == detailPageMap_.end() ? nullptr : it->second;
}

void QDXItemDetailHomeController::activatePage(const std::shared_ptr<UIViewController>& page) {
    // Only QDXItemDetailPage instances are told they are active; other controllers are ignored.
    if (auto* itemPage = dynamic_cast<QDXItemDetailPage*>(page.get())) itemPage->becomeActive();
}

void QDXItemDetailHomeController::configDetailPageAtIndex(int index) {
    const std::vector<Value> items = dataItems();
    // An index outside the list, such as -1 during a bounce at the left edge, does nothing.
    if (index < 0 || size_t(index) >= items.size()) return;
    auto page = pageAtIndex(index);
    if (!page) {
        const Value& item = items[size_t(index)];
        std::shared_ptr<NSObject> made;
        Value args[] = {item};
        // String items use initWithItemId: and QDWapItem items use initWithWapItem:. Any other
        // kind of item gets no page and no map entry.
        if (item.isString())
            made = NSObjectCreateByNameWithInitializer(kItemPageClassName, "initWithItemId:", args,
                                                       UIViewController::staticClass());
        else if (item.objectAs<QDWapItem>())
            made = NSObjectCreateByNameWithInitializer(kItemPageClassName, "initWithWapItem:", args,
                                                       UIViewController::staticClass());
        page = std::dynamic_pointer_cast<UIViewController>(made);
        if (!page) return;
        detailPageMap_[index] = page;
        UIViewControllerQDAdditions::addQdChildViewController(*this, page);
    }
    // A page already in the scroll view keeps its frame. Only a detached view is framed and added,
    // with appearance calls around the add.
    if (!page->view()->superview()) {
        page->view()->setFrame(frameForDetailPageAtIndex(index));
        page->viewWillAppear(true);
        detailScrollView_->addSubview(page->view());
        page->viewDidAppear(true);
    }
}

void QDXItemDetailHomeController::configPageAtContentOffset(double x) {
    const double width = view()->bounds().size.width;
    if (width <= 0) return;
    // At width 1024 and x 1536, lower is 1 and upper is 2, so both half-visible pages are made. At
    // x 2048 both are 2, and that page is made only once. The current page is skipped because it
    // already exists.
    const int lower = int(std::floor(x / width));
    const int upper = int(std::ceil(x / width));
    if (lower != currentPageIndex_) configDetailPageAtIndex(lower);
    if (upper != currentPageIndex_ && upper != lower) configDetailPageAtIndex(upper);
}

// ---------------------------------------------------------------- view

void QDXItemDetailHomeController::loadView() {
    auto root = std::make_shared<QDXItemDetailRootView>(UIScreen::mainScreen()->applicationFrame());
    // Captured weakly because the root view is owned through this controller. Relayout waits until
    // viewWillAppear has set hasAppeared_.
    root->sizeChanged = [weak = weakSelf<QDXItemDetailHomeController>()] {
        if (auto self = weak.lock(); self && self->hasAppeared_) self->layoutAroundCurrentPage(nullptr);
    };
    setView(root);
    detailContainerView_ = std::make_shared<UIView>(root->bounds());
    detailContainerView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(detailContainerView_);
    detailScrollView_ = std::make_shared<UIScrollView>(detailContainerView_->bounds());
    detailScrollView_->setPagingEnabled(true);
    detailScrollView_->setShowsHorizontalScrollIndicator(false);
    detailScrollView_->setShowsVerticalScrollIndicator(false);
    detailScrollView_->setDelegate(static_cast<UIScrollViewDelegate*>(this));
    // Only the height follows the container; resetDetailScrollView sets the width.
    detailScrollView_->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
    detailContainerView_->addSubview(detailScrollView_);
}

void QDXItemDetailHomeController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // Without a data model there is nothing to count or list, so no progress bar and no more
    // button are made.
    if (!dataModel_) return;
    detailListProgressBar_ = std::make_shared<QDXItemDetailListProgressBar>();
    detailListProgressBar_->setTotalCount(int(dataItems().size()));
    detailListProgressBar_->setCurrentIndex(currentPageIndex_);
    detailContainerView_->addSubview(detailListProgressBar_);

    moreItemButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    moreItemButton_->setImageForState(URLImageResponse::cachedImageForURL(kHomeMoreButtonImage), UIControlStateNormal);
    moreItemButton_->setImageForState(URLImageResponse::cachedImageForURL(kHomeMoreButtonSelectedImage),
                                      UIControlStateSelected);
    moreItemButton_->sizeToFit();
    const CGSize size = view()->bounds().size;
    const CGSize button = moreItemButton_->frame().size;
    // Pins the button 25 points from the bottom-right corner, and the flexible left and top
    // margins keep it there when the view resizes.
    moreItemButton_->setFrame(CGRectMake(size.width - kHomeMoreButtonMargin - button.width,
                                         size.height - kHomeMoreButtonMargin - button.height, button.width,
                                         button.height));
    moreItemButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleTopMargin);
    moreItemButton_->addTargetActionForControlEvents(this, "showMoreDetailList:", UIControlEventTouchUpInside);
    view()->addSubview(moreItemButton_);
}

void QDXItemDetailHomeController::layoutProgressBar() {
    if (!detailListProgressBar_) return;
    // Spans the container less kPageMargin on each side and keeps its own height.
    detailListProgressBar_->setFrame(CGRectMake(kPageMargin, kHomeProgressBarY,
                                                detailContainerView_->bounds().size.width - 2 * kPageMargin,
                                                detailListProgressBar_->frame().size.height));
    detailListProgressBar_->setNeedsLayout();
}

// The scroll view is sized before the offset is set so the current slot exists. The current page
// is made before the loop so it is reframed too. forward passes an appearance or rotation call on
// to each held page.
void QDXItemDetailHomeController::layoutAroundCurrentPage(const std::function<void(UIViewController&)>& forward) {
    layoutProgressBar();
    resetDetailScrollView();
    scrollToCurrentPage();
    configDetailPageAtIndex(currentPageIndex_);
    for (auto& [index, page] : detailPageMap_) {
        page->view()->setFrame(frameForDetailPageAtIndex(index));
        if (forward) forward(*page);
    }
}

void QDXItemDetailHomeController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // Set before layout so that later size changes from the root view also relayout.
    hasAppeared_ = true;
    layoutAroundCurrentPage([animated](UIViewController& page) { page.viewWillAppear(animated); });
    // Tracks entry and activates the current page, which the layout above has just made.
    if (auto page = pageAtIndex(currentPageIndex_)) {
        QDXPage::enter(Value(page));
        activatePage(page);
    }
}

void QDXItemDetailHomeController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    for (auto& [index, page] : detailPageMap_) page->viewWillDisappear(animated);
}

// ---------------------------------------------------------------- rotation

bool QDXItemDetailHomeController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const {
    // Rotation is refused while a drag is still decelerating. Otherwise every held page must
    // agree, and an empty map allows rotation.
    if (detailScrollView_ && detailScrollView_->isDecelerating() && detailScrollView_->isDragging()) return false;
    return std::all_of(detailPageMap_.begin(), detailPageMap_.end(), [orientation](const auto& entry) {
        return entry.second->shouldAutorotateToInterfaceOrientation(orientation);
    });
}

void QDXItemDetailHomeController::willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                          double duration) {
    for (auto& [index, page] : detailPageMap_) page->willRotateToInterfaceOrientationDuration(orientation, duration);
    // While this is set, scrollViewDidScroll ignores the offset changes that the rotation relayout
    // causes.
    isRotating_ = true;
}

void QDXItemDetailHomeController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                                   double duration) {
    layoutAroundCurrentPage([orientation, duration](UIViewController& page) {
        page.willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    });
}

void QDXItemDetailHomeController::didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    for (auto& [index, page] : detailPageMap_) page->didRotateFromInterfaceOrientation(fromOrientation);
    isRotating_ = false;
}

// ---------------------------------------------------------------- paging and loading more

void QDXItemDetailHomeController::askForNextPage() {
    if (dataModel_) dataModel_->loadMore(URLRequestCachePolicyDefault, true);
}

bool QDXItemDetailHomeController::loadMoreIndicatorShown() const {
    // The sign counts as shown only while it is a subview of the page scroll view.
    return loadMoreIndicator_ && detailScrollView_ && loadMoreIndicator_->superview().get() == detailScrollView_.get();
}

void QDXItemDetailHomeController::removeLoadMoreIndicator(bool release) {
    if (!loadMoreIndicator_) return;
    loadMoreIndicator_->removeFromSuperview();
    // With release false the sign is only detached and kept for reuse.
    if (release) loadMoreIndicator_.reset();
}

void QDXItemDetailHomeController::scrollViewDidScroll(UIScrollView* scrollView) {
    // Offset changes during rotation neither make pages nor move the load-more sign.
    if (scrollView != detailScrollView_.get() || isRotating_) return;
    const CGPoint offset = scrollView->contentOffset();
    configPageAtContentOffset(offset.x);
    // This is the distance past the last page. With 5 pages at 1024, content is 5120; an offset of
    // 4200 gives 4200 - 4096 = 104.
    const double overscroll = offset.x - (scrollView->contentSize().width - scrollView->bounds().size.width);
    // While a load is running, the sign is neither moved nor removed.
    if (overscroll > 0 && !QDXItemDetailListPaging::isLoading(dataModel_.get())) {
        if (QDXItemDetailListPaging::hasMore(dataModel_.get())) {
            if (!loadMoreIndicator_) loadMoreIndicator_ = std::make_shared<QDXItemDetailLoadMoreIndicator>();
            const CGSize size = loadMoreIndicator_->frame().size;
            // Places the sign kLoadMoreIndicatorGap beyond the end of the content, centred
            // vertically and floored to whole points.
            loadMoreIndicator_->setFrame(CGRectMake(std::floor(scrollView->contentSize().width + kLoadMoreIndicatorGap),
                                                    std::floor(scrollView->bounds().size.height * 0.5 - size.height * 0.5),
                                                    size.width, size.height));
            if (!loadMoreIndicatorShown()) scrollView->addSubview(loadMoreIndicator_);
        } else {
            // When the list has no more items, the sign is removed and released.
            removeLoadMoreIndicator(true);
        }
    }
    // Only a sign on show arms: one taken away while the list loads stays unarmed.
    if (!loadMoreIndicatorShown()) return;
    // Pulling further than kLoadMoreDistance arms the sign. Dragging back under that distance
    // disarms it, but a release keeps it armed while the view bounces back.
    if (overscroll > kLoadMoreDistance) {
        if (!loadMoreIndicator_->loadMoreTriggered()) loadMoreIndicator_->setLoadMoreTriggered(true);
    } else if (scrollView->isDragging() && loadMoreIndicator_->loadMoreTriggered()) {
        loadMoreIndicator_->setLoadMoreTriggered(false);
    }
}

void QDXItemDetailHomeController::scrollViewDidEndDecelerating(UIScrollView* scrollView) {
    if (scrollView != detailScrollView_.get()) return;
    // Keeps the controller alive for the rest of the method, even if a call below drops its last
    // outside owner.
    auto keep = shared_from_this();
    if (loadMoreIndicatorShown() && loadMoreIndicator_->loadMoreTriggered()) {
        askForNextPage();
        // Checked again because a load that finishes at once runs modelDidFinishLoad, which
        // releases the sign.
        if (loadMoreIndicator_) {
            loadMoreIndicator_->setLoadMoreTriggered(false);
            loadMoreIndicator_->removeFromSuperview();
        }
    }
    const double width = view()->bounds().size.width;
    // The index is the offset divided by the width, truncated, so 3072 at width 1024 gives 3. A
    // zero width keeps the current index.
    const int index = width > 0 ? int(scrollView->contentOffset().x / width) : currentPageIndex_;
    if (index != currentPageIndex_) {
        // The old page's tracking is closed before the new page's starts, and the strip's
        // selection follows the new index.
        if (auto old = pageAtIndex(currentPageIndex_)) QDXPage::leave(Value(old));
        currentPageIndex_ = index;
        if (detailListProgressBar_) detailListProgressBar_->setCurrentIndex(index);
        if (auto page = pageAtIndex(index)) {
            QDXPage::enter(Value(page));
            activatePage(page);
        }
        if (moreItemDetailScrollView_) moreItemDetailScrollView_->selectCellAtIndex(index);
    }
    // Trimming runs after every settle, even when the page did not change.
    applyPageWindow();
    UIViewControllerAdditions::doGarbageCollection();
}

void QDXItemDetailHomeController::applyPageWindow() {
    // The current page and its two neighbours stay; the neighbours are inactive.
    for (auto it = detailPageMap_.begin(); it != detailPageMap_.end();) {
        // With current page 4, pages 3, 4 and 5 stay, 3 and 5 are made inactive, and 2 and 6 are
        // detached and erased.
        const int distance = std::abs(it->first - currentPageIndex_);
        auto page = it->second;
        if (distance < 2) {
            if (distance == 1)
                if (auto* itemPage = dynamic_cast<QDXItemDetailPage*>(page.get())) itemPage->becomeInactive();
            ++it;
            continue;
        }
        if (page->isViewLoaded()) page->view()->removeFromSuperview();
        UIViewControllerQDAdditions::removeQdChildViewController(*this, page);
        // erase returns the next iterator, so the loop can keep going over the map it is changing.
        it = detailPageMap_.erase(it);
    }
}

void QDXItemDetailHomeController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    auto keep = shared_from_this();
    // A trade history list is rebuilt from the model after each load. A cart list is built only in
    // setup.
    if (auto trades = std::dynamic_pointer_cast<QDTradeHistoryModel>(dataModel_))
        candicateDataModel_ = QDXItemDetailDataListModel::dataListModelWithTradeHistoryModel(*trades);
    // Before the view loads, only the list is refreshed; the layout is made later.
    if (!isViewLoaded()) return;
    if (detailListProgressBar_) {
        detailListProgressBar_->setTotalCount(int(dataItems().size()));
        detailListProgressBar_->setNeedsLayout();
    }
    if (moreItemDetailScrollView_) {
        // The strip is reloaded for the new count but keeps its scroll position.
        const CGPoint offset = moreItemDetailScrollView_->contentOffset();
        moreItemDetailScrollView_->reloadData();
        moreItemDetailScrollView_->setContentOffset(offset);
    }
    resetDetailScrollView();
    // The content size may have changed, so the offset is set again to the current page's slot.
    detailScrollView_->setContentOffset(CGPointMake(currentPageIndex_ * detailScrollView_->frame().size.width, 0));
    removeLoadMoreIndicator(true);
}

// ---------------------------------------------------------------- the strip

void QDXItemDetailHomeController::showMoreDetailList(const std::shared_ptr<NSObject>&) {
    // Tracks the tap on the more button for the detail home page.
    QDXPage::ctrlClickedOnPage(kHomeStripClickName, Value(kHomeTrackingPageName));
    // Flips the button state first; hiding sets it back to unselected.
    if (moreItemButton_) moreItemButton_->setSelected(!moreItemButton_->isSelected());
    // moreItemDisplayed_ changes only when the animations complete, so it reflects the last
    // finished slide.
    if (moreItemDisplayed_) {
        hideMoreDetailList(nullptr);
        return;
    }
    const double width = view()->bounds().size.width;
    const unsigned resizing = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin;
    if (!moreItemContainerView_) {
        // The strip is built once, just above the top edge at y = -kStripHeight. The animation
        // below slides it to 0 and moves the pages down by the same height.
        moreItemContainerView_ = std::make_shared<UIView>(CGRectMake(0, -kStripHeight, width, kStripHeight));
        moreItemContainerView_->setAutoresizingMask(resizing);
        moreItemDetailScrollView_ = std::make_shared<QDXHorizontalScrollView>(
            CGRectMake(kHomeStripInsetX, kHomeStripInsetY, width - 2 * kHomeStripInsetX, kHomeStripViewHeight));
        moreItemDetailScrollView_->setAutoresizingMask(resizing);
        moreItemDetailScrollView_->setViewDelegate(static_cast<QDXHorizontalScrollViewDelegate*>(this));
        moreItemDetailScrollView_->setViewDataSource(static_cast<QDXHorizontalScrollViewDataSource*>(this));
        moreItemDetailScrollView_->selectCellAtIndex(currentPageIndex_);
        moreItemContainerView_->addSubview(moreItemDetailScrollView_);
        view()->addSubview(moreItemContainerView_);
        // Lays out now so the strip's content size is known for the offset clamp below.
        moreItemDetailScrollView_->layoutIfNeeded();
    }
    auto strip = moreItemDetailScrollView_;
    // Scrolls the strip to the current column but no further than its end. If index times
    // kStripColumnWidth passes contentWidth - boundsWidth, the strip stops at its last full view;
    // narrow content gives 0.
    const double widest = std::max(0.0, strip->contentSize().width - strip->bounds().size.width);
    strip->setContentOffset(CGPointMake(std::min(currentPageIndex_ * kStripColumnWidth, widest), 0));
    // A clear button is made once and laid over the pages, so any tap on them closes the strip.
    if (!modalButton_) {
        modalButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        modalButton_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        modalButton_->addTargetActionForControlEvents(this, "hideMoreDetailList:", UIControlEventTouchUpInside);
    }
    modalButton_->setFrame(detailContainerView_->bounds());
    detailContainerView_->addSubview(modalButton_);
    auto container = moreItemContainerView_;
    auto detail = detailContainerView_;
    UIView::animateWithDurationAnimationsCompletion(
        kStripDuration,
        [container, detail, width] {
            container->setFrame(CGRectMake(0, 0, width, kStripHeight));
            CGRect frame = detail->frame();
            frame.origin.y = kStripHeight;
            detail->setFrame(frame);
        },
        [weak = weakSelf<QDXItemDetailHomeController>()](bool) {
            if (auto self = weak.lock()) self->moreItemDisplayed_ = true;
        });
}

void QDXItemDetailHomeController::hideMoreDetailList(const std::shared_ptr<NSObject>&) {
    if (moreItemButton_) moreItemButton_->setSelected(false);
    if (modalButton_) modalButton_->removeFromSuperview();
    // If the strip was never built, only the button state and the clear button are reset.
    if (!moreItemContainerView_) return;
    const double width = view()->bounds().size.width;
    auto container = moreItemContainerView_;
    auto detail = detailContainerView_;
    UIView::animateWithDurationAnimationsCompletion(
        kStripDuration,
        [container, detail, width] {
            container->setFrame(CGRectMake(0, -kStripHeight, width, kStripHeight));
            CGRect frame = detail->frame();
            frame.origin.y = 0;
            detail->setFrame(frame);
        },
        [weak = weakSelf<QDXItemDetailHomeController>()](bool) {
            if (auto self = weak.lock()) self->moreItemDisplayed_ = false;
        });
}

unsigned QDXItemDetailHomeController::numberOfColumnsInHorizontalScrollView(QDXHorizontalScrollView*) {
    // The helper decides the column count, which can exceed the loaded items; each extra column
    // shows a loading cell.
    return QDXItemDetailListPaging::numberOfColumns(dataModel_.get(), candicateDataModel_.get());
}

double QDXItemDetailHomeController::horizontalScrollViewWidthForColumnAtIndex(QDXHorizontalScrollView*, unsigned) {
    return kStripColumnWidth;
}

std::shared_ptr<UITableViewCell> QDXItemDetailHomeController::horizontalScrollViewViewForColumnAtIndex(
    QDXHorizontalScrollView* scrollView, unsigned index) {
    const std::vector<Value> items = dataItems();
    // A column past the loaded items gets a loading cell, and showing it asks for the next batch.
    if (index >= items.size()) {
        auto cell = scrollView->dequeueReusableCellWithIdentifier(kStripLoadingCellIdentifier);
        if (!cell)
            cell = std::make_shared<QDXMoreItemListLoadingCell>(UITableViewCellStyleDefault, kStripLoadingCellIdentifier);
        askForNextPage();
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<QDXMoreItemListCell>(scrollView->dequeueReusableCellWithIdentifier(kStripCellIdentifier));
    if (!cell) cell = std::make_shared<QDXMoreItemListCell>(UITableViewCellStyleDefault, kStripCellIdentifier);
    // The cell shows the item as a QDWapItem, which needs that kind of item to show anything.
    cell->setWapItem(items[index].objectAs<QDWapItem>());
    return cell;
}

void QDXItemDetailHomeController::horizontalScrollViewDidSelectColumnAtIndex(QDXHorizontalScrollView*, unsigned index) {
    // Tapping the column of the current page does nothing.
    if (int(index) == currentPageIndex_) return;
    // A column past the loaded items only asks for them: no page to show there yet.
    if (index >= dataItems().size()) {
        askForNextPage();
        return;
    }
    // Keeps the controller alive through the tracking and page calls below.
    auto keep = shared_from_this();
    if (auto old = pageAtIndex(currentPageIndex_)) QDXPage::leave(Value(old));
    currentPageIndex_ = int(index);
    if (detailListProgressBar_) detailListProgressBar_->setCurrentIndex(currentPageIndex_);
    scrollToCurrentPage();
    // The page is made after the scroll so it exists before tracking enters it, and trimming then
    // drops pages far from the new index.
    configDetailPageAtIndex(currentPageIndex_);
    if (auto page = pageAtIndex(currentPageIndex_)) {
        QDXPage::enter(Value(page));
        activatePage(page);
    }
    applyPageWindow();
}
