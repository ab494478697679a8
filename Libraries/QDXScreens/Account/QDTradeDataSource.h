// The rows of a bought-trades list and the action button of each trade. After every
// load of the trades model the rows are built again, per trade in the server's order:
// a title row (QDTradeTitleItem: total, shipping text, action button), one row per
// sub-order (QDTradeOrderItem), in the list of "WAIT_BUYER_CONFIRM_GOODS" a logistics
// row (QDTraceStatusItem "..."), and the foldable detail row (QDTradeDetailItem); a
// "more" row (the framework's more item "正在加载...") ends the list while the model
// has more trades. Each row has a record (rowRecords: kind, trade index, sub-order
// index) in the same order.
//
// The action button depends on the list's status, not on the trade's: pay, remind the
// seller, confirm receipt, rate (or the disabled "已评价" / "已过评价时间"). Its tag is
// the trade's index; a touch sends "startPayment:", "notifyDelivery:",
// "startConfirmGoods:" or "startRate:" to the delegate, whose class registers them.
//
// A "more" row coming into view loads the next page; a logistics row still at "..."
// turns to "正在获取..." and asks the delegate to load that trade's logistics.
//
// Amounts are added in double precision and written with two decimals; server values
// put into markup are escaped. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDTrade.h"
#include "Libraries/QDUI/Controllers/QDListDataSource.h"
#include "Libraries/QDXScreens/Account/QDTradeHistoryModel.h"
#include "Platform/UIKit/WeakDelegate.h"

class UIButton;

// The list screen's side of the rows: the actions of the buttons (each given the
// pressed button, whose tag is the trade's index) and the logistics of a trade.
class QDTradeDataSourceDelegate {
public:
    virtual ~QDTradeDataSourceDelegate() = default;
    virtual void startPayment(const std::shared_ptr<UIButton>& button) = 0;
    virtual void notifyDelivery(const std::shared_ptr<UIButton>& button) = 0;
    virtual void startConfirmGoods(const std::shared_ptr<UIButton>& button) = 0;
    virtual void startRate(const std::shared_ptr<UIButton>& button) = 0;
    virtual void loadTraceInfoCellIndex(int32_t tradeIndex, int32_t cellIndex) = 0;
};

class QDTradeDataSource : public QDListDataSource {
    QD_CLASS(QDTradeDataSource, QDListDataSource)
public:
    enum ItemType : int32_t { kTitleRow = 0, kOrderRow = 1, kLogisticsRow = 2, kDetailRow = 3, kMoreRow = 4 };
    struct RowRecord {
        int32_t itemType = kTitleRow;
        int32_t tradeIndex = 0;  // the number of trades for the "more" row
        int32_t orderIndex = -1;  // sub-order rows only
    };

    static constexpr const char* kPayStatus = "WAIT_BUYER_PAY";
    static constexpr const char* kSendStatus = "WAIT_SELLER_SEND_GOODS";
    static constexpr const char* kConfirmStatus = "WAIT_BUYER_CONFIRM_GOODS";
    static constexpr const char* kFinishedStatus = "TRADE_FINISHED";
    static constexpr const char* kLogisticsPlaceholder = "...";
    static constexpr const char* kLogisticsLoadingText = "正在获取...";
    static constexpr const char* kMoreRowText = "正在加载...";
    static constexpr CGRect kButtonFrame{{656, 7}, {94, 36}};
    static constexpr CGRect kRemindButtonFrame{{614, 7}, {136, 36}};
    static constexpr double kDisabledButtonAlpha = 0.7;

    QDTradeDataSource() = default;
    static std::shared_ptr<QDTradeDataSource> initWithModel(std::shared_ptr<QDTradeHistoryModel> model);

    const std::shared_ptr<QDTradeHistoryModel>& tradeModel() const { return tradeModel_; }
    const std::vector<RowRecord>& rowRecords() const { return rowRecords_; }
    const WeakDelegate<QDTradeDataSourceDelegate>& delegate() const { return delegate_; }
    void setDelegate(WeakDelegate<QDTradeDataSourceDelegate> delegate) { delegate_ = std::move(delegate); }

    // ---- rows (nil / -1 for a row out of range or of another kind)
    int32_t typeOfItem(const NSIndexPath& indexPath) const;
    std::shared_ptr<QDTrade> tradeOfItem(const NSIndexPath& indexPath) const;
    std::shared_ptr<QDOrder> orderOfItem(const NSIndexPath& indexPath) const;
    // The sub-order's position over the sub-orders of all loaded trades.
    int32_t indexOfOrderAtIndexPath(const NSIndexPath& indexPath) const;

    // ---- texts
    // payment + yfx_fee, two decimals.
    static std::string feeWithPaymentYfx(const QDText& payment, const QDText& yfxFee);
    // "(快递:￥10.00)", "(卖家包邮 运费险:￥2.00)", "(虚拟发货)", ... or "".
    static std::string shippingStringWithTrade(const QDTrade& trade);
    // The values of "name:value;name:value".
    static std::vector<std::string> orderSKUWithSkuPropertiesName(const QDText& properties);
    static std::string orderInfoTextWithOrderPaymentOrderNumSellerType(const QDText& payment, uint32_t num,
                                                                       const QDText& sellerType);
    static std::vector<std::string> detaileStringWithTrade(const QDTrade& trade);
    // The title row's markup of a trade.
    static std::string titleCaptionWithTrade(const QDTrade& trade);
    // The action button of a trade at an index for this list's status.
    std::shared_ptr<UIButton> fuctionButtonWithTradeIndex(const QDTrade& trade, int32_t index);

    // ---- table data source
    std::shared_ptr<Model> model() override { return tradeModel_; }
    void tableViewDidLoadModel(UITableView* tableView) override;
    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;
    void tableViewCellWillAppearAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                            const NSIndexPath& indexPath) override;

private:
    const RowRecord* recordAt(const NSIndexPath& indexPath) const;

    std::shared_ptr<QDTradeHistoryModel> tradeModel_;
    std::vector<RowRecord> rowRecords_;
    WeakDelegate<QDTradeDataSourceDelegate> delegate_;
};
