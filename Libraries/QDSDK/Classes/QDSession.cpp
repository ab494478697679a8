#include "QDSession.h"

#include <mutex>
#include <vector>

#include "KAPIRequest.h"
#include "QDSDKShellServices.h"
#include "VOX.h"
#include "VOXRequest.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/Keychain.h"

QD_REGISTER_CLASS(QDSession, b) {
    b.selector("userStatusRequestFinished:", &QDSession::userStatusRequestFinished);
    b.selector("userStatusRequestFailed:", &QDSession::userStatusRequestFailed);
}

namespace {

constexpr const char* kUsernameAccount = "qdsdk_session_uname";
constexpr const char* kPasswordAccount = "qdsdk_session_passwd";
constexpr const char* kAutoLoginTokenAccount = "qdsdk_session_auto_login_token";
constexpr const char* kUidAccount = "qdsdk_session_uid";
constexpr const char* kWapSessionAccount = "qdsdk_wap_session";
constexpr const char* kVoxSessionAccount = "qdsdk_vox_session";
constexpr const char* kWapECodeAccount = "qdsdk_wap_session_ecode";

// The shared session and the re-login flag belong to one launch: another home or a
// simulated relaunch makes them anew.
struct LaunchState {
    std::recursive_mutex mutex;  // loadSession may reach back here through VOX's observers
    std::shared_ptr<QDSession> shared;
    uint64_t generation = 0;
    bool reactivating = false;
    // Told the end of the re-login in flight.
    std::vector<QDSDKShellServices::RenewalHandler> waiting;
};

LaunchState& launch() {
    static LaunchState s;
    return s;
}

std::optional<std::string> stored(const char* account) {
    return Keychain::passwordForAccountService(account, QDSession::kKeychainService);
}

void store(const char* account, const std::string& value) {
    Keychain::setPasswordForAccountService(value, account, QDSession::kKeychainService);
}

void storeNonEmpty(const char* account, const std::string& value) {
    if (!value.empty()) store(account, value);
}

void post(const char* name) { NSNotificationCenter::defaultCenter()->postNotificationNameObject(name); }

// The re-login has ended: each one waiting for it is told, once.
void tellRenewal(const SessionRenewal& renewal) {
    std::vector<QDSDKShellServices::RenewalHandler> waiting;
    {
        LaunchState& s = launch();
        std::lock_guard lock(s.mutex);
        waiting.swap(s.waiting);
    }
    for (auto& handler : waiting) handler(renewal);
}

// A request failing with "27" starts the silent re-login from start-up on.
[[maybe_unused]] const bool kReactivatorInstalled = (QDSession::installSessionReactivator(), true);

}  // namespace

std::optional<std::string> QDSDKStoredUsername() { return stored(kUsernameAccount); }
std::optional<std::string> QDSDKStoredPassword() { return stored(kPasswordAccount); }
std::optional<std::string> QDSDKStoredAutoLoginToken() { return stored(kAutoLoginTokenAccount); }
void QDSDKStoreUsername(const std::string& value) { storeNonEmpty(kUsernameAccount, value); }
void QDSDKStoreUid(const std::string& value) { storeNonEmpty(kUidAccount, value); }
void QDSDKStorePassword(const std::string& value) { storeNonEmpty(kPasswordAccount, value); }
void QDSDKStoreAutoLoginToken(const std::string& value) { storeNonEmpty(kAutoLoginTokenAccount, value); }

// ---------------------------------------------------------------- the shared session

std::shared_ptr<QDSession> QDSession::sharedSession() {
    LaunchState& s = launch();
    std::lock_guard lock(s.mutex);
    uint64_t g = ApplicationEnvironment::generation();
    if (!s.shared || s.generation != g) {
        s.shared = std::make_shared<QDSession>();
        s.generation = g;
        s.reactivating = false;
        s.waiting.clear();
        auto made = s.shared;
        made->loadSession();
    }
    return s.shared;
}

void QDSession::installSessionReactivator() {
    QDSDKShellServices::setSessionReactivator([](QDSDKShellServices::RenewalHandler renewed) {
        QDSession::sharedSession()->reactivateSessionWithoutCheck(std::move(renewed));
    });
}

bool QDSession::isReactivating() { return launch().reactivating; }

// ---------------------------------------------------------------- session values

bool QDSession::clearSession() {
    VOX::clearSession();
    Keychain::Batch deletions;
    for (const char* account : {kUsernameAccount, kPasswordAccount, kAutoLoginTokenAccount, kWapSessionAccount,
                                kVoxSessionAccount, kWapECodeAccount})
        Keychain::deletePasswordForAccountService(account, kKeychainService);
    return deletions.commit();
}

void QDSession::logout() {
    post(kQDNotificationUserWillLogout);
    clearSession();
    post(kQDNotificationUserLoggedOut);
}

bool QDSession::isLoggedIn() const { return VOX::isLoggedIn(); }

std::string QDSession::currentUsername() const { return VOX::userNick(); }

