// Messenger: creation and teardown, the login and its results, the logout
// family, the automatic-login watchdog, the process-wide lists, the message-id
// and sort-index counters and the current-session marks.
#include "XQMessengerKit/DataService/Messenger/Messenger.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "Platform/Device/PushRegistration.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/ObjectStore/KeyPath.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/DispatchQueue.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "XQMessengerKit/DataService/Audio/SoundEffect.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextXQInterface.h"
#include "XQMessengerKit/DataService/WebService/GetQuendaProfileDataRequest.h"
#include "XQMessengerKit/DataService/WebService/GetUserProfileDataRequest.h"
#include "XQMessengerKit/inet/IosNet.h"
#include "XQMessengerKit/DataService/Messenger/MessengerStoreAccess.h"

QD_IMPLEMENT_CLASS(Messenger)

bool Messenger::isProductSiteId(const std::string& userId) {
    // Only the userId side is lowered before comparing. The match is therefore case-insensitive
    // only for prefix characters that are lowercase, and an id shorter than the prefix never
    // matches.
    const std::string_view prefix = kProductSitePrefix;
    if (userId.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(userId[i])) != prefix[i]) return false;
    }
    return true;
}

namespace {

using messenger_store::env;

void post(const char* name, Value object = {}) {
    // Posts on the default center. With no object given, an empty Value is sent.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(name, std::move(object));
}

// Hands the core's notifies to the client without the core keeping the client alive.
class NotifySink final : public ClientAsyncNotifyServiceBase {
public:
    explicit NotifySink(std::weak_ptr<Messenger> messenger) : messenger_(std::move(messenger)) {}
    void notifyForParam(uint32_t cmdid, const std::string& param) override {
        // Once the Messenger is gone, the lock fails and the notify is dropped.
        if (auto m = messenger_.lock()) m->notifyForParam(cmdid, param);
    }

private:
    std::weak_ptr<Messenger> messenger_;
};

std::mutex& sharedMutex() {
    // Function statics are initialized once, even under concurrent first calls. Callers guard
    // sharedSlot with sharedMutex.
    static std::mutex m;
    return m;
}
std::shared_ptr<Messenger>& sharedSlot() {
    static std::shared_ptr<Messenger> shared;
    return shared;
}

// The process-wide containers; each Value holds one shared container.
struct Containers {
    Value uploadDataParamList = Value::array();
    Value resendMsgInfoList = Value::array();
    Value holloOnlineList = Value::dictionary();
    Value md5ToMsgId = Value::dictionary();
    Value md5ToDownFileInfo = Value::dictionary();
};
Containers& containers() {
    static Containers c;
    return c;
}

std::optional<std::string> textOf(const Value& value) {
    // Nil or null gives nullopt. Other values go through asString, which can itself give nullopt.
    if (value.isNilOrNull()) return std::nullopt;
    return value.asString();
}

// The highest stored sort index of the entity in the calling thread's context; 0 for none.
int32_t highestStoredIndex(const char* entity) {
    // The fetch has no predicate and sorts by index descending, so the first row holds the highest
    // index.
    auto rows = NSManagedObjectContextXQInterface::getObjectsWithEntityName(
        env()->managedObjectContext(), entity, {}, NSSortDescriptor("index", false), 0, 0, 1);
    return rows.empty() ? 0 : rows.front()->valueForKey("index").intValue();
}

}  // namespace

// ----- creation and teardown

std::shared_ptr<Messenger> Messenger::sharedMessenger() {
    // init runs while the lock is held, so a concurrent caller gets the instance only after it is
    // fully set up.
    std::lock_guard lock(sharedMutex());
    auto& shared = sharedSlot();
    if (!shared) {
        shared = std::make_shared<Messenger>(IosNet::sharedInstance());
        shared->init();
    }
    return shared;
}

