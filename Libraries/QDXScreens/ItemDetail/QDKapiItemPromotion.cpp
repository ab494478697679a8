/*
 * Maps the promotion's JSON keys to its fields. "description" and "price" go through accessors, so
 * the wording is stored in description_ and the price loses its "元".
 */
#include "QDKapiItemPromotion.h"

#include "Platform/Foundation/NSString.h"

QD_REGISTER_CLASS(QDKapiItemPromotion, b) {
    b.property("name", &QDKapiItemPromotion::name);
    b.property("type", &QDKapiItemPromotion::type);
    b.property("description", &QDKapiItemPromotion::promotionDescription, &QDKapiItemPromotion::setDescription);
    b.property("price", &QDKapiItemPromotion::price, &QDKapiItemPromotion::setPrice);
    b.property("ext", &QDKapiItemPromotion::ext);
}

void QDKapiItemPromotion::setPrice(const QDText& price) {
    // "12元" becomes "12", and a nil price stays nil.
    price_ = price ? QDText(NSString::stringByReplacingOccurrencesOfString(*price, "元", "")) : std::nullopt;
}

std::string QDKapiItemPromotion::description() const {
    // Without wording, the model's default description is used.
    return description_ ? *description_ : QDModel::description();
}

std::string QDKapiItemPromotion::promotionDetail() const {
    std::string detail;
    // Wording equal to the name is dropped, so promotionInfo does not print the name twice.
    if (description_ && description_ != name) detail = *description_;
    if (ext.isDictionary() && ext.dictionaryPtr()->size() > 0) {
        std::vector<std::string> values;
        // Values follow the dictionary's own order: wording "满100减10" with ext values "x" and "y"
        // gives "满100减10,x,y".
        for (const auto& [key, value] : *ext.dictionaryPtr()) values.push_back(value.description());
        if (!detail.empty()) detail += ",";
        detail += QDDataItem::joined(values, ",");
    }
    return detail;
}
