/*
 * Checks predicates against a fixed table of cases over a small data set built by fill(). check()
 * runs each case as a sorted fetch and compares the printed key of every result. It also runs each
 * case as a count, which must equal the number of expected rows. The table test runs check() once
 * on an unsaved context and again on a fresh context after saving, so the in-memory and SQL paths
 * must agree. Two further tests cover the printed form of a compound predicate and sorting through
 * a to-one with a nil target.
 */
#include "ObjectStoreFixture.h"

using namespace objectstore_test;

namespace {

// Case- and diacritic-insensitive together, printed as [cd] by predicateFormat.
constexpr unsigned kCD = NSCaseInsensitivePredicateOption | NSDiacriticInsensitivePredicateOption;

// One row of the table; expected holds the printed key of each match, in ascending key order.
struct PredicateCase {
    const char* name;
    const char* entity;
    NSPredicate predicate;
    const char* key;  // printed to compare
    std::vector<std::string> expected;
};

class PredicateTest : public ObjectStoreTest {
protected:
    // Three sessions with members and messages; one message without a session.
    void fill(const std::shared_ptr<NSManagedObjectContext>& ctx) {
        // The third session gets no members or messages, so the count and ANY cases must leave it
        // out.
        auto alice = session("vovudura-alice", ctx), bob = session("vovudura-bob", ctx), carol = session("cnhkelpo-carol", ctx);
        auto jose = insert("TPerson", {{"name", Value("José Núñez")}}, ctx);
        auto zoe = insert("TPerson", {{"name", Value("ZOË")}}, ctx);
        alice->addRelatedObjectForKey(jose, "members");
        bob->addRelatedObjectForKey(zoe, "members");
        // One person belongs to two sessions, which makes the second session the only one with two
        // members.
        bob->addRelatedObjectForKey(jose, "members");
        struct M {
            std::shared_ptr<NSManagedObject> s;
            int index;
            const char* content;
            int status;
            double rating;  // 0: nil
            int64_t id;
        };
        // Ratings for indexes 1 to 6 are 1.5, nil, 0.5, 4, nil, nil, and message 6 has no session.
        for (const M& m : std::vector<M>{{alice, 1, "Café Crème", 3, 1.5, 101},
                                         {alice, 2, "CAFE noir", 2, 0, 102},
                                         {alice, 3, "naïve", 3, 0.5, 103},
                                         {bob, 4, "東京タワー", 1, 4, 104},
                                         {bob, 5, "it's \"quoted\"", 0, 0, 105},
                                         {nullptr, 6, "orphan", 2, 0, 106}}) {
            // time is 1000 × index, so time >= 5000 selects indexes 5 and 6.
            auto msg = insert("TMessage", {{"index", Value(m.index)}, {"content", Value(m.content)},
                                           {"status", Value(m.status)}, {"messageId", Value(m.id)},
                                           {"time", Value(Date{1000.0 * m.index})}},
                              ctx);
            // A zero rating is skipped, which leaves the attribute nil rather than 0.
            if (m.rating) msg->setValueForKey(Value(m.rating), "rating");
            if (m.s) msg->setRelatedObjectForKey(m.s, "session");
        }
        (void)carol;
    }

