// The contact operations over the loopback messaging server, in virtual time:
// what each request carries, how each answer changes the store, what the delegate
// hears, and the failures (refusals, unreadable answers, lost calls, cancels).
#include <atomic>

#include "XQMessengerKit/DataService/Messenger/ContactsTestSupport.h"

namespace contacts_test {
namespace {

using H = BuddyBizHelper;
using CB = BuddyAsyncCallback;

// ---------------------------------------------------------------- friend list

class FriendListTest : public ContactsNetTest {
protected:
    // Two friends (one without a fetched profile) and stamp 7 in the store.
    void storeTwoFriends() {
        // Both rows are marked profileHasUpdated and committed with saveCoreData before the sync
        // reads the store.
        insert("Person", {{"user_id", Value("cnhkelpoann")}, {"isFriend", Value(true)}, {"profileHasUpdated", Value(true)}});
        insert("Person", {{"user_id", Value("cnhkelpobob")}, {"isFriend", Value(true)}, {"profileHasUpdated", Value(true)}});
        env()->saveCoreData();
        H::setLatestSyncFriendsFlag(7);
    }
    // Packs a get-contact response; retcode defaults to 0, the success case.
    static std::string listAnswer(uint32_t stamp, std::vector<SContactInfo> contacts, uint32_t retcode = 0) {
        CImRspGetcontact rsp;
        rsp.retcode = retcode;
        rsp.syncStamp = stamp;
        rsp.contacts.mutableItems() = std::move(contacts);
        return packed(rsp);
    }
};

// The stored stamp 7 and friend count 2 both match the answer. The answer's two ids are entirely
// different, yet the store keeps ann and bob, so a matching stamp and count alone make the sync
// skip the list.
TEST_F(FriendListTest, AnAnswerWithTheSameStampAndCountChangesNothing) {
    storeTwoFriends();
    answer(IM_REQ_GETCONTACT, listAnswer(7, {contact("cnhkelpocat", "Cat"), contact("cnhkelpodan", "Dan")}));
    logic->asyncSyncBuddyListWithServer(ui);
    ASSERT_TRUE(waitForResults(1));
    auto sent = requestsOf<CImReqGetcontact>(IM_REQ_GETCONTACT);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].syncStamp, 7u);
    // The request carries the stored stamp and the stored friend count, which the server uses to
    // decide whether anything changed.
    EXPECT_EQ(sent[0].friendCount, 2u);
    EXPECT_EQ(ui->results[0].type, CB::kOperationGetContact);
    EXPECT_EQ(ui->results[0].error, nullptr);
    EXPECT_EQ(sorted(H::getAllFriendIds()), (std::vector<std::string>{"cnhkelpoann", "cnhkelpobob"}));
    // Drains the loop first, so a profile fetch queued after the result would show up here.
    main->runUntilIdle();
    EXPECT_TRUE(httpRequestsTo(kUsersProfilesPath).empty());
}

// The stamp is still 7, but the answer has five contacts against two stored, so the list replaces
// the stored one.
TEST_F(FriendListTest, AnAnswerThatDiffersOnlyInCountIsAppliedAndAsksForProfiles) {
    storeTwoFriends();
    answer(IM_REQ_GETCONTACT, listAnswer(7, {contact("cnhkelpoann", "Ann"), contact("cnhkelpocat", "Cat", "<c>"),
                                             contact("cnhkelpodan", "Dan"), contact("abc", "short"),
                                             contact("\xFF\xFE", "not a text id")}));
    logic->asyncSyncBuddyListWithServer(ui);
    ASSERT_TRUE(waitForResults(1));
    EXPECT_EQ(ui->results[0].error, nullptr);
    // bob is dropped because he is missing from the answer. The short id "abc" is kept, and the
    // entry with the non-text id is absent.
    EXPECT_EQ(sorted(H::getAllFriendIds()), (std::vector<std::string>{"abc", "cnhkelpoann", "cnhkelpocat", "cnhkelpodan"}));
    EXPECT_FALSE(H::isFriend("cnhkelpobob"));
    EXPECT_EQ(H::getPersonById("cnhkelpocat")->valueForKey("md5_phone").stringValue(), "<c>");
    EXPECT_TRUE(loggedContaining("resetBuddyList exist nil item!"));
    // The stamp stays 7 because the answer carried 7 as well.
    EXPECT_EQ(H::getLatestSyncFriendsFlag(), 7);
    ASSERT_TRUE(runUntil([&] { return httpRequestsTo(kUsersProfilesPath).size() == 1; }));
    // Only cat and dan are requested, each followed by a comma. Ann already had a profile, and
    // "abc" is not asked for.
    EXPECT_EQ(httpRequestsTo(kUsersProfilesPath)[0].formItems()["uids"], "cnhkelpocat,cnhkelpodan,");
}

