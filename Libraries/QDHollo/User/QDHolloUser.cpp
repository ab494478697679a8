#include "Libraries/QDHollo/User/QDHolloUser.h"

#include "Libraries/QDHollo/Helper/QDHolloHelper.h"
#include "Libraries/QDHollo/QDHolloNotifications.h"
#include "Libraries/QDSDK/Classes/QDSession.h"
#include "Platform/Device/Reachability.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/ObjectStore/KeyPath.h"
#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/RunLoop/DispatchQueue.h"
#include "Platform/RunLoop/NSNotification.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/RunLoop/NSTimer.h"
#include "Platform/Runtime/NSError.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/NSFetchedResultsControllerException.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"
#include "XQMessengerKit/DataService/Utility/SharedPerLaunch.h"

QD_REGISTER_CLASS(QDHolloUser, b) {
    b.classSelector("currentUser", &QDHolloUser::currentUser);
    b.property("originalUserId", &QDHolloUser::originalUserId, &QDHolloUser::setOriginalUserId);
    b.property("holloUserId", &QDHolloUser::holloUserId, &QDHolloUser::setHolloUserId);
    b.property("password", &QDHolloUser::password, &QDHolloUser::setPassword);
    b.readonlyProperty("isLogining", &QDHolloUser::isLogining);
    b.readonlyProperty("isLogined", &QDHolloUser::isLogined);
    b.readonlyProperty("isLoginedOnce", &QDHolloUser::isLoginedOnce);
    b.selector("login", &QDHolloUser::login);
    b.selector("autoLogin", &QDHolloUser::autoLogin);
    b.selector("logout", &QDHolloUser::logout);
    b.selector("autoLogout", &QDHolloUser::autoLogout);
    b.selector("isNeedAutoLogin", &QDHolloUser::isNeedAutoLogin);
    b.selector("unreadMessageCount", &QDHolloUser::unreadMessageCount);
}

namespace {

// The client's login results, handled by one observer.
constexpr const char* kHolloUserLoginResultNames[] = {
    kMessengerLoginNeedCheckCode, kMessengerLoginWrongCheckCode, kMessengerLoginRightCheckCode,
    kMessengerLoginFailed,        kMessengerLoginSuccess,        kMessengerReLoginSuccess,
};

std::shared_ptr<NSNotificationCenter> holloUserCenter() { return NSNotificationCenter::defaultCenter(); }

void postHolloNotification(const char* name, Value object = {}) {
    holloUserCenter()->postNotificationNameObject(name, std::move(object));
}

// Inline on the main thread, queued from any other.
void runOnMainThread(std::function<void()> work) {
    if (NSThread::isMainThread()) work();
    else dispatch_async(dispatch_get_main_queue(), std::move(work));
}

std::optional<std::string> holloUserText(const Value& value) {
    if (value.isNil() || value.isNull()) return std::nullopt;
    return value.asString();
}

}  // namespace

QDHolloUser::~QDHolloUser() {
    invalidateTimer();
    auto center = holloUserCenter();
    for (auto& token : lifeObservers_) center->removeObserver(token);
    for (auto& token : loginObservers_) center->removeObserver(token);
    if (forceDisconnectObserver_) center->removeObserver(forceDisconnectObserver_);
}

std::shared_ptr<QDHolloUser> QDHolloUser::currentUser() {
    auto user = sharedPerLaunch<QDHolloUser>();
    if (!user->observing_) user->observeForLife();
    return user;
}

void QDHolloUser::observeForLife() {
    observing_ = true;
    auto center = holloUserCenter();
    std::weak_ptr<QDHolloUser> weak = weakSelf<QDHolloUser>();
    lifeObservers_.push_back(center->addObserverForNameObjectUsingBlock(
        kMessengerBeginLoginToServer, Value(), [weak](const std::shared_ptr<NSNotification>&) {
            if (auto self = weak.lock()) self->didBeginLogin();
        }));
    lifeObservers_.push_back(center->addObserverForNameObjectUsingBlock(
        kReachabilityChangedNotification, Value(), [weak](const std::shared_ptr<NSNotification>&) {
            if (auto self = weak.lock()) self->didChangeReachability();
        }));
    lifeObservers_.push_back(center->addObserverForNameObjectUsingBlock(
        kMessengerUploadLoginRefused, Value(), [](const std::shared_ptr<NSNotification>&) { didRefuseUpload(); }));
}

