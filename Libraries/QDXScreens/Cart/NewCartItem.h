// The cart's records: one cart entry (NewCartItem), one group of entries of the cart
// list (NewCartSellerItem) and one seller's order of the build-order answer
// (NewCartOrderItem).
//
// Amounts arrive as texts of whole fen. Every derived amount is computed in double
// precision, so "%0.2f" texts are right for any amount. An entry whose quantity is
// missing, not a number or not above 0 has its unit price read as for one unit (its
// quantity text is kept as sent), so every amount stays finite.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDCartItem.h"
#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/Models/QDUser.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class NewCartItem : public QDModel {
    QD_CLASS(NewCartItem, QDModel)
public:
    Value cartItemHiddenData;  // kept whole, sent back when orders are created
    std::shared_ptr<QDWapItem> item;
    Value skuProps;  // SKU property name -> value, in the text's order; nil without "skuInfo"
    QDText promPrice;  // fen, all units
    QDText oldPrice;   // fen, one unit
    QDText quantity;
    QDText cartId;
    QDText skuId;
    QDText productPrice;  // the unit price text, fixed when read

    // Reads "cartItemHiddenData", "cartItemDisplayPart" and "cartItemHiddenPart" only.
    void setFromDictionary(const Value& dictionary) override;

    bool hasPromotion() const { return hasPromotion_; }

    // The promoted price of one unit in yuan.
    double itemPrice() const;
    double itemOldPrice() const;
    std::string itemPriceString() const;
    // quantity × productPrice.
    double totalPrice() const;
    // itemOldPrice − productPrice.
    double savePrice() const;
    // "key:value" of every non-empty key, joined by ", ", in key order.
    std::string skuPropsString() const;
    // The item's numeric id as decimal text ("" without an item or id).
    std::string itemNumIdText() const;

    // "name:value;name:value": a part is split at its first ":"; a part without ":" is
    // kept under a filler key of one blank, then two blanks, and so on.
    static Dictionary parseSkuInfo(const std::string& text);

private:
    // quantity as a divisor: 1 when it is not above 0.
    double unitDivisor() const;
    bool hasPromotion_ = false;
};

class NewCartSellerItem : public QDModel {
    QD_CLASS(NewCartSellerItem, QDModel)
public:
    std::vector<std::shared_ptr<NewCartItem>> items;
    QDText type;
    std::shared_ptr<QDUser> seller;  // only for group type "0"
    Value attributes;

    // The base reading, then "cartList" and "cartConfig".
    void setFromDictionary(const Value& dictionary) override;

    // The seller of a "cartConfig" object of type "0" ("id", "name"), else nil.
    static std::shared_ptr<QDUser> sellerFromCartConfig(const Value& config);
    // type and seller from a "cartConfig" object; left alone without one.
    static void readCartConfig(const Value& config, QDText& type, std::shared_ptr<QDUser>& seller);
};

class NewCartOrderItem : public QDModel {
    QD_CLASS(NewCartOrderItem, QDModel)
public:
    std::vector<std::shared_ptr<NewCartItem>> items;
    QDText type;
    std::shared_ptr<QDUser> seller;
    Value cartOrderLevelPart;  // kept whole, sent back when orders are created
    QDText totalFee;           // fen
    std::shared_ptr<QDCartOrderPostMode> defaultMode;
    std::vector<std::shared_ptr<QDCartOrderPostMode>> postModes;

    // The base reading, then the entries, "cartConfig", the total and the post modes.
    void setFromDictionary(const Value& dictionary) override;

    double totalFeeWithPost() const;
    double totalPostFee() const;
    bool isFreeShipping() const;
    std::shared_ptr<QDCartOrderPostMode> selectedPostMode() const { return defaultMode; }
    QDText selectedPostModeString() const;
};
