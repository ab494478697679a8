/*
 * Tests the store shortcut wrappers, which catch failures, log them, and answer with neutral
 * values (null, empty, zero or kNotFoundCount) instead of throwing. The fixture seeds five
 * QVMessage rows, indexes 1 to 5, with "odd" or "even" content, then clears the log. Each test can
 * therefore check both the rows it gets back and that only its own calls logged lines.
 */
#include "MessageStoreFixture.h"
#include "Platform/ObjectStore/KeyPath.h"
#include "XQMessengerKit/DataService/MessageStore/NSEntityDescriptionException.h"
#include "XQMessengerKit/DataService/MessageStore/NSFetchedResultsControllerException.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextException.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextXQInterface.h"

using namespace messagestore_test;
namespace XQ = NSManagedObjectContextXQInterface;

namespace {

class StoreShortcutsTest : public LoggedInStoreTest {
protected:
    void SetUp() override {
        LoggedInStoreTest::SetUp();
        for (int i = 1; i <= 5; ++i) {
            auto m = NSEntityDescriptionException::insertNewObjectForEntityForNameExInManagedObjectContext("QVMessage", context);
            ASSERT_NE(m, nullptr);
            m->setValueForKey(Value(i), "index");
            // Indexes 2 and 4 get "even"; 1, 3 and 5 get "odd".
            m->setValueForKey(Value(i % 2 == 0 ? "even" : "odd"), "content");
        }
        ASSERT_EQ(env()->saveCoreData(), nullptr);
        // The log is cleared so the later logLines.empty() checks only see this test's own calls.
        clearLog();
    }

    static std::vector<int> indexes(const std::vector<std::shared_ptr<NSManagedObject>>& rows) {
        std::vector<int> out;
        for (auto& r : rows) out.push_back(r->valueForKey("index").intValue());
        return out;
    }
};

}  // namespace

TEST_F(StoreShortcutsTest, RequestsTakeOnlyTheArgumentsThatAreGiven) {
    auto plain = XQ::fetchRequestWithEntityName(context, "QVMessage");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->entityName(), "QVMessage");
    EXPECT_TRUE(plain->predicate().isNone());
    EXPECT_TRUE(plain->sortDescriptors().empty());
    EXPECT_EQ(plain->fetchOffset(), 0u);
    EXPECT_EQ(plain->fetchBatchSize(), 0u);
    EXPECT_EQ(plain->fetchLimit(), 0u);

    // Trace: "odd" keeps 1, 3 and 5. The content sort ties, so the descending index sort gives 5,
    // 3, 1. Offset 1 leaves 3, 1, and limit 3 cuts nothing; the batch size of 2 does not change
    // the result.
    auto full = XQ::fetchRequestWithEntityNamePredicateSortDescriptors(
        context, "QVMessage", KeyPath("content") == "odd",
        std::vector<NSSortDescriptor>{NSSortDescriptor("content", true), NSSortDescriptor("index", false)}, 1, 2, 3);
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(full->predicate().isNone());
    EXPECT_EQ(full->sortDescriptors().size(), 2u);
    EXPECT_EQ(full->fetchOffset(), 1u);
    EXPECT_EQ(full->fetchBatchSize(), 2u);
    EXPECT_EQ(full->fetchLimit(), 3u);
    EXPECT_EQ(indexes(NSManagedObjectContextException::executeFetchRequestExError(context, full)), (std::vector<int>{3, 1}));
}

