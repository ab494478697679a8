// The item-detail home: the screen every item list opens when an item is tapped. It
// shows one item page at a time and pages sideways over the items of the list model
// that opened it (QDXItemDetailListPaging reads them by the model's class), so the user
// swipes to the previous and next item without going back.
//
// Pages are built lazily and at most the current page and its two neighbours are kept;
// only the current page is active. Pulling the last page more than 100 points further
// arms the load-more sign; letting go asks the list model for its next page
// (load:more: with the default policy, more YES). A thin bar shows the position, and
// the more-item button opens a strip of thumbnails (QDXHorizontalScrollView) to jump
// to any item; a column past the loaded items asks for the next page when shown, and
// selecting it keeps the current item. Opened for one id, the home has neither bar nor
// strip. Openers push it wrapped in step panels (wrappedViewController).
//
//   auto steps = QDXItemDetailHomeController::wrappedDetailHomeWithDataModelCurrentDataIndex(searchModel, 29);
//   navigation->pushViewControllerWithTransitionStyle(steps, 5);
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Runtime/Value.h"
#include "Platform/TableFramework/Model/ModelDelegate.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIViewController.h"
#include "QDXHorizontalScrollView.h"

class Model;
class QDXItemDetailDataListModel;
class QDXItemDetailListProgressBar;
class QDXItemDetailLoadMoreIndicator;
class UIButton;

class QDXItemDetailHomeController : public UIViewController,
                                    public ModelDelegate,
                                    public UIScrollViewDelegate,
                                    public QDXHorizontalScrollViewDataSource,
                                    public QDXHorizontalScrollViewDelegate {
    QD_CLASS(QDXItemDetailHomeController, UIViewController)
public:
    // The class of the item pages, made by name.
    static constexpr const char* kItemPageClassName = "QDXItemDetailSplitViewController";
    static constexpr double kPageMargin = 20;
    static constexpr double kLoadMoreDistance = 100;
    static constexpr double kLoadMoreIndicatorGap = 15;
    static constexpr double kStripHeight = 120;
    static constexpr double kStripColumnWidth = 108;
    static constexpr double kStripDuration = 0.3;
    static constexpr const char* kStripCellIdentifier = "Cell";
    static constexpr const char* kStripLoadingCellIdentifier = "LoadingCell";

    QDXItemDetailHomeController();
    ~QDXItemDetailHomeController() override;

    // ---- creation and wrapping
    // Step panels around the controller: insets 20, 0, 20, 20, corner radius 2, the
    // style sheet's detailHomeBackgroundColor.
    static std::shared_ptr<UIViewController> wrappedViewController(const std::shared_ptr<UIViewController>& controller);
    static std::shared_ptr<UIViewController> wrappedDetailHomeWithDataModelCurrentDataIndex(
        const std::shared_ptr<Model>& model, int index);
    static std::shared_ptr<UIViewController> wrappedDetailHomeWithItemId(const std::string& itemId);

    // initWithDataModel:currentDataIndex:
    static std::shared_ptr<QDXItemDetailHomeController> initWithDataModelCurrentDataIndex(
        const std::shared_ptr<Model>& model, int index);
    // initWithItemId: no list model, the one id as the candidate list.
    static std::shared_ptr<QDXItemDetailHomeController> initWithItemId(const std::string& itemId);
    // initialWithExtraInfo: a model under "_data_model" sets the home up over it at the
    // integer of "_current_index"; without one nothing changes.
    void initialWithExtraInfo(const Value& info);
    // Leaves the previous model, forgets the pages and the candidate list, follows the
    // new model at the index (a negative index counts as 0).
    void setupWithDataModelCurrentIndex(const std::shared_ptr<Model>& model, int index);

    // ---- state
    const std::shared_ptr<Model>& dataModel() const { return dataModel_; }
    const std::shared_ptr<QDXItemDetailDataListModel>& candicateDataModel() const { return candicateDataModel_; }
    int currentPageIndex() const { return currentPageIndex_; }
    const std::map<int, std::shared_ptr<UIViewController>>& detailPageMap() const { return detailPageMap_; }
    // The items paged over (id texts and QDWapItems).
    std::vector<Value> dataItems() const;
    bool moreItemDisplayed() const { return moreItemDisplayed_; }
    bool isRotating() const { return isRotating_; }
    const std::string& lastPageName() const { return lastPageName_; }

    // ---- views (after the view has loaded)
    const std::shared_ptr<UIView>& detailContainerView() const { return detailContainerView_; }
    const std::shared_ptr<UIScrollView>& detailScrollView() const { return detailScrollView_; }
    const std::shared_ptr<QDXItemDetailListProgressBar>& detailListProgressBar() const { return detailListProgressBar_; }
    const std::shared_ptr<QDXItemDetailLoadMoreIndicator>& loadMoreIndicator() const { return loadMoreIndicator_; }
    const std::shared_ptr<UIButton>& moreItemButton() const { return moreItemButton_; }
    const std::shared_ptr<UIView>& moreItemContainerView() const { return moreItemContainerView_; }
    const std::shared_ptr<QDXHorizontalScrollView>& moreItemDetailScrollView() const { return moreItemDetailScrollView_; }
    const std::shared_ptr<UIButton>& modalButton() const { return modalButton_; }

    // ---- page tracking: "_lastPageName_" (taken once from the tracker's current page),
    // and for an item search "keyword" and "positiveSearch" "1" when started from the toolbar.
    Value dataForItemDetailUserTrack();

    // ---- geometry
    CGRect frameForDetailPageAtIndex(int index);
    CGRect fullFrameForPageAtIndex(int index);
    void resetDetailScrollView();
    void configDetailPageAtIndex(int index);
    void configPageAtContentOffset(double x);

    // ---- actions
    void showMoreDetailList(const std::shared_ptr<NSObject>& sender);
    void hideMoreDetailList(const std::shared_ptr<NSObject>& sender);

    // ---- view controller
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override;
    void willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) override;

    // ---- the list model
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override {}

    // ---- the paging scroll view
    void scrollViewDidScroll(UIScrollView* scrollView) override;
    void scrollViewDidEndDecelerating(UIScrollView* scrollView) override;

    // ---- the strip
    unsigned numberOfColumnsInHorizontalScrollView(QDXHorizontalScrollView* scrollView) override;
    double horizontalScrollViewWidthForColumnAtIndex(QDXHorizontalScrollView* scrollView, unsigned index) override;
    std::shared_ptr<UITableViewCell> horizontalScrollViewViewForColumnAtIndex(QDXHorizontalScrollView* scrollView,
                                                                              unsigned index) override;
    void horizontalScrollViewDidSelectColumnAtIndex(QDXHorizontalScrollView* scrollView, unsigned index) override;

