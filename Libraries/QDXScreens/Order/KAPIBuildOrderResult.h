// The answer of the older build-order request ("kapi.trade.buildOrder", answer kind
// "iType" 1): the delivery address, one trade group per seller with its orders and their
// item cells, the items that cannot be bought, and node lists at every level. The nodes
// are order-form nodes whose "type" picks their kind from the node table. Read only by
// the older order models; the records of the family share this pair of files.
//
// Amounts are texts in yuan; totals are summed in double precision.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/Models/QDShippingAddress.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeType.h"

// The sum of getPrice over the nodes.
double QDCreateTradeNodesPrice(const QDCreateTradeNodes& nodes);

// One entry of an order: an item (and SKU) with its quantity and total.
class KAPIBuildOrderResultItemInfo : public QDModel {
    QD_CLASS(KAPIBuildOrderResultItemInfo, QDModel)
public:
    QDText sku, sPrice;
    QDText tPrice;  // the entry's total price
    QDText quantity, itemId, pic, skuId, shopName, maxAmount, title, sellerNick;
    QDCreateTradeNodes extInfo;

    Class classForKey(std::string_view propertyName) const override;
};

// One order of a trade group.
class KAPIBuildOrderResutlOrderInfo : public QDModel {
    QD_CLASS(KAPIBuildOrderResutlOrderInfo, QDModel)
public:
    std::vector<std::shared_ptr<KAPIBuildOrderResultItemInfo>> itemCell;
    QDCreateTradeNodes extInfo;
    QDText orderId, insureType;

    Class classForKey(std::string_view propertyName) const override;
};

// One seller's trade.
class KAPIBuildOrderResultTradeInfo : public QDModel {
    QD_CLASS(KAPIBuildOrderResultTradeInfo, QDModel)
public:
    QDText groupTitle, groupPrice;
    std::vector<std::shared_ptr<KAPIBuildOrderResutlOrderInfo>> orderGroup;
    QDCreateTradeNodes extInfo;
    QDText groupId;

    Class classForKey(std::string_view propertyName) const override;
    // The group's nodes, then per order its nodes and per item cell its nodes and tPrice.
    double totalPrice() const;
    // The quantities of every item cell of every order; 0 without orders.
    int64_t totalQuantity() const;
};

class KAPIBuildOrderResultInvalidItemInfo : public QDModel {
    QD_CLASS(KAPIBuildOrderResultInvalidItemInfo, QDModel)
public:
    QDText sku, price, quantity, reason, title, pic;
};

// The items of one shop that cannot be bought.
class KAPIBuildOrderResultInvalidGroupInfo : public QDModel {
    QD_CLASS(KAPIBuildOrderResultInvalidGroupInfo, QDModel)
public:
    std::vector<std::shared_ptr<KAPIBuildOrderResultInvalidItemInfo>> invalidItem;
    QDText shopName, sellerName;

    Class classForKey(std::string_view propertyName) const override;
};

class KAPIBuildOrderResult : public QDModel {
    QD_CLASS(KAPIBuildOrderResult, QDModel)
public:
    using InvalidGroups = std::vector<std::shared_ptr<KAPIBuildOrderResultInvalidGroupInfo>>;

    std::shared_ptr<QDShippingAddress> address;
    std::vector<std::shared_ptr<KAPIBuildOrderResultTradeInfo>> tradeGroup;
    QDCreateTradeNodes payInfo;
    Value tradeHidden;  // pairs sent back when the trade is created (a dictionary)
    QDCreateTradeNodes extInfo;
    QDText checkCode;   // address of the check-code picture, when a code is asked

    Class classForKey(std::string_view propertyName) const override;

    // nil when the answer had no "invalidGroup".
    const std::optional<InvalidGroups>& invalidGroup() const { return invalidGroup_; }
    void setInvalidGroup(InvalidGroups groups) { invalidGroup_ = std::move(groups); }
    // The groups, none when nil (what the name "invalidGroup" reads).
    InvalidGroups invalidGroupList() const { return invalidGroup_.value_or(InvalidGroups{}); }
    // The check code the buyer typed; set by the holder, never by an answer.
    const QDText& checkCodeValue() const { return checkCodeValue_; }
    void setCheckCodeValue(QDText value) { checkCodeValue_ = std::move(value); }

private:
    std::optional<InvalidGroups> invalidGroup_;
    QDText checkCodeValue_;
};