TEST_F(FriendListTest, ARefusedListChangesNothing) {
    storeTwoFriends();
    // Retcode 5 with a newer stamp 8. Neither the friends nor the stamp 7 are taken from it.
    answer(IM_REQ_GETCONTACT, listAnswer(8, {}, 5));
    logic->asyncSyncBuddyListWithServer(ui);
    ASSERT_TRUE(waitForResults(1));
    EXPECT_EQ(ui->results[0].error, nullptr);  // a refusal ends quietly
    EXPECT_EQ(H::getFriendCount(), 2u);
    EXPECT_EQ(H::getLatestSyncFriendsFlag(), 7);
}

TEST_F(FriendListTest, FailuresWithAnEmptyListRetryThenDropThenRetry) {
    // A nullopt answer makes the server stay silent, so each request fails by timing out. The
    // store is empty here, with no friends and no stamp.
    answer(IM_REQ_GETCONTACT, std::nullopt);
    auto sentCount = [&] { return server->packetsOf(IM_REQ_GETCONTACT).size(); };
    logic->asyncSyncBuddyListWithServer(ui);
    ASSERT_TRUE(server->waitForPackets(1, IM_REQ_GETCONTACT));
    // First failure: one silent retry.
    ASSERT_TRUE(waitForFailures([&] { return sentCount() == 2; }));
    // After the first failure the retry counter is 1 and a second request has gone out.
    EXPECT_EQ(CB::friendListRetryCount(), 1);
    // Second failure: dropped.
    ASSERT_TRUE(waitForFailures([&] { return CB::friendListRetryCount() == 0; }));
    EXPECT_EQ(net->pendingCallCount(), 0u);
    // After the second failure the counter returns to 0, no call is pending and no third request
    // is sent.
    EXPECT_EQ(sentCount(), 2u);
    // The next failure retries again.
    logic->asyncSyncBuddyListWithServer(nullptr);
    ASSERT_TRUE(server->waitForPackets(3, IM_REQ_GETCONTACT));
    ASSERT_TRUE(waitForFailures([&] { return sentCount() == 4; }));
    EXPECT_TRUE(ui->results.empty());  // never reported
}

TEST_F(FriendListTest, AnAnsweredRetryResetsTheCounter) {
    auto received = std::make_shared<std::atomic<int>>(0);
    const std::string emptyList = listAnswer(0, {});
    // The first request of each pair goes unanswered, the second is answered.
    server->setHandler(IM_REQ_GETCONTACT, [received, emptyList](const TestIMPacket&) -> std::optional<std::string> {
        return ++*received % 2 == 1 ? std::nullopt : std::optional<std::string>(emptyList);
    });
    auto sentCount = [&] { return server->packetsOf(IM_REQ_GETCONTACT).size(); };
    // Round 1 sends requests 1 and 2, round 2 sends 3 and 4. If the answered retry did not reset
    // the counter, round 2's failure would be dropped and the count would stay at 3.
    for (size_t round = 1; round <= 2; ++round) {
        logic->asyncSyncBuddyListWithServer(nullptr);
        // The failure retries, and the answer to the retry sets the counter back, so
        // that the next round's failure retries again.
        ASSERT_TRUE(waitForFailures([&] { return sentCount() == 2 * round; })) << round;
        ASSERT_TRUE(runUntil([&] { return net->pendingCallCount() == 0 && CB::friendListRetryCount() == 0; }));
    }
}

