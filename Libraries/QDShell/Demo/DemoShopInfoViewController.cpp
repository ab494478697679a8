/*
 * Registers the screen for creation by name: "initWithNick:query:" makes the model, gives it the
 * nick and wraps it in the data source.
 */
#include "DemoShopInfoViewController.h"

#include "Libraries/QDShell/Demo/DemoShopInfoDataSource.h"

QD_REGISTER_CLASS(DemoShopInfoViewController, b) {
    b.initializer("initWithNick:query:", &DemoShopInfoViewController::initWithNickQuery);
}

std::shared_ptr<DemoShopInfoViewController> DemoShopInfoViewController::initWithNickQuery(const std::string& nick,
                                                                                          const Value&) {
    auto screen = std::make_shared<DemoShopInfoViewController>();
    // The model is made and given its nick before the data source is built around it; the query is
    // not used.
    screen->shopInfoModel_ = std::make_shared<DemoShopInfoModel>();
    screen->shopInfoModel_->nick = nick;
    screen->setDataSource(std::make_shared<DemoShopInfoDataSource>(screen->shopInfoModel_));
    return screen;
}
