// The contact rows of the messaging store: lookups, friend lists of both sites,
// groups, display and section names, and the sync stamps.
#include <algorithm>

#include "Platform/RunLoop/NSRunLoop.h"
#include "XQMessengerKit/DataService/Messenger/ContactsTestSupport.h"

namespace contacts_test {
namespace {

using H = BuddyBizHelper;

TEST_F(ContactsStoreTest, LookupsFindTheirRowsAndSetsCountThem) {
    // Ann carries an md5_phone so getPersonByPhone can find her by that value; Bob is blacklisted
    // and a contact but not a friend; Cat is both a friend and a contact.
    insert("Person", {{"user_id", Value("cnhkelpoann")}, {"md5_phone", Value("<aa>")}, {"isFriend", Value(true)}});
    insert("Person", {{"user_id", Value("cnhkelpobob")}, {"isBlacklist", Value(true)}, {"isContacts", Value(true)}});
    insert("Person", {{"user_id", Value("cnhkelpocat")}, {"isFriend", Value(true)}, {"isContacts", Value(true)}});
    // Two QVPerson rows keyed by qd_id, only the first a friend, give the product-site answers
    // below: two rows, one friend id, a friend count of 1.
    insert("QVPerson", {{"qd_id", Value("vovuduraqa")}, {"isFriend", Value(true)}});
    insert("QVPerson", {{"qd_id", Value("vovuduraqb")}});
    insert("Session", {{"sessionId", Value("s-1")}});
    insert("QVSession", {{"sessionId", Value("q-1")}});
    // The one group row has gid 7 and parent 3, so lookups of gid 8 below show the answers for a
    // gid with no row.
    insert("QVGroup", {{"gid", Value(int64_t(7))}, {"name", Value("同事")}, {"parent", Value(int64_t(3))}});

    EXPECT_EQ(H::getPersonById("cnhkelpobob")->valueForKey("user_id").stringValue(), "cnhkelpobob");
    EXPECT_EQ(H::getPersonByPhone("<aa>")->valueForKey("user_id").stringValue(), "cnhkelpoann");
    // getFriendById needs both a row and its isFriend flag, which is why Bob's row, present but
    // not a friend, yields null on the next line.
    EXPECT_NE(H::getFriendById("cnhkelpoann"), nullptr);
    EXPECT_EQ(H::getFriendById("cnhkelpobob"), nullptr);  // a row, but no friend
    EXPECT_EQ(H::getPersonById("cnhkelpozed"), nullptr);
    EXPECT_NE(H::getHolloPersonById("vovuduraqb"), nullptr);
    EXPECT_EQ(H::getSessionById("s-1")->valueForKey("sessionId").stringValue(), "s-1");
    // Sessions of the two sites live in separate entities, so an id stored only in QVSession is
    // not found by getSessionById.
    EXPECT_EQ(H::getSessionById("q-1"), nullptr);  // the other site's session
    EXPECT_NE(H::getQVSessionById("q-1"), nullptr);

    EXPECT_TRUE(H::isFriend("cnhkelpoann"));
    EXPECT_FALSE(H::isFriend("cnhkelpobob"));
    EXPECT_FALSE(H::isFriend("cnhkelpozed"));
    // The test does not rely on the order of the friend ids, so they are sorted before the
    // compare.
    EXPECT_EQ(sorted(H::getAllFriendIds()), (std::vector<std::string>{"cnhkelpoann", "cnhkelpocat"}));
    EXPECT_EQ(H::getFriendCount(), 2u);
    // Bob is the only row with isBlacklist set, and both blacklist getters must return that single
    // id.
    EXPECT_EQ(H::getAllBlackListIds(), std::vector<std::string>{"cnhkelpobob"});
    EXPECT_EQ(H::getBlacklistIds(), std::vector<std::string>{"cnhkelpobob"});
    // The contacts count reads isContacts, which Bob and Cat carry; Bob's blacklist flag does not
    // take him out of the count.
    EXPECT_EQ(H::getContactsCount(), 2u);
    EXPECT_EQ(H::getAllHolloPersons().size(), 2u);
    EXPECT_EQ(H::getAllHolloFriendIds(), std::vector<std::string>{"vovuduraqa"});
    EXPECT_EQ(H::getHolloFriendCount(), 1u);
    EXPECT_EQ(H::getAllHolloGroups().size(), 1u);
    EXPECT_EQ(H::getQVGroupName(7), std::optional<std::string>("同事"));
    // A gid with no row gives nullopt for the name, not an empty string.
    EXPECT_EQ(H::getQVGroupName(8), std::nullopt);
    EXPECT_EQ(H::getParentGroupId(7), 3u);
    // A gid with no row gives a parent id with all 64 bits set, not 0, which keeps 0 usable as a
    // real parent (see GroupsAreMadeForUnknownIds).
    EXPECT_EQ(H::getParentGroupId(8), 0xFFFFFFFFFFFFFFFFull);
}

TEST_F(ContactsStoreTest, WithoutAStoreLookupsFindNothingAndChangesDoNothing) {
    // After the manual logout the environment holds no context, and each helper below must cope
    // with that: lookups give null or 0, and writes have no effect.
    env()->manualLogout();
    EXPECT_EQ(env()->managedObjectContext(), nullptr);
    EXPECT_EQ(H::getPersonById("cnhkelpoann"), nullptr);
    EXPECT_EQ(H::getFriendCount(), 0u);
    // Adding a person without a store returns null instead of a row.
    EXPECT_EQ(H::addPersonWithTypeWithNameWithTxWithGetProf("cnhkelpoann", true, "Ann", true, false), nullptr);
    H::addFriendWithNicknameAndMd5Phone("cnhkelpoann", "Ann", "");
    // Even without a store, the reset still returns one id for the one entry it was given.
    EXPECT_TRUE(BuddyBizDB::sharedInstance()->resetBuddyListForList(3, {friendEntry("cnhkelpoann")}).size() == 1);
    // With no UserInfo row to read, the friends stamp reads 0.
    EXPECT_EQ(H::getLatestSyncFriendsFlag(), 0);
}

TEST_F(ContactsStoreTest, DisplayNamesAnswerAsTheAccountEnvironment) {
    // Ann has both a name and a remark in comments, Bob an empty remark, and Cat an empty name;
    // the cases below show how each combination is shown.
    insert("Person", {{"user_id", Value("cnhkelpoann")}, {"name", Value("Ann")}, {"comments", Value("同学")}});
    insert("Person", {{"user_id", Value("cnhkelpobob")}, {"name", Value("Bob")}, {"comments", Value("")}});
    insert("Person", {{"user_id", Value("cnhkelpocat")}, {"name", Value("")}});
    insert("QVPerson", {{"qd_id", Value("vovuduraqa")}, {"qd_nick", Value("小王")}});
    insert("QVPerson", {{"qd_id", Value("vovuduraqb")}, {"qd_nick", Value("")}});
    // Each case gives the expected messaging name and product-site name. Ids without a row fall
    // back to the id with its first eight characters dropped, as in cnhkelpodan giving dan. An id
    // of exactly eight characters, such as vovudura, is kept whole, and so is a short id such as
    // abc.
    struct Case {
        std::string id;
        std::string person;
        std::string hollo;
    } cases[] = {
        {"cnhkelpoann", "Ann(同学)", "ann"}, {"cnhkelpobob", "Bob", "bob"},  {"cnhkelpocat", "cat", "cat"},
        {"cnhkelpodan", "dan", "dan"},       {"vovuduraqa", "qa", "小王"},    {"vovuduraqb", "qb", "qb"},
        {"vovudura", "vovudura", "vovudura"}, {"abc", "abc", "abc"},
    };
    for (const auto& c : cases) {
        // A name with a non-empty remark is shown as name(remark), as with Ann(同学); an empty
        // remark shows the name alone, and an empty name falls back to the shortened id.
        EXPECT_EQ(H::getUserDisplayNameById(c.id), c.person) << c.id;
        // Each result is also compared with the account environment's own method, so the helper
        // and the environment must agree on every case.
        EXPECT_EQ(H::getUserDisplayNameById(c.id), env()->getUserDisplayNameById(c.id)) << c.id;
        // The product-site name uses the QVPerson qd_nick when it is non-empty (vovuduraqa gives
        // 小王) and otherwise the shortened id, even when a Person row has a name, as Ann does.
        EXPECT_EQ(H::getHolloUserDisplayNameById(c.id), c.hollo) << c.id;
        EXPECT_EQ(H::getHolloUserDisplayNameById(c.id), env()->getHolloUserDisplayNameById(c.id)) << c.id;
    }
}

TEST_F(ContactsStoreTest, SectionNames) {
    // Each case pairs a text with its expected section name. The cases probe both ends of the two
    // ranges noted in their comments, and show that text outside them, the empty text and bytes
    // that are not UTF-8 come back unchanged.
    struct Case {
        std::string text;
        std::string section;
    } cases[] = {
        {"\xEF\xA4\xA9" "abc", "\xEF\xA4\x80\xEF\xA4\xA9\xEF\xA4\xA9" "abc"},  // U+F929: prefix U+F900
        {"\xEF\xA8\xAD", "\xEF\xA4\x80\xEF\xA8\xAD\xEF\xA8\xAD"},                // U+FA2D, the last one
        {"\xEF\xA8\xAE", "\xEF\xA8\xAE"},                                        // U+FA2E: none
        {"张三", "\xE4\xB8\x80" "Z张三"},                                         // U+5F20: prefix U+4E00
        {"\xE9\xBE\xA5", "\xE4\xB8\x80" "Y\xE9\xBE\xA5"},                        // U+9FA5, the last one
        {"\xE9\xBE\xA6", "\xE9\xBE\xA6"},                                        // U+9FA6: none
        {"\xE4\xB7\xBF", "\xE4\xB7\xBF"},                                        // U+4DFF: none
        {"abc", "abc"},
        {"", ""},
        {"\xF0\x9F\x98\x80x", "\xF0\x9F\x98\x80x"},  // outside the plane: none
        {"\xFF", "\xFF"},                            // not UTF-8: kept as it is
    };
    // The text is streamed after a failure so the report names the failing case.
    for (const auto& c : cases) EXPECT_EQ(H::sectionNameForText(c.text), c.section) << c.text;
}

TEST_F(ContactsStoreTest, AddPersonInsertsAndAsksForTheProfile) {
    // Each case gives an id and the uids form field expected in the profile request that adding it
    // sends. The two vovudura ids appear with a trailing comma, while the seven-character cnhkelp
    // sends an empty field.
    struct Case {
        std::string id;
        std::string uids;
    } cases[] = {{"cnhkelp", ""}, {"vovudura", "vovudura,"}, {"vovuduraab", "vovuduraab,"}};
    // Counts the profile requests expected so far, because waitForRequestsTo waits for a total and
    // not for new arrivals.
    size_t sent = 0;
    for (const auto& c : cases) {
        auto row = H::addPersonWithTypeWithNameWithTx(c.id, true, "Name", true);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->valueForKey("user_id").stringValue(), c.id);
        EXPECT_EQ(row->valueForKey("name").stringValue(), "Name");
        EXPECT_TRUE(row->valueForKey("isFriend").boolValue());
        EXPECT_FALSE(row->valueForKey("isContacts").boolValue());
        // With its last argument true the add saves the row, so nothing is pending; with false it
        // stays unsaved, as AddPersonServesTheWebServiceParsers shows.
        EXPECT_FALSE(row->hasChanges());  // saved
        ASSERT_TRUE(waitForRequestsTo(kUsersProfilesPath, ++sent));
        EXPECT_EQ(requestsTo(kUsersProfilesPath).back().formItems()["uids"], c.uids) << c.id;
    }
    // Always a new row: the caller looks up first.
    H::addPersonWithTypeWithNameWithTxWithGetProf("vovuduraab", false, "", false, false);
    // Two rows with the same user_id now exist, because the add does no lookup of its own.
    EXPECT_EQ(rows("Person", KeyPath("user_id") == Value("vovuduraab")).size(), 2u);