TEST_F(FriendListTest, AFailureWithFriendsAndAStampNeitherRetriesNorReports) {
    storeTwoFriends();
    answer(IM_REQ_GETCONTACT, std::nullopt);
    logic->asyncSyncBuddyListWithServer(ui);
    ASSERT_TRUE(server->waitForPackets(1, IM_REQ_GETCONTACT));
    // The test drops its own reference, so expiry shows that the library has released the
    // delegate.
    std::weak_ptr<RecordingBuddyDelegate> held = ui;
    ui.reset();
    // The delegate is let go, without being told, once the failure has arrived.
    ASSERT_TRUE(waitForFailures([&] { return held.expired(); }));
    // With stored friends and a stamp, a failure is neither retried nor reported to the delegate.
    EXPECT_EQ(net->pendingCallCount(), 0u);  // no retry
    main->runUntilIdle();
    EXPECT_EQ(server->packetsOf(IM_REQ_GETCONTACT).size(), 1u);
    EXPECT_EQ(CB::friendListRetryCount(), 0);
}

// ---------------------------------------------------------------- product-site list

TEST_F(ContactsNetTest, ProductSiteListAsksForGroupsFirstAndKeepsTheStamp) {
    // Records each stamp passed to the installed contact-group requester.
    std::vector<int32_t> groupStamps;
    H::setQVGroupStamp(12);
    H::setLatestSyncHolloFriendsFlag(4);
    logic->setHolloGroupInfoRequester([&](int32_t stamp) { groupStamps.push_back(stamp); });
    CImRspGetQdqvContact rsp;
    rsp.syncStamp = 3000000000u;
    rsp.contacts.mutableItems() = {contact("vovuduraqa", "阿甲", "", int64_t(3000000000)),
                                   contact("vovuduraqb", "", "", 0)};
    answer(IM_REQ_GETQDQVCONTACT, packed(rsp));
    EXPECT_TRUE(logic->asyncUpdateHolloContactListFromServer(ui));
    // Checked before any result arrives: the group requester runs synchronously with group stamp
    // 12, before the list request is answered.
    EXPECT_EQ(groupStamps, std::vector<int32_t>{12});
    ASSERT_TRUE(waitForResults(1));
    EXPECT_EQ(ui->results[0].type, CB::kOperationGetHolloContact);
    EXPECT_EQ(ui->results[0].error, nullptr);
    // The request carries the product-site stamp 4, not the group stamp 12.
    EXPECT_EQ(requestsOf<CImReqGetQdqvContact>(IM_REQ_GETQDQVCONTACT)[0].syncStamp, 4);
    EXPECT_EQ(sorted(H::getAllHolloFriendIds()), (std::vector<std::string>{"vovuduraqa", "vovuduraqb"}));
    // An empty nickname does not stay empty; for id vovuduraqb the test expects "qb".
    EXPECT_EQ(H::getHolloPersonById("vovuduraqb")->valueForKey("qd_nick").stringValue(), "qb");
    // The group id comes from the fourth contact() argument given to vovuduraqa.
    EXPECT_NE(H::getQVGroup(3000000000ull), nullptr);
    EXPECT_EQ(H::getLatestSyncHolloFriendsFlag(), 3000000000u);
    EXPECT_TRUE(loggedContaining("cntid=vovuduraqa, nickname=阿甲, groupid=3000000000"));

    // The same stamp again: nothing is applied.
    insert("QVPerson", {{"qd_id", Value("vovuduraqz")}, {"isFriend", Value(true)}});
    // Without a requester the call logs a skip and still sends the list request.
    logic->setHolloGroupInfoRequester(nullptr);
    logic->asyncUpdateHolloContactListFromServer(ui);
    EXPECT_TRUE(loggedContaining("asyncUpdateHolloContactListFromServer: no contact-group request installed, skipped"));
    ASSERT_TRUE(waitForResults(2));
    EXPECT_EQ(requestsOf<CImReqGetQdqvContact>(IM_REQ_GETQDQVCONTACT)[1].syncStamp, int32_t(3000000000u));
    // vovuduraqz is in no answer but stays a friend, which shows that the repeated stamp left the
    // list unapplied.
    EXPECT_TRUE(H::getHolloPersonById("vovuduraqz")->valueForKey("isFriend").boolValue());
}

// ---------------------------------------------------------------- adding

class AddTest : public ContactsNetTest {
protected:
    static std::string addAnswer(uint32_t retcode, uint8_t addResult, uint32_t stamp = 0) {
        CImRspAddcontactNew rsp;
        rsp.retcode = retcode;
        rsp.addResult = addResult;
        rsp.rspValue4 = stamp;
        return packed(rsp);
    }
};