std::shared_ptr<Messenger> Messenger::startFreshSharedMessengerForTesting(std::shared_ptr<IosNet> net) {
    // The previous instance is ended before the lock is taken here, because that call takes the
    // same non-recursive mutex itself.
    endSharedMessengerForTesting();
    std::lock_guard lock(sharedMutex());
    auto& shared = sharedSlot();
    shared = std::make_shared<Messenger>(std::move(net));
    shared->init();
    return shared;
}

void Messenger::endSharedMessengerForTesting() {
    std::shared_ptr<Messenger> previous;
    {
        std::lock_guard lock(sharedMutex());
        // The instance is taken out under the lock, but teardown runs outside it, so teardown's
        // thread join never holds sharedMutex.
        previous = std::move(sharedSlot());
        sharedSlot().reset();
    }
    if (previous) previous->teardown();
    // The shared lists are emptied in place, so Values handed out earlier see them empty too.
    clearProcessWideContainers();
}

// Only the network object is stored here. Both creators call init right after make_shared, and
// init does the rest of the setup.
Messenger::Messenger(std::shared_ptr<IosNet> net) : net_(std::move(net)) {}

// teardown guards itself with tornDown_, so destruction after an explicit end repeats nothing.
Messenger::~Messenger() { teardown(); }

void Messenger::init() {
    // The sink holds only a weak reference, so the network object passed it here cannot keep the
    // Messenger alive.
    notifySink_ = std::make_shared<NotifySink>(self<Messenger>());
    net_->setDevtype(5);
    net_->setClientService(notifySink_);
    net_->setCliVersion(env()->getCurrentAppVer());
    net_->setHealthcheckperiod(10);
    net_->initNet(1);
    soundEffect_ = SoundEffect::initWithContentsOfFile(
        NSString::stringWithFormat("%@/%@", NSBundle::mainBundle()->resourcePath(), kMessageSoundFile));
    observeLoginNotifications();
    // Starts the login watchdog from the first moment, before any login.
    setAutoLogin(true);
    // The work thread: a run loop of its own until it is told to end.
    workThread_ = std::make_shared<NSThread>(&Messenger::workThreadFunction);
    workThread_->setName("Messenger work thread");
    // The exit flag is written as false before the thread starts, so the thread sees it set only
    // once teardown writes true.
    workThread_->threadDictionary().setObjectForKey(Value(false), kThreadShouldExitNow);
    workThread_->start();
    upLoadImageDefaults_ = NSUserDefaults::initWithSuiteName(kUploadDefaultsSuite);
    installWebServiceCollaborators();
}

void Messenger::observeLoginNotifications() {
    // Observers capture the weak pointer and do nothing once the Messenger is gone. Their tokens
    // are kept so teardown can remove them.
    std::weak_ptr<Messenger> weak = weakSelf<Messenger>();
    auto observe = [&](const char* name, void (Messenger::*handler)(const std::shared_ptr<NSNotification>&)) {
        observerTokens_.push_back(NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            name, Value(), [weak, handler](const std::shared_ptr<NSNotification>& n) {
                if (auto self = weak.lock()) ((*self).*handler)(n);
            }));
    };
    observe(kIOSNetNotificationLoginSuccess, &Messenger::onLoginSuccess);
    observe(kIOSNetNotificationReLoginSuccess, &Messenger::onReLoginSuccess);
    observe(kUILoginSuccessByQuenda, &Messenger::onLoginSuccessByQuenda);
    observe(kIOSNetNotificationLoginFail, &Messenger::onLoginFailed);
    observe(kIOSNetNotificationLoginIng, &Messenger::onLogining);
}

void Messenger::teardown() {
    if (tornDown_) return;
    // The flag is set first, so a second call returns immediately.
    tornDown_ = true;
    for (auto& token : observerTokens_) NSNotificationCenter::defaultCenter()->removeObserver(token);
    observerTokens_.clear();
    soundEffect_.reset();
    if (ncTimer_) ncTimer_->invalidate();
    ncTimer_.reset();
    currentSession_.reset();
    currentHolloSession_.reset();
    setCurSessionId(std::nullopt);
    setCurHolloSessionId(std::nullopt);
    cacheLastPluginMsgs_ = Value();
    pluginMsgSoundEffect_.reset();
    if (workThread_) {
        // The thread is told to exit through its flag and cancelled before join blocks, waiting
        // for it to finish.
        workThread_->threadDictionary().setObjectForKey(Value(true), kThreadShouldExitNow);
        workThread_->cancel();
        workThread_->join();
    }
    // Pending upload defaults are written out before the object is released.
    if (upLoadImageDefaults_) upLoadImageDefaults_->synchronize();
    upLoadImageDefaults_.reset();
}