    auto qv = H::addHolloPersonWithTypeWithNameWithTx("vovuduraqq", false, "", true);
    ASSERT_NE(qv, nullptr);
    // With no name given, qd_nick is the id with its first eight characters dropped: vovuduraqq
    // gives qq.
    EXPECT_EQ(qv->valueForKey("qd_nick").stringValue(), "qq");
    EXPECT_FALSE(qv->valueForKey("isFriend").boolValue());
    // The product-site add sends its profile request to the separate quenda path, with the id
    // followed by a comma in qd_ids.
    ASSERT_TRUE(waitForRequestsTo(kQuendaProfilesPath, 1));
    EXPECT_EQ(requestsTo(kQuendaProfilesPath).back().formItems()["qd_ids"], "vovuduraqq,");
    // A short id without a name keeps the whole id as its nick.
    auto shortId = H::addHolloPersonWithTypeWithNameWithTxWithGetProf("qq", true, "", false, false);
    ASSERT_NE(shortId, nullptr);
    EXPECT_EQ(shortId->valueForKey("qd_nick").stringValue(), "qq");
    // Running the loop to idle lets any late request arrive. The two adds whose final argument is
    // false must send nothing, which leaves one quenda request and the three sent by the loop.
    mainLoop->runUntilIdle();
    EXPECT_EQ(requestsTo(kQuendaProfilesPath).size(), 1u);
    EXPECT_EQ(requestsTo(kUsersProfilesPath).size(), 3u);
}

TEST_F(ContactsStoreTest, AddPersonServesTheWebServiceParsers) {
    // Installs the helper's add as the operation that the web-service parsers reach through
    // WebServiceCollaborators.
    WebServiceCollaborators::Operations operations;
    operations.addPerson = &BuddyBizHelper::addPersonWithTypeWithNameWithTx;
    WebServiceCollaborators::install(operations);
    auto row = WebServiceCollaborators::addPerson("cnhkelpoann", false, "", false);
    ASSERT_NE(row, nullptr);
    // The call through the installed pointer must create the very row that a later lookup finds.
    EXPECT_EQ(H::getPersonById("cnhkelpoann"), row);
    // With its last argument false the add leaves the row unsaved for its caller.
    EXPECT_TRUE(row->hasChanges());  // not saved
}

TEST_F(ContactsStoreTest, FriendChangesKeepTheRows) {
    // updateUserInfo creates the UserInfo row that holds the sync stamps; without that row the
    // stamp 41 would not be kept (see StampsNeedTheUserInfoRow).
    env()->updateUserInfo();
    H::addFriendWithNicknameAndMd5PhoneLatestSyncFriendsFlag("cnhkelpoann", "Ann", "<aa>", 41);
    auto ann = H::getFriendById("cnhkelpoann");
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->valueForKey("md5_phone").stringValue(), "<aa>");
    EXPECT_EQ(H::getLatestSyncFriendsFlag(), 41);
    // An existing row keeps what an empty name or phone would clear.
    H::addFriendWithNicknameAndMd5Phone("cnhkelpoann", "", "");
    EXPECT_EQ(ann->valueForKey("name").stringValue(), "Ann");
    EXPECT_EQ(ann->valueForKey("md5_phone").stringValue(), "<aa>");
    // The second add updates Ann's row rather than inserting another.
    EXPECT_EQ(rows("Person").size(), 1u);