void QDHolloUser::didRefuseUpload() {
    // The messaging login's token is no longer known: the app's login is checked against the
    // gateway, so a session the marketplace forgot is renewed by the silent re-login or, when
    // that is refused, told as a lapse (once, with the login panel) as every other lapse is.
    QDSession::sharedSession()->reactivateSession();
}

// ----- identity facts

std::optional<std::string> QDHolloUser::nickName() const { return DataEnvironment::sharedDataEnvironment()->getNickname(); }

std::optional<std::string> QDHolloUser::avatarImageURL() const {
    auto row = DataEnvironment::sharedDataEnvironment()->getUserInfo();
    return row ? holloUserText(row->valueForKey("avatarQV")) : std::nullopt;
}

std::optional<std::string> QDHolloUser::signature() const {
    auto row = DataEnvironment::sharedDataEnvironment()->getUserInfo();
    return row ? holloUserText(row->valueForKey("self_desc")) : std::nullopt;
}

// ----- starting and ending

void QDHolloUser::login() { loginWithTokenFlagCheckCodeCheckCodeURL(kTokenFlagPassword, std::nullopt, std::nullopt); }

void QDHolloUser::autoLogin() {
    loginWithTokenFlagCheckCodeCheckCodeURL(kTokenFlagStoredToken, std::nullopt, std::nullopt);
}

void QDHolloUser::loginWithCheckCodeCheckCodeURL(const std::optional<std::string>& checkCode,
                                                 const std::optional<std::string>& checkCodeURL) {
    loginWithTokenFlagCheckCodeCheckCodeURL(kTokenFlagCheckCode, checkCode, checkCodeURL);
}

void QDHolloUser::loginWithTokenFlagCheckCodeCheckCodeURL(int flag, const std::optional<std::string>& checkCode,
                                                          const std::optional<std::string>& checkCodeURL) {
    if (isLogined_ || isLogining_) return;
    auto messenger = Messenger::sharedMessenger();
    auto environment = DataEnvironment::sharedDataEnvironment();
    std::optional<std::string> token = password_;
    std::optional<std::string> code, codeURL;
    int passwordType = kTokenFlagPassword;
    if (flag == kTokenFlagCheckCode && checkCode && !checkCode->empty() && checkCodeURL && !checkCodeURL->empty()) {
        code = checkCode;
        codeURL = checkCodeURL;
        passwordType = kTokenFlagCheckCode;
    } else if (flag == kTokenFlagStoredToken && environment->hasLastLogined()) {
        token = environment->getToken();
        passwordType = kTokenFlagStoredToken;
    }
    // The client posts kMessengerBeginLoginToServer at once when it starts.
    messenger->loginToServerWithUserIdAndTokenAndSiteAndCheckCodeAndAuthCodeUrlAndPwType(
        std::nullopt, originalUserId_, token, std::string(Messenger::kProductSitePrefix), code, codeURL, passwordType);
}

void QDHolloUser::logout() {
    if (DataEnvironment::sharedDataEnvironment()->isLogined()) Messenger::sharedMessenger()->manualLogout();
    reset();
}

void QDHolloUser::autoLogout() {
    if (DataEnvironment::sharedDataEnvironment()->isLogined()) Messenger::sharedMessenger()->logout();
    reset();
}

void QDHolloUser::handleNeedReloginError() {
    autoLogout();
    login();
}

bool QDHolloUser::isNeedAutoLogin() const {
    if (!hibernatedDatetime_) return true;
    return hibernatedDatetime_->timeIntervalSince1970 - NSDateNow().timeIntervalSince1970 >= -kAutoLoginWindowSeconds;
}

// ----- the login's course

void QDHolloUser::didBeginLogin() {
    reset();
    isLogining_ = true;
    postHolloNotification(NOTIFICATION_HOLLO_DID_START_LOGIN);

    std::weak_ptr<QDHolloUser> weak = weakSelf<QDHolloUser>();
    timeoutTimer_ = NSTimer::timerWithTimeInterval(kLoginTimeoutSeconds, false, [weak](const std::shared_ptr<NSTimer>&) {
        if (auto self = weak.lock()) self->didTimeoutLogin();
    });
    NSRunLoop::mainRunLoop()->addTimer(timeoutTimer_);

    auto center = holloUserCenter();
    for (const char* name : kHolloUserLoginResultNames) {
        loginObservers_.push_back(center->addObserverForNameObjectUsingBlock(
            name, Value(), [weak](const std::shared_ptr<NSNotification>& notification) {
                if (auto self = weak.lock()) self->didReceiveLoginResult(notification);
            }));
    }
    loginObservers_.push_back(center->addObserverForNameObjectUsingBlock(
        NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN_CHECK_AUTH_CODE, Value(), [weak](const std::shared_ptr<NSNotification>&) {
            if (auto self = weak.lock()) self->didGiveUpCheckCode();
        }));
    loginObservers_.push_back(center->addObserverForNameObjectUsingBlock(
        NOTIFICATION_HOLLO_DID_FINISH_LOGIN_CHECK_AUTH_CODE, Value(),
        [weak](const std::shared_ptr<NSNotification>& notification) {
            if (auto self = weak.lock()) self->didFinishCheckCode(notification->object());
        }));
}

