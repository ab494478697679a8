/*
 * Turns the answers of contact commands into store changes and a report to a delegate. The core
 * calls responseSuccessForReqParamForRspData or responseFailForReqParamForError with the command
 * id, the request bytes that were sent and, on success, the answer bytes. A switch picks the
 * parser for the command. The parser reads both records, hands plain dictionaries or ids to
 * BuddyBizDB, may start profile requests and returns the result code that report passes on. The
 * only state shared between callbacks is the friend-list retry counter.
 */
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyAsyncCallback.h"

#include "Platform/Foundation/NSString.h"
#include "XQMessengerKit/DataService/MessageStore/ContactDisplayNames.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizDB.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizHelper.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizLogic.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/SearchFriendInfo.h"
#include "XQMessengerKit/DataService/Utility/Utils.h"
#include "XQMessengerKit/DataService/WebService/GetUserProfileDataRequest.h"
#include "XQMessengerKit/DataService/WebService/GetUsersProfileDataRequest.h"
#include "XQMessengerKit/inet/inetcore/ContactRecords.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"

QD_IMPLEMENT_CLASS(BuddyAsyncCallback)

namespace {

// The friend-list sync's retry counter; touched only on the main thread.
int gFriendListRetryCount = 0;

// Reads a record; a failure is logged as "<function>(<line>): <what> unpackData
// Failed, ret=<code><tail>" and answers NO.
template <class R>
bool unpacked(R& record, const std::string& bytes, const char* function, int line, const char* what,
              const char* tail = "") {
    // unpackBody answers 0 on success. Any other code is logged and becomes false, so callers see
    // only true or false and choose their own result code (-3 or 253).
    int ret = record.unpackBody(bytes);
    if (ret == 0) return true;
    MessengerLog::log(std::string(function) + "(" + std::to_string(line) + "): " + what +
                      " unpackData Failed, ret=" + std::to_string(ret) + tail);
    return false;
}
// __func__ and __LINE__ expand where UNPACKED is written, so the log names the calling parser and
// its line. __VA_OPT__ drops the comma when no tail is given; only the search parser passes "
// OUT".
#define UNPACKED(record, bytes, what, ...) unpacked(record, bytes, __func__, __LINE__, what __VA_OPT__(, ) __VA_ARGS__)

// Record texts as the store takes them: nothing when the bytes are not UTF-8.
std::optional<std::string> utf8(const std::string& bytes) {
    return Utils::stableStringWithUTF8StringWithLength(bytes.data(), bytes.size());
}
// For places that must pass a text on regardless. Bytes that are not UTF-8 become an empty string,
// which the add parsers read as nobody to add.
std::string utf8OrEmpty(const std::string& bytes) { return utf8(bytes).value_or(std::string()); }

void putText(Dictionary& entry, const char* key, const std::string& bytes) {
    // A text that does not decode leaves the key out entirely. BuddyBizDB then skips an entry
    // without "cntid" and uses an empty nickname or md5phone.
    if (auto text = utf8(bytes)) entry.set(key, Value(*text));
}

bool longerThanSitePrefix(const std::string& id) {
    // Compares the count from NSString::length, not the byte count. An id of exactly
    // kSitePrefixLength characters answers false.
    return NSString::length(id) > ContactDisplayNames::kSitePrefixLength;
}

}  // namespace

int32_t BuddyAsyncCallback::operationTypeForCommand(uint32_t cmdid) {
    switch (cmdid) {
    case IM_REQ_GETCONTACT: return kOperationGetContact;
    case IM_REQ_GETQDQVCONTACT: return kOperationGetHolloContact;
    case IM_REQ_ADDCONTACTNEW: return kOperationAddContact;
    case IM_REQ_DELCONTACT: return kOperationDelContact;
    case IM_REQ_CHGCONTACT: return kOperationChgContact;
    case IM_REQ_ADDCNTACKNEW: return kOperationAddContactAck;
    case IM_REQ_SEARCHLATENTCONTACT: return kOperationSearch;
    // Unknown commands report as kOperationGetContact, the same type as a friend-list fetch.
    default: return kOperationGetContact;
    }
}

int BuddyAsyncCallback::friendListRetryCount() { return gFriendListRetryCount; }

void BuddyAsyncCallback::resetFriendListRetryCountForTesting() { gFriendListRetryCount = 0; }