// ----- the store of the calling thread

std::shared_ptr<NSManagedObjectContext> Messenger::managedObjectContext() { return env()->managedObjectContext(); }
std::shared_ptr<NSManagedObjectModel> Messenger::managedObjectModel() { return env()->managedObjectModel(); }
std::shared_ptr<NSPersistentStoreCoordinator> Messenger::persistentStoreCoordinator() {
    return env()->persistentStoreCoordinator();
}

// ----- process-wide containers

Value Messenger::shareUploadDataParamList() { return containers().uploadDataParamList; }
Value Messenger::shareResendMsgInfoList() { return containers().resendMsgInfoList; }
Value Messenger::shareHolloOnlineList() { return containers().holloOnlineList; }
Value Messenger::shareDicMd5ToMsgId() { return containers().md5ToMsgId; }
Value Messenger::shareMd5ToDownFileInfo() { return containers().md5ToDownFileInfo; }

void Messenger::clearProcessWideContainers() {
    for (Value* list : {&containers().uploadDataParamList, &containers().resendMsgInfoList})
        list->arrayPtr()->clear();
    for (Value* map : {&containers().holloOnlineList, &containers().md5ToMsgId, &containers().md5ToDownFileInfo})
        map->dictionaryPtr()->clear();
}

void Messenger::setHolloOnlineStatus(const std::string& userId, const std::string& status) {
    shareHolloOnlineList().setObjectForKey(Value(status), userId);
}

bool Messenger::isHolloOnline(const std::string& userId) const {
    // A missing or empty status counts as online. Otherwise only a value of 1 is online, so "1"
    // gives true and "0" gives false.
    Value status = shareHolloOnlineList()[userId];
    if (!status.isString() || status.stringValue().empty()) return true;
    return status.intValue() == 1;
}

// ----- login

void Messenger::loginToServerWithUserIdAndTokenAndSiteAndCheckCodeAndAuthCodeUrlAndPwType(
    const std::optional<std::string>& allotUrl, const std::optional<std::string>& userId,
    const std::optional<std::string>& token, const std::optional<std::string>& site,
    const std::optional<std::string>& checkCode, const std::optional<std::string>& authCodeUrl, int pwType) {
    // Without a site or a user id, nothing happens. The site only has to be present, and its value
    // is not read here.
    if (!site || !userId) return;
    std::string allot = allotUrl.value_or("");
    // A missing or empty allot URL falls back to the default one with the user id appended.
    if (allot.empty()) allot = IosNet::defaultAllotURL() + *userId;
    auto environment = env();
    environment->setAllotSrv(allot);
    net_->setAllotSrv(allot);
    const std::string loginId = std::string(kProductSitePrefix) + *userId;
    const std::string uuid = environment->getClientUUID();
    std::optional<std::vector<std::string>> lastServers;
    // The stored server list becomes nullopt when it is not an array, rather than an empty list.
    // Non-string entries are skipped.
    if (Value stored = environment->getLastLoginSrvs(); stored.isArray()) {
        lastServers.emplace();
        for (size_t i = 0; i < stored.count(); ++i)
            if (auto server = stored[i].asString()) lastServers->push_back(*server);
    }
    // Observers hear that the login began before the network call starts.
    post(kMessengerBeginLoginToServer);
    net_->startLoginWithLoginIdWithPwWithPwTypeWithLastSrvWithCheckcodeWithAuthCodeUrlWithUUID(
        loginId, token, pwType, lastServers, checkCode, authCodeUrl, uuid);
}

