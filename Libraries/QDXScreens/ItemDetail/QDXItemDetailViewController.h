// The item page's first tab: loads the item detail on first appearance and shows a short
// table (summary with the buy button, promotion tip, SPU rows, the description's loading
// row) as the header of a web view that then shows the seller's description below it.
// It records the item in the browsing history and starts a purchase: stock check, the
// login gate (by the name "QDXUserAuthorizer"), the group-buy join for a group-buying
// item, then the buy panel (or the item's web page when the web-detail switch for the
// item's kind is on) pushed 698 wide on the step panels.
//
// Links in the description: the description's own HTML load (no URL, "about:blank")
// loads; http and https links go to the navigator (skipping the in-app browser) and are
// never loaded in the view; every other scheme is refused, neither loaded nor routed.
//
//   auto detail = QDXItemDetailViewController::initWithItemId("42");
//   detail->setDelegate(tabBar);   // told when the item loaded or failed
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDSwarmItem.h"
#include "Libraries/QDUI/Controllers/QDModelViewController.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWebView.h"
#include "Platform/UIKit/WeakDelegate.h"

class QDItemDetailWebDescModel;
class QDKapiItemDetailModel;
class QDKapiItemDetailSpuCell;
class QDSwarmJoinGroupForItemModel;
class QDXDetailWebView;
class QDXItemDetailSummaryCell;
class QDXItemDetailTipCell;
class QDXItemDetailViewController;
class QDXItemWebDescLoadingCell;
class UIButton;
class UITapGestureRecognizer;

class QDXItemDetailViewControllerDelegate {
public:
    virtual ~QDXItemDetailViewControllerDelegate() = default;
    virtual void itemDetailViewControllerItemDetailModelDidFinished(QDXItemDetailViewController* controller,
                                                                   QDKapiItemDetailModel* model) {}
};

