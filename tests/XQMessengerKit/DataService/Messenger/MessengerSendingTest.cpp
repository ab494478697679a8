// Sending: the outgoing row, the message records on the loopback messaging
// server, the resend list and its timer, uploads to the loopback file service with
// the media cache and the upload address cache, and removing a row from the lists.
#include "MessengerSendingTestSupport.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIImage.h"
#include "XQMessengerKit/DataService/Utility/Utils.h"

namespace messenger_test {
namespace {

// SHA-1 hash text of the bytes, or empty when hashing fails. The upload address cache keys a
// picture's address by this text.
std::string sha1Text(const Bytes& data) {
    return Utils::generateHashCodeWithDataDataLength(Utils::kHashSHA1, data.data(), data.size()).value_or("");
}

// ----- text and the resend list

TEST_F(MessengerSendingTest, ATextIsStoredSentAndConfirmed) {
    Row chat = holloSession();
    // Message ids are counted up from messageIdBase, so the first message sent gets the base plus
    // one.
    const int64_t expectedId = messenger->messageIdBase() + 1;
    // The row is stored with status 0 and put on the resend list inside this call, before any
    // answer from the server.
    messenger->sendHolloTextOfSession(std::string("你好 [微笑]"), chat);

    auto stored = rows("QVMessage");
    ASSERT_EQ(stored.size(), 1u);
    Row message = stored[0];
    EXPECT_EQ(idOf(message), expectedId);
    EXPECT_EQ(status(message), 0);
    EXPECT_EQ(text(message, "content"), "你好 [微笑]");
    EXPECT_TRUE(message->valueForKey("isOutgoing").boolValue());
    EXPECT_EQ(text(message, "senderId"), kMe);
    EXPECT_EQ(resendList(), Value::array({resendEntry(expectedId, Messenger::kResendKindHollo)}));

    ASSERT_TRUE(server->waitForPackets(1, IM_REQ_SENDIMMESSAGE));
    auto sent = requestsOf<CImReqSendimmessage>(IM_REQ_SENDIMMESSAGE);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].receiverId, kSeller);
    // The request goes out with sendFlag 1, msgType 0 and the local id as msgId. Its one item is
    // type 0 and carries the text.
    EXPECT_EQ(sent[0].sendFlag, 1);
    EXPECT_EQ(sent[0].msgType, 0);
    EXPECT_EQ(sent[0].msgId, expectedId);
    EXPECT_EQ(sent[0].sendString5, "");
    SMsgItem item = onlyItem(sent[0].content);
    EXPECT_EQ(item, (SMsgItem{0, "你好 [微笑]", "", 0, 0}));

    // The server's answer (it echoes the request) confirms the message.
    ASSERT_TRUE(runUntil([&] { return status(message) == 1; }));
    // The confirmation takes the entry off the list, sets the wait back to 0 and drops the timer.
    EXPECT_EQ(resendList(), Value::array());
    EXPECT_EQ(Messenger::resendInterval(), 0.0f);
    EXPECT_EQ(messenger->resendTimer(), nullptr);
}

TEST_F(MessengerSendingTest, NilTextOrSessionStoresNothing) {
    // Every kind of send returns without storing anything when its text, data, image or session is
    // missing.
    messenger->sendHolloTextOfSession(std::nullopt, holloSession());
    messenger->sendHolloTextOfSession(std::string("x"), nullptr);
    messenger->sendHolloImageWithDataOfSessionAndProgressDelegate(std::nullopt, holloSession());
    messenger->sendHolloImageOfSessionAndProgressDelegate(nullptr, holloSession());
    messenger->sendHolloAudioOfSessionAndDurationWithMimeWavDataAndProgressDelegate(std::nullopt, holloSession(), 1,
                                                                                     "amr", {});
    EXPECT_TRUE(rows("QVMessage").empty());
    EXPECT_EQ(resendList(), Value::array());
    // Nothing is queued for upload either.
    EXPECT_EQ(Messenger::shareUploadDataParamList().count(), 0u);
}

TEST_F(MessengerSendingTest, FailuresWaitLongerEachTimeUpToAMinuteAndASuccessStartsAgain) {
    Row message = storedHolloText(holloSession(), "hi");
    const std::string request = sendRequest(kSeller, idOf(message));
    // Each failure adds 5 s to the resend wait: twelve failures reach 60, and the thirteenth and
    // fourteenth stay at 60.
    const std::vector<double> expected = {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 60, 60};
    for (size_t i = 0; i < expected.size(); ++i) {
        messenger->responseFailForReqParamForError(IM_REQ_SENDIMMESSAGE, request, callError(-2));
        ASSERT_NE(messenger->resendTimer(), nullptr);
        EXPECT_EQ(messenger->resendTimer()->timeInterval(), expected[i]) << "failure " << i + 1;
        EXPECT_TRUE(messenger->resendTimer()->isValid());
    }
    // The current timer is kept so the test can show that the next failure replaces it.
    auto previous = messenger->resendTimer();
    // Room sends fail the same way.
    messenger->responseFailForReqParamForError(MPCS_REQ_SENDMSG, "", callError(-2));
    EXPECT_FALSE(previous->isValid());  // one timer at a time
    EXPECT_EQ(messenger->resendTimer()->timeInterval(), 60);

    // The row is listed again, and the success marks it sent and sets the wait back to 0. So the
    // next failure, even one with another error code, starts again at 5 s.
    messenger->addIntoResentMsgListIfNeed(message);
    messenger->responseSuccessForReqParamForRspData(IM_REQ_SENDIMMESSAGE, request, "");
    EXPECT_EQ(status(message), 1);
    EXPECT_EQ(Messenger::resendInterval(), 0.0f);
    messenger->responseFailForReqParamForError(IM_REQ_SENDIMMESSAGE, request, callError(-1));
    EXPECT_EQ(messenger->resendTimer()->timeInterval(), 5);
}

