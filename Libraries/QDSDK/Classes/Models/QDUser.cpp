/*
 * Registers the user's properties and has classForKey build both credit records as QDUserCredit
 * and the address as QDLocation. keys narrows the exported set to the ten listed properties, built
 * once and shared by every instance.
 */
#include "QDUser.h"

QD_PROPERTIES(QDUser, user_id, uid, nick, sex, birthday, avatar, type, status, created, last_visit, email,
              coinwell_account, coinwell_no, coinwell_bind, buyer_credit, seller_credit, location, has_more_pic,
              item_img_num, item_img_size, prop_img_num, prop_img_size, promoted_type, auto_repost,
              consumer_protection, magazine_subscribe, vertical_market)

Class QDUser::classForKey(std::string_view name) const {
    if (name == "buyer_credit" || name == "seller_credit") return QDUserCredit::staticClass();
    if (name == "location") return QDLocation::staticClass();
    return nullptr;
}

const std::vector<std::string>* QDUser::keys() const {
    static const std::vector<std::string> k{"user_id", "has_more_pic", "nick",  "sex",
                                            "created", "last_visit",   "birthday", "type",
                                            "coinwell_account", "coinwell_no"};
    // The pointer refers to a function-static list, so it stays valid after the call returns.
    return &k;
}
