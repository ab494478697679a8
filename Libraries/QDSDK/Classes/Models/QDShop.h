// A shop as the open-platform shop services describe it, with its score record.
#pragma once

#include <cstdint>
#include <memory>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Platform/Foundation/NSDecimalNumber.h"

class QDShopScore : public QDModel {
    QD_CLASS(QDShopScore, QDModel)
public:
    // Item description, service and delivery.
    std::shared_ptr<NSDecimalNumber> item_score, service_score, delivery_score;
};

class QDShop : public QDModel {
    QD_CLASS(QDShop, QDModel)
public:
    std::shared_ptr<NSDecimalNumber> sid, cid;
    QDText nick, title, desc, bulletin, created, modified;
    std::shared_ptr<NSDecimalNumber> remain_count;
    std::shared_ptr<QDShopScore> shop_score;  // an empty record by default

    // The logo: the default shop picture without a path, a full web address as it
    // stands, else the path on the shop-logo host.
    virtual QDText pic_path() const;
    void setPic_path(const QDText& path) { pic_path_ = path; }
    virtual QDText keyBiz() const { return keyBiz_; }
    void setKeyBiz(const QDText& text) { keyBiz_ = text; }
    virtual uint32_t sellerGrade() const { return sellerGrade_; }
    void setSellerGrade(uint32_t grade) { sellerGrade_ = grade; }

    void setup() override;
    Class classForKey(std::string_view propertyName) const override;

    // The fixed picture of a shop without a logo, on the picture host.
    static std::string defaultShopPicture();

protected:
    const QDText& storedPicPath() const { return pic_path_; }
    const QDText& storedKeyBiz() const { return keyBiz_; }

private:
    QDText pic_path_, keyBiz_;
    uint32_t sellerGrade_ = 0;
};
