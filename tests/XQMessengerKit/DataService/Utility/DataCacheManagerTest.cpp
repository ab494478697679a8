/*
 * Checks the shared data cache, which keeps a keyed list and a bounded queue of objects. It
 * persists both through user defaults and survives or recovers from a relaunch of the temporary
 * home.
 */
#include <gtest/gtest.h>

#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/Storage/TemporaryHome.h"
#include "XQMessengerKit/DataService/Utility/DataCacheManager.h"

namespace {

class DataCache : public ::testing::Test {
protected:
    TemporaryHome home;
    // The manager is fetched on each call, so after a relaunch it returns a freshly restored
    // instance.
    std::shared_ptr<DataCacheManager> cache() { return DataCacheManager::sharedManager(); }
};

// Both bounds are inclusive, so keyRange(2, 21) gives k2 … k21.
std::vector<std::string> keyRange(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back("k" + std::to_string(i));
    return out;
}

TEST_F(DataCache, QueueKeepsTheLastTwenty) {
    // The 21st insert pushes out k1, which keeps the queue at its cap of twenty.
    for (int i = 1; i <= 21; ++i) cache()->addObjectToQueueForKey(Value(i), "k" + std::to_string(i));
    EXPECT_EQ(cache()->queueKeys(), keyRange(2, 21));
    EXPECT_FALSE(cache()->hasObjectInCacheByKey("k1"));
    EXPECT_EQ(cache()->getCachedObjectByKey("k2").intValue(), 2);
    EXPECT_EQ(cache()->getCachedObjectByKey("k21").intValue(), 21);
    EXPECT_EQ(cache()->cachedObjects().size(), 20u);
}

TEST_F(DataCache, ReAddingMovesTheKeyToTheEndAndReplacesTheObject) {
    auto c = cache();
    c->addObjectForKey(Value("one"), "a");
    c->addObjectForKey(Value("two"), "b");
    // Re-adding "a" replaces its object and moves it behind "b".
    c->addObjectForKey(Value("three"), "a");
    EXPECT_EQ(c->keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(c->getCachedObjectByKey("a").stringValue(), "three");

    // Moving a key between the keyed store and the queue leaves it in one list only.
    c->addObjectToQueueForKey(Value("queued"), "b");
    EXPECT_EQ(c->keys(), std::vector<std::string>{"a"});
    EXPECT_EQ(c->queueKeys(), std::vector<std::string>{"b"});
    c->addObjectForKey(Value("keyed"), "b");
    EXPECT_TRUE(c->queueKeys().empty());
    EXPECT_EQ(c->keys(), (std::vector<std::string>{"a", "b"}));
}

// An empty key, a null value and a default-constructed value are each ignored, in both lists.
TEST_F(DataCache, InvalidKeysAndObjectsAreIgnored) {
    auto c = cache();
    c->addObjectForKey(Value("x"), "");
    c->addObjectForKey(Value::null(), "a");
    c->addObjectForKey(Value(), "b");
    c->addObjectToQueueForKey(Value::null(), "c");
    c->addObjectToQueueForKey(Value("x"), "");
    EXPECT_TRUE(c->keys().empty());
    EXPECT_TRUE(c->queueKeys().empty());
    EXPECT_TRUE(c->cachedObjects().empty());
    // Reading an empty key gives nil, and removing an empty or unknown key does nothing.
    EXPECT_TRUE(c->getCachedObjectByKey("").isNil());
    c->removeObjectInCacheByKey("");  // nothing happens
    c->removeObjectInCacheByKey("missing");
}

TEST_F(DataCache, SavedStateSurvivesARestartAndClearingRemovesIt) {
    auto c = cache();
    c->addObjectForKey(Value::dictionary({{"id", 7}, {"name", "张三"}}), "profile");
    c->addObjectForKey(Value(Bytes{1, 2, 3}), "picture");
    c->addObjectToQueueForKey(Value("q1"), "first");
    c->addObjectToQueueForKey(Value("q2"), "second");
    c->removeObjectInCacheByKey("first");
    // Only state present at doSave is persisted. The entry added after it is lost on relaunch, and
    // "first" stays gone because it was removed before the save.
    c->doSave();
    c->addObjectForKey(Value("unsaved"), "later");

    // After relaunch the keyed and queued lists come back in order, including the dictionary and
    // the raw bytes.
    home.relaunch();
    auto restored = cache();
    EXPECT_NE(restored.get(), c.get());
    EXPECT_EQ(restored->keys(), (std::vector<std::string>{"profile", "picture"}));
    EXPECT_EQ(restored->queueKeys(), std::vector<std::string>{"second"});
    EXPECT_EQ(restored->getCachedObjectByKey("profile")["name"].stringValue(), "张三");
    EXPECT_EQ(*restored->getCachedObjectByKey("picture").dataPtr(), (Bytes{1, 2, 3}));
    EXPECT_EQ(restored->getCachedObjectByKey("second").stringValue(), "q2");
    EXPECT_FALSE(restored->hasObjectInCacheByKey("later"));
    EXPECT_FALSE(restored->hasObjectInCacheByKey("first"));

    // Clearing also empties the saved state, as the second relaunch shows.
    restored->clearAllCache();
    EXPECT_TRUE(restored->keys().empty());
    home.relaunch();
    EXPECT_TRUE(cache()->keys().empty());
    EXPECT_TRUE(cache()->queueKeys().empty());
    EXPECT_TRUE(cache()->cachedObjects().empty());
}

TEST_F(DataCache, CorruptOrForeignArchivesRestoreAsEmpty) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    // Garbage bytes, a string where data is expected, and empty data are written under the three
    // cache keys. Each restores as empty instead of failing.
    defaults->setObjectForKey(Value(Bytes{'g', 'a', 'r', 'b', 'a', 'g', 'e'}), UD_KEY_DATA_CACHE_KEYS);
    defaults->setObjectForKey(Value("not data"), UD_KEY_DATA_CACHE_QUEUE_KEYS);
    defaults->setObjectForKey(Value(Bytes{}), UD_KEY_DATA_CACHE_OBJECTS);
    defaults->synchronize();
    home.relaunch();
    auto c = cache();
    EXPECT_TRUE(c->keys().empty());
    EXPECT_TRUE(c->queueKeys().empty());
    EXPECT_TRUE(c->cachedObjects().empty());
    // It works as usual afterwards.
    c->addObjectForKey(Value(1), "a");
    c->doSave();
    home.relaunch();
    EXPECT_EQ(cache()->getCachedObjectByKey("a").intValue(), 1);
}

TEST_F(DataCache, ObjectsThatCannotBeArchivedAreLeftOutOfTheSave) {
    auto c = cache();
    c->addObjectForKey(Value("kept"), "a");
    // An object that cannot be archived is dropped from the save, while archivable entries beside
    // it persist.
    c->addObjectForKey(Value(std::make_shared<NSObject>()), "b");  // not NSCoding
    c->doSave();
    home.relaunch();
    EXPECT_EQ(cache()->getCachedObjectByKey("a").stringValue(), "kept");
    EXPECT_FALSE(cache()->hasObjectInCacheByKey("b"));
}

}  // namespace
