// The item of an item-detail answer ("item"), with its tag record. Texts are kept as
// the server sends them; the accessors below read them as numbers and flags.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

// "tag": the item's tag bits as a decimal text and their parameters ("seckillstart").
class QDKapiItemTag : public QDModel {
    QD_CLASS(QDKapiItemTag, QDModel)
public:
    QDText value;
    Value params;  // a dictionary of texts
};

class QDKapiItem : public QDModel {
    QD_CLASS(QDKapiItem, QDModel)
public:
    static constexpr int32_t kTagMall = 0x4;
    static constexpr int32_t kTagSeckill = 0x40;

    QDText itemNumId, title, price, itemStatus, stuffStatus, location;
    std::vector<std::string> picsPath;
    QDText totalSoldQuantity, evaluateCount, sku, quantity, soldout, favcount;
    std::shared_ptr<QDKapiItemTag> tag;
    Value params;

    // The tag bits (0 without a tag or a value).
    int32_t tagValue() const;
    // The stock (0 when absent).
    int32_t quantityValue() const { return QDDataItem::intOf(quantity); }
    // Only the exact text "true" makes a SKU item.
    bool isSkuItem() const { return QDDataItem::isTrue(sku); }
    // The tag parameter of that name as a text, nil when absent.
    QDText tagParam(std::string_view name) const;
    // The buyer's own collecting or uncollecting: favcount moves by delta (an absent count
    // reads 0; it never goes below 0).
    void shiftFavcount(int delta);

    Class classForKey(std::string_view propertyName) const override;
};