void BuddyAsyncCallback::report(int32_t operationType, const Dictionary& info, int result) {
    // The callback lets its delegate go once told (also when telling fails).
    auto delegate = std::move(deleGate_);
    // The moved-from pointer is reset as well, so deleGate_ is empty before the delegate runs. A
    // report reached again from inside the delegate, or from a later response, finds no delegate
    // and tells nobody.
    deleGate_.reset();
    if (!delegate) return;
    // Result 0 becomes a nil error. Any other result, e.g. -254 for a refused delete, becomes an
    // NSError in kErrorDomain with that result as its code.
    delegate->onBudyyOpResultWithInfoWithError(
        operationType, info, result == 0 ? nullptr : NSError::errorWithDomainCodeUserInfo(kErrorDomain, result));
}

void BuddyAsyncCallback::responseSuccessForReqParamForRspData(uint32_t cmdid, const std::string& reqParam,
                                                             const std::string& rspData) {
    Dictionary info;
    int result = 0;
    switch (cmdid) {
    case IM_REQ_GETCONTACT:
        // A successful friend-list sync ends any retry chain before its answer is parsed, so a
        // later failure may retry again.
        gFriendListRetryCount = 0;
        result = processGetContactResultForRspData(reqParam, rspData);
        break;
    case IM_REQ_GETQDQVCONTACT: result = processGetHolloContactsResultForRspData(reqParam, rspData); break;
    case IM_REQ_ADDCONTACTNEW: result = processAddContactResultForRspDataResultInfo(reqParam, rspData, info); break;
    case IM_REQ_DELCONTACT: result = processDelContactResultForRspData(reqParam, rspData); break;
    case IM_REQ_CHGCONTACT: result = processChgContactResultForRspData(reqParam, rspData); break;
    case IM_REQ_ADDCNTACKNEW: result = processAddContactAckResultForRspData(reqParam, rspData); break;
    case IM_REQ_SEARCHLATENTCONTACT:
        result = processSearchFriendResultForRspDataResultInfo(reqParam, rspData, info);
        break;
    // Other commands keep result 0 and empty info.
    default: break;
    }
    // Only the add and search parsers fill info; every other command reports an empty dictionary.
    report(operationTypeForCommand(cmdid), info, result);
}

void BuddyAsyncCallback::responseFailForReqParamForError(uint32_t cmdid, const std::string&,
                                                         const std::shared_ptr<NSError>&) {
    // Every failure except the friend-list sync is reported at once with -1 and empty info; the
    // error object is not looked at.
    if (cmdid != IM_REQ_GETCONTACT) {
        report(operationTypeForCommand(cmdid), Dictionary(), kResultCallFailed);
        return;
    }
    // A failed friend-list sync is never reported. While the store has no friends
    // or no stamp it is repeated once, without delegate.
    deleGate_.reset();
    uint64_t count = 0;
    int32_t stamp = 0;
    BuddyBizDB::sharedInstance()->loadSyncFlagForFlag(&count, &stamp);
    // A store that already has both friends and a stamp just waits for the next sync, and the
    // counter is left as it is.
    if (count != 0 && stamp != 0) return;
    // First failure with count 0: the counter goes to 1 and a resync starts. If that resync fails
    // too, the counter drops back to 0 and nothing is sent. So at most one retry follows each
    // failure that starts a chain.
    if (gFriendListRetryCount == 0) {
        gFriendListRetryCount = 1;
        BuddyBizLogic::sharedInstance()->asyncSyncBuddyListWithServer(nullptr);
    } else {
        gFriendListRetryCount = 0;
    }
}

// ---------------------------------------------------------------- parsers

