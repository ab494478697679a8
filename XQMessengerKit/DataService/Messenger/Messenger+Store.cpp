// Messenger: the session and message rows of both sites — lookups, session
// inserts and removals, message inserts with their sort index, direction and
// duplicate check, status moves, the newest message of a chat and the
// new-message alert. Every call works in the calling thread's store context.
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/ObjectStore/KeyPath.h"
#include "Platform/RunLoop/Clock.h"
#include "XQMessengerKit/DataService/Audio/SoundEffect.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/MessageStore/NSEntityDescriptionException.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextException.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextXQInterface.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizHelper.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"
#include "XQMessengerKit/DataService/Messenger/MessengerStoreAccess.h"

namespace {

using Row = std::shared_ptr<NSManagedObject>;

using messenger_store::env;

// Returns the first row the fetch yields for the predicate and optional sort, or nullptr when
// nothing matches. With a descending sort, that row is the one with the highest sorted value.
Row firstRow(const char* entity, const NSPredicate& predicate, const std::optional<NSSortDescriptor>& sort = {}) {
    auto rows = NSManagedObjectContextXQInterface::getObjectsWithEntityName(env()->managedObjectContext(), entity,
                                                                            predicate, sort, 0, 0, 1);
    return rows.empty() ? nullptr : rows.front();
}

using messenger_store::sessionIdOf;

// The chat's message with the highest sort index, or nil.
Row newestMessageOf(const char* entity, const Row& session) {
    // A null session yields nullptr without touching the store.
    if (!session) return nullptr;
    // Messages are matched through the session relation's sessionId, not the row itself. Sorting
    // by index descending makes the first row the newest one.
    return firstRow(entity, KeyPath("session.sessionId") == Value(sessionIdOf(session)),
                    NSSortDescriptor("index", false));
}

// Inserts into the calling thread's context and can return null. Every caller checks the result
// before writing to it.
Row newRow(const char* entity) {
    return NSEntityDescriptionException::insertNewObjectForEntityForNameExInManagedObjectContext(
        entity, env()->managedObjectContext());
}

// "YYYY/MM/dd" (week-based year) in the device's time zone.
std::string sectionNameOf(Date time) {
    // A new formatter is built on every call and set to kSectionNameFormat, so messages whose
    // times format to the same day get the same sectionName.
    NSDateFormatter formatter;
    formatter.setDateFormat(Messenger::kSectionNameFormat);
    return formatter.stringFromDate(time);
}

// Wraps the clock's seconds since 1970 in a Date. One call is used for both timestamps of a new
// session.
Date now() { return Date{Clock::currentTimeIntervalSince1970()}; }

// A new session row of the entity: unread 0, created now, newest time = creation.
Row newSessionRow(const char* entity, const std::string& sessionId) {
    Row session = newRow(entity);
    if (!session) return nullptr;
    // A single timestamp is taken so that createTime and latestTime are exactly equal on a fresh
    // row.
    const Date created = now();
    session->setValueForKey(Value(sessionId), "sessionId");
    session->setValueForKey(Value(0), "unreadCount");
    session->setValueForKey(Value(created), "createTime");
    session->setValueForKey(Value(created), "latestTime");
    return session;
}

// The session's latestTime moves to the time when it has none or an earlier one.
void moveLatestTimeForward(const Row& session, Date time) {
    if (!session) return;
    // A missing or non-date latestTime counts as older than any time. For example, a stored 100
    // with a time of 90 is kept, while a time of 120 replaces it.
    Value latest = session->valueForKey("latestTime");
    if (!latest.isDate() || latest.dateValue().timeIntervalSince1970 < time.timeIntervalSince1970)
        session->setValueForKey(Value(time), "latestTime");
}

// Outgoing rows of a chat whose status is not the given one (and, for QDMessage, not 0).
std::vector<Row> otherOutgoingRows(const char* entity, const Row& session, int status, bool skipSending) {
    // The base predicate selects every row of the chat whose status differs from the target, so
    // rows already at that status are left alone.
    NSPredicate predicate = KeyPath("session.sessionId") == Value(sessionIdOf(session)) &&
                            KeyPath("status") != Value(status);
    // skipSending also excludes status 0. For example, a target of 3 with skipSending matches
    // outgoing rows whose status is neither 3 nor 0.
    if (skipSending) predicate = predicate && KeyPath("status") != Value(0);
    predicate = predicate && KeyPath("isOutgoing") == Value(true);
    return NSManagedObjectContextXQInterface::getObjectsWithEntityName(env()->managedObjectContext(), entity,
                                                                       predicate);
}

}  // namespace

