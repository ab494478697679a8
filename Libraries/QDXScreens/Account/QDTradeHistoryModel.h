// The signed-in buyer's bought trades of one status from the open platform
// ("quenda.trades.bought.get"), ten a page, kept in one growing tradeArray (pages
// appended in the server's order). The list screens set status before loading;
// type always goes out empty and buyer_rate never does. The item-detail home pages
// over tradeArray as well.
//
// load(more NO) asks for page 1 afresh, more YES for pageNo + 1; the page number is
// set when the request is sent. A page-1 answer replaces the trades (the old ones stay
// until it arrives), a later page appends. A failure changes no trade and puts
// pageNo back to what it was before that load, so the next "more" asks for the same
// page again. A load while one runs sends nothing. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDTrade.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"
#include "Libraries/QDSDK/Classes/VOXRequest.h"

class QDTradeHistoryModel : public QDSDKActionModel {
    QD_CLASS(QDTradeHistoryModel, QDSDKActionModel)
public:
    using TradeList = std::vector<std::shared_ptr<QDTrade>>;
    static constexpr const char* kMethod = "quenda.trades.bought.get";
    // The field list the open platform is asked for, sent byte for byte.
    static constexpr const char* kFields =
        "seller_nick, buyer_nick, title, type, created, sid, tid, seller_rate, buyer_rate, can_rate, status, "
        "coinwell_no,payment, discount_fee, adjust_fee, post_fee, total_fee, pay_time, end_time, modified, "
        "consign_time, buyer_obtain_point_fee,point_fee, real_point_fee, received_payment, commission_fee, pic_path, "
        "iid, num, price, cod_fee, cod_status, shipping_type,receiver_name, receiver_state, receiver_city, "
        "receiver_district, receiver_address, receiver_zip, receiver_mobile, receiver_phone,orders.title, "
        "orders.pic_path, orders.price, orders.num, orders.iid, orders.sku_id, orders.refund_status, orders.status, "
        "orders.oid,orders.total_fee, orders.payment, orders.discount_fee, orders.adjust_fee, "
        "orders.sku_properties_name, orders.item_meal_name,orders.buyer_rate, orders.seller_rate, orders.outer_iid, "
        "orders.outer_sku_id, orders.refund_id, orders.seller_type, orders, has_yfx, yfx_id, yfx_fee";
    static constexpr int32_t kPageSize = 10;

    // init: the field list, page 1, ten a page, no trades.
    QDTradeHistoryModel();
    ~QDTradeHistoryModel() override;

    const std::string& fields() const { return fields_; }
    void setFields(std::string fields) { fields_ = std::move(fields); }
    const std::string& status() const { return status_; }
    void setStatus(std::string status) { status_ = std::move(status); }
    const std::string& type() const { return type_; }
    void setType(std::string type) { type_ = std::move(type); }
    // Kept only: never sent.
    const std::string& buyer_rate() const { return buyerRate_; }
    void setBuyer_rate(std::string rate) { buyerRate_ = std::move(rate); }
    int32_t pageNo() const { return pageNo_; }
    void setPageNo(int32_t page) { pageNo_ = page; }
    uint32_t pageSize() const override { return pageSize_ > 0 ? uint32_t(pageSize_) : 0; }
    void setPageSize(int32_t size) { pageSize_ = size; }
    int32_t totalResults() const { return totalResults_; }
    void setTotalResults(int32_t total) { totalResults_ = total; }
    const TradeList& tradeArray() const { return tradeArray_; }
    void setTradeArray(TradeList trades) { tradeArray_ = std::move(trades); }

    // More pages remain while pageNo × pageSize < totalResults.
    bool hasNextPage() const override;

    // load:more: (the cache policy is ignored).
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;
    void requestDidLoadFailed(const std::shared_ptr<NSObject>& request) override;

    // The last request sent.
    const std::shared_ptr<VOXRequest>& request() const { return request_; }

private:
    std::string fields_ = kFields;
    std::string status_, type_, buyerRate_;
    int32_t pageNo_ = 1;
    int32_t pageSize_ = kPageSize;
    int32_t totalResults_ = 0;
    TradeList tradeArray_;
    std::shared_ptr<VOXRequest> request_;
    int32_t pageNoBeforeLoad_ = 1;
};
