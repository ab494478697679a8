// The service threads of IosNet: the dispatcher sorts received packets into
// responses and notifies and reacts to a lost connection; the notify thread holds
// notifies until a login and delivers them; the response thread ends calls; the
// time-out thread fails calls that waited too long for a login.
#include <cstdio>
#include <exception>

#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/DispatchQueue.h"
#include "XQMessengerKit/inet/IosNet.h"
#include "XQMessengerKit/inet/inetcore/CMscHead.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"
#include "XQMessengerKit/inet/inetcore/MutexLock.h"
#include "XQMessengerKit/inet/inetcore/PacketCodec.h"
#include "XQMessengerKit/inet/inetcore/SessionRecords.h"

namespace {
constexpr int64_t kDispatcherWaitMs = 1000;
}  // namespace

void IosNet::dispatcherThrFunc() {
    // A forced-disconnect notify was delivered and nothing else has come since.
    bool forcedDisconnectSeen = false;
    while (gRun) {
        SProtoMsgPtr msg = engine_->GetRecvMsg(kDispatcherWaitMs);
        if (!msg) continue;
        if (msg->rspret == 0) {
            // Stamped when it is taken, not when the wait began: a wait can span any
            // stretch of the clock, and a stale stamp makes a live connection look silent.
            MutexLock lock(coreMutex);
            gLastRecvTime = Clock::currentTime();
        }

        if (msg->cmdid == IM_NTF_FORCEDISCONNECT) {
            msg->cmdtype = MSC_TYPE_NOTIFY;
            std::string body = msg->data;
            if (!OpenIncomingBody(body, msg->encrypt, msg->compress, sessionKey())) continue;
            CImNtfForcedisconnect notice;
            if (notice.unpackBody(body) != PACK_RIGHT) continue;
            {
                MutexLock lock(coreMutex);
                if (notice.clientId == gClientId) continue;
            }
            forcedDisconnectSeen = true;
            notifyQueue.Put(std::move(msg));
            continue;
        }

        if (msg->cmdid & IM_NOTIFY_FLAG) msg->cmdtype = MSC_TYPE_NOTIFY;
        switch (msg->cmdtype) {
        case MSC_TYPE_NOTIFY:
            notifyQueue.Put(std::move(msg));
            forcedDisconnectSeen = false;
            break;
        case MSC_TYPE_CONNLOST: {
            if (forcedDisconnectSeen) break;
            MutexLock lock(coreMutex);
            // Only the loss of the current connection matters; a connection retired
            // earlier (a server tried during a login) says nothing about it.
            if (msg->connfd < 0 || msg->connfd != gCurrentFd) break;
            gConnected = false;
            dropCurrentConnection();
            gConnLost = true;
            stateChanged();
            break;
        }
        default:  // a response, or a request that expired before it could be sent (-3)
            // Ended here rather than handed to the response thread: one hand-off less
            // between the answer's arrival and its delivery on the main queue.
            forcedDisconnectSeen = false;
            answerCall(std::move(msg));
            break;
        }
    }
}

void IosNet::clientServiceThrFunc() {
    while (gRun) {
        SProtoMsgPtr msg;
        notifyQueue.Get(msg);
        if (!msg) continue;
        if (!gLoggedIn) {
            // Held, in order, until a login has succeeded.
            notifyQueue.PutFront(std::move(msg));
            waitState(kNotifyHoldSeconds, [this] { return gLoggedIn.load() || !gRun.load(); });
            continue;
        }
        std::string key;
        std::shared_ptr<ClientAsyncNotifyServiceBase> service;
        {
            MutexLock lock(coreMutex);
            key = gSessionKey;
            service = gClientService;
        }
        if (!service) continue;
        // Decrypting and inflating (up to the per-body cap) run without the core's lock.
        std::string body = msg->data;
        if (!OpenIncomingBody(body, msg->encrypt, msg->compress, key)) continue;
        dispatch_async(dispatch_get_main_queue(), [service, cmdid = msg->cmdid, body = std::move(body)] {
            service->notifyForParam(cmdid, body);
        });
    }
}

void IosNet::clientAsyncCallbackThrFunc() {
    while (gRun) {
        SProtoMsgPtr msg;
        responseQueue.Get(msg);
        if (msg) answerCall(std::move(msg));
    }
}

void IosNet::answerCall(SProtoMsgPtr msg) {
    try {
        // The body is opened with the key in force when it arrived, outside the core's lock.
        std::string body = std::move(msg->data);
        bool opened = true;
        if (msg->rspret == 0) {
            {
                MutexLock lock(coreMutex);
                if (!pendingCalls.count(msg->seqid)) return;
            }
            opened = OpenIncomingBody(body, msg->encrypt, msg->compress, sessionKey());
        }
        SRpcActionResponsePtr call;
        {
            MutexLock lock(coreMutex);
            auto it = pendingCalls.find(msg->seqid);
            if (it == pendingCalls.end()) return;
            call = it->second;
            call->errcode = msg->rspret;
            if (call->errcode == 0 && !opened) call->errcode = -1;
            if (!call->callback) {
                if (call->waitobj) {
                    // The synchronous caller takes the call out of pendingCalls.
                    call->rspdata = std::move(body);
                    call->waitobj->Signal();
                } else {
                    pendingCalls.erase(it);
                }
                return;
            }
            pendingCalls.erase(it);
            deliveringCalls[call->seqid] = call;
        }
        deliverResponse(call, std::move(body));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "IosNet: a response could not be delivered: %s\n", e.what());
    }
}

void IosNet::deliverResponse(const SRpcActionResponsePtr& call, std::string body) {
    std::weak_ptr<NSObject> weak = weak_from_this();
    dispatch_async(dispatch_get_main_queue(), [weak, call, body = std::move(body)] {
        auto owner = weak.lock();
        if (!owner) return;
        auto* net = static_cast<IosNet*>(owner.get());
        {
            MutexLock lock(net->coreMutex);
            auto it = net->deliveringCalls.find(call->seqid);
            // Withdrawn with cancelAsyncCall after it was answered: nothing is delivered.
            if (it == net->deliveringCalls.end() || it->second != call) return;
            net->deliveringCalls.erase(it);
        }
        if (call->errcode == 0) {
            call->callback->responseSuccessForReqParamForRspData(call->cmdid, call->reqparam, body);
        } else {
            call->callback->responseFailForReqParamForError(call->cmdid, call->reqparam,
                                                            NSError::errorWithDomainCodeUserInfo("", call->errcode));
        }
    });
}

void IosNet::clearTimeoutThrFunc() {
    while (gRun) {
        waitState(kTimeoutThreadSeconds, [this] { return !gRun.load(); });
        if (!gRun) break;
        const double now = Clock::currentTime();
        MutexLock lock(coreMutex);
        offlineCallQueue.Sweep([&](const SRpcActionResponsePtr& call) {
            if (!(call->starttime + call->timeout < now)) return true;
            failCall(call, -4);
            return false;
        });
    }
}
