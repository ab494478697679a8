/*
 * Tests for NSManagedObjectContext working on the fixture's shared coordinator. Most follow one
 * pattern: change objects in `context`, save, then read back through a new context on the same
 * coordinator, so the check sees what the store kept rather than objects still in memory. They
 * cover attribute typing, inverse and many-to-many upkeep, delete rules, fetches that merge
 * unsaved changes, batching and faults, object IDs, error results for bad requests, and several
 * threads saving into one store.
 */
#include "ObjectStoreFixture.h"

#include <thread>

#include "Platform/ObjectStore/ObjectStoreError.h"

using namespace objectstore_test;

TEST_F(ObjectStoreTest, InsertSaveAndFetchBackInAFreshContext) {
    auto s = session("vovudura-alice");
    message(s, 1, "hello");
    EXPECT_TRUE(context->hasChanges());
    // The session and its message are the two pending inserts.
    EXPECT_EQ(context->insertedObjects().size(), 2u);
    ASSERT_TRUE(context->save());
    EXPECT_FALSE(context->hasChanges());

    // A new context on the same coordinator holds none of the first context's objects, so whatever
    // it fetches comes from the store.
    auto other = std::make_shared<NSManagedObjectContext>(coordinator);
    auto messages = fetch("TMessage", {}, {}, other);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->valueForKey("content").stringValue(), "hello");
    EXPECT_EQ(messages[0]->valueForKeyPath("session.sessionId").stringValue(), "vovudura-alice");
    // status was never set, so the 0 read back can only come from the model.
    EXPECT_EQ(messages[0]->valueForKey("status").intValue(), 0);  // model default
}

TEST_F(ObjectStoreTest, HostileTextIsStoredAndMatchedAsPlainText) {
    // The length-10 constructor keeps the embedded NUL byte; a plain literal would end the text
    // there.
    const std::vector<std::string> texts = {
        "Robert'); DROP TABLE \"TMessage\"; --",
        "' OR '1'='1",
        "\" OR 1=1 --",
        "%_\\ LIKE '%' ESCAPE",
        std::string("nul\0inside", 10),
        "SELECT * FROM sqlite_master; 表情😀",
    };
    auto s = session("x'); DELETE FROM \"TSession\"; --");
    for (size_t i = 0; i < texts.size(); ++i) message(s, int(i), texts[i]);
    ASSERT_TRUE(context->save());

    auto other = std::make_shared<NSManagedObjectContext>(coordinator);
    for (auto& t : texts) {
        // Exactly one match per text shows that quotes, SQL keywords, LIKE wildcards, the NUL byte
        // and emoji are compared as literal text.
        auto found = fetch("TMessage", KeyPath("content") == t, {}, other);
        ASSERT_EQ(found.size(), 1u) << t;
        EXPECT_EQ(found[0]->valueForKey("content").stringValue(), t);
        // contains must also find exactly one row. None of these texts is a substring of another,
        // so a second hit would mean "%" or "_" had acted as a wildcard.
        EXPECT_EQ(fetch("TMessage", KeyPath("content").contains(t), {}, other).size(), 1u) << t;
    }
    auto sessions = fetch("TSession", KeyPath("sessionId") == "x'); DELETE FROM \"TSession\"; --", {}, other);
    ASSERT_EQ(sessions.size(), 1u);
    // The session whose id looks like a DELETE statement still has all its messages, so nothing
    // was run as SQL.
    EXPECT_EQ(sessions[0]->countForToMany(*sessions[0]->entity()->relationshipNamed("messages")), texts.size());
}

