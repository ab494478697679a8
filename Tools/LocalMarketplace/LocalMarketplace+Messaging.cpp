// Messaging: the framed TCP server (login, contacts, sending with a seller who answers)
// with its allot lookup, and the messaging web services.
#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceMethods.h"
#include "Tools/LocalMarketplace/MarketplaceStore.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"
#include "Tools/LoopbackServers/IMServer/TestIMServer.h"
#include "XQMessengerKit/inet/inetcore/ContactRecords.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"
#include "XQMessengerKit/inet/inetcore/MessageRecords.h"
#include "XQMessengerKit/inet/inetcore/SessionRecords.h"

using namespace MarketplaceSupport;

namespace {

constexpr const char* kSitePrefix = LocalMarketplace::kMessagingSitePrefix;
// Every login answer starts with this retcode. Only an accepted login changes it to 0.
constexpr uint32_t kLoginRefused = 1;

// Strips the site prefix from a messaging id. Each id character is lowered before it is compared
// with the prefix character. An id that is only the prefix, or that does not start with it, comes
// back unchanged. For example, kSitePrefix followed by "alice" yields "alice".
std::string nickOfMessagingId(const std::string& id) {
    std::string prefix = kSitePrefix;
    if (id.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), id.begin(),
                                                [](char a, char b) { return a == std::tolower((unsigned char)b); }))
        return id.substr(prefix.size());
    return id;
}

}  // namespace

// A token the messaging login takes in place of the password.
LocalMarketplace::Answer MarketplaceMethods::messagingToken(LocalMarketplace& market, const Call& call) {
    // A token needs a signed-in user.
    if (call.user.isNil()) return sessionExpired();
    std::string token = LocalMarketplace::randomHex(16);
    // The token is kept as a "messagingToken" record keyed by the token itself, owned by the user
    // id, with the nick as its body. The login handler accepts the token by matching that body
    // against the nick. A failed put answers an internal error.
    if (!market.store_->put("messagingToken", token, textOf(call.user["userId"]), call.user["nick"])) return internalError();
    return Answer::ok(Value::dictionary({{"token", Value(token)}, {"loginId", Value(kSitePrefix + textOf(call.user["nick"]))}}));
}

Status LocalMarketplace::startMessaging() {
    try {
        // The messaging ports follow the HTTP hosts' ports. With options_.port P they are P +
        // Host::Count and the one after it. With port 0 both stay 0.
        uint16_t base = options_.port ? uint16_t(options_.port + int(Host::Count)) : 0;
        messaging_ = std::make_unique<TestIMServer>(TestIMServer::Ports{base, uint16_t(base ? base + 1 : 0)});
    } catch (const std::exception& e) {
        // A failure to construct the server, reported as an exception, becomes error 9.
        return NSError::make("LocalMarketplace", 9, e.what());
    }
    messaging_->setRecordsPackets(false);
    messaging_->allotServer().setRecordsRequests(false);

    // A login is accepted in either of two cases. One is a non-empty password equal to the user's
    // stored password. The other is a "messagingToken" record, keyed by the sent password, whose
    // body is the nick.
    messaging_->setLoginHandler([this](const TestIMPacket& packet) {
        CImRspLogin answer;
        answer.retcode = kLoginRefused;
        CImReqLogin login;
        // A body that fails to unpack gets the refused answer.
        if (login.unpackBody(packet.body) != 0) return answer;
        std::string nick = nickOfMessagingId(packet.ext);
        Value user = MarketplaceLogin::userNamed(*this, nick);
        auto token = store_->record("messagingToken", login.password);
        bool accepted = !user.isNil() && ((!login.password.empty() && login.password == textOf(user["password"])) ||
                                          (token && textOf(token->body) == nick));
        if (!accepted) return answer;
        answer.retcode = 0;
        answer.serverTime = uint32_t(now());
        answer.sessionKey = randomHex(8);
        answer.token = randomHex(16);
        // userId echoes the id as sent, prefix included, while nickname is the stripped nick.
        answer.userId = packet.ext;
        answer.nickname = nick;
        (void)store_->put("messagingToken", answer.token, textOf(user["userId"]), Value(nick));
        return answer;
    });

    // Contacts: every seller of the catalogue.
    messaging_->setHandler(IM_REQ_GETCONTACT, [this](const TestIMPacket&) -> std::optional<std::string> {
        CImRspGetcontact answer;
        // One contact is made per shop in shops_, in the map's key order. Each contact id is the
        // prefix plus the seller's nick.
        for (auto& [id, shop] : shops_) {
            SContactInfo contact;
            contact.contactId = kSitePrefix + textOf(shop["sellerNick"]);
            contact.nickname = textOf(shop["sellerNick"]);
            answer.contacts.push_back(contact);
        }
        answer.syncStamp = uint32_t(now());
        std::string body;
        answer.packBody(body);
        return body;
    });

    // Each send request goes to answerChat.
    messaging_->setHandler(IM_REQ_SENDIMMESSAGE, [this](const TestIMPacket& packet) { return answerChat(packet); });
    startOfflineMessages();
    return Ok{};
}