TEST_F(AddTest, ASuccessfulAddReportsTheFriendAndAsksForTheProfile) {
    answer(IM_REQ_ADDCONTACTNEW, addAnswer(0, 0, 31));
    logic->asyncAddBuddyAndNameAndUI("cnhkelpoann", "安妮", ui);
    ASSERT_TRUE(waitForResults(1));
    EXPECT_EQ(ui->results[0].type, CB::kOperationAddContact);
    EXPECT_EQ(ui->results[0].error, nullptr);
    EXPECT_EQ(ui->results[0].info.get("friendId").stringValue(), "cnhkelpoann");
    auto ann = H::getFriendById("cnhkelpoann");
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->valueForKey("name").stringValue(), "安妮");
    // The answer's stamp 31 becomes the stored friends stamp.
    EXPECT_EQ(H::getLatestSyncFriendsFlag(), 31);
    ASSERT_TRUE(runUntil([&] { return httpRequestsTo(kUserProfilePath).size() == 1; }));
    EXPECT_EQ(httpRequestsTo(kUserProfilePath)[0].queryItem("uid"), "cnhkelpoann");

    // The three kinds of add differ in type and message only.
    logic->asyncAddBuddyWithChatAndNameAndUI("cnhkelpobob", "Bob", nullptr);
    // These two calls pass nullptr delegates, so the test waits on the store instead of on
    // results.
    logic->asyncAddBuddyWithMsgAndNameAndMsgAndUI("cnhkelpocat", "Cat", "我是小王", nullptr);
    ASSERT_TRUE(server->waitForPackets(3, IM_REQ_ADDCONTACTNEW));
    auto sent = requestsOf<CImReqAddcontactNew>(IM_REQ_ADDCONTACTNEW);
    EXPECT_EQ(sent[0].contact.contactId, "cnhkelpoann");
    EXPECT_EQ(sent[0].contact.nickname, "安妮");
    // Plain add sends type 0 and an empty message, add-with-chat sends type 2, and
    // add-with-message sends type 1 with its text.
    EXPECT_EQ(sent[0].addType, 0);
    EXPECT_EQ(sent[0].addMessage, "");
    EXPECT_EQ(sent[1].addType, 2);
    EXPECT_EQ(sent[2].addType, 1);
    EXPECT_EQ(sent[2].addMessage, "我是小王");
    ASSERT_TRUE(runUntil([&] { return H::isFriend("cnhkelpobob") && H::isFriend("cnhkelpocat"); }));
}

TEST_F(AddTest, AnAddThatWaitsForTheOtherSideAddsNobody) {
    answer(IM_REQ_ADDCONTACTNEW, addAnswer(0, 1, 31));
    logic->asyncAddBuddyAndNameAndUI("cnhkelpoann", "Ann", ui);
    ASSERT_TRUE(waitForResults(1));
    EXPECT_EQ(ui->results[0].error, nullptr);
    EXPECT_TRUE(ui->results[0].info.empty());
    EXPECT_EQ(H::getPersonById("cnhkelpoann"), nullptr);
    // The answer's stamp 31 is ignored when nobody is added.
    EXPECT_EQ(H::getLatestSyncFriendsFlag(), 0);
}

TEST_F(AddTest, ARefusedAddReportsTheServersCode) {
    answer(IM_REQ_ADDCONTACTNEW, addAnswer(4, 0));
    logic->asyncAddBuddyAndNameAndUI("cnhkelpoann", "Ann", ui);
    ASSERT_TRUE(waitForResults(1));
    ASSERT_NE(ui->results[0].error, nullptr);
    EXPECT_EQ(ui->results[0].error->domain(), "buddy");
    // A refused add passes the server's retcode through unchanged. Ack, delete, rename and search
    // refusals instead report -254.
    EXPECT_EQ(ui->results[0].error->code(), 4);
    EXPECT_EQ(H::getPersonById("cnhkelpoann"), nullptr);
}