// Matching types round-trip exactly, text is turned into a number where it parses, values that
// cannot convert leave the old value in place, and unknown keys are ignored.
TEST_F(ObjectStoreTest, AttributeTypesRoundTripAndValuesThatDoNotFitAreRefused) {
    auto s = session("s");
    auto m = message(s, 1, "typed");
    // 1 << 40 does not fit in 32 bits, so reading it back checks that messageId keeps its full
    // 64-bit width.
    m->setValueForKey(Value(int64_t(1) << 40), "messageId");
    m->setValueForKey(Value(2.5), "rating");
    m->setValueForKey(Value(true), "isOutgoing");
    // The .25 fraction checks that dates keep sub-second precision.
    m->setValueForKey(Value(Date{1700000000.25}), "time");
    // The zero and 255 bytes check that binary data is stored whole and is not treated as text.
    m->setValueForKey(Value(Bytes{0, 1, 0, 255}), "payload");
    m->setValueForKey(Value("7"), "status");               // a text gives its number
    m->setValueForKey(Value("not a date"), "time");        // does not fit: unchanged
    m->setValueForKey(Value(Bytes{9}), "content");         // does not fit: unchanged
    m->setValueForKey(Value(1), "noSuchKey");              // unknown: ignored
    ASSERT_TRUE(context->save());

    auto other = std::make_shared<NSManagedObjectContext>(coordinator);
    auto back = fetch("TMessage", {}, {}, other).at(0);
    EXPECT_EQ(back->valueForKey("messageId").longLongValue(), int64_t(1) << 40);
    EXPECT_EQ(back->valueForKey("rating").doubleValue(), 2.5);
    // isBool checks that the value comes back as a boolean and not only as a nonzero number.
    EXPECT_TRUE(back->valueForKey("isOutgoing").isBool());
    EXPECT_TRUE(back->valueForKey("isOutgoing").boolValue());
    EXPECT_EQ(back->valueForKey("time").dateValue().timeIntervalSince1970, 1700000000.25);
    EXPECT_EQ(*back->valueForKey("payload").dataPtr(), (Bytes{0, 1, 0, 255}));
    EXPECT_EQ(back->valueForKey("status").intValue(), 7);
    EXPECT_EQ(back->valueForKey("content").stringValue(), "typed");
    EXPECT_TRUE(back->valueForKey("noSuchKey").isNil());
    EXPECT_TRUE(back->valueForKey("latestTime").isNil());
}

// Each relationship change updates the inverse side at once, before any save.
TEST_F(ObjectStoreTest, InversesFollowEveryChange) {
    auto a = session("a"), b = session("b");
    auto m = message(a, 1, "m");
    EXPECT_EQ(a->relatedObjectsForKey("messages").size(), 1u);
    // Setting the to-one side moves m: it leaves a's messages and joins b's.
    m->setRelatedObjectForKey(b, "session");
    EXPECT_TRUE(a->relatedObjectsForKey("messages").empty());
    ASSERT_EQ(b->relatedObjectsForKey("messages").size(), 1u);
    // Removing from the to-many side clears the to-one side as well.
    b->removeRelatedObjectForKey(m, "messages");
    EXPECT_TRUE(m->relatedObjectForKey("session") == nullptr);
    a->addRelatedObjectForKey(m, "messages");
    EXPECT_EQ(m->relatedObjectForKey("session"), a);

    // One-to-one: giving the location to another message takes it from the first.
    auto m2 = message(a, 2, "m2");
    auto place = insert("TLocation", {{"name", Value("Hangzhou")}});
    // location is one-to-one, so giving place to m2 on the next line must clear m's location.
    m->setRelatedObjectForKey(place, "location");
    m2->setRelatedObjectForKey(place, "location");
    EXPECT_EQ(m->relatedObjectForKey("location"), nullptr);
    EXPECT_EQ(place->relatedObjectForKey("message"), m2);
    ASSERT_TRUE(context->save());

    // A fresh context confirms that the inverse updates are what reached the store.
    auto other = std::make_shared<NSManagedObjectContext>(coordinator);
    auto sessions = fetch("TSession", KeyPath("sessionId") == "a", {}, other);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(strings(sessions[0]->relatedObjectsForKey("messages"), "content"), (std::vector<std::string>{"m", "m2"}));
    auto places = fetch("TLocation", {}, {}, other);
    EXPECT_EQ(places.at(0)->valueForKeyPath("message.content").stringValue(), "m2");
}

