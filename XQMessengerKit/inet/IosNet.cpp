// The call layer of IosNet: state, sequence ids, the three kinds of call and
// cancelling. The service threads are in IosNetService.cpp, the login thread in
// IosNetLogin.cpp.
#include "XQMessengerKit/inet/IosNet.h"

#include <algorithm>

#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/DispatchQueue.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSThread.h"
#include "XQMessengerKit/inet/inetcore/CMscHead.h"
#include "XQMessengerKit/inet/inetcore/INetException.h"
#include "XQMessengerKit/inet/inetcore/MutexLock.h"
#include "XQMessengerKit/inet/inetcore/PacketCodec.h"

QD_IMPLEMENT_CLASS(IosNet)

std::shared_ptr<IosNet> IosNet::sharedInstance() {
    // The shared pointer is allocated once and never freed, so the core is not torn down with
    // other statics at exit; every caller gets the same instance.
    static auto* instance = new std::shared_ptr<IosNet>(std::make_shared<IosNet>());
    return *instance;
}

// ownsEngine_ is true only for an engine passed in, and only such an engine is stopped by
// shutdown.
IosNet::IosNet(std::shared_ptr<INetImpl> engine) : ownsEngine_(engine != nullptr) {
    engine_ = engine ? std::move(engine) : INetImpl::Instance();
    // All three times start at construction, so time-out and health measures count from the core's
    // creation until real traffic updates them.
    const double now = Clock::currentTime();
    gInitTime = now;
    gLastRecvTime = now;
    gLastSendTime = now;
}

IosNet::~IosNet() { shutdown(); }

uint32_t IosNet::getNextSeqId() {
    MutexLock lock(coreMutex);
    // Pre-increment under the lock makes the first id 1 and keeps ids unique across threads until
    // the counter wraps.
    return ++gSeqId;
}

void IosNet::setAllotSrv(const std::string& url) {
    MutexLock lock(coreMutex);
    gAllotSrv = url;
}

void IosNet::setCliVersion(const std::string& version) {
    MutexLock lock(coreMutex);
    gCliVersion = version;
}

void IosNet::setClientService(std::shared_ptr<ClientAsyncNotifyServiceBase> service) {
    MutexLock lock(coreMutex);
    // Only the first service is kept; later ones are dropped without replacing it.
    if (!gClientService) gClientService = std::move(service);
}

std::string IosNet::sessionKey() {
    MutexLock lock(coreMutex);
    return gSessionKey;
}

std::optional<std::string> IosNet::textOf(const std::string& field) {
    MutexLock lock(coreMutex);
    // The field is copied while the lock is held, so the returned text is a consistent snapshot.
    if (!NSString::isValidUTF8(field)) return std::nullopt;
    return field;
}

std::optional<std::string> IosNet::getUserId() { return textOf(gUserId); }
std::optional<std::string> IosNet::getLoginUid() { return textOf(gLoginId); }
std::optional<std::string> IosNet::getCheckCode() { return textOf(gCheckCode); }
std::optional<std::string> IosNet::getToken() { return textOf(gToken); }
std::optional<std::string> IosNet::getAuthCodeUrl() { return textOf(gAuthCodeUrl); }
std::optional<std::string> IosNet::getNickname() { return textOf(gNickname); }
std::optional<std::string> IosNet::getNewver() { return textOf(gNewver); }
std::optional<std::string> IosNet::getNewverDesc() { return textOf(gNewverDesc); }
std::string IosNet::getNewverurl() { return textOf(gNewverUrl).value_or("??????"); }

std::vector<std::string> IosNet::getLastloginsrvs() {
    MutexLock lock(coreMutex);
    return gLastLoginSrvs;
}

int IosNet::getPwType() {
    MutexLock lock(coreMutex);
    return gPwType;
}

bool IosNet::isLoginThreadExist() {
    MutexLock lock(coreMutex);
    return gLoginThreadExists;
}

double IosNet::lastReceiveTime() {
    MutexLock lock(coreMutex);
    return gLastRecvTime;
}

double IosNet::lastSendTime() {
    MutexLock lock(coreMutex);
    return gLastSendTime;
}

size_t IosNet::pendingCallCount() {
    MutexLock lock(coreMutex);
    return pendingCalls.size();
}