// The handler swallows the first two sends, so the client gets no answer and has to send again.
// The third send is echoed back.
TEST_F(MessengerSendingTest, AnUnansweredSendGoesOutAgainAfterTheWaitsUntilTheServerAnswers) {
    std::atomic<int> seen{0};
    server->setHandler(IM_REQ_SENDIMMESSAGE, [&](const TestIMPacket& p) -> std::optional<std::string> {
        if (++seen <= 2) return std::nullopt;  // the first two get no answer
        return p.body;
    });
    messenger->sendHolloTextOfSession(std::string("again"), holloSession());
    Row message = rows("QVMessage").at(0);

    // Steps the clock by 0.5 s, for at most 60 s, until the row is confirmed.
    ASSERT_TRUE(advanceUntil([&] { return status(message) == 1; }, 0.5, 60));
    auto packets = server->packetsOf(IM_REQ_SENDIMMESSAGE);
    ASSERT_EQ(packets.size(), 3u);
    for (const auto& p : packets) {
        CImReqSendimmessage r;
        ASSERT_EQ(r.unpackBody(p.body), 0);
        EXPECT_EQ(r.msgId, idOf(message));
    }
    // Each re-send follows the 5 s time-out and then a wait of 5, then 10 s (the server
    // stamps a packet when it reads it, while the clock goes on moving).
    EXPECT_GE(packets[1].clockTime - packets[0].clockTime, 10.0);
    EXPECT_LT(packets[1].clockTime - packets[0].clockTime, 14.9);
    EXPECT_GE(packets[2].clockTime - packets[1].clockTime, 15.0);
    EXPECT_LT(packets[2].clockTime - packets[1].clockTime, 19.9);
    EXPECT_EQ(resendList(), Value::array());
    EXPECT_EQ(Messenger::resendInterval(), 0.0f);
}

TEST_F(MessengerSendingTest, ASuccessForAGoneRowLeavesListAndWaitAlone) {
    Row message = storedHolloText(holloSession(), "hi");
    messenger->addIntoResentMsgListIfNeed(message);
    // Adding the same row twice leaves a single entry.
    messenger->addIntoResentMsgListIfNeed(message);  // listed once
    // After two failures the wait is 10 s.
    messenger->responseFailForReqParamForError(IM_REQ_SENDIMMESSAGE, "", callError(-2));
    messenger->responseFailForReqParamForError(IM_REQ_SENDIMMESSAGE, "", callError(-2));

    // Two successes change nothing: one names an id that has no row, the other is a room success
    // whose request can't be read. The list and the wait stay, and the row stays at status 0.
    messenger->responseSuccessForReqParamForRspData(IM_REQ_SENDIMMESSAGE, sendRequest(kSeller, 987654), "");
    messenger->responseSuccessForReqParamForRspData(MPCS_REQ_SENDMSG, "not a record", "");
    EXPECT_EQ(resendList(), Value::array({resendEntry(idOf(message), Messenger::kResendKindHollo)}));
    EXPECT_EQ(Messenger::resendInterval(), 10.0f);
    EXPECT_EQ(status(message), 0);
}

