/*
 * Funnels all four factories into one that stores the target, item and weak parent and subscribes
 * to the three messaging-login notifications. startChat picks the app login, the messaging login
 * or opening the chat from the current state. openChat tells the delegate at most once, trying the
 * typed interface before the selector. On destruction the observer tokens are removed and the
 * indicator is taken down.
 */
#include "Libraries/QDHollo/ChatHelper/QDHolloChatHelper.h"

#include "Libraries/QDHollo/HUD/HUDActivityView.h"
#include "Libraries/QDHollo/Helper/QDHolloHelper.h"
#include "Libraries/QDHollo/QDHolloNotifications.h"
#include "Libraries/QDHollo/User/QDHolloUser.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Platform/RunLoop/NSNotification.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIViewController.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"

// Exposes the factories, properties and actions to the runtime by selector text. Callers outside
// this library reach the helper only through these names.
QD_REGISTER_CLASS(QDHolloChatHelper, b) {
    b.classSelector("chatHelperWithTargetQuendaUserNickName:parentViewController:",
                    &QDHolloChatHelper::chatHelperWithTargetQuendaUserNickNameParentViewController);
    b.classSelector("chatHelperWithTargetQuendaUserNickName:targetItem:parentViewController:",
                    &QDHolloChatHelper::chatHelperWithTargetQuendaUserNickNameTargetItemParentViewController);
    b.classSelector("chatHelperWithTargetHolloUserId:parentViewController:",
                    &QDHolloChatHelper::chatHelperWithTargetHolloUserIdParentViewController);
    b.classSelector("chatHelperWithTargetHolloUserId:targetItem:parentViewController:",
                    &QDHolloChatHelper::chatHelperWithTargetHolloUserIdTargetItemParentViewController);
    b.property("delegate", &QDHolloChatHelper::delegate, &QDHolloChatHelper::setDelegate);
    b.property("needActivityIndicator", &QDHolloChatHelper::needActivityIndicator,
               &QDHolloChatHelper::setNeedActivityIndicator);
    b.readonlyProperty("targetHolloUserId", &QDHolloChatHelper::targetHolloUserId);
    b.readonlyProperty("targetItem", &QDHolloChatHelper::targetItem);
    b.readonlyProperty("isUsed", &QDHolloChatHelper::isUsed);
    b.selector("setDelegate:", &QDHolloChatHelper::setDelegate);
    b.selector("startChat", &QDHolloChatHelper::startChat);
    b.selector("loginToHollo:", &QDHolloChatHelper::loginToHollo);
}

// The observers are removed here so the center does not keep calling blocks after the helper is
// gone. The indicator is also removed, because it may still sit in the parent's view.
QDHolloChatHelper::~QDHolloChatHelper() {
    auto center = NSNotificationCenter::defaultCenter();
    for (auto& token : observers_) center->removeObserver(token);
    if (activityIndicator_) activityIndicator_->removeFromSuperview();
}

// Prefixes the nick with the messaging site prefix unless it already starts with it. A nick that
// starts with the prefix is returned unchanged. An empty nick becomes the prefix alone.
std::optional<std::string> QDHolloChatHelper::holloUserIdForNick(const std::optional<std::string>& nick) {
    if (!nick) return std::nullopt;
    const std::string prefix = Messenger::kProductSitePrefix;
    if (nick->compare(0, prefix.size(), prefix) == 0) return nick;
    return prefix + *nick;
}

std::shared_ptr<QDHolloChatHelper> QDHolloChatHelper::chatHelperWithTargetQuendaUserNickNameParentViewController(
    const std::optional<std::string>& nick, const std::shared_ptr<UIViewController>& parent) {
    return chatHelperWithTargetHolloUserIdTargetItemParentViewController(holloUserIdForNick(nick), nullptr, parent);
}

std::shared_ptr<QDHolloChatHelper>
QDHolloChatHelper::chatHelperWithTargetQuendaUserNickNameTargetItemParentViewController(
    const std::optional<std::string>& nick, const std::shared_ptr<QDWapItem>& item,
    const std::shared_ptr<UIViewController>& parent) {
    return chatHelperWithTargetHolloUserIdTargetItemParentViewController(holloUserIdForNick(nick), item, parent);
}

std::shared_ptr<QDHolloChatHelper> QDHolloChatHelper::chatHelperWithTargetHolloUserIdParentViewController(
    const std::optional<std::string>& holloUserId, const std::shared_ptr<UIViewController>& parent) {
    return chatHelperWithTargetHolloUserIdTargetItemParentViewController(holloUserId, nullptr, parent);
}