TEST_F(ContactsNetTest, AnsweringAnAddRequest) {
    CImRspAddcntackNew rsp;
    rsp.rspValue4 = 17;
    answer(IM_REQ_ADDCNTACKNEW, packed(rsp));
    // 65 bytes long; the test expects this id to go out empty.
    const std::string longId(65, 'x');
    logic->asyncAddBuddyAckWithTypeWithMsgWithMyNameAndUI(longId, 0, std::nullopt, std::nullopt, ui);
    logic->asyncAddBuddyAckWithTypeWithMsgWithMyNameAndUI("cnhkelpoann", 0, std::string("好的"), std::string("我"), ui);
    logic->asyncAddBuddyAckWithTypeWithMsgWithMyNameAndUI("cnhkelpobob", 2, std::nullopt, std::nullopt, ui);
    ASSERT_TRUE(waitForResults(3));
    auto sent = requestsOf<CImReqAddcntackNew>(IM_REQ_ADDCNTACKNEW);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].contactId, "");  // 65 bytes do not go out
    EXPECT_EQ(sent[0].accept, 0);
    EXPECT_EQ(sent[1].contactId, "cnhkelpoann");
    EXPECT_EQ(sent[1].ackMessage, "好的");
    EXPECT_EQ(sent[1].myName, "我");
    // Type 2 goes out as accept 1, and type 0 as accept 0.
    EXPECT_EQ(sent[2].accept, 1);
    for (const auto& r : ui->results) {
        EXPECT_EQ(r.type, CB::kOperationAddContactAck);
        EXPECT_EQ(r.error, nullptr);
    }
    // Flag 0 adds the asker (with the name given); flag 1 and an id sent empty add nobody.
    EXPECT_EQ(rowCount("Person"), 1u);
    ASSERT_NE(H::getFriendById("cnhkelpoann"), nullptr);
    // The friend's name comes from the myName argument, not from the ack message.
    EXPECT_EQ(H::getFriendById("cnhkelpoann")->valueForKey("name").stringValue(), "我");
    EXPECT_EQ(H::getLatestSyncFriendsFlag(), 17);

    // Reuses the response with retcode 2. The stamp 17 is still inside, yet cat is not added and
    // the error is -254, not 2.
    rsp.retcode = 2;
    answer(IM_REQ_ADDCNTACKNEW, packed(rsp));
    logic->asyncAddBuddyAckWithTypeWithMsgWithMyNameAndUI("cnhkelpocat", 0, std::nullopt, std::nullopt, ui);
    ASSERT_TRUE(waitForResults(4));
    ASSERT_NE(ui->results[3].error, nullptr);
    EXPECT_EQ(ui->results[3].error->code(), -254);
    EXPECT_EQ(H::getPersonById("cnhkelpocat"), nullptr);
}

// ---------------------------------------------------------------- deleting and renaming

TEST_F(ContactsNetTest, ADeleteRemovesTheFriendsOnlyWhenTheServerAgrees) {
    insert("Person", {{"user_id", Value("cnhkelpoann")}, {"isFriend", Value(true)}});
    insert("Person", {{"user_id", Value("cnhkelpobob")}, {"isFriend", Value(true)}});
    env()->saveCoreData();
    H::setLatestSyncFriendsFlag(5);
    CImRspDelcontact rsp;
    // A refusal carrying stamp 99; both friends stay and the error is -254.
    rsp.retcode = 1;
    rsp.rspValue3 = 99;
    answer(IM_REQ_DELCONTACT, packed(rsp));
    logic->asyncDelBuddysAndUI({"cnhkelpoann", "cnhkelpobob"}, ui);
    ASSERT_TRUE(waitForResults(1));
    EXPECT_EQ(requestsOf<CImReqDelcontact>(IM_REQ_DELCONTACT)[0].contactIds.size(), 2u);
    EXPECT_EQ(ui->results[0].type, CB::kOperationDelContact);
    ASSERT_NE(ui->results[0].error, nullptr);
    EXPECT_EQ(ui->results[0].error->code(), -254);
    EXPECT_EQ(H::getFriendCount(), 2u);

    rsp.retcode = 0;
    answer(IM_REQ_DELCONTACT, packed(rsp));
    logic->asyncDelBuddysAndUI({"cnhkelpoann"}, ui);
    ASSERT_TRUE(waitForResults(2));
    EXPECT_EQ(ui->results[1].error, nullptr);
    EXPECT_EQ(H::getAllFriendIds(), std::vector<std::string>{"cnhkelpobob"});
    // A successful delete removes the friend mark but keeps the Person row. Neither answer's stamp
    // (99) replaces the stored 5.
    EXPECT_NE(H::getPersonById("cnhkelpoann"), nullptr);
    EXPECT_EQ(H::getLatestSyncFriendsFlag(), 5);
}