TEST_F(ObjectStoreTest, ManyToManyMembersAreStoredOnBothSides) {
    auto s1 = session("s1"), s2 = session("s2");
    auto jose = insert("TPerson", {{"name", Value("José")}});
    auto zoe = insert("TPerson", {{"name", Value("Zoë")}});
    s1->addRelatedObjectForKey(jose, "members");
    s1->addRelatedObjectForKey(zoe, "members");
    jose->addRelatedObjectForKey(s2, "sessions");
    // Jose joined s1 through s1's members and s2 through his own sessions, so the inverse gives 2.
    EXPECT_EQ(jose->relatedObjectsForKey("sessions").size(), 2u);
    ASSERT_TRUE(context->save());

    auto other = std::make_shared<NSManagedObjectContext>(coordinator);
    auto people = fetch("TPerson", KeyPath("name") == "José", {}, other);
    ASSERT_EQ(people.size(), 1u);
    EXPECT_EQ(strings(people[0]->relatedObjectsForKey("sessions"), "sessionId"), (std::vector<std::string>{"s1", "s2"}));
    auto first = fetch("TSession", KeyPath("sessionId") == "s1", {}, other).at(0);
    // This removal is made and saved in `other`; the third context then checks that only Zoë is
    // left on s1.
    first->removeRelatedObjectForKey(people[0], "members");
    ASSERT_TRUE(other->save());

    auto third = std::make_shared<NSManagedObjectContext>(coordinator);
    auto s1Again = fetch("TSession", KeyPath("sessionId") == "s1", {}, third).at(0);
    EXPECT_EQ(strings(s1Again->relatedObjectsForKey("members"), "name"), (std::vector<std::string>{"Zoë"}));
    // Setting the whole to-many by key replaces its content.
    auto everyone = fetch("TPerson", {}, {}, third);
    // Setting the to-many by value replaces its whole content, so Zoë, who was already a member,
    // is dropped.
    s1Again->setValueForKey(Value(Array{Value(everyone[0])}), "members");
    EXPECT_EQ(strings(s1Again->relatedObjectsForKey("members"), "name"), (std::vector<std::string>{"José"}));
}

TEST_F(ObjectStoreTest, DeletingAParentCascadesToItsChildrenAndNullifiesTheRest) {
    auto s = session("doomed"), keep = session("kept");
    auto m1 = message(s, 1, "one"), m2 = message(s, 2, "two");
    m1->setRelatedObjectForKey(insert("TLocation", {{"name", Value("here")}}), "location");
    auto person = insert("TPerson", {{"name", Value("member")}});
    s->addRelatedObjectForKey(person, "members");
    keep->addRelatedObjectForKey(person, "members");
    // latestMessage has no inverse, so deleting m2 cannot clear it through an inverse; the check
    // at the end shows the store leaves it nil when read.
    keep->setRelatedObjectForKey(m2, "latestMessage");  // no inverse
    ASSERT_TRUE(context->save());

    auto other = std::make_shared<NSManagedObjectContext>(coordinator);
    auto doomed = fetch("TSession", KeyPath("sessionId") == "doomed", {}, other).at(0);
    other->deleteObject(doomed);
    // The cascade runs inside deleteObject: the session, m1, m2 and m1's location make 4. The
    // person is kept, since members only nullifies.
    EXPECT_EQ(other->deletedObjects().size(), 4u);  // session, two messages, one location
    ASSERT_TRUE(other->save());

    auto third = std::make_shared<NSManagedObjectContext>(coordinator);
    EXPECT_TRUE(fetch("TMessage", {}, {}, third).empty());
    EXPECT_TRUE(fetch("TLocation", {}, {}, third).empty());
    auto people = fetch("TPerson", {}, {}, third);
    // Nullify leaves the person in place and removes only the deleted session from its sessions.
    ASSERT_EQ(people.size(), 1u);  // nullify: the member stays, without the session
    EXPECT_EQ(strings(people[0]->relatedObjectsForKey("sessions"), "sessionId"), (std::vector<std::string>{"kept"}));
    auto kept = fetch("TSession", {}, {}, third).at(0);
    EXPECT_EQ(kept->relatedObjectForKey("latestMessage"), nullptr);  // the store cleared the dangling reference
}

