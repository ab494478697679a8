// Messenger: dispatch of the server's notifies and of the answers to the client's
// calls by command id, the resend and upload retry lists with their one-shot
// timers, the contact-group answer, the delete-offline retry and the room-info
// re-sends. Everything runs on the main thread.
#include <algorithm>
#include <cmath>

#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizHelper.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"
#include "XQMessengerKit/DataService/WebService/PostImageDataRequest.h"
#include "XQMessengerKit/inet/IosNet.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"
#include "XQMessengerKit/inet/inetcore/SessionRecords.h"
#include "XQMessengerKit/DataService/Messenger/MessengerStoreAccess.h"

namespace {

using Row = std::shared_ptr<NSManagedObject>;

using messenger_store::env;

// The retry state lives for the process: a logout keeps it.
struct RetryState {
    // Seconds to wait before the next resend. Each failure raises it by kRetryStepSeconds, up to
    // kRetryMaxSeconds, and confirmSentMessage sets it back to 0.
    float resendInterval = 0;
    // Seconds to wait before the next upload retry. It grows the same way but returns to 0 only
    // through resetUploadInterval or resetRetryStateForTesting.
    float uploadInterval = 0;
    // Holds only 0 or 1. The first failed delete-offline answer sets it to 1 and re-sends once;
    // the second failure gives up and sets it back to 0, so the next batch gets its own retry.
    int delOfflineFailCount = 0;
};
// A function-local static, built on first use and shared by every Messenger in the process.
RetryState& retryState() {
    static RetryState state;
    return state;
}

// Raises the interval in place and returns the new value, so the first wait is one step, not zero.
// For example, with a step of 2 and a maximum of 10, successive calls return 2, 4, 6, 8, 10, 10.
float nextWait(float& interval) {
    interval = std::min(interval + Messenger::kRetryStepSeconds, Messenger::kRetryMaxSeconds);
    return interval;
}

// Hands the core's answers to the client without the core keeping the client alive.
class CallbackSink final : public AsyncCallbackBase {
public:
    // Holds the client weakly, so the core holding this sink does not keep Messenger alive.
    // Answers that arrive after it is gone are dropped.
    explicit CallbackSink(std::weak_ptr<Messenger> messenger) : messenger_(std::move(messenger)) {}
    void responseSuccessForReqParamForRspData(uint32_t cmdid, const std::string& reqParam,
                                              const std::string& rspData) override {
        if (auto m = messenger_.lock()) m->responseSuccessForReqParamForRspData(cmdid, reqParam, rspData);
    }
    void responseFailForReqParamForError(uint32_t cmdid, const std::string& reqParam,
                                         const std::shared_ptr<NSError>& error) override {
        if (auto m = messenger_.lock()) m->responseFailForReqParamForError(cmdid, reqParam, error);
    }

private:
    std::weak_ptr<Messenger> messenger_;
};

// The receipt key includes the user id after an underscore, so a pending delete stored for one
// account is not picked up after another account logs in.
std::string offlineReceiptKey() {
    return NSString::stringWithFormat("%@_%@", Messenger::kOfflineMsgReceiptKey, env()->getUserId());
}

}  // namespace

float Messenger::resendInterval() { return retryState().resendInterval; }
float Messenger::uploadInterval() { return retryState().uploadInterval; }
int Messenger::delOfflineMsgFailCount() { return retryState().delOfflineFailCount; }
void Messenger::resetUploadInterval() { retryState().uploadInterval = 0; }
// Resets all three retry values to zero at once.
void Messenger::resetRetryStateForTesting() { retryState() = RetryState{}; }

// Returns the core's sequence id for the call. The answer comes back through the shared sink to
// responseSuccess… or responseFail….
uint32_t Messenger::asyncCall(uint32_t cmdid, const std::string& body, uint32_t timeout) {
    // The work thread sends too (confirmations, room-info requests): the sink is made once under a lock.
    static std::mutex sinkMutex;
    std::shared_ptr<AsyncCallbackBase> sink;
    {
        std::lock_guard lock(sinkMutex);
        // Made lazily on the first call; every later call from either thread reuses this one sink.
        if (!callbackSink_) callbackSink_ = std::make_shared<CallbackSink>(weakSelf<Messenger>());
        sink = callbackSink_;
    }
    // The core is called after the lock is released, so only the creation of the sink is
    // serialised.
    return net_->asyncCallForParamForCallbackForTimeout(cmdid, body, sink, timeout);
}

// ----- notifies

