/*
 * Checks the shared messaging store model against a hand-written table of entities, then checks
 * real saved rows for defaults and delete behaviour. Each table row is split into words and
 * compared, after sorting, with text built from the model's attribute and relationship
 * descriptions, so the model's member order does not matter. The row tests insert through the
 * logged-in fixture context, save through the account environment, and count what the store still
 * holds.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "MessageStoreFixture.h"
#include "Platform/ObjectStore/KeyPath.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerStoreModel.h"

using namespace messagestore_test;

namespace {

// Every entity of the messaging store: its attributes with their kinds and its
// relationships ("name>Destination.inverse", "*" to-many, "!" deleted with the
// owner, "-" without inverse).
struct EntityRow {
    // The entity name as the model registers it.
    const char* entity;
    // Space-separated "name:kind" pairs using the spellings kindName returns. nullptr stands for
    // an empty list, and the test replaces it for QDMessage.
    const char* attributes;
    // For example, "messages>QVMessage.session*!" is a to-many relationship named messages,
    // pointing at QVMessage, whose inverse is session, and whose targets are deleted with the
    // owner.
    const char* relationships;
};

// This list is shared by both message entities: QVMessage uses it as is, and QDMessage adds two
// tts attributes to it.
const char* kMessage =
    "index:i32 messageId:i64 senderId:str receiverId:str type:i32 content:str status:i32 isOutgoing:bool unread:bool "
    "time:date sectionName:str fileSize:i32 duration:i32 imagePreviewURL:str mimeType:str audioPlayStatus:i32";

// Every entity of the model must appear here, because the test compares the model's entity count
// with the size of this table.
const EntityRow kSchema[] = {
    {"QVMessage", kMessage, "session>QVSession.messages"},
    {"QDMessage", nullptr, "session>Session.messages location>Location.message!"},
    {"QVSession", "sessionId:str unreadCount:i32 createTime:date latestTime:date draft:str sectionName:str",
     "latestMessage>QVMessage.- messages>QVMessage.session*! members>QVPerson.session*"},
    {"Session",
     "sessionId:str sessionName:str type:i32 unreadCount:i32 createTime:date latestTime:date "
     "latestMemberInfoTimeFlag:i64 latestMessageTimeFlag:i64 draft:str sectionName:str",
     "latestMessage>QDMessage.- messages>QDMessage.session*! members>Person.sessions*"},
    {"Location", "longitude:dbl latitude:dbl name:str", "message>QDMessage.location"},
    {"Person",
     "user_id:str name:str comments:str isFriend:bool isBlacklist:bool isContacts:bool md5_phone:str avatar:str "
     "gender:str province:str region:str self_desc:str full:str sectionName:str profileHasUpdated:bool qv_friend:bool "
     "type:i32 reason:str shortname:str phone_num:str email:str college:str company:str hobby:str marriage:str",
     "sessions>Session.members*"},
    {"QVPerson",
     "qd_id:str qd_nick:str isFriend:bool full_name:str sectionName:str avatar:str region:str shop_name:str "
     "shop_url:str show_nick:str short_name:str buyer_rank:i32 buyer_rank_pic:str seller_rank:i32 "
     "seller_rank_pic:str profileHasUpdated:bool group_id:i64",
     "group>QVGroup.members session>QVSession.members"},
    {"QVGroup", "gid:i64 parent:i64 name:str sectionName:str", "members>QVPerson.group*"},
    {"Plugins",
     "pid:i64 name:str desc:str logo_url:str big_logo_url:str grade:dbl gmtModified:i64 installed:bool is_new:bool "
     "uninstall_pending:i64",
     "msgs>PluginMessages.plugin_id*! latestMessage>PluginMessages.-"},
    {"PluginMessages",
     "item_id:str title:str content:str detail_url:str logo_url:str notify_type:i64 notify_time:date "
     "expireTime:date recvTime:date unreadCount:i32",
     "plugin_id>Plugins.msgs"},
    {"UserInfo",
     "user_id:str loginId:str name:str token:str messageSound:bool messageVibration:bool apns_status:i32 useTTS:i32 "
     "avatar:str avatarQV:str gender:str province:str region:str self_desc:str phone_num:str "
     "latestSyncFriendsFlag:i32 latestSyncQVFriendsFlag:i64 qv_group_stamp:i32 apns_status_alert:i32 "
     "apns_status_sound:i32 enable_addrbook:i32 verify_flag:i32 qdnick:str settingValues:str loginServer:str "
     "comments:str md5_phone:str full:str shortname:str email:str college:str company:str hobby:str marriage:str",
     ""},
};

// Splits on whitespace, so an empty string (as in the UserInfo row) gives no words.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Kinds outside these cases come out as "?", which matches no table entry and shows up in the
// failure message.
const char* kindName(NSAttributeType t) {
    switch (t) {
    case NSAttributeType::Integer32: return "i32";
    case NSAttributeType::Integer64: return "i64";
    case NSAttributeType::Double: return "dbl";
    case NSAttributeType::Boolean: return "bool";
    case NSAttributeType::String: return "str";
    case NSAttributeType::Date: return "date";
    case NSAttributeType::Binary: return "bin";
    }
    return "?";
}

}  // namespace

TEST(MessengerStoreModel, EveryEntityAttributeAndRelationshipHasItsKindAndInverse) {
    auto model = MessengerStoreModel::sharedModel();
    ASSERT_TRUE(model->isFinalized());
    EXPECT_EQ(model->versionNumber(), MessengerStoreModel::kSchemaVersion);
    // Matching the counts means the model cannot hold entities the table does not list.
    ASSERT_EQ(model->entities().size(), std::size(kSchema));
    for (const auto& row : kSchema) {
        SCOPED_TRACE(row.entity);
        const NSEntityDescription* e = model->entityNamed(row.entity);
        ASSERT_NE(e, nullptr);
        std::string expectedAttributes = row.attributes ? row.attributes : "";
        // QDMessage's attributes are kMessage plus its two tts fields.
        if (std::string(row.entity) == "QDMessage") expectedAttributes = std::string(kMessage) + " ttsFilePath:str ttsPlayStatus:i32";
        std::vector<std::string> actual;
        for (auto& a : e->attributes()) actual.push_back(a->name() + ":" + kindName(a->attributeType()));
        auto expected = words(expectedAttributes);
        // Both sides are sorted so only the set of entries is compared, not the model's order.
        std::sort(actual.begin(), actual.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(actual, expected);

        std::vector<std::string> rels;
        for (auto& r : e->relationships()) {
            // An empty inverse name is written as "-", as in the table.
            std::string text = r->name() + ">" + r->destinationEntityName() + "." +
                               (r->inverseName().empty() ? "-" : r->inverseName());
            if (r->isToMany()) text += "*";
            // A rule other than Cascade or Nullify fails here, since the text form only marks
            // Cascade.
            if (r->deleteRule() == NSDeleteRule::Cascade) {
                text += "!";
            } else {
                EXPECT_EQ(r->deleteRule(), NSDeleteRule::Nullify) << r->name();
            }
            // The inverse must point back to this same relationship object, not merely carry the
            // matching name.
            if (r->inverseRelationship()) {
                EXPECT_EQ(r->inverseRelationship()->inverseRelationship(), r.get()) << r->name();
            }
            rels.push_back(text);
        }
        auto expectedRels = words(row.relationships);
        std::sort(rels.begin(), rels.end());
        std::sort(expectedRels.begin(), expectedRels.end());
        EXPECT_EQ(rels, expectedRels);

        // Numbers start at 0 and booleans at NO.
        for (auto& a : e->attributes()) {
            switch (a->attributeType()) {
            case NSAttributeType::Integer32:
            case NSAttributeType::Integer64:
            // Comparing as a double covers both integer kinds and Double with one check.
            case NSAttributeType::Double: EXPECT_EQ(a->defaultValue().doubleValue(), 0) << a->name(); break;
            case NSAttributeType::Boolean:
                EXPECT_TRUE(a->defaultValue().isBool()) << a->name();
                EXPECT_FALSE(a->defaultValue().boolValue()) << a->name();
                break;
            // Strings, dates and binary attributes default to nil.
            default: EXPECT_TRUE(a->defaultValue().isNil()) << a->name();
            }
        }
    }
}

class MessengerStoreRowsTest : public LoggedInStoreTest {
protected:
    // If the count fails, the failure is recorded and 0 is returned so the caller's comparison
    // fails too.
    size_t count(const char* entity) {
        auto r = context->countForFetchRequest(NSFetchRequest(entity));
        EXPECT_TRUE(r);
        return r ? size_t(*r) : 0;
    }
};

// The defaults are read before saving, and the status is read again through a second context on
// the same coordinator, which sees only what was written.
TEST_F(MessengerStoreRowsTest, ANewMessageIsSendingAndUnreadIsNo) {
    auto m = insert("QVMessage", {{"content", Value("hello")}});
    EXPECT_EQ(m->valueForKey("status"), Value(0));
    EXPECT_EQ(m->valueForKey("unread"), Value(false));
    EXPECT_EQ(m->valueForKey("audioPlayStatus"), Value(0));
    // saveCoreData returns a null error on success.
    ASSERT_EQ(env()->saveCoreData(), nullptr);
    // A second context reads the same from the file.
    auto fresh = std::make_shared<NSManagedObjectContext>(env()->persistentStoreCoordinator());
    auto rows = fresh->executeFetchRequest(NSFetchRequest("QVMessage"));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->at(0)->valueForKey("status"), Value(0));
}

// QVSession and Session cascade to their messages, QDMessage cascades to its Location, while
// members and latestMessage only nullify.
TEST_F(MessengerStoreRowsTest, DeletingASessionDeletesItsMessagesButNotItsPeople) {
    auto session = insert("QVSession", {{"sessionId", Value("vovudurabob")}});
    auto partner = insert("QVPerson", {{"qd_id", Value("vovudurabob")}});
    session->addRelatedObjectForKey(partner, "members");
    for (int i = 1; i <= 3; ++i) insert("QVMessage", {{"index", Value(i)}})->setRelatedObjectForKey(session, "session");
    session->setRelatedObjectForKey(insert("QVMessage", {{"index", Value(4)}}), "latestMessage");
    auto mobile = insert("Session", {{"sessionId", Value("cnhkelpocarol")}});
    auto located = insert("QDMessage");
    located->setRelatedObjectForKey(mobile, "session");
    located->setRelatedObjectForKey(insert("Location", {{"name", Value("西湖")}}), "location");
    ASSERT_EQ(env()->saveCoreData(), nullptr);

    context->deleteObject(session);
    context->deleteObject(mobile);
    ASSERT_EQ(env()->saveCoreData(), nullptr);
    // Of four QVMessages, the three in messages cascade away. The one held only by latestMessage
    // is nullified instead: 4 − 3 = 1.
    EXPECT_EQ(count("QVMessage"), 1u);  // the latest message was never in the chat's list
    EXPECT_EQ(count("QDMessage"), 0u);
    EXPECT_EQ(count("Location"), 0u);
    EXPECT_EQ(count("QVPerson"), 1u);
    // The partner survives, but its link to the deleted session is cleared.
    EXPECT_EQ(partner->relatedObjectForKey("session"), nullptr);
}

TEST_F(MessengerStoreRowsTest, DeletingAPluginDeletesItsNotices) {
    auto plugin = insert("Plugins", {{"pid", Value(7)}});
    auto other = insert("Plugins", {{"pid", Value(8)}});
    for (const char* item : {"a", "b"}) insert("PluginMessages", {{"item_id", Value(item)}})->setRelatedObjectForKey(plugin, "plugin_id");
    insert("PluginMessages", {{"item_id", Value("c")}})->setRelatedObjectForKey(other, "plugin_id");
    ASSERT_EQ(env()->saveCoreData(), nullptr);
    context->deleteObject(plugin);
    ASSERT_EQ(env()->saveCoreData(), nullptr);
    EXPECT_EQ(count("Plugins"), 1u);
    // Items a and b belong to plugin 7 and cascade with it. Item c belongs to plugin 8 and stays:
    // 3 − 2 = 1.
    EXPECT_EQ(count("PluginMessages"), 1u);
}
