// The media data cache: bytes by text key under the current home, renaming keys.
#include <gtest/gtest.h>

#include <filesystem>

#include "Platform/Network/MediaDataCache.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Platform/Storage/TemporaryHome.h"

// One payload is followed through store, rename, overwrite, removal and clearDisk, and each step
// checks both the old key and the new key, so a rename that copied instead of moving would fail.
TEST(MediaDataCache, StoresRenamesAndRemovesByKey) {
    TemporaryHome home;
    auto cache = MediaDataCache::sharedDataCache();
    // The storage path is built from the temporary home, so each test writes into a fresh
    // directory.
    EXPECT_EQ(cache->storagePath(), path::join(home.path(), "Library/Caches/MediaDataCache"));
    Bytes voice = {'R', 'I', 'F', 'F', 1, 2, 3};
    ASSERT_TRUE(cache->storeDataForKey(voice, "3F2504E0-4F89-11D3-9A0C-0305E82C3301"));
    EXPECT_EQ(cache->dataForKey("3F2504E0-4F89-11D3-9A0C-0305E82C3301"), voice);
    EXPECT_FALSE(cache->dataForKey("http://127.0.0.1/a.amr"));

    // The upload answered: the bytes now answer to the address.
    ASSERT_TRUE(cache->changeDataKeyToNewKey("3F2504E0-4F89-11D3-9A0C-0305E82C3301", "http://127.0.0.1/a.amr"));
    EXPECT_FALSE(cache->hasDataForKey("3F2504E0-4F89-11D3-9A0C-0305E82C3301"));
    EXPECT_EQ(cache->dataForKey("http://127.0.0.1/a.amr"), voice);
    // Renaming a key that holds nothing fails, and it must not create the target key as a side
    // effect.
    EXPECT_FALSE(cache->changeDataKeyToNewKey("no such key", "other"));
    EXPECT_FALSE(cache->hasDataForKey("other"));

    // Replacing, removing, empty keys.
    ASSERT_TRUE(cache->storeDataForKey({9}, "http://127.0.0.1/a.amr"));
    EXPECT_EQ(cache->dataForKey("http://127.0.0.1/a.amr"), Bytes{9});
    // An empty key is refused when storing and returns nothing when read.
    EXPECT_FALSE(cache->storeDataForKey(voice, ""));
    EXPECT_FALSE(cache->dataForKey(""));
    cache->removeDataForKey("http://127.0.0.1/a.amr");
    EXPECT_FALSE(cache->hasDataForKey("http://127.0.0.1/a.amr"));
    ASSERT_TRUE(cache->storeDataForKey(voice, "x"));
    cache->clearDisk();
    EXPECT_FALSE(cache->hasDataForKey("x"));
}

// Keys holding separators, "..", an absolute path or non-ASCII text must each become one file
// directly inside storagePath.
TEST(MediaDataCache, KeysNeverNameAPath) {
    TemporaryHome home;
    auto cache = MediaDataCache::sharedDataCache();
    for (const char* key : {"../../escape", "/etc/passwd", "a/b/c", "..", "名字"}) {
        ASSERT_TRUE(cache->storeDataForKey({1}, key)) << key;
        EXPECT_EQ(cache->dataForKey(key), Bytes{1}) << key;
    }
    size_t entries = 0;
    // Only regular files whose direct parent is storagePath are counted, so 5 means one file per
    // key; a key that made subdirectories or escaped the directory would lower the count.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path())) {
        if (!entry.is_regular_file()) continue;
        if (entry.path().parent_path() == cache->storagePath()) ++entries;
    }
    EXPECT_EQ(entries, 5u);
    EXPECT_FALSE(std::filesystem::exists(path::join(home.path(), "escape")));
}
