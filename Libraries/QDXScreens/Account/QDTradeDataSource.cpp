/*
 * Turns a QDTradeHistoryModel into the bought-trades table. tableViewDidLoadModel emits, for each
 * trade, a title row with a status-dependent button, one row per order, a logistics row in the
 * confirm status and a detail row. A more row follows while another page exists. rowRecords_ is
 * filled in step with the items, so a row maps back to its trade and order through recordAt. When
 * rows appear, tableViewCellWillAppearAtIndexPath loads the next page or asks the delegate for a
 * trace.
 */
#include "QDTradeDataSource.h"

#include <array>

#include "Libraries/QDUI/Views/NSString+Additions.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/XMLText.h"
#include "QDTraceStatusItem.h"
#include "QDTradeDetailItem.h"
#include "QDTradeOrderItem.h"
#include "QDTradeTitleItem.h"
#include "Platform/TableFramework/Items/TableMoreButton.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableViewCell.h"

QD_IMPLEMENT_CLASS(QDTradeDataSource)

namespace {

// Item class name to cell class name, consulted before the base mapping; items of any other class
// fall through to QDListDataSource.
constexpr std::array kTradeCellMappings{
    QDListDataSource::CellMapping{"QDTraceStatusItem", false, "QDTraceStatusCell"},
    QDListDataSource::CellMapping{"QDTradeTitleItem", false, "QDTradeTitleItemCell"},
    QDListDataSource::CellMapping{"QDTradeOrderItem", false, "QDTradeOrderItemCell"},
    QDListDataSource::CellMapping{"QDTradeDetailItem", false, "QDTradeDetailItemCell"},
    QDListDataSource::CellMapping{"TableMoreButton", false, "LoadingPromptTableViewCell"},
};

// Image markup appended after an order's info text when its seller type is B.
constexpr const char* kTradeMallBadge = R"(<img src="bundle://regalo-icon_16.png" width="16" height="16"/>)";

// What a list's action button shows and does.
struct TradeButtonLook {
    const char* title;
    const char* action;  // "" for none
    const char* image;
    const char* highlightedImage;
    bool whiteTitle;
};

// Escapes a value before it goes inside markup, so a < or & in a price or shipping text shows as
// text instead of breaking the spans.
std::string tradeMarkupValue(const std::string& text) { return XMLText::escaped(text); }

}  // namespace

// Until tableViewDidLoadModel runs, rowRecords_ is empty, and every row lookup gives null or -1.
std::shared_ptr<QDTradeDataSource> QDTradeDataSource::initWithModel(std::shared_ptr<QDTradeHistoryModel> model) {
    auto dataSource = std::make_shared<QDTradeDataSource>();
    dataSource->tradeModel_ = model;
    dataSource->setModel(std::move(model));
    return dataSource;
}

// ---- texts

std::string QDTradeDataSource::feeWithPaymentYfx(const QDText& payment, const QDText& yfxFee) {
    // Both texts go through doubleOf and the sum through moneyString, so payment 10 and insurance
    // 1.5 give moneyString(11.5).
    return QDDataItem::moneyString(QDDataItem::doubleOf(payment) + QDDataItem::doubleOf(yfxFee));
}

std::string QDTradeDataSource::shippingStringWithTrade(const QDTrade& trade) {
    // A fee that was not sent adds nothing (not a "￥" without an amount).
    const std::string postage = !QDDataItem::isEmpty(trade.post_fee) && QDDataItem::doubleOf(trade.post_fee) >= 0
                                    ? ":￥" + *trade.post_fee
                                    : std::string();
    // Insurance shows only when above zero. The free type shows insurance but no postage, and the
    // virtual type shows neither. Example: express with post fee 8 and no insurance gives the
    // express label, then :￥8, inside parentheses.
    const std::string insurance =
        QDDataItem::doubleOf(trade.yfx_fee) > 0 ? " 运费险:￥" + *trade.yfx_fee : std::string();
    const std::string& type = QDDataItem::textOrEmpty(trade.shipping_type);
    if (type == "free") return "(卖家包邮" + insurance + ")";
    if (type == "post") return "(平邮" + postage + insurance + ")";
    if (type == "express") return "(快递" + postage + insurance + ")";
    if (type == "ems") return "(EMS" + postage + insurance + ")";
    if (type == "virtual") return "(虚拟发货)";
    // Any other or missing shipping type gives an empty string, so the title caption ends with an
    // empty span.
    return {};
}

