// Messenger: the work thread and the two receivers of chat messages (product
// site and mobile site), the read confirmation sent back for a received message,
// and the local notification that announces a message while the application is
// not active.
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/Device/UILocalNotification.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/UIKit/UIApplication.h"
#include "XQMessengerKit/DataService/MessageStore/ContactDisplayNames.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/MessageStore/XQManagedObjectContextManager.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizHelper.h"
#include "XQMessengerKit/DataService/Messenger/DownFileInfoCache.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"
#include "XQMessengerKit/DataService/Messenger/MessengerStoreAccess.h"

namespace {

using Row = std::shared_ptr<NSManagedObject>;

using messenger_store::env;

using messenger_store::sessionIdOf;

// Keeps the calling thread's store context for the whole of a receiver: a save in
// the middle (a new summary session is saved at once) must not end the context
// the receiver's rows live in. Inside a caller's bracket (an offline batch) it
// does nothing.
class StoreBracket {
public:
    // Does nothing on the main thread or inside an open bracket. Otherwise it begins a bracket and
    // keeps the manager, so a non-null manager_ marks a bracket this object must end.
    StoreBracket() {
        if (NSThread::isMainThread()) return;
        auto manager = XQManagedObjectContextManager::shareXQManagedObjectContextManager();
        if (manager->isInsideBracket()) return;
        manager->beginDealCoreData();
        manager_ = std::move(manager);
    }
    ~StoreBracket() {
        // Ends only a bracket this object began.
        if (manager_) manager_->endDealCoreData();
    }
    // Not copyable, so each begun bracket is ended exactly once.
    StoreBracket(const StoreBracket&) = delete;
    StoreBracket& operator=(const StoreBracket&) = delete;

private:
    std::shared_ptr<XQManagedObjectContextManager> manager_;
};

// The notify record of a receiver's dictionary; false when there is none or it does not unpack.
bool unpackNotify(const Value& info, CImNtfImmessage& notify) {
    // The notify may come as data or as a string. Data with a null pointer, or any other kind,
    // counts as no message data.
    const Value data = info[kKeyMsgData];
    std::string body;
    if (data.isData() && data.dataPtr()) {
        body.assign(data.dataPtr()->begin(), data.dataPtr()->end());
    } else if (data.isString()) {
        body = data.stringValue();
    } else {
        MessengerLog::log("receive message: no message data");
        return false;
    }
    // Any code other than PACK_RIGHT is logged and the input rejected.
    const int code = notify.unpackBody(body);
    if (code != PACK_RIGHT) {
        MessengerLog::logFormat("receive message: the notify does not unpack (%d)", code);
        return false;
    }
    return true;
}

// The receivers' dictionary: the notify and the two flags.
bool readReceiverInput(const Value& info, CImNtfImmessage& notify, bool& needPlaySound, bool& needSave) {
    // Returns false without reading the flags when the notify does not unpack.
    if (!unpackNotify(info, notify)) return false;
    needPlaySound = info[kKeyNeedPlaySound].boolValue();
    needSave = info[kKeyNeedSave].boolValue();
    return true;
}

bool isGifAddress(const std::string& file) {
    // Matches either substring anywhere, ignoring case; for example "a.GIF?x" and "x.gifv" both
    // count.
    return NSString::rangeOfString(file, "suffix=gif", NSCaseInsensitiveSearch).location != NSNotFound ||
           NSString::rangeOfString(file, ".gif", NSCaseInsensitiveSearch).location != NSNotFound;
}

// sendTime is read as seconds since 1970.
Date sendDate(const CImNtfImmessage& notify) { return Date{double(notify.sendTime)}; }

void addUnread(const Row& session, int count) {
    // A null session or a count of 0 changes nothing. The count is added to the stored
    // unreadCount.
    if (!session || count == 0) return;
    session->setValueForKey(Value(session->valueForKey("unreadCount").intValue() + count), "unreadCount");
}

// The text a notification shows for a message of the given type.
std::string typeText(const Row& message) {
    // Types 1, 4 and 6 share one fixed label, and 2 and 8 each have their own. Any other type
    // shows its content, cut to kNotifyBodyMaxLength characters plus "..." when longer; with a
    // maximum of 20, a 25-character text shows its first 20 and "...".
    switch (message->valueForKey("type").intValue()) {
    case 1:
    case 4:
    case 6:
        return "【图片】";
    case 2:
        return "【语音】";
    case 8:
        return "【地理位置】";
    default:
        break;
    }
    std::string content = message->valueForKey("content").asString().value_or("");
    if (NSString::length(content) > Messenger::kNotifyBodyMaxLength)
        content = NSString::stringWithFormat("%@...", NSString::substringToIndex(content, Messenger::kNotifyBodyMaxLength));
    return content;
}

// Empty when the row or its entity is missing, so the entity comparisons in callers fail.
std::string entityNameOf(const Row& row) { return row && row->entity() ? row->entity()->name() : std::string(); }

}  // namespace

