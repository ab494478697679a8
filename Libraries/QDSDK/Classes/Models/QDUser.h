// A user (buyer or seller) as the open-platform user services describe it, with the
// two credit records and an address.
#pragma once

#include <cstdint>
#include <memory>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/Models/QDLocation.h"
#include "Libraries/QDSDK/Classes/Models/QDUserCredit.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Platform/Foundation/NSDecimalNumber.h"

class QDUser : public QDModel {
    QD_CLASS(QDUser, QDModel)
public:
    std::shared_ptr<NSDecimalNumber> user_id;
    QDText uid, nick, sex, birthday, avatar, type, status, created, last_visit, email;
    QDText coinwell_account, coinwell_no, coinwell_bind;
    std::shared_ptr<QDUserCredit> buyer_credit, seller_credit;
    std::shared_ptr<QDLocation> location;
    bool has_more_pic = false;
    uint32_t item_img_num = 0, item_img_size = 0, prop_img_num = 0, prop_img_size = 0;
    QDText promoted_type, auto_repost, consumer_protection;
    bool magazine_subscribe = false;
    QDText vertical_market;

    Class classForKey(std::string_view propertyName) const override;
    // user_id, has_more_pic, nick, sex, created, last_visit, birthday, type,
    // coinwell_account, coinwell_no.
    const std::vector<std::string>* keys() const override;
};