// Example: color:red;size:L becomes color:red;size:L; and splits into color:red, size:L and an
// empty last piece. Dropping that piece leaves red and L. The value is everything after the first
// colon, so a:b:c gives b:c.
std::vector<std::string> QDTradeDataSource::orderSKUWithSkuPropertiesName(const QDText& properties) {
    std::vector<std::string> values;
    if (!properties) return values;
    auto pieces = NSString::componentsSeparatedByString(*properties + ";", ";");
    pieces.pop_back();  // what follows the final ";"
    for (const auto& piece : pieces) {
        const size_t colon = piece.find(':');
        // A piece without a name:value pair, or without a value, shows no tag.
        if (colon == std::string::npos || colon + 1 == piece.size()) continue;
        values.push_back(piece.substr(colon + 1));
    }
    return values;
}

// The paid amount is escaped inside a price span; num is printed as a plain number. Each value is
// followed by a floated 50x20 image.
std::string QDTradeDataSource::orderInfoTextWithOrderPaymentOrderNumSellerType(const QDText& payment, uint32_t num,
                                                                              const QDText& sellerType) {
    std::string text = R"(<span class="tradeGray136LittleText">实付款:</span><span class="tradeBlackPriceLittleText">￥)" +
                       tradeMarkupValue(QDDataItem::textOrEmpty(payment)) +
                       R"(</span><img class="floated" width="50" height="20"/><span class="tradeGray136LittleText">数量:</span>)"
                       R"(<span class="tradeBlackPriceLittleText">)" +
                       std::to_string(num) + R"(</span><img class="floated" width="50" height="20"/>)";
    if (QDDataItem::equals(sellerType, "B")) text += kTradeMallBadge;
    return text;
}

// Four lines in fixed order: tid, coinwell_no, receiver name and address. A missing tid leaves its
// label with nothing after it, and the four address parts are joined with no separator.
std::vector<std::string> QDTradeDataSource::detaileStringWithTrade(const QDTrade& trade) {
    using NSStringAdditions::rectifyString;
    return {
        "订单编号:" + (trade.tid ? trade.tid->stringValue() : std::string()),
        "币泉订单:" + rectifyString(trade.coinwell_no),
        "收货人:" + rectifyString(trade.receiver_name),
        "收货地址:" + rectifyString(trade.receiver_state) + rectifyString(trade.receiver_city) +
            rectifyString(trade.receiver_district) + rectifyString(trade.receiver_address),
    };
}

std::string QDTradeDataSource::titleCaptionWithTrade(const QDTrade& trade) {
    // The fee from moneyString goes in unescaped; the shipping text is escaped because it copies
    // the raw fee strings.
    return R"(<span class="tradeBlackPriceText">总价:</span><span class="tradeRedPriceText">￥)" +
           feeWithPaymentYfx(trade.payment, trade.yfx_fee) + R"( </span><span class="tradeGray136Text">)" +
           tradeMarkupValue(shippingStringWithTrade(trade)) + "</span>";
}

