// Messenger: messages that arrived while the user was away. The server announces
// them; they are fetched with one HTTP GET, stored on the work thread through the
// receivers, and the server is then asked to delete what was stored. Also the
// profile jobs of the work thread.
#include <algorithm>
#include <cstdint>

#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/RunLoop/DispatchQueue.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/MessageStore/XQManagedObjectContextManager.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizHelper.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"
#include "XQMessengerKit/DataService/Utility/Base64.h"
#include "XQMessengerKit/DataService/Utility/Utils.h"
#include "XQMessengerKit/DataService/WebService/ProfileRows.h"
#include "XQMessengerKit/inet/IosNet.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"
#include "XQMessengerKit/DataService/Messenger/MessengerStoreAccess.h"

namespace {

using messenger_store::env;

// Fills a format's "%@", "%@", "%d" in order with the three texts, as plain text.
// Nothing for a format with any other placeholder, or not exactly these three.
std::optional<std::string> fillAddressFormat(const std::string& format, const std::string& uid,
                                             const std::string& token, const std::string& count) {
    static constexpr char kExpected[] = {'@', '@', 'd'};
    const std::string* arguments[] = {&uid, &token, &count};
    std::string out;
    size_t used = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 >= format.size() || used >= 3 || format[i + 1] != kExpected[used]) return std::nullopt;
        out += *arguments[used++];
        ++i;
    }
    if (used != 3) return std::nullopt;
    return out;
}

// The stored format when it has the three placeholders, else the configured service.
std::string offlineAddress(const std::string& uid, const std::string& token, const std::string& count) {
    auto stored = NSUserDefaults::standardUserDefaults()->stringForKey(
        Messenger::kUserDefaultKeyMessengerOfflineMessageAddress);
    if (stored) {
        if (auto address = fillAddressFormat(*stored, uid, token, count)) return *address;
        MessengerLog::log("offline message address format ignored: it needs the placeholders %@, %@, %d in order");
    }
    const std::string format =
        Configuration::stringForKeyPath(Messenger::kOfflineMessageHostKeyPath) + Messenger::kOfflineMessagePathFormat;
    return fillAddressFormat(format, uid, token, count).value_or("");
}

std::string escaped(const std::string& text) { return Utils::urlEncodeStringEncoding(text, NSUTF8StringEncoding); }

// The bytes of a base64 text; empty for anything else (which no record unpacks from).
std::string decodedText(const Value& base64) {
    if (!base64.isString()) return {};
    auto bytes = XQMessengerKit::Base64::decode(base64.stringValue());
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Whether an offline entry is whole: the fields its kind needs are there with their types
// and its send time is one the delete request can carry. A damaged answer's entry is not;
// its batch then stays on the server, to be fetched whole later.
bool offlineEntryIsWhole(const Value& entry) {
    if (!entry.isDictionary() || !entry["gmtSend"].isNumber() || !entry["msgType"].isNumber()) return false;
    const double sent = entry["gmtSend"].doubleValue();
    if (!(sent > 0) || sent / 1000 > double(UINT32_MAX)) return false;
    const auto payloadDecodes = [&] {
        const Value payload = entry["data"];
        return payload.isString() && XQMessengerKit::Base64::decode(payload.stringValue()).has_value();
    };
    switch (entry["msgType"].intValue()) {
    case 0: return entry["msgId"].isNumber() && entry["loginId"].isString() && payloadDecodes();
    case 1:
    case 4: return payloadDecodes();
    case 2: return entry["loginId"].isString();
    default: return true;  // a kind this client does not know: skipped, and deleted
    }
}

}  // namespace

// ----- download

void Messenger::downloadOfflineMessageWithSize(uint32_t count, uint32_t) {
    if (count == 0) return;
    auto environment = env();
    startOfflineDownload(environment->getUserId(), environment->getToken().value_or(""), int32_t(count), false);
}

void Messenger::preloadOfflineMsgWithUserIdAndToken(const std::string& userId, const std::string& token) {
    if (isPreloadingOfflineMsg_) return;
    startOfflineDownload(userId, token, kPreloadOfflineMessageCount, true);
    isPreloadingOfflineMsg_ = true;
}

