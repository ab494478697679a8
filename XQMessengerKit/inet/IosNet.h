// The facade of the messaging core. It owns the core's state (login values,
// session key, flags, pending calls), hands out sequence ids and offers three
// kinds of call over the network engine:
//
//   auto net = IosNet::sharedInstance();
//   net->setDevtype(5); net->setHealthcheckperiod(10); net->setCliVersion("1.1.1_IPHONE_QD");
//   net->setClientService(messenger);            // receives notifies on the main thread
//   net->initNet(1);                             // engine, dispatcher, notify, response and time-out threads
//   net->startLoginWithLoginIdWithPwWithPwTypeWithLastSrvWithCheckcodeWithAuthCodeUrlWithUUID(...);
//   ... "uiloginIng", "uiloginSuccess" / "uiReLoginSuccess" / "uiloginFail" on the main queue
//   uint32_t seq = net->asyncCallForParamForCallbackForTimeout(cmd, body, callback, 5);
//   net->notifyCallForParam(cmd, body);
//
// - A synchronous call blocks its thread until the response (used by the login
//   thread); it fails with INetException "call timeouted ", "server has bug ,
//   seqid is wrong" or "connlost or connfailed rspret not 0".
// - An asynchronous call ends exactly once: on the main queue with
//   responseSuccess..., or responseFail... with -1 (refused, or the answer did not
//   decompress), -2 (connection lost / no answer in time), -3 (never sent) or -4
//   (waited too long for a login) — or not at all once cancelled. Calls made while
//   logged out wait (at most 21) for the next login.
// - Notifies wait, in order, until a login has succeeded and are then delivered on
//   the main queue with the session key in force.
// - Every main-queue delivery runs in the order it was scheduled.
//
// Locks, outermost first: coreMutex, the engine's mutex, a connection's mutex, a
// queue's own mutex. Every wait, time-out, back-off and health check reads the run
// loop's clock (Clock::current()).
//
// sharedInstance() is the process's core on INetImpl::Instance(). Tests make cores
// of their own on engines of their own and end them with shutdown().
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Runtime/NSObject.h"
#include "XQMessengerKit/inet/AsyncCallbackBase.h"
#include "XQMessengerKit/inet/ClientAsyncNotifyServiceBase.h"
#include "XQMessengerKit/inet/SRpcActionResponse.h"
#include "XQMessengerKit/inet/inetcore/ConditionLock.h"
#include "XQMessengerKit/inet/inetcore/INetImpl.h"
#include "XQMessengerKit/inet/inetcore/RecursiveMutex.h"
#include "XQMessengerKit/inet/inetcore/SafeQueue.h"

// Notifications of the login, posted on the main queue.
inline constexpr const char* kIOSNetNotificationLoginIng = "uiloginIng";
inline constexpr const char* kIOSNetNotificationLoginSuccess = "uiloginSuccess";
inline constexpr const char* kIOSNetNotificationReLoginSuccess = "uiReLoginSuccess";
inline constexpr const char* kIOSNetNotificationLoginFail = "uiloginFail";

// Keys of the login result dictionary (object of the two success notifications).
inline constexpr const char* kIOSNetKeyToken = "kIOSNetKeyToken";
inline constexpr const char* kIOSNetKeyBaseNumber = "kIOSNetKeyBaseNumber";
inline constexpr const char* kIOSNetKeyLoginId = "kIOSNetKeyLoginId";
inline constexpr const char* kIOSNetKeyUserId = "kIOSNetKeyUserId";
inline constexpr const char* kIOSNetKeyNickname = "kIOSNetKeyNickname";
inline constexpr const char* kIOSNetKeyNewestVersion = "kIOSNetKeyNewestVersion";
inline constexpr const char* kIOSNetKeyNewestVersionURL = "kIOSNetKeyNewestVersionURL";
inline constexpr const char* kIOSNetKeyNewestVersionDesc = "kIOSNetKeyNewestVersionDesc";

class HTTPRequest;

class IosNet : public NSObject {
    QD_CLASS(IosNet, NSObject)
public:
    // Calls that may wait for a login.
    static constexpr uint64_t kMaxOfflineCalls = 21;
    // Time-out of a call given 0 seconds.
    static constexpr uint32_t kDefaultCallTimeout = 100;
    static constexpr uint32_t kNotifyCallTimeout = 5;
    static constexpr uint32_t kLoginCallTimeout = 5;
    static constexpr uint32_t kConnectTimeout = 10;
    // An allot lookup gives up after this long, however slowly its server keeps answering.
    static constexpr double kAllotTimeoutSeconds = 3.0;
    // Stored servers are tried without an allot lookup for this long after initNet.
    static constexpr double kStoredServersSeconds = 86400;
    // An attempt shorter than this backs off 3, 6, 9, 12, 15 seconds.
    static constexpr double kQuickAttemptSeconds = 5;
    static constexpr double kBackoffStepSeconds = 3;
    static constexpr int kBackoffSteps = 5;
    static constexpr double kHealthLoopSeconds = 0.05;
    static constexpr double kHealthCheckTrySeconds = 1.0;
    static constexpr double kTimeoutThreadSeconds = 2.0;
    static constexpr double kNotifyHoldSeconds = 0.1;
    static constexpr double kStopWaitSeconds = 0.3;
    static constexpr double kLogoutSendWaitSeconds = 0.3;
    static constexpr double kLogoutEndWaitSeconds = 0.2;
    // Path and query of the default allot URL (scheme, host and port are configured).
    static constexpr const char* kDefaultAllotPath = "/imlogingw/tcp60login?loginId=";