std::shared_ptr<UIButton> QDTradeDataSource::fuctionButtonWithTradeIndex(const QDTrade& trade, int32_t index) {
    const std::string& status = tradeModel_ ? tradeModel_->status() : std::string();
    // The look for any status not matched below, including the empty status of a missing model: no
    // title, no action, short images, enabled.
    TradeButtonLook look{"", "", "trade_button_short", "trade_buttonHighlighted_short", false};
    CGRect frame = kButtonFrame;
    bool enabled = true;
    if (status == kPayStatus) {
        look = {"付款", "startPayment:", "trade_button_pay", "trade_buttonHighlighted_pay", true};
    } else if (status == kSendStatus) {
        look = {"提醒卖家发货", "notifyDelivery:", "trade_remindSend_normal", "trade_remindSend_pressed", false};
        frame = kRemindButtonFrame;
    } else if (status == kConfirmStatus) {
        look = {"确认收货", "startConfirmGoods:", "trade_button_short", "trade_buttonHighlighted_short", true};
    } else if (status == kFinishedStatus) {
        // Finished example: can_rate set, buyer_rate unset and one order still needing a rating
        // give the rate button. With neither flag set and an unrated order, the title says the
        // rating time is over; every other case says already rated. Both of these are disabled.
        const bool unrated = trade.ordersNeedBuyerRateCount() > 0;
        if (trade.can_rate && !trade.buyer_rate && unrated) {
            look = {"评价", "startRate:", "trade_discuss_normal", "trade_discuss_pressed", false};
        } else {
            const char* title = !trade.buyer_rate && !trade.can_rate && unrated ? "已过评价时间" : "已评价";
            look = {title, "", "trade_button_disable_long", "trade_buttonHighlighted_short", false};
            enabled = false;
        }
    }
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    // The tag carries the trade index the button was built for.
    button->setTag(index);
    button->setFrame(frame);
    button->setAlpha(enabled ? 1.0 : kDisabledButtonAlpha);
    button->setUserInteractionEnabled(enabled);
    button->titleLabel()->setFont(QDXStyleSheet::globalFont("smallFont"));
    button->setTitleColorForState(look.whiteTitle ? UIColor::whiteColor() : QDXStyleSheet::globalColor("light102GrayColor"),
                                  UIControlStateNormal);
    button->setTitleForState(look.title, UIControlStateNormal);
    button->setBackgroundImageForState(UIImage::imageNamed(look.image), UIControlStateNormal);
    button->setBackgroundImageForState(UIImage::imageNamed(look.highlightedImage), UIControlStateHighlighted);
    // An action is attached only when the look names one and the delegate is an NSObject;
    // otherwise the button sends nothing.
    if (*look.action)
        if (auto* target = dynamic_cast<NSObject*>(delegate_.get()))
            button->addTargetActionForControlEvents(target, look.action, UIControlEventTouchUpInside);
    return button;
}

// ---- rows

void QDTradeDataSource::tableViewDidLoadModel(UITableView*) {
    // rows and rowRecords_ grow in lockstep, one record per pushed item, so item i always has
    // record i.
    std::vector<std::shared_ptr<NSObject>> rows;
    rowRecords_.clear();
    if (!tradeModel_) {
        setItems({});
        return;
    }
    const bool withLogistics = tradeModel_->status() == kConfirmStatus;
    const auto& trades = tradeModel_->tradeArray();
    for (size_t t = 0; t < trades.size(); ++t) {
        const QDTrade& trade = *trades[t];
        const auto tradeIndex = int32_t(t);
        rows.push_back(QDTradeTitleItem::itemWithCaptionControl(titleCaptionWithTrade(trade),
                                                                fuctionButtonWithTradeIndex(trade, tradeIndex)));
        rowRecords_.push_back({kTitleRow, tradeIndex});
        for (size_t o = 0; o < trade.orders.size(); ++o) {
            const QDOrder& order = *trade.orders[o];
            rows.push_back(QDTradeOrderItem::itemWithTextSkuSubtitleImageURLDefaultImageURLAccessoryURL(
                QDDataItem::textOrEmpty(order.title), orderSKUWithSkuPropertiesName(order.sku_properties_name),
                orderInfoTextWithOrderPaymentOrderNumSellerType(order.payment, order.num, order.seller_type),
                QDDataItem::textOrEmpty(order.pic_path), nullptr, "", ""));
            rowRecords_.push_back({kOrderRow, tradeIndex, int32_t(o)});
        }
        // Example: in the confirm status, trades with 2 and 1 orders give title, order, order,
        // logistics, detail, title, order, logistics, detail, which is nine rows and nine records.
        if (withLogistics) {
            // Starts as the placeholder with no waybill; tableViewCellWillAppearAtIndexPath swaps
            // its text when the row first shows.
            rows.push_back(QDTraceStatusItem::itemWithTextHaveOutSid(kLogisticsPlaceholder, false));
            rowRecords_.push_back({kLogisticsRow, tradeIndex});
        }
        rows.push_back(QDTradeDetailItem::itemWithTextArrayCaption(
            detaileStringWithTrade(trade), "成交于  " + QDDataItem::textOrEmpty(trade.created)));
        rowRecords_.push_back({kDetailRow, tradeIndex});
    }
    if (tradeModel_->hasNextPage()) {
        rows.push_back(TableMoreButton::itemWithTextSubtitle(kMoreRowText));
        // The more row's trade index is one past the last trade, so tradeOfItem gives null for it.
        rowRecords_.push_back({kMoreRow, int32_t(trades.size())});
    }
    setItems(std::move(rows));
}

