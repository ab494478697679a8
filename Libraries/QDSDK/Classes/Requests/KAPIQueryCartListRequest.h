// The cart's lines ("com.quenda.kapi.cart.queryCartList"), "from" "all" and
// "cartType" "2" unless the caller changes them. queryCartListResult() reads the
// answer's "CartList": its "validList" and "invalidList" lines, each grouped into one
// section per seller (sections in the order the sellers first appear, lines in list order).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDCartItem.h"
#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"

class KAPIQueryCartListRequest : public KAPIRequest {
    QD_CLASS(KAPIQueryCartListRequest, KAPIRequest)
public:
    static constexpr const char* kMethod = "com.quenda.kapi.cart.queryCartList";

    KAPIQueryCartListRequest();

    // from, cartType.
    std::vector<std::string> requestParamNames() const override;

    const QDText& from() const { return from_; }
    void setFrom(QDText value) { from_ = std::move(value); }
    const QDText& cartType() const { return cartType_; }
    void setCartType(QDText value) { cartType_ = std::move(value); }

    std::shared_ptr<KAPIQueryCartListResult> queryCartListResult() const;
    // One section per seller (by the seller's user id), shopOwner the first line's seller.
    static std::vector<std::shared_ptr<KAPIQueryCartListSection>> generateSectionedDataForList(
        const std::vector<std::shared_ptr<QDCartItem>>& lines);

private:
    QDText from_ = std::string("all");
    QDText cartType_ = std::string("2");
};