    static std::shared_ptr<IosNet> sharedInstance();
    // A core on the given engine (INetImpl::Instance() when null).
    explicit IosNet(std::shared_ptr<INetImpl> engine = nullptr);
    ~IosNet() override;

    // ----- properties
    int devtype() const { return devtype_.load(); }
    void setDevtype(int devtype) { devtype_ = devtype; }
    int healthcheckperiod() const { return healthcheckperiod_.load(); }
    void setHealthcheckperiod(int seconds) { healthcheckperiod_ = seconds; }

    uint32_t getNextSeqId();
    void setAllotSrv(const std::string& url);
    void setCliVersion(const std::string& version);
    // Kept (retained) when none is set yet; later calls are ignored.
    void setClientService(std::shared_ptr<ClientAsyncNotifyServiceBase> service);

    // Texts of the current login; nullopt when the stored bytes are not UTF-8.
    std::optional<std::string> getUserId();
    std::optional<std::string> getLoginUid();
    std::optional<std::string> getCheckCode();
    std::optional<std::string> getToken();
    std::optional<std::string> getAuthCodeUrl();
    std::optional<std::string> getNickname();
    std::optional<std::string> getNewver();
    std::optional<std::string> getNewverDesc();
    // "??????" when not UTF-8.
    std::string getNewverurl();
    std::vector<std::string> getLastloginsrvs();
    int getPwType();

    // Starts the engine (once), n (1..8) notify, response and dispatcher threads and
    // the time-out thread. YES.
    bool initNet(unsigned short n);

    // ----- calls
    // Blocks until the response body; throws INetException. A time-out of 0 is 100 s.
    std::string syncCallForParamForTimeout(uint32_t cmdid, const std::string& body, uint32_t timeout);
    // The call's sequence id. A time-out of 0 is 100 s.
    uint32_t asyncCallForParamForCallbackForTimeout(uint32_t cmdid, const std::string& body,
                                                    std::shared_ptr<AsyncCallbackBase> callback, uint32_t timeout);
    // Sent only while logged in; no answer is awaited.
    void notifyCallForParam(uint32_t cmdid, const std::string& body);
    // Withdraws a call; its callback is never invoked afterwards.
    void cancelAsyncCall(uint32_t seqid);
    bool isLoginThreadExist();
    // While the login thread waits before its next attempt (after a quick failure): the
    // clock time of that attempt; otherwise nullopt.
    std::optional<double> nextLoginAttemptTime() const;
    // The configured default allot lookup: messaging.allotScheme :// hosts.messagingLookup
    // : messaging.allotPort (left out when usual for the scheme) + kDefaultAllotPath.
    static std::string defaultAllotURL();

    // ----- login
    void startLoginWithLoginIdWithPwWithPwTypeWithLastSrvWithCheckcodeWithAuthCodeUrlWithUUID(
        const std::string& loginId, const std::optional<std::string>& password, int pwType,
        const std::optional<std::vector<std::string>>& lastServers, const std::optional<std::string>& checkCode,
        const std::optional<std::string>& authCodeUrl, const std::optional<std::string>& uuid);
    void restartLogin();
    // 0: the client logs out on its own; 1: the user logs out.
    void logout(int type);
    void enterBackLogout();
    void doHealthCheck();
    // Ends the core's threads (they end at their next check); the engine and any
    // connection stay as they are.
    void stop();
    // A connected socket, or -1 (a failure lasts the whole time-out).
    int conntoServerForPortForTimeout(const std::string& host, uint16_t port, uint32_t seconds);