TEST_F(MessengerSendingTest, TheResendTimerSkipsGoneRowsAndSendsTheFirstThatExists) {
    Row room = session(Messenger::kSessionTypeRoom, "room-1");
    Row inRoom = storedText(room, "hello room");
    Row later = storedHolloText(holloSession(), "later");
    // The list now holds a gone id first, then the room row, then a product-site row.
    Messenger::shareResendMsgInfoList().addObject(resendEntry(424242, Messenger::kResendKindHollo));  // row gone
    messenger->addIntoResentMsgListIfNeed(inRoom);
    messenger->addIntoResentMsgListIfNeed(later);
    ASSERT_EQ(resendList().count(), 3u);

    // reSendMsgLater arms the timer with the first wait of 5 s. Nothing goes out at 4.9 s, and the
    // send follows at 5.0 s.
    messenger->reSendMsgLater();
    advance(4.9);
    EXPECT_EQ(server->packetsOf(MPCS_REQ_SENDMSG).size(), 0u);
    advance(0.1);
    ASSERT_TRUE(server->waitForPackets(1, MPCS_REQ_SENDMSG));
    // The timer drops the gone entry and sends only the first row that exists. That is the room
    // message, sent with the room id as both room and receiver.
    auto sent = requestsOf<CMpcsReqSendMsg>(MPCS_REQ_SENDMSG);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].roomId, "room-1");
    EXPECT_EQ(sent[0].receiverId, "room-1");
    EXPECT_EQ(sent[0].msgId, idOf(inRoom));
    EXPECT_EQ(onlyItem(sent[0].content), (SMsgItem{0, "hello room", "", 0, 0}));

    // The room's answer confirms it and arms the timer for what is still listed.
    ASSERT_TRUE(runUntil([&] { return status(inRoom) == 1; }));
    EXPECT_EQ(resendList(), Value::array({resendEntry(idOf(later), Messenger::kResendKindHollo)}));
    ASSERT_NE(messenger->resendTimer(), nullptr);
    EXPECT_EQ(messenger->resendTimer()->timeInterval(), 5);
    // The remaining row goes out and is confirmed while the clock steps by 1 s, within 10 s.
    ASSERT_TRUE(advanceUntil([&] { return status(later) == 1; }, 1, 10));
    EXPECT_EQ(resendList(), Value::array());

    // Only gone rows: dropped, nothing sent, nothing armed.
    Messenger::shareResendMsgInfoList().addObject(resendEntry(1, Messenger::kResendKindSingle));
    Messenger::shareResendMsgInfoList().addObject(resendEntry(2, 7));
    const size_t before = server->packets().size();
    // Called directly instead of waiting for the timer.
    messenger->timerResendMsg();
    EXPECT_EQ(resendList(), Value::array());
    EXPECT_EQ(messenger->resendTimer(), nullptr);
    EXPECT_EQ(server->packets().size(), before);
}

TEST_F(MessengerSendingTest, OnlyRowsWithAKindJoinTheResendList) {
    Row single = storedText(session(Messenger::kSessionTypeSingle, "cnhkelpoa"), "a");
    Row system = storedText(session(Messenger::kSessionTypeSystem, "sys"), "b");
    // A null row and a row of a system session are not listed. Only the single-session row joins,
    // with the single kind.
    messenger->addIntoResentMsgListIfNeed(nullptr);
    messenger->addIntoResentMsgListIfNeed(system);
    messenger->addIntoResentMsgListIfNeed(single);
    EXPECT_EQ(resendList(), Value::array({resendEntry(idOf(single), Messenger::kResendKindSingle)}));
    // Removing by id empties the list.
    messenger->removeResentMsgWithId(idOf(single));
    EXPECT_EQ(resendList(), Value::array());
}

TEST_F(MessengerSendingTest, AMobileSiteMessageToSomeoneNotYetAFriendAsksToAddThem) {
    std::vector<Value> replies;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        Messenger::kNotificationReplyToAddFriends, Value(),
        [&](const std::shared_ptr<NSNotification>& n) { replies.push_back(n->object()); });
    // A successful add answer, with retcode 0 and addResult 0, makes the messenger post the reply
    // notification, carrying the friend id.
    CImRspAddcontactNew added;
    added.retcode = 0;
    added.addResult = 0;
    server->setHandler(IM_REQ_ADDCONTACTNEW, [body = packed(added)](const TestIMPacket&) {
        return std::optional<std::string>(body);
    });
    Row chat = session(Messenger::kSessionTypeSingle, "cnhkelpostranger");
    Row message = storedText(chat, "hi stranger");
    // For a single-session receiver without the friend flag, the message is sent and an
    // add-contact request follows.
    messenger->sendMessage(message);
    ASSERT_TRUE(server->waitForPackets(1, IM_REQ_ADDCONTACTNEW));
    ASSERT_TRUE(server->waitForPackets(1, IM_REQ_SENDIMMESSAGE));
    // The successful add is announced.
    ASSERT_TRUE(runUntil([&] { return !replies.empty(); }));
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    EXPECT_EQ(replies[0]["friendId"].stringValue(), "cnhkelpostranger");

    std::vector<uint32_t> order;
    for (const auto& p : server->packets())
        if (p.cmdid == IM_REQ_SENDIMMESSAGE || p.cmdid == IM_REQ_ADDCONTACTNEW) order.push_back(p.cmdid);
    EXPECT_EQ(order, (std::vector<uint32_t>{IM_REQ_SENDIMMESSAGE, IM_REQ_ADDCONTACTNEW}));
    auto add = requestsOf<CImReqAddcontactNew>(IM_REQ_ADDCONTACTNEW);
    ASSERT_EQ(add.size(), 1u);
    // The add request has addType 2 and the receiver as its contact.
    EXPECT_EQ(add[0].addType, 2);
    EXPECT_EQ(add[0].contact.contactId, "cnhkelpostranger");
    auto sent = requestsOf<CImReqSendimmessage>(IM_REQ_SENDIMMESSAGE);
    EXPECT_EQ(sent[0].receiverId, "cnhkelpostranger");

    // A friend is not asked again; a product-site partner never.
    auto person = BuddyBizHelper::getPersonById("cnhkelpostranger");
    ASSERT_NE(person, nullptr);
    // Once isFriend is set, a new message to this person brings no new add request.
    person->setValueForKey(Value(true), "isFriend");
    messenger->sendMessage(storedText(chat, "again"));
    messenger->sendMessage(storedText(session(Messenger::kSessionTypeSingle, "vovuduraother"), "x"));
    ASSERT_TRUE(server->waitForPackets(3, IM_REQ_SENDIMMESSAGE));
    // Runs the loop for 0.2 s on a condition that never holds, so a late add request would have
    // time to arrive before the count.
    runUntil([] { return false; }, 0.2);
    EXPECT_EQ(server->packetsOf(IM_REQ_ADDCONTACTNEW).size(), 1u);
}

