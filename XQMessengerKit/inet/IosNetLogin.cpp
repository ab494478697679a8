// The login of IosNet: starting, restarting and ending a login, the login thread
// with its allot lookup, server loop, version check and login exchange, the health
// loop that keeps the connection, and the connect routine.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "Platform/Device/DeviceFacts.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/Storage/Configuration.h"
#include "XQMessengerKit/inet/IosNet.h"
#include "XQMessengerKit/inet/commutils.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"
#include "XQMessengerKit/inet/inetcore/INetException.h"
#include "XQMessengerKit/inet/inetcore/MutexLock.h"
#include "XQMessengerKit/inet/inetcore/SessionRecords.h"

namespace {

constexpr int kSocketBufferSize = 128 * 1024;
// Longest real-time slice of a connect wait; the deadline itself is on the clock.
constexpr int kConnectPollSliceMs = 100;

Value textValue(const std::optional<std::string>& text) { return text ? Value(*text) : Value(); }

}  // namespace

// ----- starting and ending

void IosNet::startLoginWithLoginIdWithPwWithPwTypeWithLastSrvWithCheckcodeWithAuthCodeUrlWithUUID(
    const std::string& loginId, const std::optional<std::string>& password, int pwType,
    const std::optional<std::vector<std::string>>& lastServers, const std::optional<std::string>& checkCode,
    const std::optional<std::string>& authCodeUrl, const std::optional<std::string>& uuid) {
    gAbortLogin = false;
    MutexLock lock(coreMutex);
    gConnLost = false;
    gClientId = uuid.value_or("");
    if (gLoginThreadExists) return;
    gLoginId = loginId;
    gPassword = password.value_or("");
    gPwType = pwType;
    if (lastServers && !lastServers->empty()) gLastLoginSrvs = *lastServers;
    gCheckCode = checkCode.value_or("");
    gAuthCodeUrl = authCodeUrl.value_or("");
    gLogouted = false;
    gLoginThreadExists = true;
    spawnLoginThread(false);
}

void IosNet::restartLogin() {
    gAbortLogin = false;
    MutexLock lock(coreMutex);
    gLogouted = false;
    if (gLoginThreadExists) return;
    gLoginThreadExists = true;
    spawnLoginThread(true);
}

bool IosNet::markLoggedOutAndSendLogout(int type) {
    MutexLock lock(coreMutex);
    gLogouted = true;
    stateChanged();
    if (gLoginId.empty()) return false;
    CImReqLogout request;
    request.loginId = gLoginId;
    request.logoutType = uint32_t(type);
    notifyCallForParam(IM_REQ_LOGOUT, request.packedBody());
    return true;
}

void IosNet::logout(int type) {
    if (!markLoggedOutAndSendLogout(type)) return;
    NSThread::sleepForTimeInterval(kLogoutSendWaitSeconds);
    {
        MutexLock lock(coreMutex);
        dropCurrentConnection();
    }
    NSThread::sleepForTimeInterval(kLogoutEndWaitSeconds);
}

void IosNet::enterBackLogout() {
    if (!markLoggedOutAndSendLogout(0)) return;
    NSThread::sleepForTimeInterval(kLogoutEndWaitSeconds);
}

void IosNet::doHealthCheck() {
    MutexLock lock(coreMutex);
    if (Clock::currentTime() - gLastSendTime < healthcheckperiod()) return;
    try {
        notifyCallForParam(IM_REQ_HEALTHCHECK, std::string());
    } catch (const std::exception&) {
        dropCurrentConnection();
    }
}

void IosNet::dropCurrentConnection() {
    MutexLock lock(coreMutex);
    if (gCurrentFd >= 0) engine_->UnRegisterFd(gCurrentFd);
    gCurrentFd = -1;
}