// Every save in this file goes through here, and it saves the environment's store for the calling
// thread.
void Messenger::saveStore() { env()->saveCoreData(); }

Row Messenger::memberPerson(const std::string& userId) {
    // Returns the stored person for the id, or adds one through BuddyBizHelper. The added person
    // can still be null, and callers check for that.
    if (Row person = BuddyBizHelper::getPersonById(userId)) return person;
    return BuddyBizHelper::addPersonWithTypeWithNameWithTx(userId, false, "", false);
}

Row Messenger::memberHolloPerson(const std::string& qdId) {
    if (Row person = BuddyBizHelper::getHolloPersonById(qdId)) return person;
    return BuddyBizHelper::addHolloPersonWithTypeWithNameWithTx(qdId, false, "", false);
}

// ----- lookups

Row Messenger::getSessionById(const std::string& sessionId) { return BuddyBizHelper::getSessionById(sessionId); }

Row Messenger::getHolloSessionById(const std::string& sessionId) { return BuddyBizHelper::getQVSessionById(sessionId); }

Row Messenger::getSystemSessionById(const std::string& sessionId) {
    // The lookup matches the id regardless of session type. Only when nothing is stored is a
    // system session created, named kFriendRequestSessionName, and saved at once.
    if (auto session = getSessionById(sessionId)) return session;
    return insertSessionWithIdWithNameWithTX(kSessionTypeSystem, sessionId, kFriendRequestSessionName, true);
}

Row Messenger::holloSystemSession() {
    // The first call creates and saves the summary session with the fixed id. Later calls return
    // that stored row.
    if (auto session = getSessionById(kHolloSystemSessionId)) return session;
    return insertSessionWithIdWithNameWithTX(kSessionTypeSystem, kHolloSystemSessionId, kHolloSystemSessionName, true);
}

Row Messenger::getMessageByIdAndSenderId(int64_t messageId, const std::string& senderId) {
    // A message is looked up by the pair of id and sender. The single-chat duplicate check on
    // insert uses this form.
    return firstRow("QDMessage", KeyPath("messageId") == Value(messageId) && KeyPath("senderId") == Value(senderId));
}

Row Messenger::getMessageByIdAndReceiverId(int64_t messageId, const std::string& receiverId) {
    return firstRow("QDMessage",
                    KeyPath("messageId") == Value(messageId) && KeyPath("receiverId") == Value(receiverId));
}

Row Messenger::getHolloMessageByIdAndSenderId(int64_t messageId, const std::string& senderId) {
    return firstRow("QVMessage", KeyPath("messageId") == Value(messageId) && KeyPath("senderId") == Value(senderId));
}

Row Messenger::getHolloMessageByIdAndReceiverId(int64_t messageId, const std::string& receiverId) {
    return firstRow("QVMessage",
                    KeyPath("messageId") == Value(messageId) && KeyPath("receiverId") == Value(receiverId));
}

Row Messenger::getLastMessage(const Row& session) { return newestMessageOf("QDMessage", session); }

Row Messenger::getLastHolloMessage(const Row& session) { return newestMessageOf("QVMessage", session); }

// ----- sessions

Row Messenger::insertSessionWithType(const std::string& sessionId, int type) {
    // Every session made here gets the person with the session's id as a member, whatever the
    // type. The store is always saved.
    Row session = newSessionRow("Session", sessionId);
    if (!session) return nullptr;
    session->setValueForKey(Value(type), "type");
    if (Row member = memberPerson(sessionId)) session->addRelatedObjectForKey(member, "members");
    saveStore();
    return session;
}

Row Messenger::insertSessionWithIdWithNameWithTX(int type, const std::string& sessionId, const std::string& name,
                                                 bool save) {
    Row session = newSessionRow("Session", sessionId);
    if (!session) return nullptr;
    session->setValueForKey(Value(type), "type");
    session->setValueForKey(Value(name), "sessionName");
    // Only single chats get a member person. Room, system and other types are stored without
    // members.
    if (type == kSessionTypeSingle) {
        if (Row member = memberPerson(sessionId)) session->addRelatedObjectForKey(member, "members");
    }
    // With save false, the new row stays unsaved until a later saveStore in the same context.
    if (save) saveStore();
    return session;
}