int BuddyAsyncCallback::processGetContactResultForRspData(const std::string& reqParam, const std::string& rspData) {
    CImRspGetcontact rsp;
    // Both list parsers answer 253 for an unreadable answer or request, not -3.
    if (!UNPACKED(rsp, rspData, "processGetContactResult")) return kResultListUnreadable;
    // A nonzero retcode is not an error here: the sync reports success and the store is left
    // untouched.
    if (rsp.retcode != 0) return 0;
    CImReqGetcontact req;
    if (!UNPACKED(req, reqParam, "processGetContactResult")) return kResultListUnreadable;
    // Nothing is applied when both stamp and count match the request, e.g. stamp 42 with 30
    // contacts against 42 and 30. Stamp 42 with 31 contacts is still applied.
    if (rsp.syncStamp == req.syncStamp && rsp.contacts.size() == req.friendCount) return 0;

    Array entries;
    entries.reserve(rsp.contacts.size());
    for (const SContactInfo& contact : rsp.contacts) {
        Dictionary entry;
        putText(entry, "cntid", contact.contactId);
        putText(entry, "nickname", contact.nickname);
        putText(entry, "md5phone", contact.md5Phone);
        entries.push_back(Value(std::move(entry)));
    }
    // The answer holds the new friends plus earlier friends whose profile was never fetched; the
    // call also saves and stores the stamp.
    auto fetch = BuddyBizDB::sharedInstance()->resetBuddyListForList(int32_t(rsp.syncStamp), entries);
    if (!fetch.empty()) {
        std::string uids;
        // Each kept id is followed by a comma, so ids "A" and "B" give "A,B,". Ids not longer than
        // kSitePrefixLength are left out.
        for (const auto& id : fetch)
            if (longerThanSitePrefix(id)) uids += id + ",";
        GetUsersProfileDataRequest::requestWithDelegateWithParameters(nullptr,
                                                                      Value::dictionary({{"uids", Value(uids)}}));
    }
    return 0;
}

int BuddyAsyncCallback::processGetHolloContactsResultForRspData(const std::string& reqParam,
                                                                const std::string& rspData) {
    CImRspGetQdqvContact rsp;
    // Same codes as the friend list: 253 when either record is unreadable, success on a nonzero
    // retcode.
    if (!UNPACKED(rsp, rspData, "processGetHolloContactResult")) return kResultListUnreadable;
    if (rsp.retcode != 0) return 0;
    CImReqGetQdqvContact req;
    if (!UNPACKED(req, reqParam, "processGetHolloContactResult")) return kResultListUnreadable;
    // Only the stamp is compared (the request's stamp cast to unsigned), not the contact count. An
    // unchanged stamp therefore skips the list even if its size differs.
    if (rsp.syncStamp == uint32_t(req.syncStamp)) return 0;

    Array entries;
    entries.reserve(rsp.contacts.size());
    for (const SContactInfo& contact : rsp.contacts) {
        Dictionary entry;
        putText(entry, "cntid", contact.contactId);
        putText(entry, "nickname", contact.nickname);
        // The group id goes in as an unsigned 64-bit value, read back in BuddyBizDB with
        // unsignedLongLongValue.
        entry.set("groupid", Value(uint64_t(contact.groupId)));
        // One log line per contact, so a long list writes that many lines.
        MessengerLog::logFormat("cntid=%@, nickname=%@, groupid=%@", entry.get("cntid"), entry.get("nickname"),
                                entry.get("groupid"));
        entries.push_back(Value(std::move(entry)));
    }
    BuddyBizDB::sharedInstance()->resetHolloContactListForList(rsp.syncStamp, entries);
    // The stamp is stored here, after the list was applied and saved, because
    // resetHolloContactListForList leaves it to the caller.
    BuddyBizHelper::setLatestSyncHolloFriendsFlag(rsp.syncStamp);
    return 0;
}

int BuddyAsyncCallback::processAddContactResultForRspDataResultInfo(const std::string& reqParam,
                                                                    const std::string& rspData, Dictionary& info) {
    CImRspAddcontactNew rsp;
    if (!UNPACKED(rsp, rspData, "processAddContactResult")) return kResultUnreadable;
    // Unlike the other parsers, a refused add reports the server's own retcode rather than -254.
    if (rsp.retcode != 0) return int(rsp.retcode);
    if (rsp.addResult == 1) return 0;  // the other side has to confirm first
    CImReqAddcontactNew req;
    if (!UNPACKED(req, reqParam, "processChgContactResult")) return kResultUnreadable;
    // An id that does not decode, or is empty, stops here with success and no friendId in info.
    std::string id = utf8OrEmpty(req.contact.contactId);
    if (id.empty()) return 0;  // nobody to add
    // The answer's rspValue4 is passed as the friend-list stamp.
    BuddyBizDB::sharedInstance()->addBuddyAndNameAndMd5PhoneAndFlag(id, utf8OrEmpty(req.contact.nickname),
                                                                    utf8OrEmpty(req.contact.md5Phone),
                                                                    int32_t(rsp.rspValue4));
    // friendId is set only once a friend was stored. On the earlier success paths the delegate's
    // info stays empty.
    info.set("friendId", Value(id));
    if (longerThanSitePrefix(id))
        GetUserProfileDataRequest::requestWithDelegateWithParameters(nullptr, Value::dictionary({{"uid", Value(id)}}));
    return 0;
}

