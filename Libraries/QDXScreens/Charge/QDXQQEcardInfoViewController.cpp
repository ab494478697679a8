/*
 * Builds the QQ top-up confirmation screen and supplies its two groups of caption rows for the
 * base screen to lay out. The static initializer only creates the screen and passes everything to
 * setUp, which a subclass's initializer can call on its own instance. The card, type, account and
 * two names are the only state, and the row builders read them.
 */
#include "Libraries/QDXScreens/Charge/QDXQQEcardInfoViewController.h"

// These four values can be read by name but not set.
QD_REGISTER_CLASS(QDXQQEcardInfoViewController, b) {
    b.readonlyProperty("type", &QDXQQEcardInfoViewController::type);
    b.readonlyProperty("accountString", &QDXQQEcardInfoViewController::accountString);
    b.readonlyProperty("accountCatName", &QDXQQEcardInfoViewController::accountCatName);
    b.readonlyProperty("accountFaceName", &QDXQQEcardInfoViewController::accountFaceName);
}

std::shared_ptr<QDXQQEcardInfoViewController>
QDXQQEcardInfoViewController::initWithTypeGameQQEcardAccountStringAccountCatNameAccountFaceName(
    std::string type, std::shared_ptr<QDGameQQEcard> gameQQEcard, std::string accountString, std::string accountCatName,
    std::string accountFaceName) {
    auto screen = std::make_shared<QDXQQEcardInfoViewController>();
    screen->setUp(std::move(type), std::move(gameQQEcard), std::move(accountString), std::move(accountCatName),
                  std::move(accountFaceName));
    return screen;
}

void QDXQQEcardInfoViewController::setUp(std::string type, std::shared_ptr<QDGameQQEcard> gameQQEcard,
                                         std::string accountString, std::string accountCatName,
                                         std::string accountFaceName) {
    setTypeAndAccountString(std::move(type), std::move(accountString));
    // A null card keeps the default empty card made with the member, so gameQQEcard_ is never
    // null.
    if (gameQQEcard) gameQQEcard_ = std::move(gameQQEcard);
    accountCatName_ = std::move(accountCatName);
    accountFaceName_ = std::move(accountFaceName);
}

QDEcardInfoViewController::Rows QDXQQEcardInfoViewController::rechargeRows() {
    return {captionRow("QQ号码:", accountString()), captionRow("充值类型:", accountCatName_),
            captionRow("充值面额:", accountFaceName_)};
}

QDEcardInfoViewController::Rows QDXQQEcardInfoViewController::itemRows() {
    // Safe to dereference because gameQQEcard_ is never null, as setUp shows.
    const auto& card = *gameQQEcard_;
    // Unlike the phone screen, the price is shown bare with no unit, and unset fields show as
    // empty text.
    return {captionRow("趣达价:", card.price.value_or("")), captionRow("宝贝名称:", card.name.value_or("")),
            captionRow("商家名称:", card.sellerNick.value_or(""))};
}