void QDSession::saveSession() {
    Keychain::Batch stores;
    store(kWapSessionAccount, VOX::wapSID());
    store(kVoxSessionAccount, VOX::session());
    store(kWapECodeAccount, VOX::wapECode());
}

void QDSession::loadSession() {
    // A stored login is used only where a logout could still take it away for good: where
    // nothing can be written, the one in the keychain may be one that a logout or another
    // user's login failed to remove. It is set aside for this launch (gone from memory, the
    // file as it was), and the person is told.
    if ((stored(kUsernameAccount) || stored(kAutoLoginTokenAccount)) && !Keychain::deletionsCanLast()) {
        storedLoginRefused_ = true;
        clearSession();
        return;
    }
    std::string username = stored(kUsernameAccount).value_or(std::string());
    std::optional<std::string> uid = stored(kUidAccount);
    std::string voxSession = stored(kVoxSessionAccount).value_or(std::string());
    std::string wapSession = stored(kWapSessionAccount).value_or(std::string());
    std::optional<std::string> ecode = stored(kWapECodeAccount);
    if (username.empty() || voxSession.empty() || wapSession.empty()) return;
    VOX::setUserNick(username);
    VOX::setUserId(uid);
    VOX::setSession(voxSession);
    VOX::setWapSID(wapSession);
    VOX::setWapECode(ecode);
}

// ---------------------------------------------------------------- re-check

void QDSession::reactivateSession() {
    if (VOX::userNick().empty() || VOX::session().empty() || VOX::wapSID().empty()) return;
    // Each check counts its own two answers.
    sessionCheckRqeuestCount_ = 0;
    sessionCheckSuccessCount_ = 0;

    auto send = [this](const std::shared_ptr<VOXRequest>& probe) {
        // A refused probe is what the check reports: the re-login follows the check.
        probe->setRenewsLapsedSession(false);
        probe->setDelegate(self());
        probe->setRequestDidFinishSelector("userStatusRequestFinished:");
        probe->setRequestDidFailedSelector("userStatusRequestFailed:");
        probe->sendRequest();
    };

    send(loginCheckRequest());

    auto open = VOXRequest::requestWithMethod(kOpenPlatformProbeMethod);
    open->addParam(Value("tid"), "fields");
    open->addParam(Value("1"), "page_size");
    open->addParam(Value("1"), "page_no");
    send(open);
}

std::shared_ptr<KAPIRequest> QDSession::loginCheckRequest() {
    auto gateway = KAPIRequest::requestWithMethod(kCheckLoginMethod);
    gateway->removeVoxParam("v");
    gateway->addVoxParam(Value("1.0"), "v");
    gateway->addParam(Value(VOX::userNick()), "usernick");
    return gateway;
}

void QDSession::userStatusRequestFinished(const std::shared_ptr<VOXRequest>& request) {
    ++sessionCheckRqeuestCount_;
    auto gateway = std::dynamic_pointer_cast<KAPIRequest>(request);
    bool confirmed = !(gateway && gateway->responseJSON()["isLogin"].intValue() == 0);
    if (confirmed) ++sessionCheckSuccessCount_;
    checkSessionIsAvailable();
}

void QDSession::userStatusRequestFailed(const std::shared_ptr<VOXRequest>&) {
    ++sessionCheckRqeuestCount_;
    checkSessionIsAvailable();
}

void QDSession::checkSessionIsAvailable() {
    if (sessionCheckRqeuestCount_ != 2) return;
    if (sessionCheckSuccessCount_ == 2) post(kQDNotificationUserLoggedIn);
    else reactivateSessionWithoutCheck();
}

// ---------------------------------------------------------------- silent re-login

void QDSession::reactivateSessionWithoutCheck(QDSDKShellServices::RenewalHandler renewed) {
    LaunchState& s = launch();
    if (renewed) {
        std::lock_guard lock(s.mutex);
        s.waiting.push_back(std::move(renewed));
    }
    if (s.reactivating) return;
    s.reactivating = true;
    auto login = std::make_shared<KAPILoginRequest>();
    if (login->load()) {
        login->setDelegate(self());
        login->sendRequest();
        return;
    }
    s.reactivating = false;
    clearSession();
    post(kQDNotificationUserSessionLapsed);
    post(kQDNotificationUserLoggedOut);
    tellRenewal(false);
}

void QDSession::qdLoginRequestIsSuccess(const std::shared_ptr<KAPILoginRequest>& request, bool success) {
    // Only the gateway's refusal ends the stored login; a failure on the way (offline,
    // time-out, an unreadable answer) keeps it, and the session in use, for the next attempt:
    // the call that waited says it failed on the way, and nobody is logged out.
    const bool lapsed = !success && request && request->isRefusedByServer();
    if (lapsed) clearSession();
    launch().reactivating = false;
    if (lapsed) post(kQDNotificationUserSessionLapsed);
    if (success) tellRenewal(VOX::isLoggedIn());
    else if (lapsed) tellRenewal(SessionRenewal::Refused);
    else tellRenewal(SessionRenewal(SessionRenewal::FailedOnTheWay, request ? request->responseError() : nullptr));
}
