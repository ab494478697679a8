// Chat with sellers beyond the immediate answer: a seller who writes first, offline
// messages for a user who is away (announced at the next messaging login, handed out by
// the offline-message service, removed by the client's delete), picture and voice uploads
// and the voice the sellers answer a voice message with.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

#include "Platform/Foundation/Base64.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/ClockWait.h"
#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceStore.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"
#include "Tools/LoopbackServers/IMServer/TestIMServer.h"
#include "XQMessengerKit/DataService/Audio/AmrFileCodec.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"
#include "XQMessengerKit/inet/inetcore/MessageRecords.h"
#include "XQMessengerKit/inet/inetcore/SessionRecords.h"

using namespace MarketplaceSupport;

namespace {

// Kind of the store records that hold messages waiting for an away user. sellerWrites writes them;
// the login tip, the delete handler, respondOfflineMessages and offlineMessageCount read them,
// always with the prefixed messaging id as owner.
constexpr const char* kOfflineKind = "offlineMessage";
constexpr uint8_t kOfflineMessagesTip = 0;
// Caps both the count announced in the login tip and the number of entries in one offline-message
// answer.
constexpr size_t kMaxOfflineBatch = 100;
// Added to the store's "message" counter, so counter value 7 becomes message id 1000007.
constexpr int64_t kSellerMessageIdBase = 1000000;
// How often a follow-up's wait looks at a virtual clock moved by another thread.
constexpr double kFollowUpVirtualSlice = 0.01;

// The decoded bytes are copied into the string unchanged, so the uid is later compared byte for
// byte with the prefixed nick.
std::string decodedBase64Text(const std::string& text) {
    Bytes bytes = Base64::decode(text);
    return std::string(bytes.begin(), bytes.end());
}

// Failure body with the given code and text; callers wrap it in a JSON answer.
Value sellerChatFailure(int code, const char* message) {
    return Value::dictionary({{"code", Value(code)}, {"msg", Value(message)}});
}

// A message's content of one text item, packed as the messaging client reads it.
std::string packedTextContent(const std::string& text) {
    SMessageBody body;
    SMsgItem item;
    item.type = 0;
    item.content = text;
    body.items.push_back(item);
    return packStruct(body);
}

std::string packedSellerNotify(const std::string& sellerId, const std::string& sellerNick, std::string content,
                               int64_t messageId, int64_t sent) {
    // The send time is kept as 32-bit seconds; message type 0 goes with the packed content built
    // by the callers.
    CImNtfImmessage notify;
    notify.senderId = sellerId;
    notify.senderNick = sellerNick;
    notify.sendTime = uint32_t(sent);
    notify.msgType = 0;
    notify.msgId = messageId;
    notify.content = std::move(content);
    std::string packed;
    notify.packBody(packed);
    return packed;
}

constexpr int kVoiceItemType = 2;
constexpr int kVoiceSampleRate = 8000;

// Little-endian 16-bit PCM at 8 kHz of a voice-like sound: a gliding fundamental with two
// formant-like partials under a syllable envelope.
std::string sellerVoicePCM(uint32_t seconds) {
    // Example: seconds 2 gives 16000 samples and 32000 bytes, low byte first.
    std::string pcm;
    double phase = 0;
    const uint32_t count = seconds * kVoiceSampleRate;
    for (uint32_t i = 0; i < count; ++i) {
        const double t = double(i) / kVoiceSampleRate;
        // The phase is accumulated sample by sample, not computed from t, so the gliding pitch
        // (150 Hz, plus or minus 40 Hz, 1.3 times a second) never jumps.
        phase += 2 * std::numbers::pi * (150 + 40 * std::sin(2 * std::numbers::pi * 1.3 * t)) / kVoiceSampleRate;
        // |sin(3πt)| falls back to zero every third of a second, which gives three syllables per
        // second.
        const double syllable = std::abs(std::sin(std::numbers::pi * 3 * t));
        const double value = 0.5 * std::sin(phase) + 0.3 * std::sin(5 * phase) + 0.15 * std::sin(11 * phase);
        // |value| is at most 0.95, so the sample stays within about 18700 and fits int16. Going
        // through int16 to uint16 keeps the two's-complement bits for the byte split.
        const auto sample = uint16_t(int16_t(std::lround(0.6 * syllable * value * 32767)));
        pcm.push_back(char(sample & 0xFF));
        pcm.push_back(char(sample >> 8));
    }
    return pcm;
}

}  // namespace

std::string LocalMarketplace::packedSellerMessage(const std::string& sellerId, const std::string& sellerNick,
                                                  const std::string& text, int64_t messageId, int64_t sent) {
    return packedSellerNotify(sellerId, sellerNick, packedTextContent(text), messageId, sent);
}