    // String cases with this data: CONTAINS[c] 'cafe' misses 'Café Crème' because the accent still
    // counts, so it finds only 'CAFE noir'. CONTAINS[d] 'Cafe' misses 'CAFE noir' because case
    // still counts, so it finds only the first message. A plain 'jose' does not find the accented
    // member name. An empty search text matches nothing, and status == '3' compares a number with
    // text and still finds indexes 1 and 3.
    std::vector<PredicateCase> cases(const std::shared_ptr<NSManagedObjectContext>& ctx) {
        // Fetched in ctx, so the object compared in 'to-one by object' belongs to the context
        // being queried.
        auto bob = fetch("TSession", KeyPath("sessionId") == "vovudura-bob", {}, ctx).at(0);
        // Nil cases, with ratings nil for 2, 5 and 6: != 4 keeps the nils, so only 4 is left out.
        // < 2 is false for nil and keeps 1 (1.5) and 3 (0.5), and its NOT keeps 2, 4, 5 and 6. IN
        // ignores both 999 and the nil value. An empty NSPredicate() acts as true: it makes an OR
        // true and its NOT matches nothing, while an AND of no parts matches everything.
        return {
            {"through a to-one", "TMessage", KeyPath("session.sessionId") == "vovudura-alice", "index", {"1", "2", "3"}},
            {"to-one by object", "TMessage", KeyPath("session") == Value(bob), "index", {"4", "5"}},
            {"to-one is nil", "TMessage", KeyPath("session") == nullptr, "index", {"6"}},
            {"to-one is not nil", "TMessage", KeyPath("session") != nullptr, "index", {"1", "2", "3", "4", "5"}},
            {"count of a to-many", "TSession", KeyPath("messages").count() > 0, "sessionId", {"vovudura-alice", "vovudura-bob"}},
            {"count equal", "TSession", KeyPath("messages").count() == 3, "sessionId", {"vovudura-alice"}},
            {"count of members through a to-one", "TMessage", KeyPath("session.members").count() >= 2, "index", {"4", "5"}},
            {"ANY CONTAINS[cd] with accents and case", "TSession", KeyPath("members.name").any().contains("jose nunez", kCD),
             "sessionId", {"vovudura-alice", "vovudura-bob"}},
            {"ANY CONTAINS[cd] other member", "TSession", KeyPath("members.name").any().contains("zoe", kCD), "sessionId",
             {"vovudura-bob"}},
            {"ANY CONTAINS without options", "TSession", KeyPath("members.name").any().contains("jose"), "sessionId", {}},
            {"ANY over the messages", "TSession", KeyPath("messages.status").any() == 1, "sessionId", {"vovudura-bob"}},
            {"CONTAINS[cd]", "TMessage", KeyPath("content").contains("cafe", kCD), "index", {"1", "2"}},
            {"CONTAINS[c] keeps accents apart", "TMessage", KeyPath("content").contains("cafe", NSCaseInsensitivePredicateOption),
             "index", {"2"}},
            {"CONTAINS[d] keeps case apart", "TMessage", KeyPath("content").contains("Cafe", NSDiacriticInsensitivePredicateOption),
             "index", {"1"}},
            {"==[cd]", "TMessage", KeyPath("content").equalTo("NAIVE", kCD), "index", {"3"}},
            {"BEGINSWITH", "TMessage", KeyPath("content").beginsWith("東京"), "index", {"4"}},
            {"ENDSWITH", "TMessage", KeyPath("content").endsWith("Crème"), "index", {"1"}},
            {"ENDSWITH[cd]", "TMessage", KeyPath("content").endsWith("CREME", kCD), "index", {"1"}},
            {"empty text matches nothing", "TMessage", KeyPath("content").contains(""), "index", {}},
            {"quotes are plain text", "TMessage", KeyPath("content") == "it's \"quoted\"", "index", {"5"}},
            {"comparisons", "TMessage", KeyPath("index") > 2 && KeyPath("index") <= 4, "index", {"3", "4"}},
            {"!= keeps nothing out for nil", "TMessage", KeyPath("rating") != 4, "index", {"1", "2", "3", "5", "6"}},
            {"< is false for nil", "TMessage", KeyPath("rating") < 2, "index", {"1", "3"}},
            {"NOT of a comparison with nil", "TMessage", !(KeyPath("rating") < 2), "index", {"2", "4", "5", "6"}},
            {"== nil", "TMessage", KeyPath("rating") == nullptr, "index", {"2", "5", "6"}},
            {"dates", "TMessage", KeyPath("time") >= Value(Date{5000}), "index", {"5", "6"}},
            {"numbers given as text", "TMessage", KeyPath("status") == "3", "index", {"1", "3"}},
            {"IN", "TMessage", KeyPath("messageId").in({Value(102), Value(105), Value(999), Value()}), "index", {"2", "5"}},
            {"IN texts", "TSession", KeyPath("sessionId").in({Value("vovudura-bob"), Value("cnhkelpo-carol")}), "sessionId",
             {"cnhkelpo-carol", "vovudura-bob"}},
            {"IN empty list", "TMessage", KeyPath("index").in({}), "index", {}},
            {"OR and NOT", "TMessage", (KeyPath("status") == 0 || KeyPath("status") == 1) && !(KeyPath("index") == 4), "index",
             {"5"}},
            {"AND of nothing matches everything", "TSession", NSPredicate::andPredicateWithSubpredicates({}), "sessionId",
             {"cnhkelpo-carol", "vovudura-alice", "vovudura-bob"}},
            {"false", "TSession", NSPredicate::falsePredicate(), "sessionId", {}},
            {"OR with no predicate matches everything", "TSession",
             NSPredicate::orPredicateWithSubpredicates({NSPredicate::falsePredicate(), NSPredicate()}), "sessionId",
             {"cnhkelpo-carol", "vovudura-alice", "vovudura-bob"}},
            {"NOT of no predicate matches nothing", "TSession", !NSPredicate(), "sessionId", {}},
        };
    }