// ----- calls

template <class Record>
void Messenger::sendRecord(uint32_t cmdid, const Record& record, uint32_t timeout, const char* what) {
    // An empty packed body is treated as a packing failure: it is logged with the caller's label
    // and nothing is sent.
    const std::string body = record.packedBody();
    if (body.empty()) {
        MessengerLog::logFormat("%s: the request does not pack", what);
        return;
    }
    asyncCall(cmdid, body, timeout);
}
// Explicit instantiation, so other files can call sendRecord with the room-info record without
// seeing the template body.
template void Messenger::sendRecord(uint32_t, const CMpcsReqGetroominfo&, uint32_t, const char*);

// ----- the work thread

void Messenger::workThreadFunction() {
    // Runs the thread's run loop until the exit flag is true or the thread is cancelled. Both are
    // checked each time runBeforeDate returns.
    auto thread = NSThread::currentThread();
    // The creator may have written the flag before starting the thread (and a teardown
    // may already have set it); it is written here only when nobody has.
    if (thread->threadDictionary().objectForKey(kThreadShouldExitNow).isNil())
        thread->threadDictionary().setObjectForKey(Value(false), kThreadShouldExitNow);
    auto loop = NSRunLoop::currentRunLoop();
    while (!thread->threadDictionary().objectForKey(kThreadShouldExitNow).boolValue() && !thread->isCancelled())
        loop->runBeforeDate(NSRunLoop::kDistantFuture);
}

// ----- confirmation

void Messenger::sendConfirmMessage_rawWithReceiverIdAndMessageStatus(int64_t messageId, const std::string& receiverId,
                                                                     int status) {
    // Message type 2 is the type the receivers route to applyReceipt. The status travels as a
    // packed SMessageStatus in content.
    CImReqSendimmessage request;
    request.receiverId = receiverId;  // a receiver longer than the field's limit goes out empty
    request.sendFlag = 0;
    request.msgType = 2;
    request.msgId = messageId;
    SMessageStatus confirmation;
    confirmation.status = uint32_t(status);
    request.content = packStruct(confirmation);
    sendRecord(IM_REQ_SENDIMMESSAGE, request, kImAsyncCallTimeout, "sendConfirmMessage_raw");
}

// ----- product site

int Messenger::receiveHolloMessagesInBackground(const Value& info) {
    // Declared first, so the bracket covers unpacking, storing and the final saveStore.
    StoreBracket bracket;
    CImNtfImmessage notify;
    bool needPlaySound = false, needSave = false;
    // Bad input returns 0 with no save and no confirmation.
    if (!readReceiverInput(info, notify, needPlaySound, needSave)) return 0;
    int count = 0;
    // A sender that is not a product-site id stores nothing, but the store is still saved when
    // needSave is set.
    if (Messenger::isProductSiteId(notify.senderId)) {
        // A msgId of 0 is never treated as a repeat.
        const bool repeated =
            notify.msgId != 0 && getHolloMessageByIdAndSenderId(notify.msgId, notify.senderId) != nullptr;
        if (!repeated) count = storeHolloMessage(notify, needPlaySound, needSave);
    }
    if (needSave) saveStore();
    return count;
}