TEST_F(MessengerSendingTest, AReceiverLongerThan64BytesIsSentEmptyAndALocationAsItsText) {
    // A 65-byte receiver id goes out as an empty receiver.
    Row chat = session(Messenger::kSessionTypeSingle, std::string(65, 'r'));
    messenger->sendMessage(storedText(chat, "long"));
    // Inserts a type 8 row directly, with empty content, longitude 121.5, latitude 31.25 and name
    // 外滩.
    Row place = messenger
                    ->insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeMessageIdWithSenderIdLongitudeLatitudeNameWithTxResult(
                        "", session(Messenger::kSessionTypeSingle, "cnhkelpomap"), 8, 0, true, env()->getServerTime(),
                        0, kMe, 121.5, 31.25, "外滩", true, nullptr);
    messenger->sendMessage(place);
    ASSERT_TRUE(server->waitForPackets(2, IM_REQ_SENDIMMESSAGE));
    auto sent = requestsOf<CImReqSendimmessage>(IM_REQ_SENDIMMESSAGE);
    EXPECT_EQ(sent[0].receiverId, "");
    EXPECT_EQ(sent[1].receiverId, "cnhkelpomap");
    // The location text is built from the row as longitude and latitude with six decimals, then
    // the name.
    EXPECT_EQ(onlyItem(sent[1].content), (SMsgItem{8, "121.500000,31.250000,外滩", "", 0, 0}));
}

// ----- pictures

TEST_F(MessengerSendingTest, APictureIsUploadedOnceAndTheSecondSendUsesItsAddress) {
    // The file service answers every upload with these addresses. The ":80" ports are gone once
    // the addresses are stored, as the checks below show.
    answerUploads("1", "http://h:80/x", "http://H:80/t");
    Row chat = holloSession();
    const Bytes jpeg = bytes("jpeg bytes of a picture");
    messenger->sendHolloImageWithDataOfSessionAndProgressDelegate(jpeg, chat);

    Row first = rows("QVMessage").at(0);
    // Before the upload, content and imagePreviewURL hold two different keys of UUID length. The
    // media cache maps both keys to the picture's bytes.
    const std::string contentKey = text(first, "content");
    const std::string previewKey = text(first, "imagePreviewURL");
    EXPECT_NE(contentKey, previewKey);
    EXPECT_EQ(contentKey.size(), Utils::createUUID().size());
    EXPECT_EQ(first->valueForKey("type").intValue(), 1);
    EXPECT_EQ(first->valueForKey("fileSize").intValue(), int(jpeg.size()));
    EXPECT_EQ(text(first, "mimeType"), "jpg");
    EXPECT_EQ(status(first), 0);
    auto cache = MediaDataCache::sharedDataCache();
    EXPECT_EQ(cache->dataForKey(contentKey), jpeg);
    EXPECT_EQ(cache->dataForKey(previewKey), jpeg);
    EXPECT_EQ(resendList(), Value::array());  // not sent before its upload

    // After the upload both fields hold the answered addresses without ":80". The cache entries
    // move to those addresses, and the old keys are removed.
    ASSERT_TRUE(runUntilWithHTTP([&] { return text(first, "content") == "http://h/x"; }));
    EXPECT_EQ(text(first, "imagePreviewURL"), "http://H/t");
    EXPECT_EQ(cache->dataForKey("http://h/x"), jpeg);
    EXPECT_EQ(cache->dataForKey("http://H/t"), jpeg);
    EXPECT_FALSE(cache->hasDataForKey(contentKey));
    EXPECT_FALSE(cache->hasDataForKey(previewKey));
    auto suite = messenger->upLoadImageDefaults();
    // The upload cache maps the SHA-1 text of the bytes to the address, and the address plus
    // "_previewUrl" to the preview address.
    EXPECT_EQ(suite->stringForKey(sha1Text(jpeg)), std::optional<std::string>("http://h/x"));
    EXPECT_EQ(suite->stringForKey("http://h/x_previewUrl"), std::optional<std::string>("http://H/t"));
    EXPECT_EQ(Messenger::shareUploadDataParamList().count(), 0u);
    ASSERT_TRUE(server->waitForPackets(1, IM_REQ_SENDIMMESSAGE));
    auto sent = requestsOf<CImReqSendimmessage>(IM_REQ_SENDIMMESSAGE);
    // The send carries type 1, both addresses, the byte size and 0.
    EXPECT_EQ(onlyItem(sent[0].content), (SMsgItem{1, "http://h/x", "http://H/t", uint32_t(jpeg.size()), 0}));
    ASSERT_TRUE(runUntil([&] { return status(first) == 1; }));

    // The same bytes again: stored with the address at once, sent without upload.
    messenger->sendHolloImageWithDataOfSessionAndProgressDelegate(jpeg, chat);
    auto all = rows("QVMessage", KeyPath("messageId") != Value(idOf(first)));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(text(all[0], "content"), "http://h/x");
    EXPECT_EQ(text(all[0], "imagePreviewURL"), "http://H/t");
    // The second row joins the resend list at once, because no upload comes first. Only one upload
    // happens in total.
    EXPECT_EQ(resendList(), Value::array({resendEntry(idOf(all[0]), Messenger::kResendKindHollo)}));
    ASSERT_TRUE(server->waitForPackets(2, IM_REQ_SENDIMMESSAGE));
    EXPECT_EQ(uploads().size(), 1u);

    // The addresses are kept on disk: a new reader of the suite finds them.
    NSUserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(NSUserDefaults::initWithSuiteName(Messenger::kUploadDefaultsSuite)->stringForKey(sha1Text(jpeg)),
              std::optional<std::string>("http://h/x"));
}

