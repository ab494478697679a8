/*
 * Builds the phone top-up confirmation screen through one static initializer and supplies its two
 * groups of caption rows for the base screen to lay out.
 */
#include "Libraries/QDXScreens/Charge/QDXMobileEcardInfoViewController.h"

// Type, account and face value can be read by name but not set.
QD_REGISTER_CLASS(QDXMobileEcardInfoViewController, b) {
    b.readonlyProperty("type", &QDXMobileEcardInfoViewController::type);
    b.readonlyProperty("accountString", &QDXMobileEcardInfoViewController::accountString);
    b.readonlyProperty("faceValue", &QDXMobileEcardInfoViewController::faceValue);
}

std::shared_ptr<QDXMobileEcardInfoViewController>
QDXMobileEcardInfoViewController::initWithTypeMobileEcardAccountStringFaceValue(std::string type,
                                                                              std::shared_ptr<QDMobileEcard> mobileEcard,
                                                                              std::string accountString,
                                                                              std::string faceValue) {
    auto screen = std::make_shared<QDXMobileEcardInfoViewController>();
    screen->setTypeAndAccountString(std::move(type), std::move(accountString));
    // A null card keeps the default empty card made with the member, so mobileEcard_ is never null
    // and the row builders below dereference it unchecked.
    if (mobileEcard) screen->mobileEcard_ = std::move(mobileEcard);
    screen->faceValue_ = std::move(faceValue);
    return screen;
}

QDEcardInfoViewController::Rows QDXMobileEcardInfoViewController::rechargeRows() {
    // Unset optional fields show as empty text, so the area line is blank when areaAndCatName is
    // unset.
    return {captionRow("充值号码:", accountString()), captionRow("归属地:", mobileEcard_->areaAndCatName.value_or("")),
            captionRow("充值金额:", faceValue_)};
}

QDEcardInfoViewController::Rows QDXMobileEcardInfoViewController::itemRows() {
    // The suffix is always added, so an unset price shows as 元 alone.
    return {captionRow("趣达价:", mobileEcard_->price.value_or("") + "元"),
            captionRow("商家名称:", mobileEcard_->sellerNick.value_or(""))};
}
