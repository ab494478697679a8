// Fixture of the sending and dispatch tests: the messaging client fixture with a
// real login on the loopback messaging server (as kMe), the loopback HTTP server
// as the file service, fresh retry state, and helpers to read what went out.
#pragma once

#include "RecordTestSupport.h"
#include "MessengerTestSupport.h"
#include "Platform/Network/MediaDataCache.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizHelper.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizLogic.h"
#include "XQMessengerKit/inet/inetcore/ContactRecords.h"
#include "XQMessengerKit/DataService/Utility/Base64.h"
#include "XQMessengerKit/DataService/WebService/WebServiceAddresses.h"

namespace messenger_test {

inline constexpr const char* kMe = "vovudurabuyer";

class MessengerSendingTest : public MessengerTest {
protected:
    void SetUp() override {
        MessengerTest::SetUp();
        Messenger::resetRetryStateForTesting();
        Messenger::setJPEGEncoderForTesting(nullptr);
        Configuration::setOverride("hosts.messagingFileServiceBaseURL", Value(web.origin()));
        BuddyBizLogic::sharedInstance()->setNet(net);
        messenger->setAutoLogin(false);
        CImRspLogin answer = server->loginAnswer();
        answer.userId = kMe;
        server->setLoginAnswer(answer);
        if (logIn) {
            logInOnServer("buyer");
            ASSERT_EQ(env()->getUserId(), kMe);
        }
    }

    void TearDown() override {
        Messenger::setJPEGEncoderForTesting(nullptr);
        BuddyBizLogic::sharedInstance()->setNet(nullptr);
        MessengerTest::TearDown();
        Messenger::resetRetryStateForTesting();
    }

    // Whether SetUp logs in (a fixture for the logged-out case turns it off).
    bool logIn = true;

    // Moves virtual time in steps until the condition holds (each step first pumps the
    // main loop briefly); false when maxSeconds of virtual time passed first.
    bool advanceUntil(const std::function<bool()>& condition, double step, double maxSeconds) {
        for (double moved = 0; moved <= maxSeconds; moved += step) {
            if (runUntil(condition, 0.05)) return true;
            advance(step);
        }
        return runUntil(condition, 1);
    }

    template <class R>
    std::vector<R> requestsOf(uint32_t cmdid) {
        return receivedRequests<R>(*server, cmdid);
    }
    static SMsgItem onlyItem(const std::string& packedBody) {
        SMessageBody body;
        EXPECT_EQ(unpackStruct(body, packedBody), 0);
        EXPECT_EQ(body.items.size(), 1u);
        return body.items.size() == 1 ? body.items[0] : SMsgItem{};
    }

    // A send-message request body as the client packs it.
    static std::string sendRequest(const std::string& receiver, int64_t id) {
        CImReqSendimmessage request;
        request.receiverId = receiver;
        request.sendFlag = 1;
        request.msgId = id;
        return packed(request);
    }
    static std::shared_ptr<NSError> callError(int code) { return NSError::errorWithDomainCodeUserInfo("", code, {}); }

    Row holloSession(const std::string& id = kSeller) {
        return messenger->insertHolloSessionWithIdWithNameWithTX(0, id, "", true);
    }
    Row session(int type, const std::string& id) {
        return messenger->insertSessionWithIdWithNameWithTX(type, id, "name", true);
    }
    // A stored outgoing row (status 0) without sending it.
    Row storedHolloText(const Row& s, const std::string& text) {
        return messenger
            ->insertHolloMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxResult(
                text, s, 0, 0, true, env()->getServerTime(), 0, 0, "", "", 0, kMe, true, nullptr);
    }
    Row storedText(const Row& s, const std::string& text) {
        return messenger
            ->insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxResult(
                text, s, 0, 0, true, env()->getServerTime(), 0, 0, "", "", 0, kMe, true, nullptr);
    }
    static int64_t idOf(const Row& row) { return row->valueForKey("messageId").longLongValue(); }
    static std::string text(const Row& row, const char* key) { return row->valueForKey(key).stringValue(); }
    static int status(const Row& row) { return row->valueForKey("status").intValue(); }
    static Value resendList() { return Messenger::shareResendMsgInfoList().deepCopy(); }
    static Value resendEntry(int64_t id, int kind) {
        return Value::array({Value(static_cast<long long>(id)), Value(kind)});
    }
    static Bytes bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

    // An upload for the file service to refuse: what sends it, the entity its message is kept as
    // and its chat.
    struct UploadCase {
        std::string name;
        const char* entity;
        std::function<void()> send;
        std::string chatId;
    };
    // A hollo picture and a voice, each in a chat of its own named after `tag`.
    std::vector<UploadCase> holloUploadCases(const std::string& tag) {
        const std::string picture = "vovudura" + tag + "pic", voice = "vovudura" + tag + "voice";
        return {{"hollo picture", "QVMessage",
                 [this, picture] {
                     messenger->sendHolloImageWithDataOfSessionAndProgressDelegate(bytes(picture), holloSession(picture));
                 },
                 picture},
                {"voice", "QVMessage",
                 [this, voice] {
                     messenger->sendHolloAudioOfSessionAndDurationWithMimeWavDataAndProgressDelegate(
                         bytes("#!AMR " + voice), holloSession(voice), 2, "audio/amr", bytes("RIFF"));
                 },
                 voice}};
    }

    // ----- the file service

    std::string uploadPath() const { return WebServiceAddresses::kUploadPath; }
    // Uploads answered so far.
    std::vector<TestHTTPRequest> uploads() const {
        std::vector<TestHTTPRequest> out;
        for (const auto& r : web.requests())
            if (r.path == WebServiceAddresses::kUploadPath) out.push_back(r);
        return out;
    }
    // The fields of an upload: name -> value (the file part by its name too).
    static std::map<std::string, std::string> fieldsOf(const TestHTTPRequest& request) {
        std::map<std::string, std::string> fields;
        for (const auto& part : request.multipartParts()) fields[part.name] = part.data;
        return fields;
    }
    // A successful upload answer for the request: its id and receiver echoed.
    static std::string uploadAnswer(const TestHTTPRequest& request, const std::string& type, const std::string& url,
                                    const std::string& thumbnail = "") {
        auto fields = fieldsOf(request);
        std::string data = R"({"message_id":")" + fields["message_id"] + R"(","receiver_id":")" +
                           fields["receiver_id"] + R"(","type":")" + type + R"(","url":")" + url + "\"";
        if (!thumbnail.empty()) data += R"(,"thumbnail":")" + thumbnail + "\"";
        return R"({"code":200,"data":)" + data + "}}";
    }
    // Every upload is answered as an image at these addresses.
    void answerUploads(const std::string& type, const std::string& url, const std::string& thumbnail = "") {
        web.route(uploadPath(), [=](const TestHTTPRequest& r) {
            return TestHTTPResponse::json(uploadAnswer(r, type, url, thumbnail));
        });
    }
    // Runs the main loop, letting the HTTP client look at the clock, until the condition holds.
    bool runUntilWithHTTP(const std::function<bool()>& condition, double seconds = 10) {
        return runUntil(
            [&] {
                HTTPEngine::shared().sync();
                return condition();
            },
            seconds);
    }
    bool waitForUploads(size_t n) {
        return runUntilWithHTTP([&] { return uploads().size() >= n; });
    }
};

}  // namespace messenger_test