// Messages are read when their session is the one shown; in that case there is no summary session
// and no unread change. Otherwise the session is created if needed and the summary session also
// receives the unread count.
int Messenger::storeHolloMessage(const CImNtfImmessage& notify, bool needPlaySound, bool needSave) {
    const std::string& sender = notify.senderId;
    Row session = getHolloSessionById(sender);
    Row summary;
    int status = kMessageStatusDelivered;
    const auto shown = curHolloSessionId();
    if (session && shown && sessionIdOf(session) == *shown) {
        status = kMessageStatusRead;
    } else {
        if (!session) session = insertHolloSessionWithIdWithNameWithTX(kSessionTypeSingle, sender, "", false);
        summary = holloSystemSession();
    }
    // If no session could be found or inserted, the method returns 0 without confirming.
    if (!session) return 0;  // no store

    SMessageBody body;
    // An unreadable body returns 0 with no confirmation.
    if (const int code = unpackStruct(body, notify.content); code != PACK_RIGHT) {
        MessengerLog::logFormat("receive hollo message: the body does not unpack (%d)", code);
        return 0;
    }

    int count = 0;
    bool sawFileDetails = false;
    bool lastInserted = false;
    // Fetched once before the loop; it maps a file's md5 to file details that have already
    // arrived.
    const Value pendingFiles = shareMd5ToDownFileInfo();
    for (const SMsgItem& item : body.items) {
        // Type-7 items are file details, not messages. They fill rows waiting for that md5, and
        // their presence stops the sound at the end.
        if (item.type == 7) {
            applyHolloFileDetails(item, sessionIdOf(session));
            sawFileDetails = true;
            continue;
        }
        // Text items (type 0) that are only whitespace are skipped.
        if (item.type == 0 && NSString::stringByTrimmingWhitespaceAndNewlines(item.content).empty()) continue;
        bool inserted = false;
        // Until the first item is inserted, the notify's msgId is passed; later items get 0. For
        // example, with items [text, image] the text row carries msgId and the image row 0. Type-6
        // items are stored without a preview URL.
        Row row =
            insertHolloMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxResult(
                item.content, session, item.type, status, false, sendDate(notify), int32_t(item.fileSize),
                int32_t(item.duration), item.type == 6 ? std::string() : item.previewUrl, "",
                count == 0 ? notify.msgId : 0, sender, false, &inserted);
        // Reflects only the last item that reached the insert; skipped items leave it unchanged.
        lastInserted = inserted;
        if (!row || !inserted) continue;
        ++count;
        // The insert keeps a new row "sending"; a received one is delivered or read.
        row->setValueForKey(Value(status), "status");
        scheduleLocalMessageNotificationWhenAppIsNotActive(row);
        // Only type-6 items, whose content is an md5, go through the file-details step.
        if (item.type != 6) continue;
        // When details for the md5 are already cached, they are copied in at once, and a gif
        // address turns the row into type 4.
        if (auto details = pendingFiles[item.content].objectAs<DownFileInfoCache>()) {
            row->setValueForKey(Value(details->strContent), "content");
            if (isGifAddress(details->strContent)) row->setValueForKey(Value(4), "type");
            row->setValueForKey(Value(details->strPreViewUrl), "imagePreviewURL");
            row->setValueForKey(Value(details->numFileSize.intValue()), "fileSize");
            row->setValueForKey(Value(details->numDuation.intValue()), "duration");
        } else {
            // Otherwise the row's messageId is listed under the md5, so applyHolloFileDetails can
            // fill it when the details arrive.
            Value waiting = shareDicMd5ToMsgId();
            Value ids = waiting[item.content];
            if (!ids.isArray()) {
                ids = Value::array();
                waiting.setObjectForKey(ids, item.content);
            }
            ids.addObject(row->valueForKey("messageId"));
        }
    }

    // The unread counts change only when the session was not the one shown.
    if (summary) {
        addUnread(session, count);
        addUnread(summary, count);
    }
    // Confirmation and sound follow only when no save was asked for or saveCoreData returned
    // false.
    if (needSave && env()->saveCoreData()) return count;  // unconfirmed: the server keeps the message
    sendConfirmMessage_rawWithReceiverIdAndMessageStatus(
        notify.msgId, sender, status == kMessageStatusDelivered ? kMessageStatusDelivered : kMessageStatusReadConfirmed);
    // Sound needs every condition: asked for, no file-details item, the last item inserted, and at
    // least one insert.
    if (needPlaySound && !sawFileDetails && lastInserted && count > 0) playMessageSoundAndVibrate();
    return count;
}

