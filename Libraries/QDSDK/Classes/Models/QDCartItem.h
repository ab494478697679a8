// The gateway's cart answers: a cart line, one seller's order of a build-order answer
// and a delivery mode. Money is cents on the wire; the operations answer yuan.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/Models/QDUser.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDCartOrderPostMode : public QDModel {
    QD_CLASS(QDCartOrderPostMode, QDModel)
public:
    QDText mode, name;
    QDText postFee;  // cents

    double postFeeValue() const { return QDDataItem::doubleOf(postFee) / 100.0; }
    // "<name> <fee> 元".
    std::string modeString() const;
};

class QDCartItem : public QDModel {
    QD_CLASS(QDCartItem, QDModel)
public:
    QDText cartId, outerId, outerIdType, quantity, status, stockCount;
    QDText unitPrice;  // cents
    Value skuDO;       // the chosen SKU; its "propertyList" names the choices
    std::shared_ptr<QDWapItem> item;
    std::shared_ptr<QDUser> seller;
    Value skuProps;  // property name -> chosen value, in the answer's order

    // Fills the line, then builds seller and item from "itemDOApi" and skuProps from "skuDO".
    void setFromDictionary(const Value& dictionary) override;

    double itemPrice() const { return QDDataItem::doubleOf(unitPrice) / 100.0; }
    std::string itemPriceString() const { return QDDataItem::moneyString(itemPrice()); }
    // "name:value" for every named property, joined by ", ".
    std::string skuPropsString() const;

    // A user from a gateway user object ("userId", "nick", "email").
    static std::shared_ptr<QDUser> userFromGatewayObject(const Value& object);
};

class QDCartOrderItem : public QDModel {
    QD_CLASS(QDCartOrderItem, QDModel)
public:
    std::vector<std::shared_ptr<QDCartItem>> items;
    std::shared_ptr<QDUser> seller;
    std::vector<std::shared_ptr<QDCartOrderPostMode>> postModes;
    QDText freePostFee;      // "true" when the order ships free
    QDText totalFee;         // cents
    QDText realAllTotalFee;  // cents, without postage
    QDText saleWinSeq, discountFee, sellerPostFee, postMode;
    QDText selectedOrderPostMode;  // the chosen mode's code
    bool anonymous = false;
    QDText memo;

    // Fills the order, then its lines from "cartInfoListApi", its seller from
    // "sellerDOApi", its modes from "orderPostInfoListApi" and chooses the first mode
    // ("0" without modes).
    void setFromDictionary(const Value& dictionary) override;

    bool isFreeShipping() const { return QDDataItem::isTrue(freePostFee); }
    std::shared_ptr<QDCartOrderPostMode> selectedPostMode() const;
    // 0 when the order ships free or no mode is chosen.
    double totalPostFee() const;
    double totalFeeWithPost() const;
    // "免运费", or the chosen mode's text; nil without a mode.
    QDText selectedPostModeString() const;
};

// What the older cart requests fill: the cart's sections of valid and invalid lines,
// one section per shop owner, and a build-order answer.
class KAPIQueryCartListSection : public NSObject {
    QD_CLASS(KAPIQueryCartListSection, NSObject)
public:
    std::shared_ptr<QDUser> shopOwner;
    std::vector<std::shared_ptr<QDCartItem>> cartItems;
};

class KAPIQueryCartListResult : public NSObject {
    QD_CLASS(KAPIQueryCartListResult, NSObject)
public:
    std::vector<std::shared_ptr<KAPIQueryCartListSection>> validItemSections, invalidItemSections;
};

class KAPIBuildConfirmOrderInfoResult : public NSObject {
    QD_CLASS(KAPIBuildConfirmOrderInfoResult, NSObject)
public:
    Value confirmOrderInfo;
    QDText orderInfoString;
    std::vector<std::shared_ptr<QDCartOrderItem>> cartOrderItems;
};