TEST_F(MessengerSendingTest, TheUploadParametersOfEachKind) {
    answerUploads("1", "http://h/f", "http://h/t");
    // The uid field is the own id in base64. receiver_id is the receiver in base64, and the token
    // is the login's token.
    const std::string uid = base64(kMe);
    const std::string token = env()->getToken().value_or("");
    ASSERT_FALSE(token.empty());
    struct Case {
        const char* name;
        std::function<void()> send;
        std::map<std::string, std::string> fields;
    };
    const Bytes jpeg = bytes("picture");
    const Bytes amr = bytes("#!AMR voice");
    // Product-site sends have isHolloMsg 1. Room sends add msgType 1 and mpcsroomchat true. The
    // type is 1 for pictures and 2 for voice, and file_data carries the bytes as text.
    const std::vector<Case> cases = {
        {"product-site picture",
         [&] { messenger->sendHolloImageWithDataOfSessionAndProgressDelegate(jpeg, holloSession()); },
         {{"receiver_id", base64(kSeller)}, {"uid", uid}, {"token", token}, {"isHolloMsg", "1"}, {"msgType", "0"},
          {"type", "1"}, {"file_data", "picture"}, {"mimetype", "jpg"}}},
        {"mobile-site picture",
         [&] { messenger->sendImageWithDataOfSessionAndProgressDelegate(bytes("picture 2"), session(0, "cnhkelpob")); },
         {{"receiver_id", base64("cnhkelpob")}, {"uid", uid}, {"token", token}, {"isHolloMsg", "0"},
          {"msgType", "0"}, {"type", "1"}, {"file_data", "picture 2"}, {"mimetype", "jpg"}}},
        {"room picture",
         [&] { messenger->sendImageWithDataOfSessionAndProgressDelegate(bytes("picture 3"), session(1, "room-7")); },
         {{"receiver_id", base64("room-7")}, {"uid", uid}, {"token", token}, {"isHolloMsg", "0"}, {"msgType", "1"},
          {"mpcsroomchat", "true"}, {"type", "1"}, {"file_data", "picture 3"}, {"mimetype", "jpg"}}},
        {"voice",
         [&] {
             messenger->sendHolloAudioOfSessionAndDurationWithMimeWavDataAndProgressDelegate(
                 amr, holloSession("vovuduravoice"), 4, "audio/amr", bytes("RIFF wav"));
         },
         {{"receiver_id", base64("vovuduravoice")}, {"uid", uid}, {"token", token}, {"isHolloMsg", "1"},
          {"msgType", "0"}, {"type", "2"}, {"file_data", "#!AMR voice"}, {"mimetype", "audio/amr"}}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        cases[i].send();
        // Uploads add up over the cases, so case i waits for i + 1 uploads.
        ASSERT_TRUE(waitForUploads(i + 1));
        TestHTTPRequest request = uploads().at(i);
        EXPECT_EQ(request.method, "POST");
        auto fields = fieldsOf(request);
        ASSERT_TRUE(fields.count("message_id"));
        // message_id changes from run to run. It is checked against the stored rows and removed
        // before the fields are compared.
        const int64_t id = std::stoll(fields["message_id"]);
        fields.erase("message_id");
        EXPECT_EQ(fields, cases[i].fields);
        // The id may belong to either entity: QVMessage holds the product-site sends and QDMessage
        // the others.
        bool rowHasId = !rows("QVMessage", KeyPath("messageId") == Value(static_cast<long long>(id))).empty() ||
                        !rows("QDMessage", KeyPath("messageId") == Value(static_cast<long long>(id))).empty();
        EXPECT_TRUE(rowHasId);
    }
}

TEST_F(MessengerSendingTest, AFullQualityJPEGOverTheLimitIsEncodedAgainAtHalfQuality) {
    answerUploads("1", "http://h/f", "http://h/t");
    std::vector<double> qualities;
    size_t fullSize = 0;
    // The stub records each quality it is asked for. It returns fullSize bytes at quality 1.0 and
    // 777 bytes at any other quality.
    Messenger::setJPEGEncoderForTesting([&](const UIImage&, double quality) -> std::optional<Bytes> {
        qualities.push_back(quality);
        return Bytes(quality == 1.0 ? fullSize : 777, uint8_t(fullSize & 0xff));
    });
    auto image = std::make_shared<UIImage>();
    struct Case {
        size_t full;
        std::vector<double> qualities;
        int storedSize;
    };
    // At 102401 bytes the full-quality encode is over the limit, so a second encode at 0.5 stores
    // 777 bytes. At 102400 bytes the first encode is kept.
    for (const Case& c : {Case{102401, {1.0, 0.5}, 777}, Case{102400, {1.0}, 102400}}) {
        SCOPED_TRACE(c.full);
        qualities.clear();
        fullSize = c.full;
        messenger->sendHolloImageOfSessionAndProgressDelegate(image, holloSession("vovudura" + std::to_string(c.full)));
        EXPECT_EQ(qualities, c.qualities);
        auto stored = rows("QVMessage", KeyPath("session.sessionId") == Value("vovudura" + std::to_string(c.full)));
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0]->valueForKey("fileSize").intValue(), c.storedSize);
    }
    // An image that cannot be encoded sends nothing.
    Messenger::setJPEGEncoderForTesting([](const UIImage&, double) { return std::optional<Bytes>(); });
    messenger->sendHolloImageOfSessionAndProgressDelegate(image, holloSession("vovuduranone"));
    EXPECT_TRUE(rows("QVMessage", KeyPath("session.sessionId") == Value("vovuduranone")).empty());
}