TEST_F(ContactsNetTest, ARenameStoresTheRemark) {
    insert("Person", {{"user_id", Value("cnhkelpoann")}, {"name", Value("Ann")}, {"isFriend", Value(true)}});
    env()->saveCoreData();
    CImRspChgcontact rsp;
    // Unlike delete, the rename's rspValue3 (44) becomes the stored friends stamp.
    rsp.rspValue3 = 44;
    answer(IM_REQ_CHGCONTACT, packed(rsp));
    logic->asyncModifyContactNicknameNewNameAndUI("cnhkelpoann", "老同学", ui);
    ASSERT_TRUE(waitForResults(1));
    auto sent = requestsOf<CImReqChgcontact>(IM_REQ_CHGCONTACT);
    ASSERT_EQ(sent[0].changes.size(), 1u);
    // changeFlags 1 marks a nickname-only change.
    EXPECT_EQ(sent[0].changes[0].changeFlags, 1);
    EXPECT_EQ(sent[0].changes[0].nickname, "老同学");
    EXPECT_EQ(ui->results[0].type, CB::kOperationChgContact);
    EXPECT_EQ(ui->results[0].error, nullptr);
    // The display name is the stored name followed by the remark in parentheses.
    EXPECT_EQ(H::getUserDisplayNameById("cnhkelpoann"), "Ann(老同学)");
    EXPECT_EQ(H::getLatestSyncFriendsFlag(), 44);

    rsp.retcode = 3;
    answer(IM_REQ_CHGCONTACT, packed(rsp));
    logic->asyncModifyContactNicknameNewNameAndUI("cnhkelpoann", "x", ui);
    ASSERT_TRUE(waitForResults(2));
    EXPECT_EQ(ui->results[1].error->code(), -254);
    // A refused rename leaves the earlier remark in place.
    EXPECT_EQ(H::getUserDisplayNameById("cnhkelpoann"), "Ann(老同学)");
}

// ---------------------------------------------------------------- searching

TEST_F(ContactsNetTest, ASearchReportsThePeopleInOrderWithTheSearchType) {
    CImRspSearchLatentContact rsp;
    for (int i = 0; i < 3; ++i) {
        SLatentContact p;
        p.userId = "cnhkelpo" + std::to_string(i);
        p.nickname = i == 1 ? std::string("\xC3") : "人" + std::to_string(i);  // a cut sequence arrives empty
        p.reason = "附近";
        // Distances 0, 100 and 200 and genders 0 to 2 make each person's fields distinct, so the
        // order can be checked.
        p.distance = 100 * i;
        p.gender = i;
        p.avatar = "http://img/" + std::to_string(i);
        p.signature = "sig";
        rsp.persons.mutableItems().push_back(p);
    }
    answer(IM_REQ_SEARCHLATENTCONTACT, packed(rsp));
    // A nonzero sequence number identifies the call for cancelAsyncRequest.
    uint32_t seq = logic->asyncGetPersonsByClickAndLatitudeAndDelegate(120.5, 30.25, ui);
    EXPECT_NE(seq, 0u);
    ASSERT_TRUE(waitForResults(1));
    auto sent = requestsOf<CImReqSearchLatentContact>(IM_REQ_SEARCHLATENTCONTACT);
    // This search sends type 2 with the first argument as longitude and the second as latitude.
    EXPECT_EQ(sent[0].searchType, 2u);
    EXPECT_EQ(sent[0].longitude, 120.5);
    EXPECT_EQ(sent[0].latitude, 30.25);
    const auto& r = ui->results[0];
    EXPECT_EQ(r.type, CB::kOperationSearch);
    EXPECT_EQ(r.error, nullptr);
    // The reported actionType repeats the request's search type.
    EXPECT_EQ(r.info.get("actionType").intValue(), 2);
    Value friends = r.info.get("friends");
    ASSERT_EQ(friends.count(), 3u);
    for (int i = 0; i < 3; ++i) {
        auto info = friends[i].objectAs<SearchFriendInfo>();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->userId, "cnhkelpo" + std::to_string(i));
        EXPECT_EQ(info->nickname, i == 1 ? "" : "人" + std::to_string(i));
        EXPECT_EQ(info->distance, 100 * i);
        EXPECT_EQ(info->gender, i);
        EXPECT_EQ(info->avatar, "http://img/" + std::to_string(i));
        EXPECT_EQ(info->valueForKey("reason").stringValue(), "附近");
    }

    // The other searches send their types and positions; a refusal gives -254.
    rsp.retcode = 1;
    // One refusal answers all three following searches, and results arrive in call order.
    answer(IM_REQ_SEARCHLATENTCONTACT, packed(rsp));
    logic->asyncGetPotentialFriends(ui);
    logic->asyncGetNearbyPersonsAndLatitudeAndDelegate(1.5, 2.5, ui);
    logic->clearLocationInfoWithDelegate(ui);
    ASSERT_TRUE(waitForResults(4));
    sent = requestsOf<CImReqSearchLatentContact>(IM_REQ_SEARCHLATENTCONTACT);
    // Potential-friends search sends type 0 with a zero position, nearby sends type 1, and
    // clearing the location sends type 3.
    EXPECT_EQ(sent[1].searchType, 0u);
    EXPECT_EQ(sent[1].longitude, 0);
    EXPECT_EQ(sent[2].searchType, 1u);
    EXPECT_EQ(sent[2].latitude, 2.5);
    EXPECT_EQ(sent[3].searchType, 3u);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(ui->results[i].error->code(), -254);
}