TEST_F(ObjectStoreTest, DenyRuleFailsTheSaveAndKeepsEverything) {
    // A second store opens from a model whose messages rule is Deny.
    auto c = openStore(makeChatModel({.messagesRule = NSDeleteRule::Deny}), "deny.db");
    auto ctx = std::make_shared<NSManagedObjectContext>(c);
    auto s = session("s", ctx);
    message(s, 1, "still here", ctx);
    ASSERT_TRUE(ctx->save());
    ctx->deleteObject(s);
    auto st = ctx->save();
    // Deny fails the whole save, leaves the delete pending in the context and leaves the store
    // with both rows.
    ASSERT_FALSE(st);
    EXPECT_EQ(st.error()->code(), int64_t(ObjectStoreErrorCode::DeleteDenied));
    EXPECT_TRUE(ctx->hasChanges());
    auto fresh = std::make_shared<NSManagedObjectContext>(c);
    EXPECT_EQ(fetch("TSession", {}, {}, fresh).size(), 1u);
    EXPECT_EQ(fetch("TMessage", {}, {}, fresh).size(), 1u);
}

TEST_F(ObjectStoreTest, AnObjectInsertedAndDeletedBeforeTheSaveLeavesNoTrace) {
    auto s = session("s");
    auto person = insert("TPerson", {{"name", Value("p")}});
    s->addRelatedObjectForKey(person, "members");
    auto m = message(s, 1, "gone");
    context->deleteObject(m);
    context->deleteObject(person);
    // Deleting an object that was never saved detaches it from its context and from every
    // relationship, so the save stores only the session.
    EXPECT_EQ(m->managedObjectContext(), nullptr);
    EXPECT_TRUE(s->relatedObjectsForKey("messages").empty());
    EXPECT_TRUE(s->relatedObjectsForKey("members").empty());
    ASSERT_TRUE(context->save());
    auto other = std::make_shared<NSManagedObjectContext>(coordinator);
    EXPECT_TRUE(fetch("TMessage", {}, {}, other).empty());
    EXPECT_TRUE(fetch("TPerson", {}, {}, other).empty());
    EXPECT_EQ(fetch("TSession", {}, {}, other).size(), 1u);
}

TEST_F(ObjectStoreTest, FetchesSeeUnsavedChangesWithSortOffsetAndLimit) {
    auto s = session("s");
    for (int i = 1; i <= 6; ++i) message(s, i * 10, "m" + std::to_string(i * 10));
    ASSERT_TRUE(context->save());
    // Sorted by index, all[0] is m10, all[2] is m30 and all[5] is m60.
    auto all = fetch("TMessage", {}, {NSSortDescriptor("index", true)});
    // Unsaved: 10 deleted, 30 moved to the end, 35 inserted, 60 no longer matches.
    context->deleteObject(all[0]);
    all[2]->setValueForKey(Value(99), "index");
    message(s, 35, "m35");
    all[5]->setValueForKey(Value("other"), "content");

    struct Case {
        size_t offset, limit;
        std::vector<std::string> expected;
    };
    // In memory after the changes, the rows matching "m" sorted by index are m20(20), m35(35),
    // m40(40), m50(50), m30(99). Offset 1 with limit 3 gives m35, m40, m50; offset 4 with limit 5
    // gives only m30; offset 9 gives nothing; limit 0 means no limit.
    for (const Case& c : std::vector<Case>{{0, 0, {"m20", "m35", "m40", "m50", "m30"}},
                                           {0, 2, {"m20", "m35"}},
                                           {1, 3, {"m35", "m40", "m50"}},
                                           {4, 5, {"m30"}},
                                           {9, 1, {}}}) {
        NSFetchRequest request("TMessage");
        request.setPredicate(KeyPath("content").beginsWith("m"));
        request.setSortDescriptors({NSSortDescriptor("index", true)});
        request.setFetchOffset(c.offset);
        request.setFetchLimit(c.limit);
        auto r = context->executeFetchRequest(request);
        ASSERT_TRUE(r);
        EXPECT_EQ(strings(*r, "content"), c.expected) << c.offset << "/" << c.limit;
        // The count applies the same merge, offset and limit as the fetch.
        EXPECT_EQ(context->countForFetchRequest(request).valueOr(-1), int64_t(c.expected.size()));
    }
    ASSERT_TRUE(context->save());
    NSFetchRequest stored("TMessage");
    stored.setPredicate(KeyPath("content").beginsWith("m"));
    stored.setFetchOffset(1);
    stored.setFetchLimit(3);
    // After the save the store holds five matching rows: offset 1 with limit 3 counts 3, and
    // offset 4 leaves only 1 even though the limit is 3.
    EXPECT_EQ(context->countForFetchRequest(stored).valueOr(-1), 3);
    stored.setFetchOffset(4);
    EXPECT_EQ(context->countForFetchRequest(stored).valueOr(-1), 1);
}