TEST_F(MessengerSendingTest, AFailedUploadAndAnAnswerThatIsNotASuccessAreRetriedByTheUploadTimer) {
    struct Case {
        const char* name;
        TestHTTPResponse firstAnswer;
    };
    // In both cases the first upload fails: once with an unreadable 503 page, once with code 500.
    // The second upload gets addresses.
    const std::vector<Case> cases = {
        {"no answer the client can read", TestHTTPResponse::text("<html>busy</html>", 503)},
        {"code 500", TestHTTPResponse::json(R"({"code":500,"data":{}})")},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Resets the retry state and clears the requests, so one case's wait and uploads don't
        // carry into the next.
        Messenger::resetRetryStateForTesting();
        web.clearRequests();
        std::atomic<int> seen{0};
        web.route(uploadPath(), [&, first = cases[i].firstAnswer](const TestHTTPRequest& r) {
            if (++seen == 1) return first;
            return TestHTTPResponse::json(uploadAnswer(r, "1", "http://h/p" + std::to_string(i), "http://h/q"));
        });
        const std::string chatId = "vovudurachat" + std::to_string(i);
        messenger->sendHolloImageWithDataOfSessionAndProgressDelegate(bytes("pic " + std::to_string(i)),
                                                                      holloSession(chatId));
        Row message = rows("QVMessage", KeyPath("session.sessionId") == Value(chatId)).at(0);
        ASSERT_TRUE(runUntilWithHTTP([&] { return messenger->uploadTimer() != nullptr; }));
        // After the failure the upload timer waits 5 s. The message stays at status 0 and its
        // parameters stay listed.
        EXPECT_EQ(messenger->uploadTimer()->timeInterval(), 5);
        EXPECT_EQ(status(message), 0);
        EXPECT_EQ(Messenger::shareUploadDataParamList().count(), 1u);  // kept for the retry
        // Nothing more at 4.9 s. The retry then lands within 2 s of 0.1 s steps and rewrites the
        // content.
        advance(4.9);
        EXPECT_EQ(uploads().size(), 1u);
        ASSERT_TRUE(advanceUntil([&] { return text(message, "content") == "http://h/p" + std::to_string(i); }, 0.1, 2));
        EXPECT_EQ(uploads().size(), 2u);
        // The success sets the upload wait back to 0 and empties the parameter list. The message
        // is then sent and confirmed.
        EXPECT_EQ(Messenger::uploadInterval(), 0.0f);
        EXPECT_EQ(Messenger::shareUploadDataParamList().count(), 0u);
        ASSERT_TRUE(runUntil([&] { return status(message) == 1; }));
    }
}