Class QDTradeDataSource::tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) {
    if (object)
        if (Class cell = mappedCellClassForObject(*object, kTradeCellMappings)) return cell;
    return QDListDataSource::tableViewCellClassForObject(tableView, object);
}

void QDTradeDataSource::tableViewCellWillAppearAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                                           const NSIndexPath& indexPath) {
    const RowRecord* record = recordAt(indexPath);
    if (!record || !tradeModel_) return;
    if (record->itemType == kMoreRow) {
        // Each appearance of the more row asks for the next page while the model still reports
        // one.
        if (tradeModel_->hasNextPage()) tradeModel_->loadMore(URLRequestCachePolicyDefault, true);
        return;
    }
    if (record->itemType != kLogisticsRow || tradeModel_->status() != kConfirmStatus) return;
    auto item = std::dynamic_pointer_cast<QDTraceStatusItem>(tableViewObjectForRowAtIndexPath(tableView, indexPath));
    // The placeholder test limits the request to once per item: once the text is the loading text,
    // later appearances stop here.
    if (!item || item->text() != kLogisticsPlaceholder) return;
    item->setText(kLogisticsLoadingText);
    // The visible cell's label is set as well, so the loading text shows without reloading the
    // row.
    if (cell && cell->textLabel()) cell->textLabel()->setText(kLogisticsLoadingText);
    // Passes the trade index and the row of this item; nothing is sent if the delegate is gone.
    if (auto delegate = delegate_.lock()) delegate->loadTraceInfoCellIndex(record->tradeIndex, int32_t(indexPath.row()));
}

const QDTradeDataSource::RowRecord* QDTradeDataSource::recordAt(const NSIndexPath& indexPath) const {
    // Only section 0 has records; a negative or out-of-range row gives null.
    if (indexPath.section() != 0 || indexPath.row() < 0 || size_t(indexPath.row()) >= rowRecords_.size()) return nullptr;
    return &rowRecords_[size_t(indexPath.row())];
}

int32_t QDTradeDataSource::typeOfItem(const NSIndexPath& indexPath) const {
    const RowRecord* record = recordAt(indexPath);
    return record ? record->itemType : -1;
}

std::shared_ptr<QDTrade> QDTradeDataSource::tradeOfItem(const NSIndexPath& indexPath) const {
    const RowRecord* record = recordAt(indexPath);
    if (!record || !tradeModel_) return nullptr;
    const auto& trades = tradeModel_->tradeArray();
    // Null for a missing model, the more row, or a trade index beyond the current array.
    return record->tradeIndex >= 0 && size_t(record->tradeIndex) < trades.size() ? trades[size_t(record->tradeIndex)]
                                                                                 : nullptr;
}

std::shared_ptr<QDOrder> QDTradeDataSource::orderOfItem(const NSIndexPath& indexPath) const {
    const RowRecord* record = recordAt(indexPath);
    auto trade = tradeOfItem(indexPath);
    // Null unless the row's trade exists and its orderIndex lies within that trade's orders.
    if (!record || !trade || record->orderIndex < 0 || size_t(record->orderIndex) >= trade->orders.size()) return nullptr;
    return trade->orders[size_t(record->orderIndex)];
}

int32_t QDTradeDataSource::indexOfOrderAtIndexPath(const NSIndexPath& indexPath) const {
    const RowRecord* record = recordAt(indexPath);
    if (!record || record->itemType != kOrderRow || !tradeModel_) return -1;
    const auto& trades = tradeModel_->tradeArray();
    int32_t index = 0;
    // Sums the orders of every earlier trade, then adds this row's order index. Example: trades
    // with 2 and 3 orders and the second trade's order 1 give 2 + 1 = 3.
    for (int32_t t = 0; t < record->tradeIndex && size_t(t) < trades.size(); ++t) index += int32_t(trades[size_t(t)]->orders.size());
    return index + record->orderIndex;
}