// Keeps a chat message and lets the seller answer it at once, and write again a little
// later (kept offline when the user has gone by then); the answer to the call
// itself is the request body, as the client only needs the confirmation.
std::optional<std::string> LocalMarketplace::answerChat(const TestIMPacket& packet) {
    CImReqSendimmessage message;
    if (message.unpackBody(packet.body) != 0) return std::nullopt;
    // Only a sent message of type 0 is kept and answered. Every other request is echoed back
    // unchanged.
    if (message.sendFlag != 1 || message.msgType != 0) return packet.body;  // status confirmations
    SMessageBody body;
    std::string text, picture, voice;
    // All text items are joined, and only the first picture and the first voice are used. Content
    // that fails to unpack leaves all three empty, so an empty text is kept.
    if (unpackStruct(body, message.content) == 0)
        for (auto& item : body.items) {
            if (item.type == 0) text += item.content;
            if (item.type == 1 && picture.empty()) picture = item.content;
            if (item.type == 2 && voice.empty()) voice = item.content;
        }
    std::string buyer = packet.ext, seller = message.receiverId;
    int64_t sent = int64_t(now());
    Value kept = Value::dictionary({{"from", Value(buyer)}, {"to", Value(seller)}, {"time", Value(sent)}});
    // What is kept follows a precedence: voice first, then picture, then text.
    if (!voice.empty()) kept.setObjectForKey(Value(voice), "voice");
    else kept.setObjectForKey(Value(picture.empty() ? text : picture), picture.empty() ? "text" : "picture");
    (void)store_->put("message", std::to_string(store_->nextNumber("message")), buyer, kept);

    // The seller is found by the receiver id with the prefix stripped. A receiver that is no
    // seller gets no answer, but the buyer's message stays kept.
    Value shop = shopOfSeller(nickOfMessagingId(seller));
    if (!shop.isNil()) {
        const std::string sellerNick = textOf(shop["sellerNick"]);
        const int64_t replyId = nextSellerMessageId();
        Value answer = Value::dictionary({{"from", Value(seller)}, {"to", Value(buyer)}, {"time", Value(sent)}});
        std::string packed;
        if (!voice.empty()) {
            // A voice message is answered with the sellers' own voice.
            answer.setObjectForKey(Value(sellerVoiceAddress()), "voice");
            packed = packedSellerVoice(seller, sellerNick, sellerVoiceAddress(), replyId, sent);
        } else {
            std::string reply = "您好，我是" + sellerNick +
                                (picture.empty() ? "，已收到您的消息：“" + text + "”。" : "，图片已收到，我们看看。") +
                                "本店商品均为演示数据，欢迎随便逛逛！";
            answer.setObjectForKey(Value(reply), "text");
            packed = packedSellerMessage(seller, sellerNick, reply, replyId, sent);
        }
        (void)store_->put("message", std::to_string(replyId), buyer, answer);
        // The follow-up is planned before the answer leaves: whoever has the answer sees it planned.
        scheduleSellerFollowUp(sellerNick, nickOfMessagingId(buyer));
        // The reply is pushed on the connection the request came in on.
        messaging_->pushNotifyTo(packet.connection, IM_NTF_IMMESSAGE, packed);
    }
    return packet.body;
}

// The messaging web services: offline messages and file upload (+SellerChat.cpp),
// profiles (+Profiles.cpp) and plugins.
TestHTTPResponse LocalMarketplace::respondMessagingWeb(const TestHTTPRequest& request) {
    // Paths are matched in order. Any path containing "upload" goes to respondUpload unless it is
    // the offline-messages path.
    if (request.path == "/mobileimweb/offmsg/get") return respondOfflineMessages(request);
    if (request.path.find("upload") != std::string::npos) return respondUpload(request);
    if (request.path == "/api/v2/users/quenda/profiles.json") return respondQuendaProfiles(request);
    if (request.path == "/api/v2/users/quenda/profile.json") return respondQuendaProfile(request);
    // A profile request carrying a "PUT" parameter is not served as a profile. It falls through to
    // the generic answer.
    if (request.path == "/api/v2/account/profile.json" && !parametersOf(request).count("PUT"))
        return respondUserProfile(request);
    // Every other path gets code 200, "ok" and an empty result.
    return jsonAnswer(Value::dictionary({{"code", Value(200)}, {"msg", Value("ok")}, {"result", Value::dictionary()}}));
}