void Messenger::onLoginSuccess(const std::shared_ptr<NSNotification>& notification) {
    setNeedAutoLogin(true);
    setAutoLogin(true);
    const Value result = notification->object();
    const int64_t baseNumber = result[kIOSNetKeyBaseNumber].longLongValue();
    {
        // The id base is replaced under the counter lock, so the next createMessageId after login
        // returns base plus one.
        std::lock_guard lock(counterMutex_);
        messageIdBase_ = baseNumber;
    }
    const std::string loginId = textOf(result[kIOSNetKeyLoginId]).value_or("");
    const std::string userId = textOf(result[kIOSNetKeyUserId]).value_or("");
    const std::string nickname = textOf(result[kIOSNetKeyNickname]).value_or("");
    const std::string token = textOf(result[kIOSNetKeyToken]).value_or("");
    const std::string version = textOf(result[kIOSNetKeyNewestVersion]).value_or("");
    const std::string versionUrl = textOf(result[kIOSNetKeyNewestVersionURL]).value_or("");
    const std::string versionDesc = textOf(result[kIOSNetKeyNewestVersionDesc]).value_or("");
    Array servers;
    for (const auto& server : net_->getLastloginsrvs()) servers.push_back(Value(server));

    auto environment = env();
    environment->saveVersionInfoAndVerUrlAndVerDesc(version, versionUrl, versionDesc);
    // The base number is the server's time in units of 0.1 ms.
    const auto now = int64_t(std::floor(Clock::currentTimeIntervalSince1970()));
    // For example, a base of 17000000000000 gives 1700000000 seconds. With the clock at
    // 1700000005, the stored interval is 5.
    environment->setServerTimeInterval(long(now - baseNumber / 10000));
    environment->saveLoginedUserInfoUseridNicknameLogintokenLoginSrvs(loginId, userId, nickname, token,
                                                                      Value(std::move(servers)));
    // A different user than the one the database belongs to causes the store objects to be reset
    // before use.
    if (!environment->IsSameDatabaseUserId(userId)) environment->resetCoreDataObjects();
    environment->updateUserInfo();

    GetUserProfileDataRequest::requestWithDelegate(nullptr);
    const std::string qdId =
        std::string(kProductSitePrefix) + environment->getUserIdWithoutSite().value_or("");
    GetQuendaProfileDataRequest::requestWithDelegateWithParameters(nullptr, Value::dictionary({{"qd_id", qdId}}));

    // The summary session of the product-site chats (type 2) exists from the login on.
    holloSystemSession();
    if (!environment->hasSyncUserSetting()) {
        // The sync runs later on the main queue, and only if the Messenger still exists then.
        dispatch_async(dispatch_get_main_queue(), [weak = weakSelf<Messenger>()] {
            if (auto self = weak.lock()) self->syncUserSettingInfo();
        });
    }
    post(kMessengerLoginSuccess, Value::dictionary({{"user_id", userId}, {"nick_name", nickname}}));
}

void Messenger::onReLoginSuccess(const std::shared_ptr<NSNotification>&) {
    // A relogin only restores the auto-login need and reports success. The counters and stored
    // user data stay as they were.
    setNeedAutoLogin(true);
    post(kMessengerLoginSuccess);
}

void Messenger::onLoginSuccessByQuenda(const std::shared_ptr<NSNotification>& notification) {
    // A login through the other route turns the auto-login need off and forwards the
    // notification's object.
    setNeedAutoLogin(false);
    post(kMessengerLoginSuccessByQuenda, notification->object());
}

void Messenger::onLogining(const std::shared_ptr<NSNotification>&) { post(kMessengerLogining); }