void Messenger::notifyForParam(uint32_t cmdid, const std::string& param) {
    // Dispatches by command id. Status and auth-code notices, and any command not listed, are
    // ignored.
    switch (cmdid) {
    case IM_NTF_FORCEDISCONNECT: doIMNotifyCmdForcedDisconnect(param); break;
    case IM_NTF_IMMESSAGE: doIMNotifyCmdIMMessage(param); break;
    case IM_NTF_OPERATIONTIP: doIMNotifyCmdOperationTip(param); break;
    case MPCS_NTF_CREATEROOM: doMPCSNotifyCmdCreateRoom(param); break;
    case MPCS_NTF_MESSAGE: doMPCSNotifyCmdMessage(param); break;
    case MPCS_NTF_USERSTS: doMPCSNotifyCmdUsersts(param); break;
    case IM_NTF_STATUS:        // nothing to do
    case IM_NTF_NEEDAUTHCODE:  // nothing to do
    default: break;
    }
}

void Messenger::doIMNotifyCmdForcedDisconnect(const std::string& body) {
    CImNtfForcedisconnect notice;
    // An unreadable notice is ignored entirely: no logout happens and nothing is posted.
    if (notice.unpackBody(body) != 0) return;
    // Logs out first, then posts kMessengerForceDisconnected with an empty object.
    manualLogout();
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kMessengerForceDisconnected, Value());
}

void Messenger::doIMNotifyCmdIMMessage(const std::string& body) {
    CImNtfImmessage notice;
    if (notice.unpackBody(body) != 0) return;
    // The whole packed notice, not just its content, goes to the receivers, which unpack it again.
    // Sound and save are on here; the offline path packs its own record with sound off.
    Value info = Value::dictionary({{kKeyMsgData, Value(Bytes(body.begin(), body.end()))},
                                    {kKeyNeedPlaySound, Value(true)},
                                    {kKeyNeedSave, Value(true)}});
    // The sender id chooses the receiver: product-site senders go to the hollo store and everyone
    // else to the chirpy store.
    const bool productSite = Messenger::isProductSiteId(notice.senderId);
    // With no work thread the message is dropped without a log line.
    if (!workThread_) return;
    // The job holds Messenger weakly; if the client is gone before the job runs, the message is
    // not stored.
    workThread_->post([weak = weakSelf<Messenger>(), info, productSite] {
        auto self = weak.lock();
        if (!self) return;
        if (productSite)
            self->receiveHolloMessagesInBackground(info);
        else
            self->receiveChirpyMessagesInBackground(info);
    });
}

void Messenger::doIMNotifyCmdOperationTip(const std::string& body) {
    CImNtfOperationtip tip;
    if (tip.unpackBody(body) != 0) return;
    // Tip type 0 is offline messages, 1 a contact operation and 2 a plugin notice; any other type
    // is ignored.
    switch (tip.tipType) {
    case 0: doIMNotifyCmdOperationTipForOfflineMessage(tip.tipData); break;
    case 1: doIMNotifyCmdOperationTipForContact(tip.tipData); break;
    case 2: doIMNotifyCmdOperationTipForPlugin(tip.tipData); break;
    default: break;
    }
}

void Messenger::doIMNotifyCmdOperationTipForOfflineMessage(const std::string& payload) {
    SOfflineMsgTip waiting;
    if (unpackStruct(waiting, payload) != 0) return;
    const Value receipt = NSUserDefaults::standardUserDefaults()->dictionaryForKey(offlineReceiptKey());
    // A non-empty stored receipt means the delete for an earlier batch is still pending. That
    // delete is re-sent and the newly announced messages are not downloaded this time.
    if (receipt.isDictionary() && receipt.count() > 0) {
        // LastTime is in milliseconds, since sendDelofflinemsg… divides it by 1000; Count is cut
        // to 32 bits.
        sendDelofflinemsgReqWithLastTimeAndMsgCount(receipt["LastTime"].longLongValue(),
                                                    uint32_t(receipt["Count"].longLongValue()));
        return;
    }
    downloadOfflineMessageWithSize(waiting.msgCount, waiting.msgSize);
}

void Messenger::doIMNotifyCmdOperationTipForContact(const std::string& payload) {
    SNotifyContactOperate notice;
    if (unpackStruct(notice, payload) != 0) return;
    const double seconds = env()->getServerTime().timeIntervalSince1970;
    // Server time is floored to whole seconds and clamped at 0 before the uint32 cast, so
    // 1700000000.9 becomes 1700000000 and a negative time becomes 0. The final true asks for a
    // save.
    processNotifyContactOperationSendTimeAndSave(notice, uint32_t(std::max(0.0, std::floor(seconds))), true);
}