    // how labels failures with the path under test, and each failure also prints the predicate's
    // format.
    void check(const std::shared_ptr<NSManagedObjectContext>& ctx, const char* how) {
        for (auto& c : cases(ctx)) {
            auto sortKey = std::string(c.key);
            // Sorting by the printed key itself gives a fixed order to compare with expected.
            auto objects = fetch(c.entity, c.predicate, {NSSortDescriptor(sortKey, true)}, ctx);
            EXPECT_EQ(strings(objects, c.key), c.expected) << how << ": " << c.name << " — " << c.predicate.predicateFormat();
            NSFetchRequest request(c.entity);
            request.setPredicate(c.predicate);
            // valueOr(-1) makes a failed count mismatch every expected size, so the count must
            // both succeed and agree with the fetch.
            EXPECT_EQ(ctx->countForFetchRequest(request).valueOr(-1), int64_t(c.expected.size())) << how << ": " << c.name;
        }
    }
};

}  // namespace

// The same table answers through SQL (saved rows) and in memory (unsaved rows).
TEST_F(PredicateTest, TableOfCasesInSQLAndInMemory) {
    // Nothing is saved yet, so the first check must answer from objects in memory.
    auto unsaved = std::make_shared<NSManagedObjectContext>(coordinator);
    fill(unsaved);
    check(unsaved, "in memory");
    ASSERT_TRUE(unsaved->save());
    // A second context sees only what the save wrote to the store.
    auto stored = std::make_shared<NSManagedObjectContext>(coordinator);
    check(stored, "in SQL");
}

TEST_F(PredicateTest, FormatIsReadable) {
    // && groups to the left, so the first two terms are wrapped together before the count term is
    // added.
    auto p = KeyPath("session.sessionId") == "a" && !(KeyPath("members.name").any().contains("x", kCD)) &&
             KeyPath("messages").count() > 0;
    EXPECT_EQ(p.predicateFormat(),
              "((session.sessionId == \"a\") AND (NOT (ANY members.name CONTAINS[cd] \"x\"))) AND (messages.@count > 0)");
}

TEST_F(PredicateTest, SortsThroughAToOneWithNilFirst) {
    fill(context);
    ASSERT_TRUE(context->save());
    // The nil session sorts first (message 6), then the first session's 3, 2, 1 by descending
    // index, then the second session's 5, 4; the third session has no messages.
    auto objects = fetch("TMessage", {}, {NSSortDescriptor("session.sessionId", true), NSSortDescriptor("index", false)});
    EXPECT_EQ(strings(objects, "index"), (std::vector<std::string>{"6", "3", "2", "1", "5", "4"}));
    // The same order in memory once a change is pending.
    objects[0]->setValueForKey(Value("orphan!"), "content");
    objects = fetch("TMessage", {}, {NSSortDescriptor("session.sessionId", true), NSSortDescriptor("index", false)});
    EXPECT_EQ(strings(objects, "index"), (std::vector<std::string>{"6", "3", "2", "1", "5", "4"}));
}