std::string LocalMarketplace::packedSellerVoice(const std::string& sellerId, const std::string& sellerNick,
                                                const std::string& address, int64_t messageId, int64_t sent) {
    SMessageBody body;
    SMsgItem item;
    item.type = kVoiceItemType;
    item.content = address;
    item.duration = kSellerVoiceSeconds;
    body.items.push_back(item);
    return packedSellerNotify(sellerId, sellerNick, packStruct(body), messageId, sent);
}

Status LocalMarketplace::prepareSellerVoice() {
    namespace fs = std::filesystem;
    const fs::path pcmPath = fs::path(options_.dataFolder) / "seller-voice.pcm";
    const fs::path amrPath = fs::path(options_.dataFolder) / kSellerVoiceName;
    {
        // The block closes the file before the encoder reads it.
        std::ofstream pcm(pcmPath, std::ios::binary | std::ios::trunc);
        pcm << sellerVoicePCM(kSellerVoiceSeconds);
        if (!pcm.flush()) return NSError::make("LocalMarketplace", 32, "cannot write " + pcmPath.string());
    }
    // A result of 0 means encoded. The AMR file is read whatever the result, and both files are
    // removed afterwards.
    const bool encoded = pcmFileToAmrFile(pcmPath.string(), amrPath.string()) == 0;
    std::ifstream amr(amrPath, std::ios::binary);
    sellerVoice_.assign(std::istreambuf_iterator<char>(amr), std::istreambuf_iterator<char>());
    amr.close();
    std::error_code ec;
    // Removal failures land in ec and are ignored.
    fs::remove(pcmPath, ec);
    fs::remove(amrPath, ec);
    // An empty result counts as failure even when the encoder returned 0.
    if (!encoded || sellerVoice_.empty()) return NSError::make("LocalMarketplace", 33, "cannot encode the sellers' voice");
    return Ok{};
}

std::string LocalMarketplace::sellerVoiceAddress() const {
    // Same host and directory that respondUpload gives uploaded files.
    return origin(Host::Pictures) + kUploadDirectory + kSellerVoiceName;
}

int64_t LocalMarketplace::nextSellerMessageId() { return store_->nextNumber("message") + kSellerMessageIdBase; }

Result<bool> LocalMarketplace::sellerWrites(const std::string& sellerNick, const std::string& nick,
                                            const std::string& text) {
    // Code 30 if the messaging server is absent, 31 if the seller nick has no shop.
    if (!messaging_) return NSError::make("LocalMarketplace", 30, "the messaging server is not running");
    Value shop = shopOfSeller(sellerNick);
    if (shop.isNil()) return NSError::make("LocalMarketplace", 31, "no seller " + sellerNick);
    const std::string sellerId = kMessagingSitePrefix + sellerNick, userId = kMessagingSitePrefix + nick;
    const int64_t sent = int64_t(now());
    const int64_t messageId = nextSellerMessageId();
    Value kept = Value::dictionary(
        {{"from", Value(sellerId)}, {"to", Value(userId)}, {"text", Value(text)}, {"time", Value(sent)}});
    // Every seller message is kept under "message" for the user, whether it is delivered now or
    // not; chatMessagesOf lists these.
    if (Status stored = store_->put("message", std::to_string(messageId), userId, kept); !stored) return stored.error();
    // Connection 0 means the user is not logged in. A failed push also falls through to offline
    // storage, so true only means the message was delivered live.
    if (size_t connection = messaging_->connectionOfLoginId(userId);
        connection && messaging_->pushNotifyTo(connection, IM_NTF_IMMESSAGE,
                                               packedSellerMessage(sellerId, sellerNick, text, messageId, sent)))
        return true;
    // The offline copy adds the nick and message id that respondOfflineMessages reads back, under
    // the same id as the kept message.
    kept.setObjectForKey(Value(sellerNick), "nick");
    kept.setObjectForKey(Value(messageId), "msgId");
    if (Status stored = store_->put(kOfflineKind, std::to_string(messageId), userId, kept); !stored)
        return stored.error();
    return false;
}

void LocalMarketplace::scheduleSellerFollowUp(const std::string& sellerNick, const std::string& nick) {
    // Zero or negative seconds turns follow-ups off.
    if (options_.sellerFollowUpSeconds <= 0) return;
    std::lock_guard lock(followUpsMutex_);
    // Without a running thread (startSellerFollowUps), the request is dropped.
    if (!followUpsThread_.joinable()) return;
    // One follow-up per seller and user at a time.
    for (const auto& waiting : followUps_)
        if (waiting.sellerNick == sellerNick && waiting.nick == nick) return;
    // Due on Clock's time, which the wait below also follows.
    followUps_.push_back({Clock::currentTime() + options_.sellerFollowUpSeconds, sellerNick, nick});
    // Wakes the runner so it looks again for the earliest due time.
    followUpsChanged_.notify_all();
}

