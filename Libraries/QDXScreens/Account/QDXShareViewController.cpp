/*
 * Shows one bound sharer account as a one-row list on the stylized card and logs it out on
 * confirm. The sharer name and the account shown both come from the first entry of accountDic.
 * loadView builds the row, and confirmAction logs that sharer out through RLY, pops the screen,
 * then posts kRefreshShareAccountNotification.
 */
#include "Libraries/QDXScreens/Account/QDXShareViewController.h"

#include "Libraries/QDRelayer/Relayer/Core/RLY.h"
#include "Libraries/QDUI/Controllers/QDListDataSource.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDXScreens/Account/QDShareAccountItem.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSNotificationCenter.h"

QD_REGISTER_CLASS(QDXShareViewController, b) {
    b.initializer("init", &QDXShareViewController::init);
    b.selector("confirmAction", &QDXShareViewController::confirmAction);
}

std::string QDXShareViewController::sharerName() const {
    return accountDic_.empty() ? std::string() : accountDic_.entries().front().first;
}

CGRect QDXShareViewController::tableBackgroundImageViewFrame() {
    return CGRectMake(marginLeft(), kShareCardY, kShareCardWidth, kShareCardHeight);
}

CGRect QDXShareViewController::tableViewFrame() {
    return CGRectMake(marginLeft() + kTableInset, kShareTableY, kShareTableWidth, kShareTableHeight);
}

void QDXShareViewController::loadView() {
    QDStylizeMTViewController::loadView();
    const std::string name = sharerName();
    // The first value's description is the row's text; an empty accountDic gives "" for both name
    // and account.
    const std::string account = accountDic_.empty() ? std::string() : accountDic_.entries().front().second.description();
    // A name ending in "ban" gets the Douban icon; any other name, including "", gets the Sina
    // icon.
    const char* icon = NSString::hasSuffix(name, "ban") ? kDoubanIconName : kSinaIconName;
    setDataSource(std::make_shared<QDListDataSource>(
        std::vector<std::shared_ptr<NSObject>>{QDShareAccountItem::itemWithTextImageName(account, icon)}));
}

void QDXShareViewController::viewDidLoad() {
    QDStylizeMTViewController::viewDidLoad();
    tableView()->setScrollEnabled(false);
}

void QDXShareViewController::confirmAction() {
    // Holds the screen alive across the pop so the notification is still posted even if the
    // navigation lets it go.
    auto keep = self();
    RLY::logoutOfService(sharerName());
    if (auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this))
        steps->popViewControllerAnimated(true);
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kRefreshShareAccountNotification);
}