void IosNet::spawnLoginThread(bool relogin) {
    MutexLock lock(coreMutex);
    std::lock_guard threads(threadsMutex_);
    if (shutDown_) {
        gLoginThreadExists = false;
        return;
    }
    // Threads that have ended are joined here; the calling login thread is still running.
    for (auto it = loginThreads_.begin(); it != loginThreads_.end();) {
        if (it->done->load()) {
            if (it->thread.joinable()) it->thread.join();
            it = loginThreads_.erase(it);
        } else {
            ++it;
        }
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    loginThreads_.push_back(LoginThread{std::thread([this, relogin, done] {
                                            loginThreadFunc(relogin);
                                            *done = true;
                                        }),
                                        done});
}

// ----- the login thread

void IosNet::loginThreadFunc(bool relogin) {
    bool storedServers;
    {
        MutexLock lock(coreMutex);
        storedServers = !gLastLoginSrvs.empty() && Clock::currentTime() - gInitTime < kStoredServersSeconds;
    }
    int backoffStep = 0;
    for (;;) {
        // A core that stopped (or a user who logged out) while an attempt failed hears
        // no more "logging in" notices.
        if (!gRun || gLogouted) {
            MutexLock lock(coreMutex);
            gLoginThreadExists = false;
            return;
        }
        postNotification(kIOSNetNotificationLoginIng, Value());
        {
            MutexLock lock(coreMutex);
            if (!gRun || gLogouted) {
                gLoginThreadExists = false;
                return;
            }
            gLoggedIn = false;
        }
        const double attemptStart = Clock::currentTime();
        int result = 1;
        if (storedServers || allotLookup()) result = LoginAuthPw();
        {
            MutexLock lock(coreMutex);
            if (loginCancelled()) {
                // Logged out (or stopped) during the attempt: whatever its result, the thread
                // ends quietly; after a logout the connection goes with it.
                if (gLogouted) {
                    gLoggedIn = false;
                    dropCurrentConnection();
                }
                gLoginThreadExists = false;
                stateChanged();
                return;
            }
        }
        if (result == 0) break;
        if (result < 0) {
            int code;
            {
                MutexLock lock(coreMutex);
                gLoginThreadExists = false;
                dropCurrentConnection();
                code = gLastError;
            }
            postNotification(kIOSNetNotificationLoginFail, Value(NSError::errorWithDomainCodeUserInfo("", code)));
            return;
        }
        if (Clock::currentTime() - attemptStart < kQuickAttemptSeconds) {
            backoffStep = backoffStep % kBackoffSteps + 1;
            const double nextAttempt = Clock::currentTime() + kBackoffStepSeconds * backoffStep;
            nextLoginAttempt_ = nextAttempt;
            waitStateUntil(nextAttempt, [this] { return !gRun.load() || gLogouted.load(); });
            nextLoginAttempt_ = std::numeric_limits<double>::quiet_NaN();
        }
        storedServers = false;
    }

    Dictionary result;
    {
        MutexLock lock(coreMutex);
        gLoggedIn = true;
        gConnLost = false;
        result = loginResult();
        // A connection lost between the login answer and here is noticed at once below.
        gConnected = gCurrentFd >= 0;
    }
    postNotification(relogin ? kIOSNetNotificationReLoginSuccess : kIOSNetNotificationLoginSuccess, Value(result));

    // The health loop: keeps the connection until it is lost, the user logs out or the core stops.
    double lastHealthCheck = Clock::currentTime();
    for (;;) {
        {
            MutexLock lock(coreMutex);
            if (!gRun || gLogouted) {
                gLoginThreadExists = false;
                return;
            }
        }
        if (!gConnected) break;
        waitState(kHealthLoopSeconds,
                  [this] { return !gConnected.load() || gLogouted.load() || !gRun.load(); });
        if (!gConnected || gLogouted || !gRun) continue;
        const double now = Clock::currentTime();
        if (now - lastHealthCheck >= kHealthCheckTrySeconds) {
            lastHealthCheck = now;
            doHealthCheck();
        }
        MutexLock lock(coreMutex);
        if (now - gLastRecvTime > 3.0 * healthcheckperiod()) {
            // Silent for three periods: the connection counts as lost.
            dropCurrentConnection();
            gConnLost = true;
            break;
        }
    }
    MutexLock lock(coreMutex);
    gLoginThreadExists = false;
    if (gRun && !gLogouted) restartLogin();
}

std::optional<double> IosNet::nextLoginAttemptTime() const {
    const double at = nextLoginAttempt_.load();
    if (std::isnan(at)) return std::nullopt;
    return at;
}

Dictionary IosNet::loginResult() {
    MutexLock lock(coreMutex);
    Dictionary result;
    result.set(kIOSNetKeyToken, textValue(getToken()));
    result.set(kIOSNetKeyBaseNumber, Value(int64_t(gBaseNumber) * 10000));
    result.set(kIOSNetKeyLoginId, textValue(getLoginUid()));
    result.set(kIOSNetKeyUserId, textValue(getUserId()));
    result.set(kIOSNetKeyNickname, textValue(getNickname()));
    result.set(kIOSNetKeyNewestVersion, textValue(getNewver()));
    result.set(kIOSNetKeyNewestVersionURL, Value(getNewverurl()));
    result.set(kIOSNetKeyNewestVersionDesc, textValue(getNewverDesc()));
    return result;
}

// ----- allot lookup

std::string IosNet::defaultAllotURL() {
    const std::string scheme = Configuration::stringForKeyPath("messaging.allotScheme", "http");
    const std::string host = Configuration::stringForKeyPath("hosts.messagingLookup");
    const int64_t port = Configuration::integerForKeyPath("messaging.allotPort", 80);
    std::string url = scheme + "://" + host;
    const bool usualPort = (scheme == "http" && port == 80) || (scheme == "https" && port == 443);
    if (!usualPort) url += ":" + std::to_string(port);
    return url + kDefaultAllotPath;
}

std::optional<std::string> IosNet::allotRequest(const std::string& url) {
    auto address = NSURL::URLWithString(url);
    if (!address) return std::nullopt;
    auto request = HTTPRequest::requestWithURL(address);
    // Both limits: no progress for that long, and no more than that in all.
    request->setTimeOutSeconds(kAllotTimeoutSeconds);
    request->setDeadlineSeconds(kAllotTimeoutSeconds);
    request->setCachePolicy(HTTPDoNotReadFromCacheCachePolicy | HTTPDoNotWriteToCacheCachePolicy);
    if (!gRun) return std::nullopt;
    // Once running, the request is where stop() and shutdown() find it. A stop that came
    // before it was recorded is seen here, on the request's own thread, before any byte goes out.
    std::weak_ptr<HTTPRequest> weak = request;
    request->setStartedBlock([this, weak] {
        auto running = weak.lock();
        if (!running) return;
        {
            std::lock_guard lock(allotMutex_);
            allotRequest_ = running;
        }
        if (!gRun) running->cancel();
    });
    request->startSynchronous();
    {
        std::lock_guard lock(allotMutex_);
        allotRequest_.reset();
    }
    // An error page counts as a failed request, like no answer at all.
    const int status = request->responseStatusCode();
    if (!gRun || request->error() || status < 200 || status > 299) return std::nullopt;
    return request->responseString().value_or(std::string());
}

void IosNet::cancelAllotLookup() {
    std::shared_ptr<HTTPRequest> running;
    {
        std::lock_guard lock(allotMutex_);
        running = allotRequest_.lock();
    }
    if (running) running->cancel();
}

bool IosNet::allotLookup() {
    std::string url;
    {
        MutexLock lock(coreMutex);
        if (gConnLost && !gLastLoginSrvs.empty()) return true;
        url = gAllotSrv;
    }
    auto knownServers = [this] {
        MutexLock lock(coreMutex);
        return !gLastLoginSrvs.empty();
    };
    std::optional<std::string> answer =
        allotRequest(NSString::stringByAddingPercentEscapesUsingEncoding(url, NSUTF8StringEncoding));
    if (!answer) answer = allotRequest(defaultAllotURL());
    if (!answer) return knownServers();
    if (answer->find("<!doctype html>") != std::string::npos) return knownServers();
    if (answer->empty()) return false;
    MutexLock lock(coreMutex);
    gLastLoginSrvs = NSString::componentsSeparatedByString(*answer, ",");
    return true;
}

// ----- servers, version check and login

bool IosNet::loginCancelled() const { return !gRun.load() || gLogouted.load(); }

int IosNet::LoginAuthPw() {
    std::vector<std::string> servers;
    {
        MutexLock lock(coreMutex);
        dropCurrentConnection();
        servers = gLastLoginSrvs;
    }
    for (size_t i = 0; i < servers.size() && !gAbortLogin && !loginCancelled(); ++i) {
        std::vector<std::string> parts = NSString::componentsSeparatedByString(servers[i], ":");
        if (parts.size() != 2) continue;
        const int64_t port = Value(parts[1]).longLongValue();
        // A port that no socket can have is skipped like a malformed entry.
        if (port <= 0 || port > 65535) continue;
        const int fd = conntoServerForPortForTimeout(parts[0], uint16_t(port), kConnectTimeout);
        if (fd < 0) continue;
        const int result = LoginToServer(fd);
        if (result == 0) {
            if (i > 0) {
                MutexLock lock(coreMutex);
                gLastLoginSrvs.assign(servers.begin() + ptrdiff_t(i), servers.end());
            }
            return 0;
        }
        if (result < 0) return -1;
    }
    MutexLock lock(coreMutex);
    gConnLost = false;
    return 1;
}

int IosNet::LoginToServer(int fd) {
    std::string cliVersion;
    std::string password;
    {
        MutexLock lock(coreMutex);
        if (gAbortLogin) {
            // Never taken into service: closed here.
            ::close(fd);
            return -1;
        }
        if (loginCancelled()) {
            // A logout (or stop) came while connecting: the attempt ends here, and the
            // login thread ends without a notice.
            ::close(fd);
            return 1;
        }
        if (!engine_->RegisterFd(fd)) {
            ::close(fd);
            return 1;
        }
        gCurrentFd = fd;
        gSessionKey.clear();  // the version check goes out unencrypted
        cliVersion = gCliVersion;
        password = gPassword;
    }
    // A synchronous exchange on the new socket; a failed one gives the socket up.
    auto exchange = [this, fd](uint32_t cmdid, const std::string& body) -> std::optional<std::string> {
        try {
            return syncCallForParamForTimeout(cmdid, body, kLoginCallTimeout);
        } catch (const INetException&) {
            MutexLock lock(coreMutex);
            engine_->UnRegisterFd(fd);
            if (gCurrentFd == fd) gCurrentFd = -1;
            return std::nullopt;
        }
    };

    CImReqCheckversion check;
    check.version = cliVersion;
    std::optional<std::string> answer = exchange(IM_REQ_CHECKVERSION, check.packedBody());
    if (!answer) return 1;
    CImReqLogin login;
    {
        MutexLock lock(coreMutex);
        CImRspCheckversion checked;
        const int rc = checked.unpackBody(*answer);
        if (rc != PACK_RIGHT) {
            // No usable return code: the decoder's own code is reported.
            gLastError = rc;
            return -1;
        }
        if (checked.retcode != 0) {
            gLastError = int(checked.retcode);
            return -1;
        }
        gSessionKey = checked.sessionKey;

        login.pwType = uint8_t(gPwType);
        login.password = password;
        login.version = cliVersion;
        login.loginValue4 = 0;
        login.checkCode = getCheckCode().value_or("");
        login.clientId = gClientId;
        login.devType = uint8_t(devtype());
        login.osVersion = "IPHONE_" + DeviceFacts::systemVersion();
        login.extraDouble1 = 0;
        login.extraDouble2 = 0;
        login.authCodeUrl = getAuthCodeUrl().value_or("");
    }
    answer = exchange(IM_REQ_LOGIN, login.packedBody());
    if (!answer) return 1;
    CImRspLogin accepted;
    // Undecodable: the next server or attempt retires this socket.
    if (accepted.unpackBody(*answer) != PACK_RIGHT) return 1;

    MutexLock lock(coreMutex);
    if (gLogouted) {
        // Logged out during the exchange: nothing of this login is taken over.
        engine_->UnRegisterFd(fd);
        if (gCurrentFd == fd) gCurrentFd = -1;
        return 1;
    }
    if (accepted.retcode != 0) {
        gLastError = int(accepted.retcode);
        gAuthCodeUrl = accepted.authCodeUrl;
        gToken = accepted.token;
        gUserId = accepted.userId;
        gNewverUrl = accepted.newestVersionUrl;
        return -1;
    }
    gBaseNumber = accepted.serverTime;
    gToken = accepted.token;
    gSessionKey = accepted.sessionKey;
    gNickname = accepted.nickname;
    gNewver = accepted.newestVersion;
    gNewverUrl = accepted.newestVersionUrl;
    gNewverDesc = accepted.newestVersionDesc;
    gUserId = accepted.userId;
    gLoggedIn = true;
    stateChanged();

    engine_->FlushPendingSend();
    // Calls made while logged out go out now with new sequence ids and the time they
    // have left; those whose time has run out fail with -4.
    const double now = Clock::currentTime();
    offlineCallQueue.Sweep([&](const SRpcActionResponsePtr& call) {
        const double waited = now - call->starttime;
        if (double(call->timeout) < waited) {
            failCall(call, -4);
        } else {
            const auto left = uint32_t(std::max(1.0, std::ceil(double(call->timeout) - waited)));
            makeAsyncCall(call->cmdid, call->reqparam, call->callback, left, now);
        }
        return false;
    });
    return 0;
}

// ----- connecting

int IosNet::conntoServerForPortForTimeout(const std::string& host, uint16_t port, uint32_t seconds) {
    const double start = Clock::currentTime();
    const double deadline = start + seconds;
    sockaddr_in address;
    if (!ResolveAddress(host, std::to_string(port), "tcp", address)) return -1;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int size = kSocketBufferSize;
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size) != 0 ||
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size) != 0 || !setnonblocking(fd)) {
        ::close(fd);
        return -1;
    }

    bool connected = false;
    int rc;
    do {
        rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        connected = true;
    } else if (errno == EINPROGRESS) {
        while (gRun) {
            const double left = deadline - Clock::currentTime();
            if (!(left > 0)) break;
            pollfd entry{fd, POLLOUT, 0};
            const int waitMs = std::clamp(int(std::ceil(left * 1000)), 1, kConnectPollSliceMs);
            const int ready = ::poll(&entry, 1, waitMs);
            if (ready < 0 && errno != EINTR) break;
            if (ready > 0) {
                int error = 0;
                socklen_t length = sizeof error;
                connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
                break;
            }
        }
    }
    if (connected) return fd;
    ::close(fd);
    // A failed connect lasts the whole time-out.
    waitStateUntil(deadline, [this] { return !gRun.load(); });
    return -1;
}
