// The signed-in user's login across launches. QDSession (one per launch) writes the
// session values and the login credentials to the keychain, puts a stored session
// back into VOX at start-up, re-checks it against both server families, and logs the
// user in again without asking (a silent re-login with the stored user name and
// auto-login token) when a session has died.
//
// Keychain entries live under the service "qdsdk_session_data", one account each:
// "qdsdk_session_uname", "qdsdk_session_passwd", "qdsdk_session_auto_login_token",
// "qdsdk_session_uid" (kept by clearSession), "qdsdk_wap_session", "qdsdk_vox_session",
// "qdsdk_wap_session_ecode". Keychain failures are neither reported nor retried; a stored
// login is not used where nothing can be written (loadSession).
//
// The session installs its silent re-login as the service client's reactivator
// (QDSDKShellServices), so a request failing with "27" starts it and, once it has
// renewed the session, sends that request once more. A silent re-login
// that the gateway refuses deletes the stored credentials and tells the lapse; one that
// fails on the way (offline, time-out, an unreadable answer) keeps them and the session in
// use (nobody is logged out): the request that waited reports a network failure, and the
// next one refused for the lapse tries the renewal again.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "KAPILoginRequest.h"
#include "QDSDKShellServices.h"
#include "Platform/Runtime/NSObject.h"

class KAPIRequest;
class VOXRequest;

inline constexpr const char* kQDNotificationUserLoggedIn = "QD_NOTIFICATION_USER_LOGGED_IN";
inline constexpr const char* kQDNotificationUserLoggedOut = "QD_NOTIFICATION_USER_LOGGED_OUT";
inline constexpr const char* kQDNotificationUserWillLogout = "QD_NOTIFICATION_USER_WILL_LOGOUT";
// A silent re-login could not mend a dead session and the stored login is gone: the user
// is logged out without having asked. Posted before the login's "…_LOGGED_OUT" report.
inline constexpr const char* kQDNotificationUserSessionLapsed = "QD_NOTIFICATION_USER_SESSION_LAPSED";

// The stored credentials (nullopt when missing).
std::optional<std::string> QDSDKStoredUsername();
std::optional<std::string> QDSDKStoredPassword();
std::optional<std::string> QDSDKStoredAutoLoginToken();
// Write one entry, replacing an existing one; an empty value changes nothing.
void QDSDKStoreUsername(const std::string& value);
void QDSDKStoreUid(const std::string& value);
void QDSDKStorePassword(const std::string& value);
void QDSDKStoreAutoLoginToken(const std::string& value);

class QDSession : public NSObject, public KAPILoginDelegate {
    QD_CLASS(QDSession, NSObject)
public:
    static constexpr const char* kKeychainService = "qdsdk_session_data";
    static constexpr const char* kCheckLoginMethod = "com.quenda.client.sys.checklogin";
    static constexpr const char* kOpenPlatformProbeMethod = "quenda.trades.bought.get";

    // The one instance of this launch; made (and loadSession run on it) on first use.
    static std::shared_ptr<QDSession> sharedSession();
    // Makes a request failing with "27" start the shared session's silent re-login.
    // Done at start-up; call again after QDSDKShellServices::reset().
    static void installSessionReactivator();
    // A silent re-login is in flight.
    static bool isReactivating();

    // VOX's session forgotten; the keychain entries deleted except the user id. NO when the
    // keychain file still holds some of them (it could not be changed at all).
    bool clearSession();
    // Posts WILL_LOGOUT, clears the session, posts LOGGED_OUT.
    void logout();
    bool isLoggedIn() const;
    std::string currentUsername() const;

    // VOX's gateway session id, open-platform session and ecode into the keychain.
    void saveSession();
    // A complete stored session (user name, open-platform and gateway sessions) into VOX.
    // Where nothing can be written (Keychain::deletionsCanLast), the stored login is set
    // aside instead: cleared from memory, never restored nor sent by a silent re-login.
    void loadSession();
    // This launch set the stored login aside (see loadSession); the shell tells the person.
    bool storedLoginRefused() const { return storedLoginRefused_; }

    // Checks a restored session with one probe per server family.
    void reactivateSession();
    // The gateway's check of the user's session (refused with "27" when it has lapsed).
    static std::shared_ptr<KAPIRequest> loginCheckRequest();
    // Logs in again with the stored user name and auto-login token; one re-login at a time,
    // whose end every handler given meanwhile is told (SessionRenewal).
    void reactivateSessionWithoutCheck(QDSDKShellServices::RenewalHandler renewed = {});

    void qdLoginRequestIsSuccess(const std::shared_ptr<KAPILoginRequest>& request, bool success) override;

    // The probes' finish and fail selectors.
    void userStatusRequestFinished(const std::shared_ptr<VOXRequest>& request);
    void userStatusRequestFailed(const std::shared_ptr<VOXRequest>& request);
    void checkSessionIsAvailable();

    int32_t sessionCheckRqeuestCount() const { return sessionCheckRqeuestCount_; }
    int32_t sessionCheckSuccessCount() const { return sessionCheckSuccessCount_; }

private:
    bool storedLoginRefused_ = false;
    int32_t sessionCheckRqeuestCount_ = 0;
    int32_t sessionCheckSuccessCount_ = 0;
};
