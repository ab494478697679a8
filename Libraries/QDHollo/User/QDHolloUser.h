// The app user's messaging account as the rest of the app sees it: the identity the
// shell hands over (nick, messaging id, the app session's password), the login through
// Messenger with its state flags, the 30 s give-up timer, the check-code exchange, the
// forced disconnect and reachability changes, the time the app went to sleep and the
// unread count for the badge. It turns the client's kMessenger notifications into the
// NOTIFICATION_HOLLO_ ones (QDHolloNotifications.h) and raises the "HOLLO_ERROR" errors.
//
//   auto user = QDHolloUser::currentUser();
//   user->setOriginalUserId(nick);
//   user->setHolloUserId("vovudura" + nick);
//   user->setPassword(QDSDKStoredPassword());
//   user->login();   // NOTIFICATION_HOLLO_DID_START_LOGIN, then ..._SUCCESSFULLY or ..._FAILED
//
// States: logged out (both flags clear) → logging in (isLogining, from the client's
// kMessengerBeginLoginToServer) → logged in (isLogined) or back to logged out on a
// failure, the time-out or a check-code request. While logging in or logged in the
// login calls do nothing. One object per launch (currentUser). The password stays in
// memory and is never logged.
//
// An upload the file service refused for the messaging login's token
// (kMessengerUploadLoginRefused) has the app's session checked: a lapse found there is told
// as every other lapse (the shell logs the messaging user out with it).
//
// Main thread; the forced-disconnect and reachability notifications may come from
// another thread and are carried over to it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ObjectStore/NSFetchedResultsController.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UIAlertView.h"

class NSError;
class NSNotification;
class NSTimer;

class QDHolloUser : public NSObject, public UIAlertViewDelegate, public NSFetchedResultsControllerDelegate {
    QD_CLASS(QDHolloUser, NSObject)
public:
    static constexpr double kLoginTimeoutSeconds = 30.0;
    static constexpr double kAutoLoginWindowSeconds = 300.0;
    static constexpr int kTokenFlagPassword = 0;
    static constexpr int kTokenFlagStoredToken = 1;
    static constexpr int kTokenFlagCheckCode = 128;
    static constexpr const char* kUnreadCacheName = "QVUnreadMessageCache";

    // The alerts.
    static constexpr const char* kTimeoutTitle = "登录超时";
    static constexpr const char* kTimeoutMessage = "请检查网络后再试试!";
    static constexpr const char* kWrongCodeTitle = "验证失败";
    static constexpr const char* kWrongCodeMessage = "请重新登录!";
    static constexpr const char* kLoginFailedTitle = "登录失败";
    static constexpr const char* kUnknownErrorMessage = "未知错误";
    static constexpr const char* kForcedOfflineTitle = "下线通知";
    static constexpr const char* kForcedOfflineMessage =
        "您的帐号在另一客户端登录，您被迫下线,点击确定您将自动重新登录";
    static constexpr const char* kOKButton = "确定";
    static constexpr const char* kCancelButton = "取消";

    // Use currentUser(); public for the per-launch holder.
    QDHolloUser() = default;
    ~QDHolloUser() override;

    // The one instance of this launch.
    static std::shared_ptr<QDHolloUser> currentUser();

    const std::optional<std::string>& originalUserId() const { return originalUserId_; }
    void setOriginalUserId(std::optional<std::string> nick) { originalUserId_ = std::move(nick); }
    const std::optional<std::string>& holloUserId() const { return holloUserId_; }
    void setHolloUserId(std::optional<std::string> id) { holloUserId_ = std::move(id); }
    const std::optional<std::string>& password() const { return password_; }
    void setPassword(std::optional<std::string> password) { password_ = std::move(password); }

    bool isLogining() const { return isLogining_; }
    bool isLogined() const { return isLogined_; }
    bool isLoginedOnce() const { return isLoginedOnce_; }
    const std::optional<Date>& hibernatedDatetime() const { return hibernatedDatetime_; }
    void setHibernatedDatetime(std::optional<Date> date) { hibernatedDatetime_ = date; }
    const std::shared_ptr<NSTimer>& timeoutTimer() const { return timeoutTimer_; }

    // The account environment's facts about the messaging user.
    std::optional<std::string> nickName() const;
    std::optional<std::string> avatarImageURL() const;
    std::optional<std::string> signature() const;

    // Password login (type 0).
    void login();
    // The stored messaging token after an earlier messaging login (type 1), else as login.
    void autoLogin();
    // With both a code and its picture's address: type 128; else as login.
    void loginWithCheckCodeCheckCodeURL(const std::optional<std::string>& checkCode,
                                        const std::optional<std::string>& checkCodeURL);
    void loginWithTokenFlagCheckCodeCheckCodeURL(int flag, const std::optional<std::string>& checkCode,
                                                 const std::optional<std::string>& checkCodeURL);
    // The user's logout (the client forgets the account), then the local reset.
    void logout();
    // The logout when the app goes to sleep (the account stays), then the local reset.
    void autoLogout();
    void handleNeedReloginError();
    // YES unless the app went to sleep more than 300 s ago.
    bool isNeedAutoLogin() const;

    // The sessions with unread messages (nullptr when the fetch failed).
    std::shared_ptr<NSFetchedResultsController> unreadMessageResultsController();
    int64_t unreadMessageCount();

    void sendTextMessageWithContactIdMessage(const std::string& contactId, const std::optional<std::string>& message);
    void sendAudioMessageWithContactIdAudioDataDurationMimeTypeAudioWavData(const std::string& contactId,
                                                                            const std::optional<Bytes>& audioData,
                                                                            int duration,
                                                                            const std::optional<std::string>& mimeType,
                                                                            const std::optional<Bytes>& wavData);

    // UIAlertViewDelegate
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int64_t buttonIndex) override;
    // NSFetchedResultsControllerDelegate
    void controllerDidChangeContent(NSFetchedResultsController& controller) override;

private:
    void observeForLife();
    void didBeginLogin();
    void didReceiveLoginResult(const std::shared_ptr<NSNotification>& notification);
    void didTimeoutLogin();
    void didGiveUpCheckCode();
    void didFinishCheckCode(const Value& info);
    void didForceDisconnect();
    void didChangeReachability();
    // kMessengerUploadLoginRefused: the app's session is checked (QDSession::reactivateSession).
    static void didRefuseUpload();
    // The error as the object of the failure notification (the client's error unchanged).
    void failWithError(const Value& error);
    void failWithCode(int code);
    void succeed();
    void reset();
    void invalidateTimer();
    void stopLoginObservers();
    void showAlert(const std::string& title, const std::string& message, bool withOK);
    std::shared_ptr<NSManagedObject> holloSessionForContact(const std::string& contactId);

    std::optional<std::string> originalUserId_;
    std::optional<std::string> holloUserId_;
    std::optional<std::string> password_;
    bool isLogining_ = false;
    bool isLogined_ = false;
    bool isLoginedOnce_ = false;
    std::optional<Date> hibernatedDatetime_;
    std::shared_ptr<NSTimer> timeoutTimer_;
    std::shared_ptr<NSFetchedResultsController> unreadController_;
    bool unreadFetchFailed_ = false;
    bool observing_ = false;
    std::vector<std::shared_ptr<NSObject>> lifeObservers_;
    std::vector<std::shared_ptr<NSObject>> loginObservers_;
    std::shared_ptr<NSObject> forceDisconnectObserver_;
};