TEST_F(StoreShortcutsTest, FetchesAndCountsFollowPredicateSortOffsetAndLimit) {
    struct Case {
        NSPredicate predicate;
        std::optional<NSSortDescriptor> sort;
        size_t offset, batch, limit;
        std::vector<int> expected;
    };
    // Case 4: offset 1 and limit 2 on 1..5 give 2, 3. Case 5: offset 3 gives 4, 5, since the batch
    // size 2 does not limit. Case 6: no index exceeds 10.
    const Case cases[] = {
        {{}, NSSortDescriptor("index", true), 0, 0, 0, {1, 2, 3, 4, 5}},
        {{}, NSSortDescriptor("index", false), 0, 0, 1, {5}},  // the newest row
        {KeyPath("content") == "even", NSSortDescriptor("index", false), 0, 0, 0, {4, 2}},
        {{}, NSSortDescriptor("index", true), 1, 0, 2, {2, 3}},
        {{}, NSSortDescriptor("index", true), 3, 2, 0, {4, 5}},
        {KeyPath("index") > Value(10), NSSortDescriptor("index", true), 0, 0, 0, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        auto rows = XQ::getObjectsWithEntityName(context, "QVMessage", c.predicate, c.sort, c.offset, c.batch, c.limit);
        EXPECT_EQ(indexes(rows), c.expected);
        // The count takes the same arguments and must equal the number of fetched rows, so offset
        // and limit apply to counts too.
        EXPECT_EQ(XQ::getCountWithEntityName(context, "QVMessage", c.predicate, c.sort, c.offset, c.batch, c.limit),
                  int64_t(c.expected.size()));
    }
    EXPECT_EQ(XQ::getCountWithEntityName(context, "QVMessage"), 5);
    // Successful calls log nothing.
    EXPECT_TRUE(logLines.empty());
}

TEST_F(StoreShortcutsTest, FailuresAreLoggedAndAnsweredNeutrally) {
    // An empty entity name is logged once and yields an empty result and a null request.
    EXPECT_TRUE(XQ::getObjectsWithEntityName(context, "", KeyPath("index") == Value(1)).empty());
    EXPECT_TRUE(logged("fetchRequestWithEntityName entityName is nil"));
    EXPECT_EQ(XQ::fetchRequestWithEntityName(context, ""), nullptr);

    // An entity the store does not have: the count reads as "very many", not none.
    EXPECT_EQ(XQ::getCountWithEntityName(context, "NoSuchEntity", {}), 2147483647);
    // The returned count is the wrapper's named not-found constant.
    EXPECT_EQ(NSManagedObjectContextException::kNotFoundCount, 2147483647);
    EXPECT_TRUE(loggedPrefix("NSManagedObjectContext countForFetchRequest exception:"));
    EXPECT_TRUE(XQ::getObjectsWithEntityName(context, "NoSuchEntity").empty());
    EXPECT_TRUE(loggedPrefix("NSManagedObjectContext executeFetchRequest exception:"));
    // An unknown key is an error of the fetch, not a crash.
    std::shared_ptr<NSError> error;
    auto request = XQ::fetchRequestWithEntityName(context, "QVMessage", KeyPath("nosuchkey") == Value(1));
    EXPECT_TRUE(NSManagedObjectContextException::executeFetchRequestExError(context, request, &error).empty());
    EXPECT_NE(error, nullptr);
    // Reset so the next check sees an error set by the count call, not one left over from the
    // fetch.
    error.reset();
    EXPECT_EQ(NSManagedObjectContextException::countForFetchRequestExError(context, request, &error), 2147483647);
    EXPECT_NE(error, nullptr);

    EXPECT_EQ(NSEntityDescriptionException::insertNewObjectForEntityForNameExInManagedObjectContext("NoSuchEntity", context),
              nullptr);
    EXPECT_TRUE(loggedPrefix("NSEntityDescription insertNewObjectForEntityForName exception:"));
    EXPECT_EQ(NSEntityDescriptionException::entityForNameExInManagedObjectContext("NoSuchEntity", context), nullptr);
    EXPECT_NE(NSEntityDescriptionException::entityForNameExInManagedObjectContext("QVMessage", context), nullptr);
    // A null context gives no entity, even for a known name.
    EXPECT_EQ(NSEntityDescriptionException::entityForNameExInManagedObjectContext("QVMessage", nullptr), nullptr);
    EXPECT_TRUE(loggedPrefix("NSEntityDescription entityForName exception:"));

    // Objects of another context are neither inserted nor deleted here.
    auto other = std::make_shared<NSManagedObjectContext>(context->persistentStoreCoordinator());
    auto foreign = other->insertNewObjectForEntityForName("QVMessage");
    NSManagedObjectContextException::deleteObjectEx(context, foreign);
    EXPECT_TRUE(loggedPrefix("NSManagedObjectContext deleteObject exception:"));
    EXPECT_FALSE(foreign->isDeleted());
    NSManagedObjectContextException::insertObjectEx(context, foreign);
    EXPECT_TRUE(loggedPrefix("NSManagedObjectContext insertObject exception:"));
    // From here on, operations on the context's own objects must log nothing.
    clearLog();
    auto own = XQ::getObjectsWithEntityName(context, "QVMessage", KeyPath("index") == Value(1)).at(0);
    // Inserting an object the context already holds is accepted quietly.
    NSManagedObjectContextException::insertObjectEx(context, own);
    NSManagedObjectContextException::deleteObjectEx(context, own);
    EXPECT_TRUE(own->isDeleted());
    EXPECT_TRUE(NSManagedObjectContextException::saveEx(context));
    // The five seeded rows minus the one deleted: 4.
    EXPECT_EQ(XQ::getCountWithEntityName(context, "QVMessage"), 4);
    EXPECT_TRUE(logLines.empty());
}

// A null context is answered neutrally without logging, unlike the empty entity name, which does
// log.
TEST_F(StoreShortcutsTest, WithoutAContextNothingHappensAndNothingIsLogged) {
    std::shared_ptr<NSManagedObjectContext> none;
    EXPECT_EQ(XQ::fetchRequestWithEntityName(none, "QVMessage"), nullptr);
    EXPECT_TRUE(XQ::getObjectsWithEntityName(none, "QVMessage").empty());
    EXPECT_EQ(XQ::getCountWithEntityName(none, "QVMessage"), 0);
    // The request comes from the real context, so only the missing context is under test.
    EXPECT_EQ(XQ::fetchedResultsControllerWithFetcheRequet(none, XQ::fetchRequestWithEntityName(context, "QVMessage")),
              nullptr);
    EXPECT_FALSE(NSManagedObjectContextException::saveEx(none));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(StoreShortcutsTest, FetchedResultsControllersAreMadeOnlyAfterASuccessfulFetch) {
    // A null request is refused with a logged line.
    EXPECT_EQ(XQ::fetchedResultsControllerWithFetcheRequet(context, nullptr, "sectionName", "cache"), nullptr);
    EXPECT_TRUE(logged("fetchedResultsControllerWithFetcheRequet fetchRequest is nil"));

    // The sort key is unknown, so the controller's fetch fails and no controller is returned.
    auto bad = XQ::fetchRequestWithEntityName(context, "QVMessage", {}, NSSortDescriptor("nosuchkey", true));
    EXPECT_EQ(XQ::fetchedResultsControllerWithFetcheRequet(context, bad), nullptr);
    EXPECT_TRUE(loggedPrefix("NSFetchedResultsController performFetchEx exception:"));

    EXPECT_EQ(NSFetchedResultsControllerException::initWithFetchRequestExManagedObjectContextSectionNameKeyPathCacheName(
                  nullptr, context),
              nullptr);
    EXPECT_TRUE(loggedPrefix("NSFetchedResultsController initWithFetchRequest exception:"));

    auto newest = XQ::fetchRequestWithEntityName(context, "QVMessage", KeyPath("content") == "odd",
                                                 NSSortDescriptor("index", false));
    // The rows with "odd" content, newest first: 5, 3, 1. An empty section key path is accepted.
    auto frc = XQ::fetchedResultsControllerWithFetcheRequet(context, newest, "", "QVMessageCache");
    ASSERT_NE(frc, nullptr);
    EXPECT_EQ(indexes(frc->fetchedObjects()), (std::vector<int>{5, 3, 1}));
}