Row Messenger::insertHolloSessionWithIdWithNameWithTX(int type, const std::string& sessionId, const std::string&,
                                                      bool save) {
    // No type or name is written on the QVSession row. Here, type only decides whether a member
    // person is added.
    Row session = newSessionRow("QVSession", sessionId);
    if (!session) return nullptr;
    if (type == kSessionTypeSingle) {
        if (Row member = memberHolloPerson(sessionId)) session->addRelatedObjectForKey(member, "members");
    }
    if (save) saveStore();
    return session;
}

void Messenger::removeSessionById(const std::string& sessionId) {
    // An unknown id does nothing.
    if (auto session = getSessionById(sessionId)) removeSession(session);
}

void Messenger::removeSession(const Row& session) {
    if (!session) return;
    auto context = env()->managedObjectContext();
    // The deletion is saved immediately rather than left to the caller.
    NSManagedObjectContextException::deleteObjectEx(context, session);
    saveStore();
}

// ----- messages

Row Messenger::insertNewMessageRow(const std::string& content, const Row& session, int type, int status,
                                   bool outgoing, Date time, int64_t messageId, const std::string& senderId) {
    // The caller must pass a non-null session, because its type and id are read without a check.
    Row message = newRow("QDMessage");
    if (!message) return nullptr;
    // The index comes from the per-entity counter, which is seeded once from the highest stored
    // index.
    message->setValueForKey(Value(getNextMessageIndex()), "index");
    message->setValueForKey(Value(messageId), "messageId");
    const std::string ownId = env()->getUserId();
    const std::string sessionId = sessionIdOf(session);
    // The session type decides the direction fields. For a single chat, own id u1 and session u2,
    // an outgoing message gets sender u1 and receiver u2, and an incoming one the reverse. There,
    // the senderId argument is ignored.
    switch (session->valueForKey("type").intValue()) {
    case kSessionTypeSystem:
        message->setValueForKey(Value(senderId), "senderId");
        message->setValueForKey(Value(ownId), "receiverId");
        break;
    case kSessionTypeRoom:
        message->setValueForKey(Value(senderId), "senderId");
        message->setValueForKey(Value(sessionId), "receiverId");
        break;
    case kSessionTypeSingle:
        message->setValueForKey(Value(outgoing ? ownId : sessionId), "senderId");
        message->setValueForKey(Value(outgoing ? sessionId : ownId), "receiverId");
        break;
    default:  // plugin sessions: neither
        break;
    }
    message->setValueForKey(Value(type), "type");
    message->setValueForKey(Value(content), "content");
    message->setValueForKey(Value(status), "status");
    message->setValueForKey(Value(outgoing), "isOutgoing");
    message->setValueForKey(Value(time), "time");
    // A message counts as unread unless it is stored with the read status.
    message->setValueForKey(Value(status != kMessageStatusRead), "unread");
    message->setValueForKey(Value(0), "audioPlayStatus");
    message->setValueForKey(Value(sectionNameOf(time)), "sectionName");
    session->addRelatedObjectForKey(message, "messages");
    session->setRelatedObjectForKey(message, "latestMessage");
    // latestTime is set unconditionally here. A message older than the session's current
    // latestTime still replaces it, and also becomes latestMessage.
    session->setValueForKey(Value(time), "latestTime");
    return message;
}

Row Messenger::insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeMessageIdWithSenderIdWithTxResult(
    const std::string& content, const Row& session, int type, int status, bool outgoing, Date time,
    int64_t messageId, const std::string& senderId, bool save, bool* inserted) {
    MessengerLog::logFormat("insert Message msg id is %lld", messageId);
    // inserted is cleared first, so every early return reports that nothing new was stored.
    if (inserted) *inserted = false;
    if (!session) return nullptr;
    // A messageId of 0 takes a fresh id from createMessageId, one above the login base or the last
    // id issued.
    const int64_t id = messageId != 0 ? messageId : createMessageId();
    // Only single chats are checked for duplicates. The sender is derived the same way as in
    // insertNewMessageRow. A stored match is returned as it is, and inserted stays false.
    if (session->valueForKey("type").intValue() == kSessionTypeSingle) {
        const std::string sender = outgoing ? env()->getUserId() : sessionIdOf(session);
        if (Row stored = getMessageByIdAndSenderId(id, sender)) return stored;
    }
    Row message = insertNewMessageRow(content, session, type, status, outgoing, time, id, senderId);
    if (!message) return nullptr;
    if (inserted) *inserted = true;
    if (save) saveStore();
    return message;
}

