// A trade of the signed-in buyer (parties, amounts, state, receiver, times) and its
// orders (one item and SKU each, with amounts, refund and rating state).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Platform/Foundation/NSDecimalNumber.h"

class QDOrder : public QDModel {
    QD_CLASS(QDOrder, QDModel)
public:
    std::shared_ptr<NSDecimalNumber> oid, num_iid;
    QDText iid, sku_id, sku_properties_name, item_meal_name;
    uint32_t num = 0;
    QDText title, price, pic_path, seller_nick, buyer_nick, type, status, refund_status;
    uint32_t refund_id = 0;
    QDText outer_iid, outer_sku_id, total_fee, payment, discount_fee, adjust_fee;
    QDText snapshot_url, snapshot, created, modified, timeout_action_time;
    bool buyer_rate = false, seller_rate = false;
    QDText seller_type;

    bool buyerRated() const { return buyer_rate; }
    bool sellerRated() const { return seller_rate; }
};

class QDTrade : public QDModel {
    QD_CLASS(QDTrade, QDModel)
public:
    std::shared_ptr<NSDecimalNumber> tid;
    QDText sid;  // passed on as the order id to rate
    QDText seller_nick, buyer_nick, title, type;
    QDText status;  // see titleForStatus
    QDText iid, price, pic_path;
    uint32_t num = 0;
    std::vector<std::shared_ptr<QDOrder>> orders;
    QDText created, modified, pay_time, end_time, consign_time, timeout_action_time;
    QDText coinwell_no, buyer_coinwell_no, seller_coinwell_no;
    QDText payment, total_fee, post_fee, discount_fee, adjust_fee, commission_fee, received_payment,
        avaiable_confirm_fee, cod_fee;
    QDText has_post_fee;
    QDText buyer_obtain_point_fee, point_fee, real_point_fee;
    QDText shipping_type;  // "free", "virtual", or a postage mode
    QDText cod_status, buyer_message, buyer_memo, seller_memo, trade_memo;
    uint32_t buyer_flag = 0, seller_flag = 0;
    bool seller_rate = false, buyer_rate = false, can_rate = false;
    QDText receiver_name, receiver_state, receiver_city, receiver_district, receiver_address, receiver_zip,
        receiver_mobile, receiver_phone;
    QDText buyer_email, seller_name, seller_mobile, seller_phone, seller_email;
    QDText snapshot_url, snapshot;
    bool is_3D = false;
    bool has_yfx = false;  // freight insurance
    QDText yfx_fee, yfx_id;

    // The title of a trade state ("TRADE_FINISHED" "交易成功"); nil for any other.
    static QDText titleForStatus(const QDText& status);

    void setup() override;
    Class classForKey(std::string_view propertyName) const override;

    uint32_t totalGoodsCount() const;
    uint32_t ordersNeedBuyerRateCount() const { return uint32_t(ordersNeedBuyerRate().size()); }
    uint32_t ordersNeedSellerRateCount() const { return uint32_t(ordersNeedSellerRate().size()); }
    std::vector<std::shared_ptr<QDOrder>> ordersNeedBuyerRate() const;
    std::vector<std::shared_ptr<QDOrder>> ordersNeedSellerRate() const;
    // "卖家包邮" when the seller pays, nothing for a virtual trade, else the mode's name,
    // the postage and "元"; put into the format's "%@" (nil: the text alone). "" when
    // there is no fee text.
    std::string shippingFeeWithFormat(const QDText& format) const;
};