size_t LocalMarketplace::pendingSellerFollowUps() const {
    std::lock_guard lock(followUpsMutex_);
    return followUps_.size();
}

void LocalMarketplace::startSellerFollowUps() {
    std::lock_guard lock(followUpsMutex_);
    // Starting twice does nothing. Clearing the stop flag lets the runner start again after a
    // stop.
    if (followUpsThread_.joinable()) return;
    followUpsStopping_ = false;
    followUpsThread_ = std::thread([this] { runSellerFollowUps(); });
}

void LocalMarketplace::stopSellerFollowUps() {
    {
        std::lock_guard lock(followUpsMutex_);
        followUpsStopping_ = true;
        followUpsChanged_.notify_all();
    }
    // Joined outside the lock because the runner needs the lock to see the stop flag. Follow-ups
    // still waiting are dropped after it ends.
    if (followUpsThread_.joinable()) followUpsThread_.join();
    std::lock_guard lock(followUpsMutex_);
    followUps_.clear();
}

void LocalMarketplace::runSellerFollowUps() {
    // The lock is held except inside the waits and while sellerWrites runs.
    std::unique_lock lock(followUpsMutex_);
    while (!followUpsStopping_) {
        if (followUps_.empty()) {
            followUpsChanged_.wait(lock, [this] { return followUpsStopping_ || !followUps_.empty(); });
            continue;
        }
        // The list is unordered, so the earliest due time is searched for on every pass.
        auto first = std::min_element(followUps_.begin(), followUps_.end(),
                                      [](const auto& a, const auto& b) { return a.due < b.due; });
        if (Clock::currentTime() < first->due) {
            const size_t waiting = followUps_.size();
            // Wakes at the due time, on stop, or when the list size changes (a new follow-up may
            // be due sooner). The slice makes the wait look at a virtual clock that another thread
            // moves.
            waitForConditionUntilClockTime(
                followUpsChanged_, lock, first->due,
                [&] { return followUpsStopping_ || followUps_.size() != waiting; }, kFollowUpVirtualSlice);
            continue;
        }
        // Copied before erasing. The lock is released so scheduleSellerFollowUp isn't blocked
        // while the seller writes; a follow-up that goes to offline storage still counts as done.
        SellerFollowUp due = *first;
        followUps_.erase(first);
        lock.unlock();
        (void)sellerWrites(due.sellerNick, due.nick, kSellerFollowUpText);
        lock.lock();
    }
}

size_t LocalMarketplace::offlineMessageCount(const std::string& nick) const {
    // 0 when there is no store.
    return store_ ? store_->records(kOfflineKind, kMessagingSitePrefix + nick).size() : 0;
}

bool LocalMarketplace::isOnMessaging(const std::string& nick) const {
    // A non-zero connection means that id is logged in to messaging.
    return messaging_ && messaging_->connectionOfLoginId(kMessagingSitePrefix + nick) != 0;
}

std::vector<Value> LocalMarketplace::chatMessagesOf(const std::string& nick) const {
    std::vector<Value> messages;
    if (!store_) return messages;
    for (auto& record : store_->records("message", kMessagingSitePrefix + nick)) messages.push_back(record.body);
    return messages;
}

std::string LocalMarketplace::nickOfMessagingToken(const std::string& token) const {
    if (token.empty()) return "";
    // The token record's body is the nick as text.
    auto record = store_->record("messagingToken", token);
    return record ? textOf(record->body) : "";
}

void LocalMarketplace::startOfflineMessages() {
    // A login with messages waiting is told how many, right after its answer.
    messaging_->setLoginAnsweredHandler([this](const TestIMPacket& login) {
        // login.ext is the login id, the same owner key sellerWrites uses.
        auto waiting = store_->records(kOfflineKind, login.ext);
        if (waiting.empty()) return;
        SOfflineMsgTip count;
        // The count is capped at kMaxOfflineBatch, but the size sums the text bytes of every
        // waiting message.
        count.msgCount = uint32_t(std::min(waiting.size(), kMaxOfflineBatch));
        for (auto& record : waiting) count.msgSize += uint32_t(textOf(record.body["text"]).size());
        CImNtfOperationtip tip;
        tip.tipType = kOfflineMessagesTip;
        tip.tipData = packStruct(count);
        std::string packed;
        tip.packBody(packed);
        messaging_->pushNotifyTo(login.connection, IM_NTF_OPERATIONTIP, packed);
    });
    // The client deletes what it stored: every message sent up to the last time it names.
    messaging_->setHandler(IM_REQ_DELOFFLINEMSG, [this](const TestIMPacket& packet) -> std::optional<std::string> {
        CImReqDelofflinemsg request;
        // An unreadable request gets no body; otherwise the request body is echoed back.
        if (request.unpackBody(packet.body) != 0) return std::nullopt;
        for (auto& record : store_->records(kOfflineKind, packet.ext))
            if (integerOf(record.body["time"]) <= int64_t(request.lastTime)) (void)store_->remove(kOfflineKind, record.id);
        return packet.body;
    });
}