    // Changing the remark writes the comments column and moves the friends stamp to 42 in the same
    // call.
    BuddyBizDB::sharedInstance()->modifyContactNicknameNewNameAndFlag("cnhkelpoann", "老同学", 42);
    EXPECT_EQ(ann->valueForKey("comments").stringValue(), "老同学");
    EXPECT_EQ(H::getLatestSyncFriendsFlag(), 42);

    // Deleting the unknown cnhkelpozed along with Ann does no harm; Ann only loses her friend flag
    // while her row stays.
    BuddyBizDB::sharedInstance()->delBuddysAndFlag({"cnhkelpoann", "cnhkelpozed"}, 99);
    EXPECT_FALSE(H::isFriend("cnhkelpoann"));
    EXPECT_NE(H::getPersonById("cnhkelpoann"), nullptr);
    EXPECT_EQ(H::getLatestSyncFriendsFlag(), 42);  // a delete leaves the stamp
    // The delete saved its change, so Ann's row has nothing pending.
    EXPECT_FALSE(ann->hasChanges());

    // A non-friend's remark is not changed.
    H::modifyFriendNicknameNewNickname("cnhkelpoann", "x");
    // The remark stays as set because Ann is no longer a friend.
    EXPECT_EQ(ann->valueForKey("comments").stringValue(), "老同学");
}