TEST_F(MessengerSendingTest, AnUploadRefusedThreeTimesIsGivenUpAndItsMessageFails) {
    // Every upload is refused with code 500. The cases are the product-site ones plus a
    // mobile-site picture stored as QDMessage.
    web.route(uploadPath(), [](const TestHTTPRequest&) { return TestHTTPResponse::json(R"({"code":500,"data":{}})"); });
    std::vector<UploadCase> cases = holloUploadCases("refused");
    cases.push_back({"mobile-site picture", "QDMessage",
                     [&] { messenger->sendImageWithDataOfSessionAndProgressDelegate(bytes("refused 2"), session(0, "cnhkelpono")); },
                     "cnhkelpono"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Messenger::resetRetryStateForTesting();
        web.clearRequests();
        c.send();
        Row message = rows(c.entity, KeyPath("session.sessionId") == Value(c.chatId)).at(0);
        EXPECT_EQ(status(message), Messenger::kMessageStatusSending);
        // Refused at once, after 5 s and after 10 s more: then the message has failed.
        ASSERT_TRUE(advanceUntil([&] { return status(message) != Messenger::kMessageStatusSending; }, 0.5, 30));
        // The number of uploads equals kUploadMaxRefusals. Then the message has failed, its
        // parameters are dropped and no upload timer remains.
        EXPECT_EQ(uploads().size(), size_t(Messenger::kUploadMaxRefusals));
        EXPECT_EQ(status(message), Messenger::kMessageStatusFailed);
        EXPECT_EQ(Messenger::shareUploadDataParamList().count(), 0u);
        EXPECT_EQ(messenger->uploadTimer(), nullptr);
        // Nothing more goes out.
        advance(120);
        runUntilWithHTTP([] { return false; }, 0.2);
        EXPECT_EQ(uploads().size(), size_t(Messenger::kUploadMaxRefusals));
        // The message is never sent, because no upload succeeded.
        EXPECT_EQ(server->packetsOf(IM_REQ_SENDIMMESSAGE).size(), 0u);
    }
}

// The file service refuses the messaging login's token (it has lapsed): trying again would carry
// the same token, so the picture or voice has failed at once ("失败", never left sending), and
// the refusal is announced, once per refused upload, for the application to tell the lapse.
TEST_F(MessengerSendingTest, AnUploadRefusedForTheLoginsTokenFailsAtOnceAndIsAnnounced) {
    // Every upload is answered with code 401.
    web.route(uploadPath(), [](const TestHTTPRequest&) {
        return TestHTTPResponse::json(R"({"code":401,"msg":"token invalid"})");
    });
    // Counts the announcements. It is set back to 0 for each case.
    int announced = 0;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        kMessengerUploadLoginRefused, {}, [&](const std::shared_ptr<NSNotification>&) { ++announced; });
    const std::vector<UploadCase> cases = holloUploadCases("lapsed");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Messenger::resetRetryStateForTesting();
        web.clearRequests();
        announced = 0;
        c.send();
        Row message = rows(c.entity, KeyPath("session.sessionId") == Value(c.chatId)).at(0);
        ASSERT_TRUE(runUntilWithHTTP([&] { return status(message) != Messenger::kMessageStatusSending; }));
        EXPECT_EQ(status(message), Messenger::kMessageStatusFailed);
        EXPECT_EQ(uploads().size(), 1u) << "not tried again";
        EXPECT_EQ(announced, 1);
        EXPECT_EQ(Messenger::shareUploadDataParamList().count(), 0u);
        EXPECT_EQ(messenger->uploadTimer(), nullptr);
        // Two more minutes on the clock bring no retry and no message send.
        advance(120);
        runUntilWithHTTP([] { return false; }, 0.2);
        EXPECT_EQ(uploads().size(), 1u);
        EXPECT_EQ(server->packetsOf(IM_REQ_SENDIMMESSAGE).size(), 0u);
    }
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(MessengerSendingTest, TheAnswerForARowDeletedMeanwhileIsConsumed) {
    // The gate holds the upload's answer until it is opened, so the row can be deleted while the
    // upload is still in flight.
    auto gate = std::make_shared<TestGate>();
    web.route(uploadPath(), [&](const TestHTTPRequest& r) {
        return TestHTTPResponse::json(uploadAnswer(r, "1", "http://h/gone", "http://h/gone-t")).waitFor(gate);
    });
    messenger->sendHolloImageWithDataOfSessionAndProgressDelegate(bytes("deleted picture"), holloSession());
    Row message = rows("QVMessage").at(0);
    messenger->addIntoResentMsgListIfNeed(message);
    Row other = storedHolloText(holloSession("vovuduraother"), "stays");
    messenger->addIntoResentMsgListIfNeed(other);
    ASSERT_TRUE(waitForUploads(1));

    // The chat screen deletes a sending picture: both lists let go of it.
    messenger->deleteResendMsg(message);
    EXPECT_EQ(Messenger::shareUploadDataParamList().count(), 0u);
    EXPECT_EQ(resendList(), Value::array({resendEntry(idOf(other), Messenger::kResendKindHollo)}));
    // The row is deleted and saved before the held answer arrives.
    context()->deleteObject(message);
    env()->saveCoreData();

    // The released answer is consumed without a send and without re-queueing. No timer is armed,
    // and no address is cached under the hash of the bytes.
    gate->open();
    ASSERT_TRUE(runUntilWithHTTP([] { return HTTPEngine::shared().activeTransferCount() == 0; }));
    runUntil([] { return false; }, 0.2);
    EXPECT_EQ(server->packetsOf(IM_REQ_SENDIMMESSAGE).size(), 0u);
    EXPECT_EQ(Messenger::shareUploadDataParamList().count(), 0u);
    EXPECT_EQ(messenger->uploadTimer(), nullptr);
    EXPECT_FALSE(messenger->upLoadImageDefaults()->stringForKey(sha1Text(bytes("deleted picture"))).has_value());

    // Other kinds of rows leave only their resend entry; nil removes the entry of id 0.
    Messenger::shareUploadDataParamList().addObject(
        Value::dictionary({{"message_id", Value(std::to_string(idOf(other)))}}));
    messenger->deleteResendMsg(other);
    EXPECT_EQ(Messenger::shareUploadDataParamList().count(), 1u);
    EXPECT_EQ(resendList(), Value::array());
}

