// A shop as the mobile shop search describes it: its answer's "sid" is the owner's id,
// its "id" the shop's, and its main business text stands under "pureKeyBiz".
#pragma once

#include "Libraries/QDSDK/Classes/Models/QDShop.h"

class QDWapShop : public QDShop {
    QD_CLASS(QDWapShop, QDShop)
public:
    QDText sellerId;  // the answer's "sid"
    QDText picUrl;    // logo path on the picture host
    QDText isb;       // "1" for a mall shop
    QDText location, rateSum, shopType, bShopType, uid;

    const QDText& pureKeyBiz() const { return pureKeyBiz_; }
    // Also the shop's keyBiz: the answer's own "keyBiz" is not used.
    void setPureKeyBiz(const QDText& text);

    bool isMallShop() const { return QDDataItem::equals(isb, "1"); }
    // rateSum read as an integer.
    uint32_t sellerGrade() const override;
    // The stored path as a shop's, else picUrl on the picture host, else the default picture.
    QDText pic_path() const override;
    // The stored keyBiz, else pureKeyBiz.
    QDText keyBiz() const override;

    void setup() override;
    // "sid" fills sellerId, "id" the shop id.
    const KeyMap* keyMapDictionary() const override;

private:
    QDText pureKeyBiz_;
};