// ---------------------------------------------------------------- failures

TEST_F(ContactsNetTest, UnreadableAnswersAreLoggedAndChangeNothing) {
    insert("Person", {{"user_id", Value("cnhkelpoann")}, {"isFriend", Value(true)}});
    env()->saveCoreData();
    H::setLatestSyncFriendsFlag(5);
    struct Case {
        uint32_t cmdid;
        std::function<void()> start;
        int64_t code;
        std::string logText;
    } cases[] = {
        {IM_REQ_GETCONTACT, [&] { logic->asyncSyncBuddyListWithServer(ui); }, 253,
         "processGetContactResult unpackData Failed, ret="},
        {IM_REQ_GETQDQVCONTACT, [&] { logic->asyncUpdateHolloContactListFromServer(ui); }, 253,
         "processGetHolloContactResult unpackData Failed, ret="},
        {IM_REQ_ADDCONTACTNEW, [&] { logic->asyncAddBuddyAndNameAndUI("cnhkelpozed", "Zed", ui); }, -3,
         "processAddContactResult unpackData Failed, ret="},
        {IM_REQ_ADDCNTACKNEW,
         [&] { logic->asyncAddBuddyAckWithTypeWithMsgWithMyNameAndUI("cnhkelpozed", 0, std::nullopt, std::nullopt, ui); },
         -3, "processAddContactResult unpackData Failed, ret="},
        {IM_REQ_DELCONTACT, [&] { logic->asyncDelBuddysAndUI({"cnhkelpoann"}, ui); }, -3,
         "processDelContactResult unpackData Failed, ret="},
        {IM_REQ_CHGCONTACT, [&] { logic->asyncModifyContactNicknameNewNameAndUI("cnhkelpoann", "x", ui); }, -3,
         "processChgContactResult unpackData Failed, ret="},
        {IM_REQ_SEARCHLATENTCONTACT, [&] { logic->asyncGetPotentialFriends(ui); }, -3,
         "processSearchFriendResult unpackData Failed, ret="},
    };
    size_t n = 0;
    for (const auto& c : cases) {
        // A text where the return code should be (bodies come back zero-filled to
        // the cipher's block, so a record cut short would read on into the zeros).
        answer(c.cmdid, std::string("\x05\x40", 2));
        c.start();
        // Each case adds exactly one result, so n tracks how many have arrived.
        ASSERT_TRUE(waitForResults(++n)) << std::hex << c.cmdid;
        const auto& r = ui->results.back();
        // The reported operation type follows from the command id.
        EXPECT_EQ(r.type, CB::operationTypeForCommand(c.cmdid));
        ASSERT_NE(r.error, nullptr) << std::hex << c.cmdid;
        EXPECT_EQ(r.error->domain(), "buddy");
        EXPECT_EQ(r.error->code(), c.code) << std::hex << c.cmdid;
        EXPECT_TRUE(loggedContaining(c.logText + "5")) << c.logText;
    }
    // Only the search failure log adds "OUT" after the return code.
    EXPECT_TRUE(loggedContaining("processSearchFriendResult unpackData Failed, ret=5 OUT"));
    // The failed answers leave friends, comments, the stamp and the row count as they were before
    // the loop.
    EXPECT_EQ(H::getAllFriendIds(), std::vector<std::string>{"cnhkelpoann"});
    EXPECT_EQ(H::getPersonById("cnhkelpoann")->valueForKey("comments").stringValue(), "");
    EXPECT_EQ(H::getLatestSyncFriendsFlag(), 5);
    EXPECT_EQ(rowCount("Person"), 1u);
}