Row Messenger::
    insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxResult(
        const std::string& content, const Row& session, int type, int status, bool outgoing, Date time,
        int32_t fileSize, int32_t duration, const std::string& imagePreviewURL, const std::string& mimeType,
        int64_t messageId, const std::string& senderId, bool save, bool* inserted) {
    // The base insert runs with save false, so the extra fields and the save happen in one step.
    // When it returns an already stored message, these four values are written over that message
    // too.
    Row message = insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeMessageIdWithSenderIdWithTxResult(
        content, session, type, status, outgoing, time, messageId, senderId, false, inserted);
    if (!message) return nullptr;
    message->setValueForKey(Value(fileSize), "fileSize");
    message->setValueForKey(Value(duration), "duration");
    message->setValueForKey(Value(imagePreviewURL), "imagePreviewURL");
    message->setValueForKey(Value(mimeType), "mimeType");
    if (save) saveStore();
    return message;
}

Row Messenger::
    insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeMessageIdWithSenderIdLongitudeLatitudeNameWithTxResult(
        const std::string& content, const Row& session, int type, int status, bool outgoing, Date time,
        int64_t messageId, const std::string& senderId, double longitude, double latitude, const std::string& name,
        bool save, bool* inserted) {
    Row message = insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeMessageIdWithSenderIdWithTxResult(
        content, session, type, status, outgoing, time, messageId, senderId, false, inserted);
    if (!message) return nullptr;
    // A message stored before keeps its one place row, which takes the values.
    Row location = message->relatedObjectForKey("location");
    // A new Location row is created only when the message has none. If that insert fails, the
    // message is still returned without coordinates.
    if (!location) location = newRow("Location");
    if (location) {
        location->setValueForKey(Value(longitude), "longitude");
        location->setValueForKey(Value(latitude), "latitude");
        location->setValueForKey(Value(name), "name");
        message->setRelatedObjectForKey(location, "location");
    }
    if (save) saveStore();
    return message;
}

Row Messenger::insertNewHolloMessageRow(const std::string& content, const Row& session, int type, bool outgoing,
                                        Date time, int32_t fileSize, int32_t duration,
                                        const std::string& imagePreviewURL, const std::string& mimeType,
                                        int64_t messageId) {
    // Hollo rows always get single-chat direction fields and unread false. No status is written;
    // the callers' status argument is not passed on.
    Row message = newRow("QVMessage");
    if (!message) return nullptr;
    message->setValueForKey(Value(getNextHolloMessageIndex()), "index");
    message->setValueForKey(Value(messageId), "messageId");
    const std::string ownId = env()->getUserId();
    const std::string sessionId = sessionIdOf(session);
    message->setValueForKey(Value(outgoing ? ownId : sessionId), "senderId");
    message->setValueForKey(Value(outgoing ? sessionId : ownId), "receiverId");
    message->setValueForKey(Value(type), "type");
    message->setValueForKey(Value(content), "content");
    message->setValueForKey(Value(outgoing), "isOutgoing");
    message->setValueForKey(Value(time), "time");
    message->setValueForKey(Value(false), "unread");
    message->setValueForKey(Value(0), "audioPlayStatus");
    message->setValueForKey(Value(fileSize), "fileSize");
    message->setValueForKey(Value(duration), "duration");
    message->setValueForKey(Value(imagePreviewURL), "imagePreviewURL");
    message->setValueForKey(Value(mimeType), "mimeType");
    message->setValueForKey(Value(sectionNameOf(time)), "sectionName");
    session->addRelatedObjectForKey(message, "messages");
    // As in the site chat insert, the chat session's latestTime and latestMessage are overwritten
    // even for an older time.
    session->setValueForKey(Value(time), "latestTime");
    session->setRelatedObjectForKey(message, "latestMessage");
    return message;
}

Row Messenger::
    insertHolloMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxResult(
        const std::string& content, const Row& session, int type, int, bool outgoing, Date time, int32_t fileSize,
        int32_t duration, const std::string& imagePreviewURL, const std::string& mimeType, int64_t messageId,
        const std::string&, bool save, bool* inserted) {
    if (inserted) *inserted = false;
    if (!session) return nullptr;
    const int64_t id = messageId != 0 ? messageId : createMessageId();
    const std::string sender = outgoing ? env()->getUserId() : sessionIdOf(session);
    // Unlike site chats, every hollo session is checked for duplicates by id and derived sender.
    if (Row stored = getHolloMessageByIdAndSenderId(id, sender)) return stored;
    Row message = insertNewHolloMessageRow(content, session, type, outgoing, time, fileSize, duration,
                                           imagePreviewURL, mimeType, id);
    if (!message) return nullptr;
    if (inserted) *inserted = true;
    // The summary session's time only moves forward. Calling holloSystemSession may insert and
    // save that session even when save is false.
    moveLatestTimeForward(holloSystemSession(), time);
    if (save) saveStore();
    return message;
}