void Messenger::startOfflineDownload(const std::string& userId, const std::string& token, int32_t count,
                                     bool preload) {
    const std::string uid = escaped(XQMessengerKit::Base64::encode(Bytes(userId.begin(), userId.end())));
    const std::string countText = std::to_string(count);
    const std::string address = offlineAddress(uid, escaped(token), countText);
    MessengerLog::log("here i will start to download offline msg from " + offlineAddress(uid, "******", countText));
    auto request = HTTPRequest::requestWithURL(NSURL::URLWithString(address));
    if (!request || !request->url()) {
        MessengerLog::log("Download offline message fail with error: unusable address");
        return;
    }
    request->setCachePolicy(HTTPDoNotReadFromCacheCachePolicy);
    request->setTimeOutSeconds(kOfflineMessageTimeout);
    if (preload) request->setTag(kPreloadOfflineMessageTag);
    std::weak_ptr<Messenger> weak = weakSelf<Messenger>();
    std::weak_ptr<HTTPRequest> weakRequest = request;
    request->setCompletionBlock([weak, weakRequest] {
        auto self = weak.lock();
        auto r = weakRequest.lock();
        if (self && r) self->requestDone(r);
    });
    request->setFailedBlock([weak, weakRequest] {
        auto self = weak.lock();
        auto r = weakRequest.lock();
        if (self && r) self->requestWentWrong(r);
    });
    request->startAsynchronous();
}

void Messenger::requestDone(const std::shared_ptr<HTTPRequest>& request) {
    std::string text = request->responseString().value_or("");
    if (!workThread_) return;
    workThread_->post([weak = weakSelf<Messenger>(), text = std::move(text)] {
        if (auto self = weak.lock()) self->dealOfflineMessagesInBackground(text);
    });
}

void Messenger::requestWentWrong(const std::shared_ptr<HTTPRequest>& request) {
    if (request->tag() == kPreloadOfflineMessageTag) isPreloadingOfflineMsg_ = false;
    const auto& error = request->error();
    MessengerLog::log("Download offline message fail with error: " +
                      (error ? error->localizedDescription() : std::string("unknown")));
}

void Messenger::clearPreloadFlagOnMainThread() {
    dispatch_async(dispatch_get_main_queue(), [weak = weakSelf<Messenger>()] {
        if (auto self = weak.lock()) self->setIsPreloadingOfflineMsg(false);
    });
}

// ----- delete

void Messenger::sendDelofflinemsgReqWithLastTimeAndMsgCount(int64_t lastTime, uint32_t count) {
    CImReqDelofflinemsg request;
    request.lastTime = uint32_t(lastTime / 1000);
    request.msgCount = count;
    asyncCall(IM_REQ_DELOFFLINEMSG, request.packedBody(), kImAsyncCallTimeout);
}

// ----- the batch (work thread)