void QDHolloUser::didReceiveLoginResult(const std::shared_ptr<NSNotification>& notification) {
    const std::string& name = notification->name();
    if (name == kMessengerLoginNeedCheckCode) {
        Messenger::sharedMessenger()->abortLogin();
        postHolloNotification(NOTIFICATION_HOLLO_DID_RECEIVE_LOGIN_NEED_AUTH_CODE, notification->object());
        failWithCode(QDHolloErrorNeedAuthCode);
    } else if (name == kMessengerLoginWrongCheckCode) {
        showAlert(kWrongCodeTitle, kWrongCodeMessage, false);
        Messenger::sharedMessenger()->abortLogin();
        failWithCode(QDHolloErrorWrongAuthCode);
    } else if (name == kMessengerLoginFailed) {
        auto error = notification->object().objectAs<NSError>();
        std::optional<std::string> message;
        if (error) message = QDHolloHelper::defaultHelper()->loginErrorMessageForError(error);
        showAlert(kLoginFailedTitle, message && !message->empty() ? *message : kUnknownErrorMessage, false);
        failWithError(notification->object());
    } else if (name == kMessengerLoginSuccess) {
        succeed();
    }
}

void QDHolloUser::didTimeoutLogin() {
    showAlert(kTimeoutTitle, kTimeoutMessage, false);
    Messenger::sharedMessenger()->abortLogin();
    failWithCode(QDHolloErrorLoginTimeout);
}

void QDHolloUser::didGiveUpCheckCode() {
    Messenger::sharedMessenger()->abortLogin();
    failWithCode(QDHolloErrorGiveUpAuthCode);
}

void QDHolloUser::didFinishCheckCode(const Value& info) {
    loginWithCheckCodeCheckCodeURL(holloUserText(info[kQueryKeyAuthCode]), holloUserText(info[kQueryKeyAuthCodeUrl]));
}

void QDHolloUser::didForceDisconnect() {
    if (isLogining_ || !isLogined_) return;
    runOnMainThread([weak = weakSelf<QDHolloUser>()] {
        if (auto self = weak.lock()) self->showAlert(kForcedOfflineTitle, kForcedOfflineMessage, true);
    });
}

void QDHolloUser::didChangeReachability() {
    if (isLogining_ || !isLogined_) return;
    runOnMainThread([weak = weakSelf<QDHolloUser>()] {
        if (auto self = weak.lock()) self->handleNeedReloginError();
    });
}

void QDHolloUser::failWithCode(int code) {
    failWithError(Value(NSError::errorWithDomainCodeUserInfo(kHolloErrorDomain, code)));
}

void QDHolloUser::failWithError(const Value& error) {
    invalidateTimer();
    isLogining_ = false;
    isLogined_ = false;
    postHolloNotification(NOTIFICATION_HOLLO_DID_LOGIN_FAILED, error);
}

void QDHolloUser::succeed() {
    invalidateTimer();
    isLogining_ = false;
    isLogined_ = true;
    isLoginedOnce_ = true;
    hibernatedDatetime_.reset();
    if (!forceDisconnectObserver_) {
        forceDisconnectObserver_ = holloUserCenter()->addObserverForNameObjectUsingBlock(
            kMessengerForceDisconnected, Value(), [weak = weakSelf<QDHolloUser>()](const std::shared_ptr<NSNotification>&) {
                if (auto self = weak.lock()) self->didForceDisconnect();
            });
    }
    postHolloNotification(NOTIFICATION_HOLLO_DID_LOGIN_SUCCESSFULLY);
    postHolloNotification(NOTIFICATION_HOLLO_NEED_REFRESH_UNREAD_MESSAGES);
}