Row Messenger::
    insertOldHolloMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxWithHolloCell(
        const std::string& content, const Row& session, int type, int, bool outgoing, Date time, int32_t fileSize,
        int32_t duration, const std::string& imagePreviewURL, const std::string& mimeType, int64_t messageId,
        const std::string&, bool save, const Row& holloCell) {
    MessengerLog::logFormat("insert OldHollo Message msg id is %lld", messageId);
    // No duplicate check and no inserted flag apply here. The forward-only time move goes to
    // holloCell instead of the summary session, while the chat session's latestTime is still
    // overwritten by insertNewHolloMessageRow.
    if (!session) return nullptr;
    const int64_t id = messageId != 0 ? messageId : createMessageId();
    Row message = insertNewHolloMessageRow(content, session, type, outgoing, time, fileSize, duration,
                                           imagePreviewURL, mimeType, id);
    if (!message) return nullptr;
    moveLatestTimeForward(holloCell, time);
    if (save) saveStore();
    return message;
}

// ----- status

void Messenger::updateMessageStatusMessageStatus(const Row& message, int status) {
    if (!message) return;
    // The status is stored and saved before the confirmation is sent. Delivered is confirmed as
    // delivered, and every other status as read-confirmed.
    updateMessageStatusToDBMessageStatusWithSave(message, status, true);
    sendConfirmMessageMessageStatus(message, status == kMessageStatusDelivered ? kMessageStatusDelivered
                                                                                : kMessageStatusReadConfirmed);
}

void Messenger::updateHolloMessageStatusMessageStatus(const Row& message, int status) {
    if (!message) return;
    updateHolloMessageStatusToDBMessageStatusWithSave(message, status, true);
    sendConfirmHolloMessageMessageStatus(message, status == kMessageStatusDelivered ? kMessageStatusDelivered
                                                                                     : kMessageStatusReadConfirmed);
}

void Messenger::updateMessageStatusToDBMessageStatusWithSave(const Row& message, int status, bool save) {
    if (!message) return;
    message->setValueForKey(Value(status), "status");
    // unread is derived from the status so the two never disagree. Any status other than read
    // leaves the row unread.
    message->setValueForKey(Value(status != kMessageStatusRead), "unread");
    // Marking one message read also sets all other outgoing messages of its session to read. A
    // message with no session skips this step, because the callee returns on null.
    if (status == kMessageStatusRead) updateAllMessagesStatusInSession(status, message->relatedObjectForKey("session"));
    if (save) saveStore();
}

void Messenger::updateHolloMessageStatusToDBMessageStatusWithSave(const Row& message, int status, bool save) {
    if (!message) return;
    message->setValueForKey(Value(status), "status");
    message->setValueForKey(Value(status != kMessageStatusRead), "unread");
    if (status == kMessageStatusRead)
        updateAllHolloMessagesStatusInSession(status, message->relatedObjectForKey("session"));
    if (save) saveStore();
}

void Messenger::updateAllMessagesStatusInSession(int status, const Row& session) {
    if (!session) return;
    // Site chat rows get both status and unread. Outgoing rows still at status 0 are skipped.
    for (const Row& message : otherOutgoingRows("QDMessage", session, status, true)) {
        message->setValueForKey(Value(status), "status");
        message->setValueForKey(Value(status != kMessageStatusRead), "unread");
    }
}

void Messenger::updateAllHolloMessagesStatusInSession(int status, const Row& session) {
    if (!session) return;
    // For hollo rows, only the unread flag changes and status 0 rows are included. Each row's
    // status field stays as it was.
    for (const Row& message : otherOutgoingRows("QVMessage", session, status, false))
        message->setValueForKey(Value(status != kMessageStatusRead), "unread");
}

// ----- alert

void Messenger::playMessageSoundAndVibrate() {
    auto environment = env();
    // Sound and vibration are decided independently. Each one needs the loaded sound effect and
    // its own environment setting.
    if (soundEffect_ && environment->needPlayMessageSound()) soundEffect_->play();
    if (soundEffect_ && environment->needPlayMessageVibrate()) soundEffect_->vibration();
}

// The message is ignored and the call returns at once.
void Messenger::playTTSWithMessage(const Row&) {}
