// The signed-in buyer's bought trades of one state (tradeType 0 waiting for payment,
// 1 waiting for shipping, 2 waiting for receipt, 3 finished), with the action that
// fits the state: pay, remind the seller, confirm receipt or rate. The main screen
// makes four, by name ("init", then "tradeType"), each the root of its own step
// panels.
//
// Rows come from QDTradeDataSource. A sub-order row opens the item-detail home over all
// loaded sub-orders (by name: "QDXItemDetailHomeController",
// "wrappedDetailHomeWithDataModel:currentDataIndex:") on the navigation stack with
// transition style 5; a logistics row with a waybill opens the trace screen in a
// 372-point panel; a detail row folds and unfolds. Pay and confirm receipt go to the
// payment hand-off by name ("QDXCoinwellUtility",
// "gotoCoinwellForTrade:fromController:action:fortiva:", action 1 or 2, secure pay
// YES) for a trade with a usable payment number; rate pushes the rating screen while
// a sub-order waits for the buyer's rating. Every action records its control click.
//
// A logistics answer is applied only while its row still is the logistics row of the
// same trade (rows are rebuilt after every page); a late answer for a row that now
// holds something else is dropped.
//
// "QDXRefreshTradeListNotification" reloads the list when its object is a number with
// the list's bit set (1, 2, 4, 8) or is no number at all. After every page the list's
// badge notification carries the total. An empty list shows "没有找到符合条件的记录";
// the refresh button in the bottom-right corner stays in front and spins while loading; it
// also has the main screen ask every kind's count again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/UserTrack/UIViewController+QDUserTrack.h"
#include "Libraries/QDUI/Controllers/QDTableViewController.h"
#include "Libraries/QDXScreens/Account/QDNotifyDeliveryModel.h"
#include "Libraries/QDXScreens/Account/QDTraceModel.h"
#include "Libraries/QDXScreens/Account/QDTradeDataSource.h"
#include "Libraries/QDXScreens/Account/QDTradeHistoryModel.h"

class NSNotification;
class QDEmptyView;
class QDUserRefreshButton;
class UIButton;
class UILabel;

class QDXTradeListViewController : public QDTableViewController,
                                   public QDTradeDataSourceDelegate,
                                   public QDUserTrackPage {
    QD_CLASS(QDXTradeListViewController, QDTableViewController)
public:
    static constexpr const char* kRefreshTradeListNotification = "QDXRefreshTradeListNotification";
    static constexpr const char* kCoinwellClass = "QDXCoinwellUtility";
    static constexpr const char* kCoinwellSelector = "gotoCoinwellForTrade:fromController:action:fortiva:";
    static constexpr const char* kItemDetailHomeClass = "QDXItemDetailHomeController";
    static constexpr const char* kItemDetailHomeSelector = "wrappedDetailHomeWithDataModel:currentDataIndex:";
    static constexpr const char* kEmptyMessage = "没有找到符合条件的记录";
    static constexpr const char* kTraceLoadFailedText = "请求失败，请刷新";
    static constexpr const char* kNoTraceText = "暂无物流流转信息";
    static constexpr const char* kSendingTitle = "发送中......";
    static constexpr const char* kSentTitle = "   发送提醒成功";
    static constexpr const char* kTooManyTitle = "发送超限";
    static constexpr const char* kRemindFailedTitle = "提醒失败";
    static constexpr const char* kSentImageName = "trade_image_green_icon";
    static constexpr double kHeaderHeight = 67, kTableWidth = 768;
    static constexpr double kRemindFadeDuration = 0.5, kRemindResultDelay = 1.0;
    static constexpr float kTracePanelWidth = 372;
    static constexpr int32_t kPayAction = 1, kConfirmReceiptAction = 2;

    // One logistics request: the model, the trade's index and tid, and its row.
    struct TraceRecord {
        std::shared_ptr<QDTraceModel> model;
        int32_t tradeIndex = 0;
        int32_t itemIndex = 0;
        std::string tid;
    };

    QDXTradeListViewController();
    ~QDXTradeListViewController() override;
    static std::shared_ptr<QDXTradeListViewController> init() { return std::make_shared<QDXTradeListViewController>(); }

    int32_t tradeType() const { return tradeType_; }
    // Keeps the kind and gives the trades model the kind's status.
    void setTradeType(int32_t type);
    // The kind's status, header text, badge notification and refresh bit.
    static std::string statusForTradeType(int32_t type);
    static std::string headerTextForTradeType(int32_t type);
    static std::string badgeNotificationForTradeType(int32_t type);
    static int32_t refreshBitForTradeType(int32_t type);

    // Made on first use.
    const std::shared_ptr<QDTradeHistoryModel>& tradeModel();
    const std::shared_ptr<QDNotifyDeliveryModel>& notifyDeliveryModel();
    const std::shared_ptr<QDTradeDataSource>& tradeDataSource();
    const std::shared_ptr<QDEmptyView>& tradeEmptyView();
    const std::vector<TraceRecord>& traceModelArray() const { return traceModelArray_; }
    const std::shared_ptr<QDUserRefreshButton>& refreshButton() const { return refreshButton_; }
    const std::shared_ptr<UILabel>& headerLabel() const { return headerLabel_; }
    const std::shared_ptr<UIButton>& notifyDeliveryButton() const { return notifyDeliveryButton_; }

    // ---- actions (the button's tag is the trade's index)
    void startPayment(const std::shared_ptr<UIButton>& button) override;
    void notifyDelivery(const std::shared_ptr<UIButton>& button) override;
    void startConfirmGoods(const std::shared_ptr<UIButton>& button) override;
    void startRate(const std::shared_ptr<UIButton>& button) override;
    void loadTraceInfoCellIndex(int32_t tradeIndex, int32_t cellIndex) override;
    void tradeListDidReloadNotification(const std::shared_ptr<NSNotification>& notification);
    // The refresh button ("refreshButtonClicked:"): the list loads again, and the main screen
    // asks the trade counts again ("refreshMyQuendaWhenActive:"), so the badges of the other
    // kinds follow a trade that has changed its state too.
    void refreshButtonClicked(const std::shared_ptr<NSObject>& sender);

    Value dataForUserTrack() const override;

    // ---- screen
    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;
    void showLoading(bool show) override;
    void showEmpty(bool show) override;
    void showError(bool show) override;
    int styleForEmpty() override { return kLeftImageViewStyle; }

private:
    std::shared_ptr<QDTrade> tradeAtIndex(int64_t index);
    void startCoinwellForButton(const std::shared_ptr<UIButton>& button, int32_t action);
    void remindDidEnd(const std::shared_ptr<NSError>& error);
    void traceDidEnd(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error);
    void leaveModels();

    int32_t tradeType_ = 0;
    std::shared_ptr<QDTradeHistoryModel> tradeModel_;
    std::shared_ptr<QDNotifyDeliveryModel> notifyDeliveryModel_;
    std::shared_ptr<QDTradeDataSource> tradeDataSource_;
    std::vector<TraceRecord> traceModelArray_;
    std::shared_ptr<QDEmptyView> tradeEmptyView_;
    std::shared_ptr<QDUserRefreshButton> refreshButton_;
    std::shared_ptr<UILabel> headerLabel_;
    std::shared_ptr<UIButton> notifyDeliveryButton_;
};