void Messenger::applyHolloFileDetails(const SMsgItem& item, const std::string& sessionId) {
    // Expects a JSON object with an "md5" string and an "origfile" string. The file address is
    // percent-decoded, and the raw text is used when decoding fails.
    auto parsed = JSON::parse(item.content);
    if (!parsed.ok() || !parsed.value().isDictionary()) {
        MessengerLog::log("receive hollo message: file details that are not a JSON object");
        return;
    }
    const Value& details = parsed.value();
    const auto md5 = details["md5"].asString();
    if (!md5 || md5->empty()) {
        MessengerLog::log("receive hollo message: file details without md5");
        return;
    }
    const std::string escaped = details["origfile"].asString().value_or("");
    const std::string file = NSString::stringByReplacingPercentEscapesUsingEncoding(escaped, NSUTF8StringEncoding)
                                 .value_or(escaped);

    Value waiting = shareDicMd5ToMsgId()[*md5];
    if (waiting.isArray()) {
        Array stillWaiting;
        for (const Value& id : *waiting.arrayPtr()) {
            // The session id is passed as the sender id, because storeHolloMessage creates the
            // session with the sender as its id.
            Row row = getHolloMessageByIdAndSenderId(id.longLongValue(), sessionId);
            if (!row) {
                // Ids without a row stay listed for a later details item; rows that are filled are
                // removed from the list.
                stillWaiting.push_back(id);
                continue;
            }
            row->setValueForKey(Value(file), "content");
            // Type 4 for a gif address, otherwise 1.
            row->setValueForKey(Value(isGifAddress(file) ? 4 : 1), "type");
            row->setValueForKey(Value(item.previewUrl), "imagePreviewURL");
            row->setValueForKey(Value(int32_t(item.fileSize)), "fileSize");
            row->setValueForKey(Value(int32_t(item.duration)), "duration");
        }
        *waiting.arrayPtr() = std::move(stillWaiting);
    }

    // The details are cached whether or not any rows were waiting, so type-6 items arriving later
    // use them directly.
    auto cache = std::make_shared<DownFileInfoCache>();
    cache->strContent = file;
    cache->strPreViewUrl = item.previewUrl;
    cache->numFileSize = Value(item.fileSize);
    cache->numDuation = Value(item.duration);
    shareMd5ToDownFileInfo().setObjectForKey(Value(cache), *md5);
}

// ----- mobile site

int Messenger::receiveChirpyMessagesInBackground(const Value& info) {
    StoreBracket bracket;
    CImNtfImmessage notify;
    bool needPlaySound = false, needSave = false;
    if (!readReceiverInput(info, notify, needPlaySound, needSave)) return 0;
    int count = 0;
    // Type 4 is a plugin notice (counting 1 when it unpacks), 2 a receipt and 0 a chat message;
    // other types store nothing, but the store is still saved when needSave is set.
    switch (notify.msgType) {
    case 4:
        count = storePluginNotice(notify, needSave) ? 1 : 0;
        break;
    case 2:
        applyReceipt(notify, needSave);
        break;
    case 0:
        count = storeChirpyMessage(notify, needPlaySound, needSave);
        break;
    default:
        break;
    }
    if (needSave) saveStore();
    return count;
}

bool Messenger::storePluginNotice(const CImNtfImmessage& notify, bool save) {
    SNotifyPlugin plugin;
    if (const int code = unpackStruct(plugin, notify.content); code != PACK_RIGHT) {
        MessengerLog::logFormat("receive plugin message: the notice does not unpack (%d)", code);
        return false;
    }
    // The delivered confirmation is sent even when processPluginNotifyWithSave dropped the notice
    // as expired, duplicate or from an uninstalled plugin.
    processPluginNotifyWithSave(plugin, save);
    sendConfirmMessage_rawWithReceiverIdAndMessageStatus(notify.msgId, notify.senderId, kMessageStatusDelivered);
    return true;
}

void Messenger::applyReceipt(const CImNtfImmessage& notify, bool save) {
    SMessageStatus receipt;
    if (const int code = unpackStruct(receipt, notify.content); code != PACK_RIGHT) {
        MessengerLog::logFormat("receive receipt: the status does not unpack (%d)", code);
        return;
    }
    // Statuses 1 and 2 are kept; any other value becomes kMessageStatusRead. For example, 5
    // becomes kMessageStatusRead.
    const int status = (receipt.status == 1 || receipt.status == 2) ? int(receipt.status) : kMessageStatusRead;
    if (Messenger::isProductSiteId(notify.senderId)) {
        // The receipt's sender is looked up as the receiver of our message; product-site ids use
        // the QV store.
        updateHolloMessageStatusToDBMessageStatusWithSave(
            getHolloMessageByIdAndReceiverId(notify.msgId, notify.senderId), status, save);
    } else {
        updateMessageStatusToDBMessageStatusWithSave(getMessageByIdAndReceiverId(notify.msgId, notify.senderId), status,
                                                     save);
    }
}

