/*
 * Registers the order and trade properties and derives views of a trade. A fixed table gives a
 * title per state code, and the orders give the goods count and the lists still awaiting each
 * side's rating. The shipping type and postage give a formatted fee text. classForKey builds each
 * element of orders as a QDOrder, and setup empties that list.
 */
#include "QDTrade.h"

#include <unordered_map>

#include "Libraries/QDSDK/Classes/Models/QDPostage.h"
#include "Platform/Foundation/NSString.h"

QD_PROPERTIES(QDOrder, oid, num_iid, iid, sku_id, sku_properties_name, item_meal_name, num, title, price, pic_path,
              seller_nick, buyer_nick, type, status, refund_status, refund_id, outer_iid, outer_sku_id, total_fee,
              payment, discount_fee, adjust_fee, snapshot_url, snapshot, created, modified, timeout_action_time,
              buyer_rate, seller_rate, seller_type)
QD_PROPERTIES(QDTrade, tid, sid, seller_nick, buyer_nick, title, type, status, iid, price, pic_path, num, orders,
              created, modified, pay_time, end_time, consign_time, timeout_action_time, coinwell_no, buyer_coinwell_no,
              seller_coinwell_no, payment, total_fee, post_fee, discount_fee, adjust_fee, commission_fee,
              received_payment, avaiable_confirm_fee, cod_fee, has_post_fee, buyer_obtain_point_fee, point_fee,
              real_point_fee, shipping_type, cod_status, buyer_message, buyer_memo, seller_memo, trade_memo,
              buyer_flag, seller_flag, seller_rate, buyer_rate, can_rate, receiver_name, receiver_state, receiver_city,
              receiver_district, receiver_address, receiver_zip, receiver_mobile, receiver_phone, buyer_email,
              seller_name, seller_mobile, seller_phone, seller_email, snapshot_url, snapshot, is_3D, has_yfx, yfx_fee,
              yfx_id)

QDText QDTrade::titleForStatus(const QDText& status) {
    // Built once, on the first call; any code not listed here has no title.
    static const std::unordered_map<std::string, std::string> titles{
        {"TRADE_NO_CREATE_PAY", "没有创建币泉交易"},
        {"WAIT_BUYER_PAY", "待买家付款订单"},
        {"WAIT_SELLER_SEND_GOODS", "待卖家发货订单"},
        {"WAIT_BUYER_CONFIRM_GOODS", "待买家确认收货订单"},
        {"TRADE_BUYER_SIGNED", "买家已签收"},
        {"TRADE_FINISHED", "交易成功"},
        {"TRADE_CLOSED", "交易关闭"},
        {"TRADE_CLOSED_BY_QUENDA", "交易被趣达关闭"},
        {"ALL_WAIT_PAY", "等侍付款"},
        {"ALL_CLOSED", "已关闭"},
    };
    // A missing status gives nil without a lookup.
    if (!status) return std::nullopt;
    auto found = titles.find(*status);
    if (found == titles.end()) return std::nullopt;
    return found->second;
}

void QDTrade::setup() { orders.clear(); }

Class QDTrade::classForKey(std::string_view name) const {
    return name == "orders" ? QDOrder::staticClass() : nullptr;
}

uint32_t QDTrade::totalGoodsCount() const {
    uint32_t total = 0;
    // Null entries are skipped; orders of 2 and 3 pieces give 5.
    for (auto& order : orders)
        if (order) total += order->num;
    return total;
}

std::vector<std::shared_ptr<QDOrder>> QDTrade::ordersNeedBuyerRate() const {
    std::vector<std::shared_ptr<QDOrder>> out;
    // Keeps the orders' sequence and skips null entries; ordersNeedBuyerRateCount counts this same
    // list.
    for (auto& order : orders)
        if (order && !order->buyerRated()) out.push_back(order);
    return out;
}

std::vector<std::shared_ptr<QDOrder>> QDTrade::ordersNeedSellerRate() const {
    std::vector<std::shared_ptr<QDOrder>> out;
    // Same rule as for the buyer, using the seller's rating flag.
    for (auto& order : orders)
        if (order && !order->sellerRated()) out.push_back(order);
    return out;
}

std::string QDTrade::shippingFeeWithFormat(const QDText& format) const {
    std::string fee;
    // Free shipping is checked first, so a trade marked "free" never shows postage.
    if (QDDataItem::equals(shipping_type, "free")) {
        fee = "卖家包邮";
    } else if (!QDDataItem::equals(shipping_type, "virtual")) {
        // E.g. if the mode name is "快递" and post_fee "10", the text is "快递10元"; a missing post fee
        // leaves just the name and "元".
        fee = NSString::stringWithFormat("%@%@元", QDPostageMode::modeNameForType(shipping_type),
                                         QDDataItem::textOrEmpty(post_fee));
    }
    // Only the virtual case arrives here empty, and it returns "" without applying the format.
    if (fee.empty()) return "";
    // The fee fills the caller's "%@"; with no format, "%@" passes it through unchanged.
    return NSString::stringWithFormat(format ? *format : "%@", fee);
}