TEST_F(ContactsStoreTest, StampsNeedTheUserInfoRow) {
    auto db = BuddyBizDB::sharedInstance();
    // No UserInfo row exists yet, so the three setters have nowhere to store their values and each
    // getter reads 0.
    H::setLatestSyncFriendsFlag(5);
    H::setLatestSyncHolloFriendsFlag(6);
    H::setQVGroupStamp(7);
    EXPECT_EQ(rows("UserInfo").size(), 0u);
    EXPECT_EQ(H::getLatestSyncFriendsFlag(), 0);
    EXPECT_EQ(H::getLatestSyncHolloFriendsFlag(), 0u);
    EXPECT_EQ(H::getQVGroupStamp(), 0);

    env()->updateUserInfo();
    // The values probe the widths: a negative friends stamp, and a product-site stamp of
    // 4000000000, above the int32 range, that must survive as a uint32.
    H::setLatestSyncFriendsFlag(-5);
    H::setLatestSyncHolloFriendsFlag(4000000000u);
    H::setQVGroupStamp(7);
    insert("Person", {{"user_id", Value("cnhkelpoann")}, {"isFriend", Value(true)}});
    insert("QVPerson", {{"qd_id", Value("vovuduraqa")}, {"isFriend", Value(true)}});
    insert("QVPerson", {{"qd_id", Value("vovuduraqb")}, {"isFriend", Value(true)}});
    // startFresh reopens the store from its file, so only saved state is read back: the stamps,
    // not the unsaved inserts.
    startFresh();  // read back from the file
    uint64_t count = 0;
    int32_t stamp = 0;
    // loadSyncFlagForFlag fills both the friend count and the stamp through the pointers it is
    // given.
    db->loadSyncFlagForFlag(&count, &stamp);
    EXPECT_EQ(count, 0u);  // the inserts above were never saved
    EXPECT_EQ(stamp, -5);
    uint32_t holloStamp = 0;
    db->loadSyncHolloFlagForFlag(&count, &holloStamp);
    EXPECT_EQ(holloStamp, 4000000000u);
    EXPECT_EQ(H::getQVGroupStamp(), 7);
}