int Messenger::storeChirpyMessage(const CImNtfImmessage& notify, bool needPlaySound, bool needSave) {
    const std::string& sender = notify.senderId;
    if (Row person = BuddyBizHelper::getPersonById(sender); person && person->valueForKey("isBlacklist").boolValue()) {
        // A blacklisted sender's message is confirmed with status 1 and not stored.
        sendConfirmMessage_rawWithReceiverIdAndMessageStatus(notify.msgId, sender, 1);
        return 0;
    }
    // A message already stored is dropped without a confirmation.
    if (getMessageByIdAndSenderId(notify.msgId, sender)) return 0;

    Row session = getSessionById(sender);
    int status = kMessageStatusDelivered;
    if (!session) {
        // A new session cannot be the shown one, so its messages stay delivered.
        session = insertSessionWithIdWithNameWithTX(kSessionTypeSingle, sender, "", false);
    } else if (const auto shown = curSessionId(); shown && sessionIdOf(session) == *shown) {
        status = kMessageStatusRead;
    }
    if (!session) return 0;  // no store

    SMessageBody body;
    if (const int code = unpackStruct(body, notify.content); code != PACK_RIGHT) {
        MessengerLog::logFormat("receive message: the body does not unpack (%d)", code);
        return 0;
    }
    // An empty body returns 0 without confirming.
    if (body.items.empty()) return 0;

    int count = 0;
    bool lastInserted = false;
    for (const SMsgItem& item : body.items) {
        bool inserted = false;
        Row row;
        // A location item that does not parse is skipped and leaves lastInserted unchanged.
        if (!insertReceivedItem(item, session, status, sendDate(notify), count == 0 ? notify.msgId : 0, sender, row,
                                inserted))
            continue;
        lastInserted = inserted;
        if (!row || !inserted) continue;
        ++count;
        scheduleLocalMessageNotificationWhenAppIsNotActive(row);
    }
    // The session's unread count grows by count here even when the session is shown.
    addUnread(session, count);
    if (needSave && env()->saveCoreData()) return count;  // unconfirmed: the server keeps the message
    sendConfirmMessage_rawWithReceiverIdAndMessageStatus(
        notify.msgId, sender, status == kMessageStatusDelivered ? kMessageStatusDelivered : kMessageStatusReadConfirmed);
    if (needPlaySound && lastInserted && count > 0) playMessageSoundAndVibrate();
    return count;
}

bool Messenger::insertReceivedItem(const SMsgItem& item, const Row& session, int status, Date time, int64_t messageId,
                                   const std::string& senderId, Row& row, bool& inserted) {
    inserted = false;
    // Location content is "longitude,latitude,name" split on commas; for example "116.3,39.9,Park"
    // gives 116.3, 39.9 and "Park". With fewer than three parts the method returns false, and a
    // name containing commas keeps only its first part.
    if (item.type == 8) {
        const auto parts = NSString::componentsSeparatedByString(item.content, ",");
        if (parts.size() < 3) return false;
        row = insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeMessageIdWithSenderIdLongitudeLatitudeNameWithTxResult(
            "", session, 8, status, false, time, messageId, senderId, Value(parts[0]).doubleValue(),
            Value(parts[1]).doubleValue(), parts[2], false, &inserted);
    } else {
        row = insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxResult(
            item.content, session, item.type, status, false, time, int32_t(item.fileSize), int32_t(item.duration),
            item.previewUrl, "", messageId, senderId, false, &inserted);
    }
    // Returns true even when the insert produced no row; callers check row and inserted.
    return true;
}

// ----- all-in-one reception (no caller in the client)

void Messenger::receiveMessageWithSaveIsOffline(const std::string& notifyBody, bool save, bool) {
    // Unpacks the notify only to choose a route. Plugin notices and receipts are handled here with
    // the given save flag and no saveStore; the third parameter is not used.
    CImNtfImmessage notify;
    if (notify.unpackBody(notifyBody) != PACK_RIGHT) {
        MessengerLog::log("receiveMessage: the notify does not unpack");
        return;
    }
    switch (notify.msgType) {
    case 4:
        storePluginNotice(notify, save);
        return;
    case 2:
        applyReceipt(notify, save);
        return;
    case 0:
        break;
    default:
        return;
    }
    // Chat messages are rewrapped in the receivers' dictionary with sound off and the original
    // bytes, so the chosen receiver unpacks the notify again.
    const Value info = Value::dictionary({{kKeyMsgData, Value(Bytes(notifyBody.begin(), notifyBody.end()))},
                                          {kKeyNeedPlaySound, Value(false)},
                                          {kKeyNeedSave, Value(save)}});
    if (Messenger::isProductSiteId(notify.senderId))
        receiveHolloMessagesInBackground(info);
    else
        receiveChirpyMessagesInBackground(info);
}