void QDHolloUser::reset() {
    isLogining_ = false;
    isLogined_ = false;
    invalidateTimer();
    if (unreadController_) unreadController_->setDelegate({});
    unreadController_.reset();
    unreadFetchFailed_ = false;
    stopLoginObservers();
}

void QDHolloUser::invalidateTimer() {
    if (timeoutTimer_) timeoutTimer_->invalidate();
    timeoutTimer_.reset();
}

void QDHolloUser::stopLoginObservers() {
    auto center = holloUserCenter();
    for (auto& token : loginObservers_) center->removeObserver(token);
    loginObservers_.clear();
    if (forceDisconnectObserver_) center->removeObserver(forceDisconnectObserver_);
    forceDisconnectObserver_.reset();
}

// ----- alerts

void QDHolloUser::showAlert(const std::string& title, const std::string& message, bool withOK) {
    std::vector<std::string> others;
    if (withOK) others.push_back(kOKButton);
    auto alert = std::make_shared<UIAlertView>(title, message, weakSelf<QDHolloUser>(),
                                               std::string(withOK ? kCancelButton : kOKButton), others);
    alert->show();
}

void QDHolloUser::alertViewClickedButtonAtIndex(UIAlertView* alertView, int64_t buttonIndex) {
    if (alertView && buttonIndex == alertView->cancelButtonIndex()) {
        if (isLogined_) autoLogout();
        postHolloNotification(NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN);
        return;
    }
    runOnMainThread([weak = weakSelf<QDHolloUser>()] {
        if (auto self = weak.lock()) self->handleNeedReloginError();
    });
}

// ----- unread messages

std::shared_ptr<NSFetchedResultsController> QDHolloUser::unreadMessageResultsController() {
    if (unreadController_) return unreadFetchFailed_ ? nullptr : unreadController_;
    auto request = NSFetchRequest::fetchRequestWithEntityName("QVSession");
    request->setPredicate(KeyPath("unreadCount") > Value(0));
    request->setSortDescriptors({NSSortDescriptor("latestTime", false)});
    NSFetchedResultsController::deleteCacheWithName(kUnreadCacheName);
    auto controller = NSFetchedResultsControllerException::initWithFetchRequestExManagedObjectContextSectionNameKeyPathCacheName(
        request, Messenger::sharedMessenger()->managedObjectContext(), {}, kUnreadCacheName);
    if (!controller) return nullptr;
    controller->setDelegate(std::weak_ptr<NSFetchedResultsControllerDelegate>(self<QDHolloUser>()));
    unreadController_ = controller;
    unreadFetchFailed_ = !NSFetchedResultsControllerException::performFetchEx(controller);
    return unreadFetchFailed_ ? nullptr : unreadController_;
}

int64_t QDHolloUser::unreadMessageCount() {
    auto controller = unreadMessageResultsController();
    if (!controller) return 0;
    int64_t count = 0;
    for (const auto& session : controller->fetchedObjects()) count += session->valueForKey("unreadCount").integerValue();
    return count;
}

void QDHolloUser::controllerDidChangeContent(NSFetchedResultsController&) {
    postHolloNotification(NOTIFICATION_HOLLO_NEED_REFRESH_UNREAD_MESSAGES);
}

// ----- sending

std::shared_ptr<NSManagedObject> QDHolloUser::holloSessionForContact(const std::string& contactId) {
    auto messenger = Messenger::sharedMessenger();
    if (auto session = messenger->getHolloSessionById(contactId)) return session;
    return messenger->insertHolloSessionWithIdWithNameWithTX(Messenger::kSessionTypeSingle, contactId, "", true);
}

void QDHolloUser::sendTextMessageWithContactIdMessage(const std::string& contactId,
                                                      const std::optional<std::string>& message) {
    auto session = holloSessionForContact(contactId);
    Messenger::sharedMessenger()->sendHolloTextOfSession(message, session);
}

void QDHolloUser::sendAudioMessageWithContactIdAudioDataDurationMimeTypeAudioWavData(
    const std::string& contactId, const std::optional<Bytes>& audioData, int duration,
    const std::optional<std::string>& mimeType, const std::optional<Bytes>& wavData) {
    auto session = holloSessionForContact(contactId);
    Messenger::sharedMessenger()->sendHolloAudioOfSessionAndDurationWithMimeWavDataAndProgressDelegate(
        audioData, session, duration, mimeType.value_or(""), wavData.value_or(Bytes()), nullptr);
}