TEST_F(ContactsStoreTest, ApplyingAFriendList) {
    env()->updateUserInfo();
    // A stamp of 1 before the reset shows that the list's stamp of 9 replaces it.
    H::setLatestSyncFriendsFlag(1);
    // Ann: a friend with a profile; Bob: a friend whose profile was never fetched;
    // Cat: a friend who leaves the list; Dan: a known person who becomes a friend.
    insert("Person", {{"user_id", Value("cnhkelpoann")}, {"isFriend", Value(true)}, {"profileHasUpdated", Value(true)}});
    insert("Person", {{"user_id", Value("cnhkelpobob")}, {"isFriend", Value(true)}, {"name", Value("Bob")}});
    insert("Person", {{"user_id", Value("cnhkelpocat")}, {"isFriend", Value(true)}, {"profileHasUpdated", Value(true)}});
    insert("Person", {{"user_id", Value("cnhkelpodan")}, {"profileHasUpdated", Value(true)}});
    // The log is cleared so that the nil-item message checked below can only come from the reset.
    clearLog();

    // The list mixes known friends, a known non-friend, a new id, the own user id and an entry
    // without cntid; that last entry is logged as a nil item and skipped.
    Array list{friendEntry("cnhkelpoann", "Ann", "<a>"), friendEntry("cnhkelpobob", ""),
               friendEntry("cnhkelpodan", "Dan"), friendEntry("cnhkelpoeve", "Eve", "<e>"), friendEntry(kUserId, "me"),
               Value::dictionary({{"nickname", Value("nobody")}})};
    auto fetch = BuddyBizDB::sharedInstance()->resetBuddyListForList(9, list);

    // Ann, a friend whose profileHasUpdated is set, is the only listed id left out. Dan is
    // returned although his flag is set, and kUserId is returned although it never gets a row.
    EXPECT_EQ(sorted(fetch), (std::vector<std::string>{"cnhkelpobob", "cnhkelpodan", "cnhkelpoeve", kUserId}));
    EXPECT_TRUE(logged("resetBuddyList exist nil item!"));
    EXPECT_EQ(sorted(H::getAllFriendIds()),
              (std::vector<std::string>{"cnhkelpoann", "cnhkelpobob", "cnhkelpodan", "cnhkelpoeve"}));
    EXPECT_FALSE(H::isFriend(kUserId));
    EXPECT_EQ(H::getPersonById(kUserId), nullptr);
    // Cat, who is absent from the list, loses only the friend flag.
    ASSERT_NE(H::getPersonById("cnhkelpocat"), nullptr);  // no friend, row kept
    EXPECT_FALSE(H::isFriend("cnhkelpocat"));
    // Bob's empty nickname in the list leaves his stored name in place.
    EXPECT_EQ(H::getPersonById("cnhkelpobob")->valueForKey("name").stringValue(), "Bob");
    EXPECT_EQ(H::getPersonById("cnhkelpoeve")->valueForKey("md5_phone").stringValue(), "<e>");
    // The four rows from before plus the new Eve make five; neither kUserId nor the nameless entry
    // gets a row.
    EXPECT_EQ(rows("Person").size(), 5u);
    EXPECT_EQ(H::getLatestSyncFriendsFlag(), 9);
    // The reset saves its work, leaving the context with nothing pending.
    EXPECT_FALSE(context->hasChanges());
    // Nothing is fetched from here.
    mainLoop->runUntilIdle();
    EXPECT_TRUE(requestsTo(kUsersProfilesPath).empty());
}