// ----- local notifications

void Messenger::scheduleLocalMessageNotificationWhenAppIsNotActive(const Row& message) {
    if (!message) return;
    auto app = UIApplication::sharedApplication();
    const unsigned types = app->enabledRemoteNotificationTypes();
    MessengerLog::logFormat("UIRemoteNotificationType:%d", types);
    // Nothing is scheduled while the app is active or when no remote-notification types are
    // enabled.
    if (app->applicationState() == UIApplicationStateActive || types == UIRemoteNotificationTypeNone) return;
    const auto body = getNotifyBodyWithMessage(message);
    // Both a missing body and an empty body skip scheduling.
    if (!body || body->empty()) return;
    auto notification = std::make_shared<UILocalNotification>();
    // Fires at once, in the default time zone.
    notification->fireDate = Date{Clock::currentTimeIntervalSince1970()};
    notification->timeZone = NSTimeZone::defaultTimeZone()->name();
    notification->alertBody = *body;
    // The badge is set one above the application's current badge number.
    notification->applicationIconBadgeNumber = app->applicationIconBadgeNumber() + 1;
    notification->userInfo = getNotifyUserInfoWithMessage(message);
    // Plugin messages use the plugin sound, and all other messages use the message sound.
    notification->soundName = entityNameOf(message) == "PluginMessages" ? kPluginMessageSoundFile : kMessageSoundFile;
    app->scheduleLocalNotification(std::move(notification));
}

std::optional<std::string> Messenger::getNotifyBodyWithMessage(const Row& message) {
    const std::string entity = entityNameOf(message);
    // QV messages start with a fixed prefix, then "name:" when the sender is known, then the type
    // text.
    if (entity == "QVMessage") {
        std::string text = "（科瓦霍洛）";
        const std::string sender = message->valueForKey("senderId").asString().value_or("");
        if (!sender.empty())
            text += NSString::stringWithFormat("%@:", BuddyBizHelper::getHolloUserDisplayNameById(sender));
        return text + typeText(message);
    }
    if (entity == "QDMessage") {
        Row session = message->relatedObjectForKey("session");
        const int type = session ? session->valueForKey("type").intValue() : -1;
        // Single-session messages show "name:" and the type text; room messages show a fixed line.
        if (type == kSessionTypeSingle) {
            std::string text;
            const std::string sender = message->valueForKey("senderId").asString().value_or("");
            if (!sender.empty())
                text += NSString::stringWithFormat("%@:", BuddyBizHelper::getUserDisplayNameById(sender));
            return text + typeText(message);
        }
        if (type == kSessionTypeRoom) return std::string("你收到1条多人聊天消息");
        // Other session types return an empty string, which stops the notification just as nullopt
        // does.
        return std::string();
    }
    if (entity == "PluginMessages") {
        Row plugin = message->relatedObjectForKey("plugin_id");
        // Plugin id 2 gets one fixed label and every other plugin the other.
        const bool system = plugin && plugin->valueForKey("pid").longLongValue() == 2;
        return std::string(system ? "【系统通知】" : "【通知】");
    }
    return std::nullopt;
}

Value Messenger::getNotifyUserInfoWithMessage(const Row& message) {
    const std::string entity = entityNameOf(message);
    // Returns a dictionary for QV and QD messages; session_id is nil when the message has no
    // session.
    if (entity == "QVMessage" || entity == "QDMessage") {
        Row session = message->relatedObjectForKey("session");
        const Value sessionId = session ? session->valueForKey("sessionId") : Value();
        Value info = Value::dictionary();
        if (entity == "QVMessage") {
            // QV messages use source 2. QD messages use their session type as source only when it
            // is single or room, so other types carry no source.
            info.setObjectForKey(Value(2), "source");
        } else if (session) {
            const int type = session->valueForKey("type").intValue();
            if (type == kSessionTypeSingle || type == kSessionTypeRoom) info.setObjectForKey(Value(type), "source");
        }
        info.setObjectForKey(sessionId, "session_id");
        return info;
    }
    if (entity == "PluginMessages") {
        Row plugin = message->relatedObjectForKey("plugin_id");
        const Value pid = plugin ? plugin->valueForKey("pid") : Value();
        // Plugin messages use source 4 and the plugin id formatted as a string.
        return Value::dictionary({{"source", Value(4)}, {"plugin_id", Value(NSString::stringWithFormat("%@", pid))}});
    }
    // Unknown entities give a nil Value.
    return Value();
}