class QDXItemDetailViewController : public QDModelViewController,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate,
                                    public UIWebViewDelegate {
    QD_CLASS(QDXItemDetailViewController, QDModelViewController)
public:
    static constexpr int64_t kRowCount = 4;
    static constexpr double kLoadingRowHeight = 100;
    static constexpr double kZoomButtonSide = 36;
    static constexpr double kZoomButtonRightInset = 40;
    static constexpr double kZoomButtonTopGap = 10;
    static constexpr double kPushedPanelWidth = 698;
    static constexpr double kJoinHUDHideDelay = 1.0;
    static constexpr const char* kContentChangeReason = "item_detail";
    static constexpr const char* kBuyClickName = "Page_Detail_Button-Buy";
    static constexpr const char* kZoomClickName = "Page_Detail_Button-DetailZoom";
    static constexpr const char* kZoomImageURL = "bundle://detail_webview_zoom.png";
    static constexpr const char* kErrorImageURL = "bundle://image_cry.png";
    static constexpr const char* kNoRetryErrorCode = "ERRCODE_QUERY_DETAIL_FAIL";
    static constexpr const char* kOutOfStockTitle = "没有库存,无法购买";
    static constexpr const char* kOKTitle = "确定";
    static constexpr const char* kJoiningText = "获取蜂拼信息...";
    static constexpr const char* kJoinFailedTitle = "对不起";
    static constexpr const char* kJoinFailedMessage = "参团失败";
    static constexpr const char* kJoinedCode = "SUCCESS_APPLY";
    static constexpr const char* kOrderMadeCode = "ORDER_MADE";
    static constexpr const char* kDescFailedText = "获取宝贝详情内容失败";
    static constexpr const char* kRetryTitle = "重新加载";
    static constexpr const char* kSplitPageClassName = "QDXItemDetailSplitViewController";
    // The shell's web pages stand on this library and are reached by name.
    static constexpr const char* kItemWebPageClassName = "QDXH5ItemDetailViewController";
    static constexpr const char* kZoomScreenClassName = "QDXDetailZoomWebViewController";
    static constexpr const char* kLoginGateClassName = "QDXUserAuthorizer";
    static constexpr const char* kLoginGateSelector = "authorizeWithCompletion:";

    QDXItemDetailViewController() = default;
    ~QDXItemDetailViewController() override;
    static std::shared_ptr<QDXItemDetailViewController> initWithItemId(const std::string& itemId);

    const std::string& itemId() const { return itemId_; }
    const std::shared_ptr<QDKapiItemDetailModel>& itemDetailModel() const { return itemDetailModel_; }
    const std::shared_ptr<QDItemDetailWebDescModel>& webDescModel() const { return webDescModel_; }
    const std::shared_ptr<QDXDetailWebView>& detailWebView() const { return detailWebView_; }
    const std::shared_ptr<UITableView>& detailTableView() const { return detailTableView_; }
    const std::shared_ptr<UIButton>& detailZoomButton() const { return detailZoomButton_; }
    const std::shared_ptr<QDXItemDetailSummaryCell>& detailSummaryCell() const { return detailSummaryCell_; }
    const std::shared_ptr<QDXItemDetailTipCell>& detailTipCell() const { return detailTipCell_; }
    const std::shared_ptr<QDKapiItemDetailSpuCell>& spuCell() const { return spuCell_; }
    const std::shared_ptr<QDXItemWebDescLoadingCell>& webDescLoadingCell() const { return webDescLoadingCell_; }
    const std::shared_ptr<QDSwarmJoinGroupForItemModel>& swarmJoinGroupForItemModel() const { return joinModel_; }
    const std::shared_ptr<QDSwarmJoinResult>& joinResult() const { return joinResult_; }
    const std::shared_ptr<UITapGestureRecognizer>& doubleTapRecognizer() const { return doubleTapRecognizer_; }
    QDXItemDetailViewControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDXItemDetailViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // The text a join answer shows ("" for SUCCESS_APPLY and for codes it does not know).
    static std::string joinResultText(const QDSwarmJoinResult& result);

    // ----- actions
    void startLoadWebData();
    void cleanupItemWebView();
    void startBuy(const std::shared_ptr<NSObject>& sender);
    // The buyer collected (YES) or uncollected the item: its 收藏人气 count follows at once.
    void favoriteChanged(bool faved);
    void startBuyWithAuthenticated();
    void joinGroupSuccess(const std::shared_ptr<NSObject>& request);
    void joinGroupFailed(const std::shared_ptr<NSObject>& request);
    void doJoinSuccess(const std::shared_ptr<QDSwarmJoinResult>& result);
    void enterFullscreenWebview(const std::shared_ptr<NSObject>& sender);
    void doubleTapped(const std::shared_ptr<NSObject>& recognizer);
    void loadWebDesc();
    void layoutSubviews();

    // ----- view life
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;

    // ----- base screen
    void createModel() override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;
    std::string selectorForError(const std::shared_ptr<NSError>& error) override;
    std::shared_ptr<UIImage> imageForError(const std::shared_ptr<NSError>& error) override;

    // ----- table
    int64_t numberOfSectionsInTableView(UITableView*) override { return 1; }
    int64_t tableViewNumberOfRowsInSection(UITableView*, int64_t) override { return kRowCount; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                    const NSIndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    // ----- web view and its scroll view (the table delegate is also the scroll view's)
    bool webViewShouldStartLoadWithRequestNavigationType(UIWebView* webView, const UIWebViewRequest& request,
                                                         UIWebViewNavigationType navigationType) override;
    void scrollViewDidScroll(UIScrollView* scrollView) override;

private:
    void setupCells();
    void fitDetailTable();
    void showDescription();
    void descriptionDidFinish();
    void placeZoomButton();
    int spuColumnCount() const;
    // The page the screen's tracking goes to: the item page holding it, else the screen.
    Value splitPage();
    void tellDelegate();

    std::string itemId_;
    std::shared_ptr<QDKapiItemDetailModel> itemDetailModel_;
    std::shared_ptr<QDItemDetailWebDescModel> webDescModel_;
    std::shared_ptr<QDXDetailWebView> detailWebView_;
    std::shared_ptr<UITableView> detailTableView_;
    std::shared_ptr<UIButton> detailZoomButton_;
    std::shared_ptr<QDXItemDetailSummaryCell> detailSummaryCell_;
    std::shared_ptr<QDXItemDetailTipCell> detailTipCell_;
    std::shared_ptr<QDKapiItemDetailSpuCell> spuCell_;
    std::shared_ptr<QDXItemWebDescLoadingCell> webDescLoadingCell_;
    std::shared_ptr<QDSwarmJoinGroupForItemModel> joinModel_;
    std::shared_ptr<QDSwarmItem> swarmItem_;
    std::shared_ptr<QDSwarmJoinResult> joinResult_;
    std::shared_ptr<UITapGestureRecognizer> doubleTapRecognizer_;
    WeakDelegate<QDXItemDetailViewControllerDelegate> delegate_;
    bool descFailed_ = false;  // the description's last load failed (the row shows the retry)
};
