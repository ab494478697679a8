// One promotion of an item (an entry of "promotion" of the item-detail answer, and of
// the per-SKU promotion answer). Its key "description" is the promotion's wording and
// is also what description() answers. The price is in yuan; "元" is removed on setting.
#pragma once

#include <string>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDKapiItemPromotion : public QDModel {
    QD_CLASS(QDKapiItemPromotion, QDModel)
public:
    QDText name, type;
    Value ext;  // a dictionary of texts

    const QDText& promotionDescription() const { return description_; }
    void setDescription(const QDText& text) { description_ = text; }
    const QDText& price() const { return price_; }
    // Every "元" is removed.
    void setPrice(const QDText& price);

    // The wording when there is one, else the object's own description.
    std::string description() const override;
    // The wording when present and different from the name, then the ext values joined
    // by "," (after a "," when the text is not empty).
    std::string promotionDetail() const;

private:
    QDText description_, price_;
};