void Messenger::onLoginFailed(const std::shared_ptr<NSNotification>& notification) {
    setNeedAutoLogin(false);
    auto defaults = NSUserDefaults::standardUserDefaults();
    // The logged-in flag is read before it is cleared, so the cleanup below runs only for a
    // session that was logged in.
    const bool wasLoggedIn = defaults->boolForKey(kUserDefaultKeyLogined);
    defaults->setBoolForKey(false, kUserDefaultKeyLogined);
    defaults->synchronize();

    const Value error = notification->object();
    const auto nsError = error.objectAs<NSError>();
    const int64_t code = nsError ? nsError->code() : 0;
    // Code 32 is posted as needing a check code and code 39 as a wrong check code, both with the
    // auth code URL and the error. Every other code is posted as a plain failure.
    if (code == 32 || code == 39) {
        auto authCodeUrl = net_->getAuthCodeUrl();
        post(code == 32 ? kMessengerLoginNeedCheckCode : kMessengerLoginWrongCheckCode,
             Value::dictionary({{kQueryKeyAuthCodeUrl, authCodeUrl ? Value(*authCodeUrl) : Value()},
                                {kQueryKeyErrorInfo, error}}));
    } else {
        post(kMessengerLoginFailed, error);
    }
    if (wasLoggedIn) {
        // After the failure notification, this posts kMessengerLogout, unregisters push and drops
        // the device token.
        manualLogout();
        PushRegistration::unregisterForRemoteNotifications();
        env()->setDeviceToken(std::nullopt);
    }
}

// ----- the logout family

void Messenger::logout() {
    // The watchdog is stopped first. The network logout is sent only while auto-login is needed.
    setAutoLogin(false);
    if (needAutoLogin_) net_->logout(0);
}

void Messenger::abortLogin() {
    MessengerLog::log("abortLogin。。。。。");
    setAutoLogin(false);
    // Unlike logout, the network logout is sent regardless of the auto-login need.
    net_->logout(0);
}

void Messenger::enterBackLogout() {
    // The watchdog is left running.
    if (needAutoLogin_) net_->enterBackLogout();
}

void Messenger::manualLogout() {
    if (uploadTimer_) uploadTimer_->invalidate();
    uploadTimer_.reset();
    shareUploadDataParamList().arrayPtr()->clear();
    if (resendTimer_) resendTimer_->invalidate();
    resendTimer_.reset();
    shareResendMsgInfoList().arrayPtr()->clear();
    shareHolloOnlineList().dictionaryPtr()->clear();
    auto environment = env();
    // The store is saved before the environment's logout runs.
    environment->saveCoreData();
    environment->manualLogout();
    {
        std::lock_guard lock(counterMutex_);
        // Zero marks both index counters as unseeded, so the next index is taken from the next
        // user's store. The message id base is not reset.
        messageIndexBase_ = 0;
        hollomessageIndexBase_ = 0;
    }
    setAutoLogin(false);
    net_->logout(1);
    setNeedAutoLogin(false);
    post(kMessengerLogout);
}

// ----- the watchdog

void Messenger::setAutoLogin(bool autoLogin) {
    // Starting is idempotent. The repeating timer lives on the main run loop and holds the
    // Messenger only weakly.
    if (autoLogin) {
        if (ncTimer_) return;
        std::weak_ptr<Messenger> weak = weakSelf<Messenger>();
        auto timer = NSTimer::timerWithTimeInterval(kWatchdogSeconds, true, [weak](const std::shared_ptr<NSTimer>&) {
            if (auto self = weak.lock()) self->onCheckLoginThreadTimer();
        });
        NSRunLoop::mainRunLoop()->addTimer(timer);
        ncTimer_ = std::move(timer);
    } else if (ncTimer_) {
        ncTimer_->invalidate();
        ncTimer_.reset();
    }
}

void Messenger::onCheckLoginThreadTimer() {
    // Nothing happens while the login thread is alive or when no login was ever stored. Otherwise
    // the stored allot server, user id and token are reused with pwType 1.
    if (net_->isLoginThreadExist()) return;
    auto environment = env();
    if (!environment->hasLastLogined()) return;
    environment->setUrlRequestHost(environment->getWebServerHost());
    loginToServerWithUserIdAndTokenAndSiteAndCheckCodeAndAuthCodeUrlAndPwType(
        environment->getAllotSrv(), environment->getUserIdWithoutSite(), environment->getToken(), kMobileSitePrefix,
        std::nullopt, std::nullopt, 1);
}