void Messenger::doIMNotifyCmdOperationTipForPlugin(const std::string& payload) {
    SNotifyPlugin notice;
    if (unpackStruct(notice, payload) != 0) return;
    processPluginNotifyWithSave(notice, true);
}

// A room notice starts the room's room-info re-sends afresh.
void Messenger::doMPCSNotifyCmdCreateRoom(const std::string& body) {
    CMpcsNtfCreateroom notice;
    if (notice.unpackBody(body) != 0) return;
    // Clearing the count lets a later failed room-info request get the full kRoomInfoMaxRetries
    // again. A timer already pending for the room stays armed.
    roomInfoRetries_.erase(notice.roomId);
    receiveNtfCreateRoom(notice);
}

void Messenger::doMPCSNotifyCmdMessage(const std::string& body) {
    CMpcsNtfMessage notice;
    if (notice.unpackBody(body) != 0) return;
    roomInfoRetries_.erase(notice.roomId);
    receiveMpcsMessage(notice);
}

void Messenger::doMPCSNotifyCmdUsersts(const std::string& body) {
    CMpcsNtfUsersts notice;
    if (notice.unpackBody(body) != 0) return;
    roomInfoRetries_.erase(notice.roomId);
    receiveNtfRoomUserChg(notice);
}

// ----- answers

void Messenger::responseSuccessForReqParamForRspData(uint32_t cmdid, const std::string& reqParam,
                                                     const std::string& rspData) {
    // A success with the answer's bytes. The shared dispatcher below also handles failures.
    dispatchResponse(cmdid, true, reqParam, rspData);
}

void Messenger::responseFailForReqParamForError(uint32_t cmdid, const std::string& reqParam,
                                                const std::shared_ptr<NSError>&) {
    // The error itself is dropped: each handler sees only ok == false and an empty answer.
    dispatchResponse(cmdid, false, reqParam, {});
}

// Only these five commands have answer handlers; answers to any other call are ignored.
void Messenger::dispatchResponse(uint32_t cmdid, bool ok, const std::string& reqParam, const std::string& rspData) {
    switch (cmdid) {
    case IM_REQ_DELOFFLINEMSG: doResponseImReqDeleteOfflineMessage(ok, reqParam, rspData); break;
    case IM_REQ_GETQVGROUP: doResponseImReqGetQVGroup(ok, reqParam, rspData); break;
    case IM_REQ_SENDIMMESSAGE: doResponseImReqSendImMessage(ok, reqParam, rspData); break;
    case MPCS_REQ_GETROOMINFO: doResponseMPCSReqGetRoomInfo(ok, reqParam, rspData); break;
    case MPCS_REQ_SENDMSG: doResponseMPCSReqSendMessage(ok, reqParam, rspData); break;
    default: break;
    }
}

// Marks the row as status 1, removes it from the resend list and resets the wait. If entries
// remain, the next one is scheduled one step later, so the list drains one message per
// confirmation.
void Messenger::confirmSentMessage(int64_t messageId, const Row& message, bool hollo) {
    // A row that cannot be found leaves the list, the interval and any timer untouched.
    if (!message) return;
    if (hollo)
        updateHolloMessageStatusToDBMessageStatusWithSave(message, 1, true);
    else
        updateMessageStatusToDBMessageStatusWithSave(message, 1, true);
    removeResentMsgWithId(messageId);
    retryState().resendInterval = 0;
    if (shareResendMsgInfoList().count() > 0) reSendMsgLater();
}

void Messenger::doResponseImReqSendImMessage(bool ok, const std::string& reqParam, const std::string&) {
    // A failure or time-out leaves the message listed and schedules a resend with a longer wait.
    if (!ok) {
        reSendMsgLater();
        return;
    }
    CImReqSendimmessage request;
    // The request is re-read from reqParam to learn which message the answer belongs to.
    if (request.unpackBody(reqParam) != 0) return;
    // Hollo messages are looked up by their receiver; others by the own user id as sender, for
    // both single and room messages.
    if (Messenger::isProductSiteId(request.receiverId)) {
        confirmSentMessage(request.msgId, getHolloMessageByIdAndReceiverId(request.msgId, request.receiverId), true);
    } else {
        confirmSentMessage(request.msgId, getMessageByIdAndSenderId(request.msgId, env()->getUserId()), false);
    }
}