TEST_F(ObjectStoreTest, BatchedFetchLoadsTheFirstBatchAndFaultsTheRest) {
    auto s = session("s");
    for (int i = 0; i < 10; ++i) message(s, i, "m" + std::to_string(i));
    ASSERT_TRUE(context->save());
    auto other = std::make_shared<NSManagedObjectContext>(coordinator);
    NSFetchRequest request("TMessage");
    request.setSortDescriptors({NSSortDescriptor("index", true)});
    // With a batch size of 4, objects 0 to 3 come back loaded and the rest are faults until one of
    // their values is read.
    request.setFetchBatchSize(4);
    auto r = other->executeFetchRequest(request);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->size(), 10u);
    EXPECT_FALSE((*r)[3]->isFault());
    EXPECT_TRUE((*r)[4]->isFault());
    EXPECT_EQ((*r)[9]->valueForKey("content").stringValue(), "m9");
    EXPECT_FALSE((*r)[9]->isFault());
}

TEST_F(ObjectStoreTest, ObjectIDsNameTheSameRowInEveryContextAndAreNeverReused) {
    auto s = session("s");
    auto m = message(s, 1, "first");
    // The ID is assigned when the object is inserted, not when it is saved, and it stays the same
    // through the save.
    NSManagedObjectID id = m->objectID();  // given at insert, kept by the save
    ASSERT_TRUE(context->save());
    EXPECT_EQ(m->objectID(), id);

    auto other = std::make_shared<NSManagedObjectContext>(coordinator);
    auto there = other->existingObjectWithID(id);
    ASSERT_TRUE(there);
    EXPECT_EQ((*there)->valueForKey("content").stringValue(), "first");
    // The same entity with primary key 999 names no row, so no object is returned.
    EXPECT_FALSE(other->existingObjectWithID(NSManagedObjectID(id.entity(), 999)));

    // Delete the newest row, reopen the store: the next key is still new.
    context->deleteObject(m);
    ASSERT_TRUE(context->save());
    context.reset();
    other.reset();
    coordinator.reset();
    auto reopened = openStore(makeChatModel());
    auto ctx = std::make_shared<NSManagedObjectContext>(reopened);
    auto next = ctx->insertNewObjectForEntityForName("TMessage");
    // m held the highest key and was deleted before the reopen, yet the next insert still gets a
    // larger key, so keys are never reused.
    EXPECT_GT(next->objectID().primaryKey(), id.primaryKey());
}

TEST_F(ObjectStoreTest, BadRequestsAnswerErrorsNotCrashes) {
    NSFetchRequest unknown("NoSuchEntity");
    EXPECT_FALSE(context->executeFetchRequest(unknown));
    EXPECT_FALSE(context->countForFetchRequest(unknown));
    EXPECT_EQ(context->insertNewObjectForEntityForName("NoSuchEntity"), nullptr);
    EXPECT_EQ(NSEntityDescription::entityForNameInManagedObjectContext("NoSuchEntity", *context), nullptr);
    // Each predicate names a key that does not exist, routes a path through a to-many, or applies
    // an operator or value that the key's type does not accept.
    for (auto p : {KeyPath("nope") == 1, KeyPath("session.nope") == 1, KeyPath("session.messages.content") == "x",
                   KeyPath("content.length") == 1, KeyPath("members").count() > 0, KeyPath("time") == "yesterday",
                   KeyPath("index").contains("1"), KeyPath("session") > 1, KeyPath("content").any() == "x"}) {
        NSFetchRequest request("TMessage");
        request.setPredicate(p);
        auto r = context->executeFetchRequest(request);
        ASSERT_FALSE(r) << p.predicateFormat();
        EXPECT_EQ(r.error()->code(), int64_t(ObjectStoreErrorCode::InvalidRequest)) << r.error()->localizedDescription();
    }
    NSFetchRequest badSort("TMessage");
    // The sort key runs through a to-many relationship, so it has no single value to sort by.
    badSort.setSortDescriptors({NSSortDescriptor("session.messages", true)});
    EXPECT_FALSE(context->executeFetchRequest(badSort));

    // A context without a coordinator cannot save or fetch, and it reports errors for both.
    auto noStore = std::make_shared<NSManagedObjectContext>();
    EXPECT_FALSE(noStore->save());
    EXPECT_FALSE(noStore->executeFetchRequest(NSFetchRequest("TMessage")));
}

