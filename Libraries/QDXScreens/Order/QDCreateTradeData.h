// The server's order form for one item (the answer of "kapi.trade.queryTradeBuy"): the
// item summary, the delivery choices and the groups of typed nodes that the form shows,
// lets the buyer edit, validates and sends back. A form is read once from one answer
// and replaced as a whole on every reload; the buyer's edits live in its nodes.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDAddressAndPostageModel.h"
#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeType.h"

// The buyer-message nodes and the check code.
class QDCreateTradeExtInfo : public QDModel {
    QD_CLASS(QDCreateTradeExtInfo, QDModel)
public:
    QDCreateTradeNodes ext;
    QDText checkCode;  // address of the check-code picture; only when a code is wanted

    Class classForKey(std::string_view propertyName) const override;
    // What the buyer typed into the check-code row; never read from an answer.
    const QDText& checkCodeValue() const { return checkCodeValue_; }
    void setCheckCodeValue(QDText value) { checkCodeValue_ = std::move(value); }

private:
    QDText checkCodeValue_;
};

// The item summary. Amounts are texts in yuan.
class QDCreateTradeItemInfo : public QDModel {
    QD_CLASS(QDCreateTradeItemInfo, QDModel)
public:
    QDText picUrl;
    QDText price;      // total goods price for the quantity
    QDText promPrice;  // promotional total, when there is one
    QDText title, skuDesc, promUrl;
    QDText quantity;   // pieces
    QDText sellerNick;
    Value itemInfo;    // kept as it came (a dictionary)

    // price / quantity; 0 when the quantity is not a positive number.
    double unitPrice() const;
};

class QDCreateTradeData : public QDModel {
    QD_CLASS(QDCreateTradeData, QDModel)
public:
    QDText needAddress;                // "true" when the item is shipped to an address
    QDCreateTradeNodes promInfo;       // "服务优惠"
    QDCreateTradeNodes virtualInfo;    // "其他"
    QDCreateTradeNodes payInfo;        // "付款方式"
    std::shared_ptr<QDCreateTradeItemInfo> itemInfo;
    std::shared_ptr<QDCreateTradeExtInfo> extInfo;
    std::vector<std::shared_ptr<QDAddressAndPostageModel>> deliverList;

    Class classForKey(std::string_view propertyName) const override;
    bool auctionNeedAddress() const { return QDDataItem::isTrue(needAddress); }

    // Pairs submitted with every order; a dictionary, or nil when the answer has none.
    const Value& hidden() const { return hidden_; }
    // Keeps a dictionary; anything else leaves no hidden pairs.
    void setHidden(const Value& hidden);

private:
    Value hidden_;
};