void Messenger::doResponseMPCSReqSendMessage(bool ok, const std::string& reqParam, const std::string&) {
    if (!ok) {
        reSendMsgLater();
        return;
    }
    CMpcsReqSendMsg request;
    if (request.unpackBody(reqParam) != 0) return;
    confirmSentMessage(request.msgId, getMessageByIdAndSenderId(request.msgId, env()->getUserId()), false);
}

void Messenger::doResponseImReqGetQVGroup(bool ok, const std::string& reqParam, const std::string& rspData) {
    // A failed group request is not retried here.
    if (!ok) return;
    CImRspGetQvGroup response;
    // An unreadable answer or a non-zero retcode changes nothing.
    if (response.unpackBody(rspData) != 0 || response.retcode != 0) return;
    CImReqGetQvGroup request;
    if (request.unpackBody(reqParam) != 0) return;
    // Groups are stored only when the server's stamp differs from the one sent. An equal stamp
    // means the local groups are current.
    if (response.groupStamp != request.groupStamp) processGetHolloGroup(response);
}

void Messenger::processGetHolloGroup(const CImRspGetQvGroup& response) {
    // Each group is inserted without a save, and the single saveStore below writes them all.
    for (const SUserGroup& group : response.groups)
        BuddyBizHelper::insertQVGroupWithNameWithParentIdAndSave(uint64_t(group.groupId), group.name,
                                                                 uint64_t(group.parentId), false);
    saveStore();
    // The new stamp is stored after the save, so the next request sends it and gets back only
    // changes.
    BuddyBizHelper::setQVGroupStamp(int32_t(response.groupStamp));
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kGetQVGroupInfoNotification, Value());
}

void Messenger::doResponseImReqDeleteOfflineMessage(bool ok, const std::string& reqParam, const std::string&) {
    if (ok) {
        auto defaults = NSUserDefaults::standardUserDefaults();
        // Removing the receipt lets the next offline tip download again instead of re-sending this
        // delete.
        defaults->removeObjectForKey(offlineReceiptKey());
        defaults->synchronize();
        setIsPreloadingOfflineMsg(false);
        return;
    }
    int& failures = retryState().delOfflineFailCount;
    if (failures == 0) {
        failures = 1;
        // The first failure re-sends the very same request body once, with the longer
        // kImDelOfflineRetryTimeout.
        asyncCall(IM_REQ_DELOFFLINEMSG, reqParam, kImDelOfflineRetryTimeout);
    } else {
        failures = 0;
        MessengerLog::log("delete offline messages: given up");
        // The batch stays on the server; a later preload may fetch it again.
        setIsPreloadingOfflineMsg(false);
    }
}

void Messenger::doResponseMPCSReqGetRoomInfo(bool ok, const std::string& reqParam, const std::string& rspData) {
    if (ok) {
        CMpcsRspGetroominfo response;
        // An unreadable answer or a non-zero retcode is neither retried nor counted; the retry
        // count stays as it was.
        if (response.unpackBody(rspData) != 0 || response.retcode != 0) return;
        // Success clears the room's retry count.
        roomInfoRetries_.erase(response.roomId);
        processGetMpcsRoomInfoResponse(response);
        return;
    }
    // The call layer can fail at once (while logged out): re-send after a pause, a few times at most.
    CMpcsReqGetroominfo request;
    if (request.unpackBody(reqParam) != 0) return;
    // operator[] starts a count of 0 for a room seen for the first time.
    int& retries = roomInfoRetries_[request.roomId];
    // If the maximum were 3, failures one to three would each schedule a re-send and the fourth
    // would give up. The count then stays at the maximum until a room notice or a successful
    // answer erases it.
    if (retries >= kRoomInfoMaxRetries) {
        MessengerLog::log("room info of " + request.roomId + ": given up");
        return;
    }
    ++retries;
    auto& pending = roomInfoTimers_[request.roomId];
    // Only one timer per room is pending at a time: an older one is invalidated before a new one
    // replaces it.
    if (pending) pending->invalidate();
    auto timer = NSTimer::timerWithTimeInterval(
        kRoomInfoRetrySeconds, false, [weak = weakSelf<Messenger>(), reqParam, roomId = request.roomId](
                                          const std::shared_ptr<NSTimer>&) {
            auto self = weak.lock();
            if (!self) return;
            // The timer removes its own slot before sending, so a failure of this send can arm a
            // fresh timer.
            self->roomInfoTimers_.erase(roomId);
            self->asyncCall(MPCS_REQ_GETROOMINFO, reqParam, kMpcsRoomInfoTimeout);
        });
    NSRunLoop::mainRunLoop()->addTimer(timer);
    pending = std::move(timer);
}