void Messenger::dealOfflineMessagesInBackground(const std::string& text) {
    auto parsed = JSON::parse(text);
    if (!parsed.ok() || !parsed->isDictionary() || (*parsed)["code"].longLongValue() != 200 ||
        !(*parsed)["code"].isNumber() || !(*parsed)["data"].isArray()) {
        MessengerLog::log("offline messages dropped: the answer is no readable batch");
        clearPreloadFlagOnMainThread();
        return;
    }
    const Value entries = (*parsed)["data"];
    size_t damaged = 0;
    for (size_t n = 0; n < entries.count(); ++n)
        if (!offlineEntryIsWhole(entries[n])) ++damaged;
    auto manager = XQManagedObjectContextManager::shareXQManagedObjectContextManager();
    manager->beginDealCoreData();
    std::vector<std::string> rooms;
    int64_t latestSendTime = 0;
    bool wantSound = false;
    for (size_t n = entries.count(); n-- > 0;) {
        const Value entry = entries[n];
        if (!offlineEntryIsWhole(entry)) continue;
        const int64_t gmtSend = entry["gmtSend"].longLongValue();
        latestSendTime = std::max(latestSendTime, gmtSend);
        const Value payload = entry["data"];
        switch (entry["msgType"].intValue()) {
        case 0: {
            if (payload.isNilOrNull() || (payload.isString() && payload.stringValue().empty())) break;
            CImNtfImmessage record;
            record.sendTime = uint32_t(gmtSend / 1000);
            record.msgType = 0;
            record.msgId = entry["msgId"].longLongValue();
            bool productSite = false;
            if (entry["nickname"].isString()) {
                const std::string loginId = decodedText(entry["loginId"]);
                if (loginId.size() <= kMaxReceiverIdLength) record.senderId = loginId;
                record.senderNick = decodedText(entry["nickname"]);
                productSite = Messenger::isProductSiteId(loginId);
            }
            if (!payload.isString()) break;
            auto body = XQMessengerKit::Base64::decode(payload.stringValue());
            if (!body) break;
            record.content.assign(body->begin(), body->end());
            std::string packed;
            record.packBody(packed);
            Value info = Value::dictionary({{kKeyMsgData, Value(Bytes(packed.begin(), packed.end()))},
                                            {kKeyNeedPlaySound, Value(false)},
                                            {kKeyNeedSave, Value(true)}});
            const int stored =
                productSite ? receiveHolloMessagesInBackground(info) : receiveChirpyMessagesInBackground(info);
            if (stored > 0) wantSound = true;
            break;
        }
        case 1: {
            SNotifyContactOperate notice;
            if (unpackStruct(notice, decodedText(payload)) != PACK_RIGHT) break;
            processNotifyContactOperationSendTimeAndSave(notice, uint32_t(gmtSend / 1000), false);
            break;
        }
        case 2: {
            const std::string roomId = decodedText(entry["loginId"]);
            if (std::find(rooms.begin(), rooms.end(), roomId) != rooms.end()) break;
            rooms.push_back(roomId);
            asyncGetMpcsRoomInfo(roomId);
            break;
        }
        case 4: {
            SNotifyPlugin notice;
            if (unpackStruct(notice, decodedText(payload)) != PACK_RIGHT) break;
            processPluginNotifyWithSave(notice, false);
            wantSound = true;
            break;
        }
        default:
            break;
        }
    }
    // A receiver's failed save leaves its rows in this context, so this save fails too.
    const auto saved = manager->saveCoreData();
    if (!saved.error && wantSound) playMessageSoundAndVibrate();
    if (saved.error) {
        MessengerLog::log("offline messages kept on the server: the batch could not be saved");
        clearPreloadFlagOnMainThread();
    } else if (damaged > 0) {
        // The delete would take the damaged entries too, never seen: the batch stays on the
        // server and the next fetch (the next login's) brings it again; what was stored now
        // is then recognised and not stored twice.
        MessengerLog::log("offline messages kept on the server: " + std::to_string(damaged) +
                          " entries of the batch could not be read");
        clearPreloadFlagOnMainThread();
    } else {
        sendDelofflinemsgReqWithLastTimeAndMsgCount(latestSendTime, uint32_t(entries.count()));
    }
    manager->endDealCoreData();
}

// ----- profile jobs (work thread)

namespace {

// One profile list: each user of "data"/"users" written into its row (looked up by the
// id under idKey, made when missing), then a save. A user without a text id stops the
// list with the job's log line; what was changed so far stays unsaved.
template <class Lookup, class Add, class Fill>
void updateProfiles(const Value& answer, const char* idKey, const char* job, Lookup lookup, Add add, Fill fill) {
    try {
        const Value users = answer["data"]["users"];
        for (size_t i = 0; i < users.count(); ++i) {
            const Value user = users[i];
            if (!user.isDictionary() || !user[idKey].isString())
                throw std::runtime_error(std::string("user entry without a text \"") + idKey + "\"");
            Value profile = user.deepCopy();
            const std::string id = profile[idKey].stringValue();
            auto row = lookup(id);
            if (!row) row = add(id, false, "", false);
            fill(row, profile, id);
        }
        env()->saveCoreData();
    } catch (const std::exception& e) {
        MessengerLog::log(std::string(job) + " processed exception:" + e.what());
    }
}

}  // namespace

void Messenger::updateLocalPersonsInfosInBackground(const Value& answer) {
    updateProfiles(answer, "user_id", "updateLocalPersonsInfosInBackground", &BuddyBizHelper::getPersonById,
                   &BuddyBizHelper::addPersonWithTypeWithNameWithTx, &ProfileRows::fillPersonRow);
}

void Messenger::updateLocalQVPersonsInfosInBackground(const Value& answer) {
    updateProfiles(answer, "qd_id", "updateLocalQVPersonsInfosInBackground", &BuddyBizHelper::getHolloPersonById,
                   &BuddyBizHelper::addHolloPersonWithTypeWithNameWithTx, &ProfileRows::fillQVPersonRow);
}