TEST_F(ObjectStoreTest, ASaveReferringToARowDeletedElsewhereDropsOnlyThatReference) {
    auto s = session("s");
    ASSERT_TRUE(context->save());
    auto worker = std::make_shared<NSManagedObjectContext>(coordinator);
    auto stale = fetch("TSession", {}, {}, worker).at(0);

    context->deleteObject(s);
    ASSERT_TRUE(context->save());

    // worker still holds the session that `context` deleted and saved. Its save succeeds, and the
    // stored message has no session.
    auto m = message(stale, 1, "kept", worker);
    auto st = worker->save();
    ASSERT_TRUE(st) << st.error()->localizedDescription();
    auto fresh = std::make_shared<NSManagedObjectContext>(coordinator);
    auto messages = fetch("TMessage", {}, {}, fresh);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->valueForKey("content").stringValue(), "kept");
    EXPECT_EQ(messages[0]->relatedObjectForKey("session"), nullptr);
}

TEST_F(ObjectStoreTest, ContextsOnSeveralThreadsShareOneStore) {
    std::vector<std::thread> threads;
    // Each thread uses its own context on the shared coordinator. Each round adds one session with
    // 20 messages and saves, and the count filtered by the thread's own "tN-" prefix must be
    // (round + 1) × 20 whatever the other threads do.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            auto ctx = std::make_shared<NSManagedObjectContext>(coordinator);
            for (int round = 0; round < 5; ++round) {
                auto s = ctx->insertNewObjectForEntityForName("TSession");
                s->setValueForKey(Value("t" + std::to_string(t) + "-" + std::to_string(round)), "sessionId");
                for (int i = 0; i < 20; ++i) {
                    auto m = ctx->insertNewObjectForEntityForName("TMessage");
                    m->setValueForKey(Value(i), "index");
                    m->setRelatedObjectForKey(s, "session");
                }
                EXPECT_TRUE(ctx->save());
                NSFetchRequest request("TMessage");
                request.setPredicate(KeyPath("session.sessionId").beginsWith("t" + std::to_string(t) + "-"));
                EXPECT_EQ(ctx->countForFetchRequest(request).valueOr(-1), (round + 1) * 20);
            }
        });
    for (auto& th : threads) th.join();
    // 4 threads × 5 rounds × 20 messages make 400 messages, and 4 × 5 make 20 sessions.
    EXPECT_EQ(fetch("TMessage").size(), 400u);
    EXPECT_EQ(fetch("TSession").size(), 20u);
}

namespace {
// The row class of the entity TPerson: found by the entity's name.
class TPerson : public NSManagedObject {
    QD_CLASS(TPerson, NSManagedObject)
public:
    // Both accessors go through the key-value methods, so they read and write the same stored
    // attribute.
    std::string name() const { return valueForKey("name").stringValue(); }
    void setName(const std::string& n) { setValueForKey(Value(n), "name"); }
};
QD_IMPLEMENT_CLASS(TPerson)
}  // namespace

// Both insert and fetch build TPerson instances for the TPerson entity, and className reports that
// class.
TEST_F(ObjectStoreTest, ObjectsAreMadeWithTheRowClassOfTheirEntity) {
    auto p = std::dynamic_pointer_cast<TPerson>(context->insertNewObjectForEntityForName("TPerson"));
    ASSERT_TRUE(p);
    p->setName("Zoë");
    EXPECT_TRUE(std::dynamic_pointer_cast<NSManagedObject>(session("s")));  // no row class: NSManagedObject
    ASSERT_TRUE(context->save());
    auto other = std::make_shared<NSManagedObjectContext>(coordinator);
    auto back = std::dynamic_pointer_cast<TPerson>(fetch("TPerson", {}, {}, other).at(0));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name(), "Zoë");
    EXPECT_EQ(back->className(), "TPerson");
}
