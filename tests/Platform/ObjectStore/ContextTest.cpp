#include "ObjectStoreFixture.h"

using namespace objectstore_test;

TEST_F(ObjectStoreTest, InsertSaveAndFetchBackInAFreshContext) {
    auto s = session("vovudura-alice");
    message(s, 1, "hello");
    EXPECT_TRUE(context->hasChanges());
    ASSERT_TRUE(context->save());
    EXPECT_FALSE(context->hasChanges());

    auto other = std::make_shared<NSManagedObjectContext>(coordinator);
    auto messages = fetch("TMessage", {}, {}, other);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->valueForKey("content").stringValue(), "hello");
    EXPECT_EQ(messages[0]->valueForKeyPath("session.sessionId").stringValue(), "vovudura-alice");
    EXPECT_EQ(messages[0]->valueForKey("status").intValue(), 0);  // model default
}