// GET ?uid=<the messaging id in Base64>&token=<the messaging login's token>&count=N: the
// waiting messages, newest first (the client stores them oldest first).
TestHTTPResponse LocalMarketplace::respondOfflineMessages(const TestHTTPRequest& request) {
    auto parameters = request.queryItems();
    // The uid must decode to the prefixed nick that the token belongs to; otherwise the answer is
    // 401.
    const std::string userId = decodedBase64Text(parameters["uid"]);
    const std::string nick = nickOfMessagingToken(parameters["token"]);
    if (nick.empty() || userId != kMessagingSitePrefix + nick)
        return jsonAnswer(sellerChatFailure(401, "token invalid"));
    // A missing count means 20; the result is clamped to 0..100, so 500 gives 100 and -3 gives
    // none.
    const int64_t count = std::clamp<int64_t>(integerOf(Value(parameters["count"]), 20), 0, kMaxOfflineBatch);
    auto waiting = store_->records(kOfflineKind, userId);
    Array entries;
    // Taken from the back: with 5 waiting and count 2, the last two records, last first.
    for (auto it = waiting.rbegin(); it != waiting.rend() && int64_t(entries.size()) < count; ++it) {
        const Value& body = it->body;
        entries.push_back(Value::dictionary({{"msgType", Value(0)},
                                             {"msgId", Value(integerOf(body["msgId"]))},
                                             {"gmtSend", Value(integerOf(body["time"]) * 1000)},
                                             {"loginId", Value(Base64::encode(textOf(body["from"])))},
                                             {"nickname", Value(Base64::encode(textOf(body["nick"])))},
                                             {"data", Value(Base64::encode(packedTextContent(textOf(body["text"]))))}}));
    }
    return jsonAnswer(
        Value::dictionary({{"code", Value(200)}, {"msg", Value("ok")}, {"data", Value(std::move(entries))}}));
}

// A picture or voice file of a chat (multipart: the fields and one file part),
// answered with where it now lives and the client's own message and receiver ids.
TestHTTPResponse LocalMarketplace::respondUpload(const TestHTTPRequest& request) {
    auto fields = request.queryItems();
    // Form fields override query items, and non-file multipart parts override both.
    for (auto& [name, value] : request.formItems()) fields[name] = value;
    std::string file;
    for (auto& part : request.multipartParts()) {
        // With several file parts, the last one is kept.
        if (part.hasFileName) file = part.data;
        else fields[part.name] = part.data;
    }
    if (file.empty()) return jsonAnswer(sellerChatFailure(400, "no file"));
    const std::string nick = nickOfMessagingToken(fields["token"]);
    if (nick.empty() || decodedBase64Text(fields["uid"]) != kMessagingSitePrefix + nick)
        return jsonAnswer(sellerChatFailure(401, "token invalid"));
    // A missing type means "1", a picture; only "2" gets the .amr name.
    const std::string type = fields["type"].empty() ? "1" : fields["type"];
    // The file is kept as sent; the picture host serves it back under its name.
    const std::string name = randomHex(8) + (type == "2" ? ".amr" : ".jpg");
    const std::string address = origin(Host::Pictures) + kUploadDirectory + name;
    // Kept Base64-encoded under the generated name, with the nick as owner.
    Value kept = Value::dictionary({{"type", Value(type)}, {"data", Value(Base64::encode(std::string_view(file)))}});
    if (!store_->put("upload", name, nick, kept)) return jsonAnswer(sellerChatFailure(500, "not kept"));
    Value data = Value::dictionary({{"message_id", Value(fields["message_id"])},
                                    {"receiver_id", Value(fields["receiver_id"])},
                                    {"type", Value(type)},
                                    {"url", Value(address)}});
    // Only pictures get a thumbnail address.
    if (type == "1") data.setObjectForKey(Value(address + "_160x160.jpg"), "thumbnail");
    return jsonAnswer(Value::dictionary({{"code", Value(200)}, {"msg", Value("ok")}, {"data", data}}));
}