// ----- voice and the mobile site

TEST_F(MessengerSendingTest, AVoiceMessageKeepsItsKeyUntilTheAnswerAndItsWAVCopyFollowsTheAddress) {
    auto gate = std::make_shared<TestGate>();
    web.route(uploadPath(), [&](const TestHTTPRequest& r) {
        // The answer carries type "2" and one address, with no preview.
        return TestHTTPResponse::json(uploadAnswer(r, "2", "http://f:80/v.amr")).waitFor(gate);
    });
    const Bytes amr = bytes("#!AMR 3 seconds");
    const Bytes wav = bytes("RIFF the same as wav");
    // Sends the AMR bytes with a duration of 3 s, the mime type audio/amr and a WAV copy.
    messenger->sendHolloAudioOfSessionAndDurationWithMimeWavDataAndProgressDelegate(amr, holloSession(), 3,
                                                                                     "audio/amr", wav);
    Row message = rows("QVMessage").at(0);
    const std::string key = text(message, "content");
    EXPECT_EQ(message->valueForKey("type").intValue(), 2);
    EXPECT_EQ(message->valueForKey("duration").intValue(), 3);
    EXPECT_EQ(message->valueForKey("fileSize").intValue(), int(amr.size()));
    EXPECT_EQ(text(message, "mimeType"), "audio/amr");
    EXPECT_EQ(text(message, "imagePreviewURL"), "");
    // Under the content key the media cache holds the WAV copy, not the AMR bytes.
    EXPECT_EQ(MediaDataCache::sharedDataCache()->dataForKey(key), wav);
    ASSERT_TRUE(waitForUploads(1));
    // Even after the upload request has arrived, the key stays in content while the answer is
    // held.
    runUntil([] { return false; }, 0.1);
    EXPECT_EQ(text(message, "content"), key);

    gate->open();
    ASSERT_TRUE(runUntilWithHTTP([&] { return text(message, "content") == "http://f/v.amr"; }));
    // The WAV copy moves to the answered address without ":80". The voice bytes get no entry in
    // the upload cache.
    EXPECT_EQ(MediaDataCache::sharedDataCache()->dataForKey("http://f/v.amr"), wav);
    EXPECT_FALSE(messenger->upLoadImageDefaults()->stringForKey(sha1Text(amr)).has_value());
    ASSERT_TRUE(server->waitForPackets(1, IM_REQ_SENDIMMESSAGE));
    auto sent = requestsOf<CImReqSendimmessage>(IM_REQ_SENDIMMESSAGE);
    // Sent as type 2 with the address, no preview, the AMR byte size and duration 3.
    EXPECT_EQ(onlyItem(sent[0].content), (SMsgItem{2, "http://f/v.amr", "", uint32_t(amr.size()), 3}));
}

TEST_F(MessengerSendingTest, ARoomPictureGoesOutAsARoomMessageAfterItsUpload) {
    answerUploads("1", "http://h:80/room.jpg", "http://h:80/room-t.jpg");
    Row room = session(Messenger::kSessionTypeRoom, "room-9");
    // The room picture is stored as QDMessage and goes out as a room send after its upload, never
    // as a single send.
    messenger->sendImageWithDataOfSessionAndProgressDelegate(bytes("room picture"), room);
    Row message = rows("QDMessage").at(0);
    ASSERT_TRUE(waitForUploads(1));
    ASSERT_TRUE(runUntilWithHTTP([&] { return text(message, "content") == "http://h/room.jpg"; }));
    ASSERT_TRUE(server->waitForPackets(1, MPCS_REQ_SENDMSG));
    auto sent = requestsOf<CMpcsReqSendMsg>(MPCS_REQ_SENDMSG);
    EXPECT_EQ(sent[0].roomId, "room-9");
    EXPECT_EQ(sent[0].msgId, idOf(message));
    EXPECT_EQ(onlyItem(sent[0].content).content, "http://h/room.jpg");
    EXPECT_EQ(onlyItem(sent[0].content).previewUrl, "http://h/room-t.jpg");
    EXPECT_TRUE(server->packetsOf(IM_REQ_SENDIMMESSAGE).empty());
    ASSERT_TRUE(runUntil([&] { return status(message) == 1; }));

    // Sent again into a room, the same picture needs no upload.
    messenger->sendImageWithDataOfSessionAndProgressDelegate(bytes("room picture"), room);
    ASSERT_TRUE(server->waitForPackets(2, MPCS_REQ_SENDMSG));
    // Still one upload: the second room send reused the cached address.
    EXPECT_EQ(uploads().size(), 1u);
}

}  // namespace
}  // namespace messenger_test