TEST_F(ContactsStoreTest, GroupsAreMadeForUnknownIds) {
    // With no name and parent 0, a new group gets the default name and a section name built from
    // it.
    auto made = H::insertQVGroupWithNameWithParentIdAndSave(12, std::nullopt, 0, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(H::getQVGroupName(12), std::optional<std::string>("未分组联系人"));
    EXPECT_EQ(H::getParentGroupId(12), 0u);
    EXPECT_EQ(made->valueForKey("sectionName").stringValue(), "\xE4\xB8\x80W未分组联系人");
    // Existing group without a name: unchanged; with a name: renamed and re-parented.
    EXPECT_EQ(H::insertQVGroupWithNameWithParentIdAndSave(12, std::nullopt, 5, false), made);
    EXPECT_EQ(H::getParentGroupId(12), 0u);
    // A given name updates the name, the parent and the section name, and a parent near the top of
    // the 64-bit range is kept whole.
    H::insertQVGroupWithNameWithParentIdAndSave(12, std::string("Friends"), 0xFFFFFFFFFFFFFFFEull, true);
    EXPECT_EQ(H::getQVGroupName(12), std::optional<std::string>("Friends"));
    EXPECT_EQ(H::getParentGroupId(12), 0xFFFFFFFFFFFFFFFEull);
    EXPECT_EQ(made->valueForKey("sectionName").stringValue(), "Friends");
    // Both calls for gid 12 kept a single group row.
    EXPECT_EQ(H::getAllHolloGroups().size(), 1u);
}

TEST_F(ContactsStoreTest, ApplyingAProductSiteList) {
    auto db = BuddyBizDB::sharedInstance();
    // 3000000000 is above the int32 range, so this checks that large group ids are stored and
    // found again.
    const uint64_t bigGroup = 3000000000ull;
    insert("QVPerson", {{"qd_id", Value("vovuduraqa")}, {"qd_nick", Value("chat partner")}});  // no friend yet
    insert("QVPerson", {{"qd_id", Value("vovuduraqz")}, {"isFriend", Value(true)}});
    Array first{holloEntry("vovuduraqa", "阿甲", bigGroup), holloEntry("vovuduraqb", "", bigGroup),
                holloEntry("vovudura", "short", 1), holloEntry("vovuduraqc", "Cee", 0xFFFFFFFFFFFFFFFFull)};
    // Only the three applied entries are returned; vovudura is skipped and gets no row.
    EXPECT_EQ(db->resetHolloContactListForList(1, first),
              (std::vector<std::string>{"vovuduraqa", "vovuduraqb", "vovuduraqc"}));
    // The reset saves, so nothing is pending afterwards.
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(sorted(H::getAllHolloFriendIds()), (std::vector<std::string>{"vovuduraqa", "vovuduraqb", "vovuduraqc"}));
    auto qa = H::getHolloPersonById("vovuduraqa");
    EXPECT_EQ(qa->valueForKey("qd_nick").stringValue(), "阿甲");
    EXPECT_EQ(qa->valueForKey("sectionName").stringValue(), "\xE4\xB8\x80" "A阿甲");
    // full_name is only checked for containing ajia, not for its whole value.
    EXPECT_NE(qa->valueForKey("full_name").stringValue().find("ajia"), std::string::npos);
    // An empty nickname gives a qd_nick made from the id: vovuduraqb becomes qb.
    EXPECT_EQ(H::getHolloPersonById("vovuduraqb")->valueForKey("qd_nick").stringValue(), "qb");
    EXPECT_EQ(H::getHolloPersonById("vovudura"), nullptr);
    // Two groups come from the ids 3000000000 and all-ones; group 1 belonged only to the skipped
    // entry and is not made.
    ASSERT_EQ(H::getAllHolloGroups().size(), 2u);
    auto group = H::getQVGroup(bigGroup);
    ASSERT_NE(group, nullptr);
    // The big group's two members are vovuduraqa and vovuduraqb.
    EXPECT_EQ(group->relatedObjectsForKey("members").size(), 2u);
    EXPECT_EQ(qa->relatedObjectForKey("group"), group);
    ASSERT_NE(H::getQVGroup(0xFFFFFFFFFFFFFFFFull), nullptr);

    // The next list finds the groups again (ids of 2^31 and above too), and a
    // contact who leaves and comes back keeps one row.
    Array second{holloEntry("vovuduraqb", "Bee", bigGroup), holloEntry("vovuduraqc", "Cee", 0xFFFFFFFFFFFFFFFFull)};
    // The second list drops vovuduraqa; the third brings it back and lists vovuduraqb twice.
    db->resetHolloContactListForList(2, second);
    Array third{holloEntry("vovuduraqa", "阿甲", bigGroup), holloEntry("vovuduraqb", "Bee", bigGroup),
                holloEntry("vovuduraqb", "Bee", bigGroup)};
    db->resetHolloContactListForList(3, third);
    EXPECT_EQ(H::getAllHolloGroups().size(), 2u);
    EXPECT_EQ(rows("QVGroup", KeyPath("gid") == Value(int64_t(bigGroup))).size(), 1u);
    // Four rows remain, for qa, qz, qb and qc: qa's return and qb's duplicate insert nothing, and
    // qc keeps its row after leaving.
    EXPECT_EQ(rows("QVPerson").size(), 4u);
    // vovuduraqc and vovuduraqz, absent from the last list, are no longer friends.
    EXPECT_EQ(sorted(H::getAllHolloFriendIds()), (std::vector<std::string>{"vovuduraqa", "vovuduraqb"}));
    // The group still has two members despite the repeated vovuduraqb entry.
    EXPECT_EQ(group->relatedObjectsForKey("members").size(), 2u);
    // The stamp is the caller's to store.
    EXPECT_EQ(H::getLatestSyncHolloFriendsFlag(), 0u);
    mainLoop->runUntilIdle();
    EXPECT_TRUE(requestsTo(kQuendaProfilesPath).empty());
}

TEST_F(ContactsStoreTest, ALongProductSiteListServesTheRunLoop) {
    Array list;
    // 450 entries, all naming group 1, make the reset long enough to yield to the loop several
    // times.
    for (int i = 0; i < 450; ++i) list.push_back(holloEntry("vovudura" + std::to_string(1000 + i), "", 1));
    // A task that notes how many contacts were applied when it ran and runs again.
    std::vector<size_t> seen;
    // Each run records the QVPerson row count and posts itself again, stopping after five runs.
    std::function<void()> task = [&] {
        seen.push_back(rows("QVPerson").size());
        if (seen.size() < 5) mainLoop->post(task);
    };
    mainLoop->post(task);
    BuddyBizDB::sharedInstance()->resetHolloContactListForList(0, list);
    // The task ran after the 1st, 201st and 401st entries, so the reset gave the loop a turn every
    // 200 entries.
    EXPECT_EQ(seen, (std::vector<size_t>{1, 201, 401}));
    // The last two runs happen after the reset, once the loop runs to idle.
    mainLoop->runUntilIdle();
    EXPECT_EQ(seen.size(), 5u);
}

}  // namespace
}  // namespace contacts_test