    // ----- for tests
    // stop(), then wakes and joins every thread of the core and stops the engine (one
    // it was given). An allot lookup under way is cancelled, so this returns at once.
    void shutdown();
    const std::shared_ptr<INetImpl>& engine() const { return engine_; }
    bool isLoggedIn() const { return gLoggedIn.load(); }
    // Clock time at which the last packet from the server was taken off the receive queue.
    double lastReceiveTime();
    // Clock time at which the last request was handed to the engine.
    double lastSendTime();
    // Calls waiting for their response / for a login.
    size_t pendingCallCount();
    size_t offlineCallCount() { return size_t(offlineCallQueue.Size()); }

private:
    struct LoginThread {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    // Call layer (IosNet.cpp).
    void sendRequest(uint32_t cmdid, uint32_t seqid, const std::string& body, uint32_t timeout);
    uint32_t makeAsyncCall(uint32_t cmdid, const std::string& body, std::shared_ptr<AsyncCallbackBase> callback,
                           uint32_t timeout, double starttime);
    void failCall(const SRpcActionResponsePtr& call, int errcode);
    // A field of the core state as text (read under coreMutex); nullopt when not UTF-8.
    std::optional<std::string> textOf(const std::string& field);
    // A copy of the session key in force (taken under coreMutex), for opening bodies
    // without holding the lock.
    std::string sessionKey();
    // Waits up to the seconds of the clock, or until the condition holds; true when it holds.
    bool waitState(double seconds, const std::function<bool()>& condition);
    bool waitStateUntil(double deadline, const std::function<bool()>& condition);
    // Wakes every waitState so that it tests its condition again.
    void stateChanged();
    void postNotification(const char* name, Value object);

    // Service threads (IosNetService.cpp).
    void dispatcherThrFunc();
    void clientServiceThrFunc();
    void clientAsyncCallbackThrFunc();
    // Ends the call a response or failure names (its callback hears it on the main queue).
    void answerCall(SProtoMsgPtr msg);
    void clearTimeoutThrFunc();
    void deliverResponse(const SRpcActionResponsePtr& call, std::string body);

    // Login thread (IosNetLogin.cpp).
    void spawnLoginThread(bool relogin);
    void loginThreadFunc(bool relogin);
    bool allotLookup();
    std::optional<std::string> allotRequest(const std::string& url);
    // Cancels the allot lookup under way, if any (after gRun was cleared).
    void cancelAllotLookup();
    // A logout or stop came: an attempt under way takes no connection into service and
    // announces nothing.
    bool loginCancelled() const;
    int LoginAuthPw();
    int LoginToServer(int fd);
    Dictionary loginResult();
    void dropCurrentConnection();
    // Sets gLogouted and sends the logout request; false when there is no login id.
    bool markLoggedOutAndSendLogout(int type);

    std::shared_ptr<INetImpl> engine_;
    bool ownsEngine_ = false;
    std::atomic<int> devtype_{0};
    std::atomic<int> healthcheckperiod_{5};

    // Core state, guarded by coreMutex; the flags are atomic so that waits can test them.
    RecursiveMutex coreMutex;
    std::atomic<bool> gRun{true};
    std::atomic<bool> gAbortLogin{false};
    std::atomic<bool> gLoggedIn{false};
    bool gLoginThreadExists = false;
    std::atomic<bool> gConnected{false};
    std::atomic<bool> gLogouted{false};
    // Clock time of the next login attempt while backing off; NaN otherwise.
    std::atomic<double> nextLoginAttempt_{std::numeric_limits<double>::quiet_NaN()};
    bool gConnLost = false;
    std::string gClientId;
    std::string gLoginId;
    std::string gPassword;
    int gPwType = 0;
    std::string gCheckCode;
    std::string gAuthCodeUrl;
    std::string gCliVersion;
    std::string gAllotSrv;
    std::string gSessionKey;
    std::string gUserId;
    std::string gToken;
    std::string gNickname;
    std::string gNewver;
    std::string gNewverUrl;
    std::string gNewverDesc;
    int gLastError = 0;
    int64_t gBaseNumber = 0;
    std::vector<std::string> gLastLoginSrvs;
    int gCurrentFd = -1;
    double gLastRecvTime = 0;
    double gLastSendTime = 0;
    double gInitTime = 0;
    std::shared_ptr<ClientAsyncNotifyServiceBase> gClientService;
    uint32_t gSeqId = 0;
    std::map<uint32_t, SRpcActionResponsePtr> pendingCalls;
    // Calls taken out of pendingCalls whose callback is scheduled on the main queue;
    // cancelAsyncCall removes them so that the delivery is skipped.
    std::map<uint32_t, SRpcActionResponsePtr> deliveringCalls;
    SafeQueue<SProtoMsg> responseQueue;
    SafeQueue<SProtoMsg> notifyQueue;
    SafeQueue<SRpcActionResponse> offlineCallQueue;

    // Waits of the threads (back-off, connect failure, health loop, notify hold,
    // time-out thread) end early when the state they watch changes.
    std::mutex stateMutex_;
    ConditionLock stateCondition_;

    // The allot lookup under way; its request is cancelled when the core stops.
    std::mutex allotMutex_;
    std::weak_ptr<HTTPRequest> allotRequest_;

    std::mutex threadsMutex_;
    bool initialized_ = false;
    unsigned short threadsPerKind_ = 0;
    std::vector<std::thread> serviceThreads_;
    std::list<LoginThread> loginThreads_;
    bool shutDown_ = false;
};