// Returns 0 for a room that never failed or whose count was cleared.
int Messenger::roomInfoRetryCount(const std::string& roomId) const {
    auto it = roomInfoRetries_.find(roomId);
    return it == roomInfoRetries_.end() ? 0 : it->second;
}

// ----- retry lists

void Messenger::addIntoResentMsgListIfNeed(const Row& message) {
    // Rows without an entity are ignored.
    if (!message || !message->entity()) return;
    int kind = -1;
    const std::string& entity = message->entity()->name();
    // QVMessage rows are hollo messages. QDMessage rows get their kind from the session type,
    // single or room; any other entity or session type is not listed.
    if (entity == "QVMessage") {
        kind = kResendKindHollo;
    } else if (entity == "QDMessage") {
        auto session = message->relatedObjectForKey("session");
        const int type = session ? session->valueForKey("type").intValue() : -1;
        if (type == kSessionTypeSingle) kind = kResendKindSingle;
        if (type == kSessionTypeRoom) kind = kResendKindRoom;
    }
    if (kind < 0) return;
    const int64_t id = message->valueForKey("messageId").longLongValue();
    Value list = shareResendMsgInfoList();
    for (size_t i = 0; i < list.count(); ++i) {
        // An entry with the same id and kind is listed only once.
        if (list[i][0].longLongValue() == id && list[i][1].intValue() == kind) return;
    }
    // Each entry is an [id, kind] pair appended at the end, so resends go out in the order they
    // were added.
    list.addObject(Value::array({Value(static_cast<long long>(id)), Value(kind)}));
}

void Messenger::removeResentMsgWithId(int64_t messageId) {
    // Removes only the first entry with this id, whatever its kind.
    auto& entries = *shareResendMsgInfoList().arrayPtr();
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const Value& entry) { return entry[0].longLongValue() == messageId; });
    if (it != entries.end()) entries.erase(it);
}

void Messenger::reSendMsgLater() {
    // Each call lengthens the wait, even while a timer is pending; the pending timer is replaced
    // by the new one.
    armRetryTimer(resendTimer_, nextWait(retryState().resendInterval), &Messenger::timerResendMsg);
}

void Messenger::armRetryTimer(std::shared_ptr<NSTimer>& slot, float wait, void (Messenger::*tick)()) {
    // Invalidating the previous timer keeps at most one armed timer per slot.
    if (slot) slot->invalidate();
    slot = NSTimer::timerWithTimeInterval(wait, false, [weak = weakSelf<Messenger>(), tick](
                                                           const std::shared_ptr<NSTimer>&) {
        // Calls the member through its pointer on the live Messenger; nothing happens if the
        // client is gone.
        if (auto self = weak.lock()) ((*self).*tick)();
    });
    NSRunLoop::mainRunLoop()->addTimer(slot);
}

void Messenger::timerResendMsg() {
    // The slot is cleared first because this timer has already fired.
    resendTimer_.reset();
    auto& entries = *shareResendMsgInfoList().arrayPtr();
    const std::string ownId = env()->getUserId();
    // Entries whose row is gone are dropped; the first one whose row exists goes out again.
    while (!entries.empty()) {
        const Value entry = entries.front();
        const int64_t id = entry[0].longLongValue();
        const int kind = entry[1].intValue();
        Row message;
        if (kind == kResendKindHollo)
            message = getHolloMessageByIdAndSenderId(id, ownId);
        else if (kind == kResendKindSingle || kind == kResendKindRoom)
            message = getMessageByIdAndSenderId(id, ownId);
        if (!message) {
            entries.erase(entries.begin());
            continue;
        }
        if (kind == kResendKindHollo)
            sendHolloMessage(message);
        else if (kind == kResendKindSingle)
            sendMessage(message);
        else
            sendMpcsMessage(message);
        // Only one message goes out per tick; the next follows after confirmSentMessage.
        return;
    }
}

void Messenger::reRequestUploadDataLater() {
    armRetryTimer(uploadTimer_, nextWait(retryState().uploadInterval), &Messenger::timerReRequestUploadData);
}

void Messenger::timerReRequestUploadData() {
    // The slot is cleared because the timer has fired.
    uploadTimer_.reset();
    Value list = shareUploadDataParamList();
    if (list.count() == 0) return;
    // Only the first upload parameter is requested on each tick, and it is not removed from the
    // list here.
    PostImageDataRequest::requestWithDelegateWithParametersWithUrlParamWithCancelSubject(uploadDelegate(), list[0],
                                                                                          std::nullopt, std::nullopt);
}