bool IosNet::initNet(unsigned short n) {
    // The engine is started and gInitTime reset on every call; the threads below are created only
    // on the first call, and never after shutdown.
    engine_->Start();
    {
        MutexLock lock(coreMutex);
        gInitTime = Clock::currentTime();
    }
    std::lock_guard threads(threadsMutex_);
    if (initialized_ || shutDown_) return true;
    initialized_ = true;
    // n is clamped: 0 becomes 1 and 12 becomes 8. With n = 2 this starts 2 × 3 service threads
    // plus one time-out thread, 7 in all.
    threadsPerKind_ = std::clamp<unsigned short>(n, 1, 8);
    for (unsigned short i = 0; i < threadsPerKind_; ++i) {
        serviceThreads_.emplace_back([this] { clientServiceThrFunc(); });
        serviceThreads_.emplace_back([this] { clientAsyncCallbackThrFunc(); });
        serviceThreads_.emplace_back([this] { dispatcherThrFunc(); });
    }
    serviceThreads_.emplace_back([this] { clearTimeoutThrFunc(); });
    return true;
}

// ----- calls

void IosNet::sendRequest(uint32_t cmdid, uint32_t seqid, const std::string& body, uint32_t timeout) {
    MutexLock lock(coreMutex);
    // The body is prepared with the session key read under the same lock as the send, so a key
    // change cannot fall between them.
    OutgoingBody out = PrepareOutgoingBody(body, gSessionKey);
    gLastSendTime = Clock::currentTime();
    engine_->PostMsg(MSC_TYPE_REQUEST, cmdid, seqid, gLoginId, out.data, out.encrypt, out.compress, timeout,
                     out.checksum);
}

std::string IosNet::syncCallForParamForTimeout(uint32_t cmdid, const std::string& body, uint32_t timeout) {
    if (timeout == 0) timeout = kDefaultCallTimeout;
    // The time-out counts from the call, as the engine's deadline for the request does.
    const double deadline = Clock::currentTime() + timeout;
    const uint32_t seqid = getNextSeqId();
    auto waiter = std::make_shared<WaitObject>();
    {
        MutexLock lock(coreMutex);
        // A core being shut down no longer sends: its waiters are not woken again.
        if (!gRun) throw INetException("connlost or connfailed rspret not 0");
        auto call = std::make_shared<SRpcActionResponse>();
        call->seqid = seqid;
        call->cmdid = cmdid;
        call->reqparam = body;
        call->timeout = timeout;
        call->starttime = Clock::currentTime();
        call->waitobj = waiter;
        pendingCalls[seqid] = call;
        // The call is registered before sending, so a fast response already finds it; sendRequest
        // relocks coreMutex, which is recursive.
        sendRequest(cmdid, seqid, body, timeout);
    }
    // The wait runs outside coreMutex, so the response threads can take the lock to answer the
    // call; any nonzero result means the deadline passed.
    const int waited = waiter->TimedWaitUntil(deadline);
    MutexLock lock(coreMutex);
    auto it = pendingCalls.find(seqid);
    if (waited != 0) {
        // The entry is removed on time-out, so a late response finds no call.
        if (it != pendingCalls.end()) pendingCalls.erase(it);
        throw INetException("call timeouted ");
    }
    // A cancelled synchronous call lands here: cancelAsyncCall erases the entry and signals, so
    // the wait returns 0 but the lookup fails.
    if (it == pendingCalls.end()) throw INetException("server has bug , seqid is wrong");
    SRpcActionResponsePtr call = it->second;
    pendingCalls.erase(it);
    if (call->errcode == 0) return std::move(call->rspdata);
    // A nonzero errcode, such as the -2 set by shutdown, throws like a lost connection.
    throw INetException("connlost or connfailed rspret not 0");
}

uint32_t IosNet::makeAsyncCall(uint32_t cmdid, const std::string& body, std::shared_ptr<AsyncCallbackBase> callback,
                               uint32_t timeout, double starttime) {
    MutexLock lock(coreMutex);
    const uint32_t seqid = getNextSeqId();
    auto call = std::make_shared<SRpcActionResponse>();
    call->calltype = 0;
    call->seqid = seqid;
    call->cmdid = cmdid;
    call->reqparam = body;
    call->timeout = timeout;
    call->starttime = starttime;
    call->callback = std::move(callback);
    // When logged in, the call is registered and sent. When logged out, up to 21 calls are queued;
    // the 22nd fails with -1, yet its seqid is still returned.
    if (gLoggedIn) {
        pendingCalls[seqid] = call;
        sendRequest(cmdid, seqid, body, timeout);
    } else if (offlineCallQueue.Size() < kMaxOfflineCalls) {
        offlineCallQueue.Put(call);
    } else {
        failCall(call, -1);
    }
    return seqid;
}

void IosNet::failCall(const SRpcActionResponsePtr& call, int errcode) {
    MutexLock lock(coreMutex);
    // The call is re-entered in pendingCalls so that the response path, which looks calls up by
    // seqid, finds it when it takes the failure message and ends it there.
    pendingCalls[call->seqid] = call;
    auto msg = std::make_shared<SProtoMsg>();
    msg->cmdtype = call->calltype;
    msg->rspret = errcode;
    msg->cmdid = call->cmdid;
    msg->seqid = call->seqid;
    responseQueue.Put(std::move(msg));
}