// Every factory ends here. followLogin runs on the finished shared helper, so the observer blocks
// can hold a weak reference to it.
std::shared_ptr<QDHolloChatHelper> QDHolloChatHelper::chatHelperWithTargetHolloUserIdTargetItemParentViewController(
    const std::optional<std::string>& holloUserId, const std::shared_ptr<QDWapItem>& item,
    const std::shared_ptr<UIViewController>& parent) {
    auto helper = std::make_shared<QDHolloChatHelper>();
    helper->targetHolloUserId_ = holloUserId;
    helper->targetItem_ = item;
    helper->parent_ = parent;
    helper->followLogin();
    return helper;
}

void QDHolloChatHelper::followLogin() {
    auto center = NSNotificationCenter::defaultCenter();
    // The blocks capture a weak reference so the notification center does not keep the helper
    // alive. A block whose helper has died does nothing.
    std::weak_ptr<QDHolloChatHelper> weak = weakSelf<QDHolloChatHelper>();
    observers_.push_back(center->addObserverForNameObjectUsingBlock(
        NOTIFICATION_HOLLO_DID_START_LOGIN, Value(), [weak](const std::shared_ptr<NSNotification>&) {
            auto self = weak.lock();
            // The indicator is shown only when one is wanted and the chat has not opened yet.
            // After openChat, a later login attempt leaves the screen uncovered.
            if (self && self->needActivityIndicator_ && !self->isUsed_) self->showIndicator();
        }));
    observers_.push_back(center->addObserverForNameObjectUsingBlock(
        NOTIFICATION_HOLLO_DID_LOGIN_FAILED, Value(), [weak](const std::shared_ptr<NSNotification>&) {
            if (auto self = weak.lock()) self->hideIndicator();
        }));
    observers_.push_back(center->addObserverForNameObjectUsingBlock(
        NOTIFICATION_HOLLO_DID_LOGIN_SUCCESSFULLY, Value(), [weak](const std::shared_ptr<NSNotification>&) {
            if (auto self = weak.lock()) {
                self->hideIndicator();
                // A success opens the chat. Repeated successes do nothing more, because openChat
                // checks isUsed_.
                self->openChat();
            }
        }));
}

// The indicator is built lazily with the parent's bounds at first use, and later size changes are
// not applied. With no live parent it starts with a zero frame.
const std::shared_ptr<HUDActivityView>& QDHolloChatHelper::activityIndicator() {
    if (!activityIndicator_) {
        auto parent = parent_.lock();
        const CGRect frame = parent && parent->view() ? parent->view()->bounds() : CGRectZero;
        activityIndicator_ = std::make_shared<HUDActivityView>(frame);
        if (activityIndicator_->textLabel()) activityIndicator_->textLabel()->setText(kConnectingText);
    }
    return activityIndicator_;
}

void QDHolloChatHelper::showIndicator() {
    auto parent = parent_.lock();
    if (!parent || !parent->view()) return;
    parent->view()->addSubview(activityIndicator());
}

void QDHolloChatHelper::hideIndicator() {
    if (activityIndicator_) activityIndicator_->removeFromSuperview();
}

// If the app login is missing, the installed helper is given this object as its target. The header
// says the app's hook later sends loginToHollo:. If the messaging user is logged in, the chat
// opens at once. Otherwise the messaging login starts, and its success notification opens the
// chat.
void QDHolloChatHelper::startChat() {
    if (!VOX::isLoggedIn()) {
        QDHolloHelper::defaultHelper()->loginToQuendaWithTargetContainerController(self<NSObject>(), parent_.lock());
    } else if (QDHolloUser::currentUser()->isLogined()) {
        openChat();
    } else {
        loginToHollo(nullptr);
    }
}

void QDHolloChatHelper::loginToHollo(const std::shared_ptr<NSObject>&) { QDHolloUser::currentUser()->login(); }

// isUsed_ is set before the delegate is checked. A helper whose delegate is gone is still used up
// and never fires.
void QDHolloChatHelper::openChat() {
    if (isUsed_) return;
    isUsed_ = true;
    auto delegate = delegate_.lock();
    if (!delegate) return;
    // If the delegate implements the typed interface, it is called directly. Otherwise the
    // selector is sent, with an empty Value when there is no target id.
    if (auto* typed = dynamic_cast<QDHolloChatHelperDelegate*>(delegate.get())) {
        typed->openChatViewWithTargetUserId(targetHolloUserId_);
    } else if (delegate->respondsToSelector(kOpenChatSelector)) {
        delegate->performSelectorWithObject(kOpenChatSelector, targetHolloUserId_ ? Value(*targetHolloUserId_) : Value());
    }
}