// ----- ids and sort indexes

int64_t Messenger::createMessageId() {
    std::lock_guard lock(counterMutex_);
    // Pre-increment makes the first id after a login base plus one.
    return ++messageIdBase_;
}

int64_t Messenger::messageIdBase() const {
    std::lock_guard lock(counterMutex_);
    return messageIdBase_;
}

int32_t Messenger::getNextMessageIndex() {
    std::lock_guard lock(counterMutex_);
    // A base of 0 triggers a fetch in the calling thread's context while the lock is held. A
    // highest stored index of 41 yields 42, and an empty store yields 1.
    if (messageIndexBase_ == 0) messageIndexBase_ = highestStoredIndex("QDMessage");
    return ++messageIndexBase_;
}

int32_t Messenger::getNextHolloMessageIndex() {
    std::lock_guard lock(counterMutex_);
    if (hollomessageIndexBase_ == 0) hollomessageIndexBase_ = highestStoredIndex("QVMessage");
    return ++hollomessageIndexBase_;
}

// ----- current sessions

std::optional<std::string> Messenger::curSessionId() const {
    // The current ids are guarded by their own mutex, so other threads can read them while the
    // session changes.
    std::lock_guard lock(currentIdMutex_);
    return curSessionId_;
}

std::optional<std::string> Messenger::curHolloSessionId() const {
    std::lock_guard lock(currentIdMutex_);
    return curHolloSessionId_;
}

void Messenger::setCurSessionId(std::optional<std::string> sessionId) {
    std::lock_guard lock(currentIdMutex_);
    curSessionId_ = std::move(sessionId);
}

void Messenger::setCurHolloSessionId(std::optional<std::string> sessionId) {
    std::lock_guard lock(currentIdMutex_);
    curHolloSessionId_ = std::move(sessionId);
}

void Messenger::setCurrentSession(const std::shared_ptr<NSManagedObject>& session) {
    // Setting the same session again does nothing, so its counts are not cleared twice.
    if (session == currentSession_) return;
    currentSession_ = session;
    setCurSessionId(session ? textOf(session->valueForKey("sessionId")) : std::nullopt);
    if (!session) return;
    // The unread count is cleared and saved only when it is non-zero.
    if (session->valueForKey("unreadCount").intValue() != 0) {
        session->setValueForKey(Value(0), "unreadCount");
        saveStore();
    }
    auto latest = session->relatedObjectForKey("latestMessage");
    // An incoming newest message that is not yet read is marked read, which also sends the read
    // confirmation.
    if (latest && !latest->valueForKey("isOutgoing").boolValue() &&
        latest->valueForKey("status").intValue() != kMessageStatusRead)
        updateMessageStatusMessageStatus(latest, kMessageStatusRead);
}

void Messenger::setCurrentHolloSession(const std::shared_ptr<NSManagedObject>& session) {
    if (session == currentHolloSession_) return;
    currentHolloSession_ = session;
    setCurHolloSessionId(session ? textOf(session->valueForKey("sessionId")) : std::nullopt);
    if (!session) return;
    const int32_t unread = session->valueForKey("unreadCount").intValue();
    if (unread != 0) {
        if (auto summary = holloSystemSession()) {
            const int32_t total = summary->valueForKey("unreadCount").intValue();
            // The chat's unread count is taken off the summary's total, floored at zero. For
            // example, 9 minus 3 gives 6, and 5 minus 7 gives 0.
            summary->setValueForKey(Value(std::max(0, total - unread)), "unreadCount");
        }
        session->setValueForKey(Value(0), "unreadCount");
        saveStore();
    }
    auto latest = session->relatedObjectForKey("latestMessage");
    // Here the unread flag decides, not the status. Hollo rows may carry no status of their own.
    if (latest && !latest->valueForKey("isOutgoing").boolValue() && latest->valueForKey("unread").boolValue())
        updateHolloMessageStatusMessageStatus(latest, kMessageStatusRead);
}