uint32_t IosNet::asyncCallForParamForCallbackForTimeout(uint32_t cmdid, const std::string& body,
                                                        std::shared_ptr<AsyncCallbackBase> callback,
                                                        uint32_t timeout) {
    if (timeout == 0) timeout = kDefaultCallTimeout;
    return makeAsyncCall(cmdid, body, std::move(callback), timeout, Clock::currentTime());
}

void IosNet::notifyCallForParam(uint32_t cmdid, const std::string& body) {
    MutexLock lock(coreMutex);
    // When logged out, notifies are dropped, not queued as asynchronous calls are.
    if (!gLoggedIn) return;
    sendRequest(cmdid, getNextSeqId(), body, kNotifyCallTimeout);
}

void IosNet::cancelAsyncCall(uint32_t seqid) {
    MutexLock lock(coreMutex);
    if (auto it = pendingCalls.find(seqid); it != pendingCalls.end()) {
        SRpcActionResponsePtr call = it->second;
        pendingCalls.erase(it);
        // Signalling ends a synchronous waiter at once instead of at its deadline.
        if (call->waitobj) call->waitobj->Signal();
        return;
    }
    // A response already scheduled on the main queue is stopped by removing it from
    // deliveringCalls.
    if (deliveringCalls.erase(seqid)) return;
    // A call still waiting for a login is swept out; the filter keeps every other call.
    offlineCallQueue.Sweep([seqid](const SRpcActionResponsePtr& call) { return call->seqid != seqid; });
}

// ----- shared helpers

bool IosNet::waitState(double seconds, const std::function<bool()>& condition) {
    return waitStateUntil(Clock::currentTime() + seconds, condition);
}

bool IosNet::waitStateUntil(double deadline, const std::function<bool()>& condition) {
    MutexLock lock(stateMutex_);
    while (!condition()) {
        // After a timed-out wait, the condition gets one last test, so a change right at the
        // deadline still counts.
        if (!stateCondition_.WaitUntil(lock, deadline)) return condition();
    }
    return true;
}

void IosNet::stateChanged() {
    MutexLock lock(stateMutex_);
    // Waiters test their condition under stateMutex_ and the broadcast takes it too, so a state
    // change made before this call is either seen by the test or wakes the waiter.
    stateCondition_.Broadcast();
}

void IosNet::postNotification(const char* name, Value object) {
    // The name is copied into a string because the block runs later on the main queue.
    dispatch_async(dispatch_get_main_queue(), [name = std::string(name), object = std::move(object)] {
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(name, object);
    });
}

void IosNet::stop() {
    // The flags are cleared before waking the waits, so the woken threads see them; the sleep
    // gives them time to reach their checks.
    gAbortLogin = true;
    gRun = false;
    stateChanged();
    cancelAllotLookup();
    NSThread::sleepForTimeInterval(kStopWaitSeconds);
}

void IosNet::shutdown() {
    {
        std::lock_guard threads(threadsMutex_);
        // A second shutdown, including the one from the destructor after an explicit one, returns
        // at once.
        if (shutDown_) return;
        shutDown_ = true;
    }
    {
        MutexLock lock(coreMutex);
        gAbortLogin = true;
        gRun = false;
        // Synchronous callers end now, as with a lost connection.
        for (auto& [seqid, call] : pendingCalls) {
            if (call->waitobj) {
                // -2 makes each waiting synchronous caller throw the lost-connection error.
                call->errcode = -2;
                call->waitobj->Signal();
            }
        }
    }
    stateChanged();
    cancelAllotLookup();
    // Each queue gets one null item per thread of that kind, and the receiver is woken once per
    // dispatcher, so every blocked service thread wakes to see gRun cleared.
    for (unsigned short i = 0; i < threadsPerKind_; ++i) {
        notifyQueue.Put(nullptr, true);
        responseQueue.Put(nullptr, true);
        engine_->WakeReceiver();
    }
    std::vector<std::thread> services;
    {
        std::lock_guard threads(threadsMutex_);
        // The threads are swapped out under threadsMutex_ and joined after it is released, so the
        // joins do not hold that lock.
        services.swap(serviceThreads_);
    }
    for (auto& t : services)
        if (t.joinable()) t.join();
    // A login thread ends at its next check; its allot lookup was cancelled above.
    std::list<LoginThread> ended;
    {
        std::lock_guard threads(threadsMutex_);
        // Login threads are collected and joined the same way, after the service threads.
        ended.swap(loginThreads_);
    }
    for (auto& t : ended)
        if (t.thread.joinable()) t.thread.join();
    // An engine from INetImpl::Instance() is left running; only one given to the constructor is
    // stopped.
    if (ownsEngine_) engine_->Stop();
}