TEST_F(ContactsNetTest, ALostCallReportsMinusOneOfTheDomainBuddyAndLetsTheDelegateGo) {
    // A delegate that copies what it hears to the test, so that the test need not hold it.
    class Teller : public BuddyUIDelegate {
    public:
        // Holds a reference to the test's vector, which outlives the delegate.
        explicit Teller(std::vector<RecordingBuddyDelegate::Result>& out) : out_(out) {}
        void onBudyyOpResultWithInfoWithError(int32_t type, const Dictionary& info,
                                              const std::shared_ptr<NSError>& error) override {
            out_.push_back({type, info, error});
        }

    private:
        std::vector<RecordingBuddyDelegate::Result>& out_;
    };
    std::vector<RecordingBuddyDelegate::Result> told;
    answer(IM_REQ_CHGCONTACT, std::nullopt);
    auto delegate = std::make_shared<Teller>(told);
    std::weak_ptr<Teller> held = delegate;
    // Moved in, so after this line only the library holds the delegate.
    logic->asyncModifyContactNicknameNewNameAndUI("cnhkelpoann", "x", std::move(delegate));
    ASSERT_TRUE(server->waitForPackets(1, IM_REQ_CHGCONTACT));
    EXPECT_FALSE(held.expired());  // the callback holds it until it has told it
    ASSERT_TRUE(waitForFailures([&] { return told.size() == 1; }));
    EXPECT_EQ(told[0].type, CB::kOperationChgContact);
    EXPECT_TRUE(told[0].info.empty());
    ASSERT_NE(told[0].error, nullptr);
    EXPECT_EQ(told[0].error->domain(), "buddy");
    // A call lost to the timeout reports -1 in domain "buddy", with empty info.
    EXPECT_EQ(told[0].error->code(), -1);
    main->runUntilIdle();
    // The callback releases the delegate once it has run and the loop is drained.
    EXPECT_TRUE(held.expired());
}

TEST_F(ContactsNetTest, ACancelledCallNeverCallsBack) {
    CImRspSearchLatentContact rsp;
    answer(IM_REQ_SEARCHLATENTCONTACT, packed(rsp));
    uint32_t seq = logic->asyncGetPotentialFriends(ui);
    logic->cancelAsyncRequest(seq);
    ASSERT_TRUE(server->waitForPackets(1, IM_REQ_SEARCHLATENTCONTACT));
    // A later call is answered; the cancelled one never is.
    logic->asyncGetPotentialFriends(ui);
    ASSERT_TRUE(waitForResults(1));
    // Advancing time and draining the loop gives the cancelled call every chance to time out or be
    // answered; it still adds no result.
    advance(6);
    main->runUntilIdle();
    EXPECT_EQ(ui->results.size(), 1u);
}

// ---------------------------------------------------------------- texts and the address book

TEST(BuddyBizLogicTexts, ErrorTexts) {
    struct Case {
        int code;
        std::string text;
    } cases[] = {
        {1, "不能重复发送验证消息"}, {3, "添加好友人数已达上限！"}, {4, "今日添加好友人数已达上限，请明天再试。"},
        {5, "对方需要验证"},         {9, "对方拒绝任何人加为好友"}, {-1, "无网络连接，请联网后重试"},
        {-2, "操作超时"},            {77, "发生未知错误(77)"},      {-254, "发生未知错误(-254)"},
    };
    // Codes without their own text, such as 77 and -254, fall back to a generic text with the code
    // in parentheses.
    for (const auto& c : cases) EXPECT_EQ(BuddyBizLogic::getBuddyBizLogicErrorInfoString(c.code), c.text) << c.code;
}

}  // namespace
}  // namespace contacts_test