private:
    std::shared_ptr<ModelDelegate> selfAsModelDelegate();
    void leaveDataModel();
    void layoutProgressBar();
    void scrollToCurrentPage();
    std::shared_ptr<UIViewController> pageAtIndex(int index) const;
    void activatePage(const std::shared_ptr<UIViewController>& page);
    void removeAllPages();
    void applyPageWindow();
    // The bar, the paging view and its offset for the view's size, the current page made,
    // every kept page framed and given the call.
    void layoutAroundCurrentPage(const std::function<void(UIViewController&)>& forward);
    void askForNextPage();
    void removeLoadMoreIndicator(bool release);
    bool loadMoreIndicatorShown() const;

    std::shared_ptr<Model> dataModel_;
    std::shared_ptr<QDXItemDetailDataListModel> candicateDataModel_;
    std::map<int, std::shared_ptr<UIViewController>> detailPageMap_;
    int currentPageIndex_ = 0;
    std::shared_ptr<UIView> detailContainerView_;
    std::shared_ptr<UIScrollView> detailScrollView_;
    std::shared_ptr<QDXItemDetailListProgressBar> detailListProgressBar_;
    std::shared_ptr<QDXItemDetailLoadMoreIndicator> loadMoreIndicator_;
    std::shared_ptr<UIButton> moreItemButton_;
    std::shared_ptr<UIView> moreItemContainerView_;
    std::shared_ptr<QDXHorizontalScrollView> moreItemDetailScrollView_;
    std::shared_ptr<UIButton> modalButton_;
    bool moreItemDisplayed_ = false;
    bool isRotating_ = false;
    bool hasAppeared_ = false;
    std::string lastPageName_;
};