int BuddyAsyncCallback::processAddContactAckResultForRspData(const std::string& reqParam,
                                                             const std::string& rspData) {
    CImRspAddcntackNew rsp;
    if (!UNPACKED(rsp, rspData, "processAddContactResult")) return kResultUnreadable;
    // Any nonzero retcode becomes -254, whatever the server's code.
    if (rsp.retcode != 0) return kResultRefused;
    CImReqAddcntackNew req;
    if (!UNPACKED(req, reqParam, "processChgContactResult")) return kResultUnreadable;
    // An id too long to be sent went out empty: there is nobody to add.
    std::string id = utf8OrEmpty(req.contactId);
    // The friend is stored only when req.accept is 0; any other value still reports success. The
    // name passed is the request's myName, and the md5 phone is empty.
    if (req.accept == 0 && !id.empty())
        BuddyBizDB::sharedInstance()->addBuddyAndNameAndMd5PhoneAndFlag(id, utf8OrEmpty(req.myName), "",
                                                                        int32_t(rsp.rspValue4));
    return 0;
}

int BuddyAsyncCallback::processDelContactResultForRspData(const std::string& reqParam, const std::string& rspData) {
    CImRspDelcontact rsp;
    if (!UNPACKED(rsp, rspData, "processDelContactResult")) return kResultUnreadable;
    // A delete the server refused removes nothing here either.
    if (rsp.retcode != 0) return kResultRefused;
    CImReqDelcontact req;
    if (!UNPACKED(req, reqParam, "processChgContactResult")) return kResultUnreadable;
    // An empty id list leaves the store alone.
    if (!req.contactIds.empty()) {
        std::vector<std::string> ids;
        for (const auto& id : req.contactIds)
            if (auto text = utf8(id)) ids.push_back(*text);
        BuddyBizDB::sharedInstance()->delBuddysAndFlag(ids, int32_t(rsp.rspValue3));
    }
    return 0;
}

int BuddyAsyncCallback::processChgContactResultForRspData(const std::string& reqParam, const std::string& rspData) {
    CImRspChgcontact rsp;
    if (!UNPACKED(rsp, rspData, "processChgContactResult")) return kResultUnreadable;
    if (rsp.retcode != 0) return kResultRefused;
    CImReqChgcontact req;
    if (!UNPACKED(req, reqParam, "processChgContactResult")) return kResultUnreadable;
    // Only the first change is applied, and only when bit 0 of its changeFlags is set. Flags 3
    // apply the nickname; flags 2 store nothing yet still report success.
    if (!req.changes.empty() && (req.changes[0].changeFlags & 1)) {
        const SChgContactInfo& change = req.changes[0];
        BuddyBizDB::sharedInstance()->modifyContactNicknameNewNameAndFlag(
            utf8OrEmpty(change.contactId), utf8OrEmpty(change.nickname), int32_t(rsp.rspValue3));
    }
    return 0;
}

int BuddyAsyncCallback::processSearchFriendResultForRspDataResultInfo(const std::string& reqParam,
                                                                      const std::string& rspData, Dictionary& info) {
    CImReqSearchLatentContact req;
    CImRspSearchLatentContact rsp;
    // The request is read before the answer, and || stops at the first failure, so an unreadable
    // request leaves the answer unread. Both reads log with the " OUT" tail.
    if (!UNPACKED(req, reqParam, "processSearchFriendResult", " OUT") ||
        !UNPACKED(rsp, rspData, "processSearchFriendResult", " OUT"))
        return kResultUnreadable;
    if (rsp.retcode != 0) return kResultRefused;
    Array friends;
    friends.reserve(rsp.persons.size());
    // One SearchFriendInfo value per person, in the order the answer lists them.
    for (const SLatentContact& person : rsp.persons) friends.push_back(Value(SearchFriendInfo::infoWithLatentContact(person)));
    info.set("friends", Value(std::move(friends)));
    // actionType comes from the request's searchType, not from the answer.
    info.set("actionType", Value(req.searchType));
    return 0;
}
