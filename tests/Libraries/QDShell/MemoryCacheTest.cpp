// The memory cache: eviction order and capacity, disk mode with its files, named caches
// archived and restored, damaged archives, and the clear-all of the cache folders.
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "Libraries/QDShell/QDMemoryCache.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/UIKit/UIApplication.h"
#include "Support/Storage/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Turns string literals into a std::string vector, so each expectation compares directly with what
// allKeys returns.
std::vector<std::string> keysOf(std::initializer_list<const char*> keys) { return {keys.begin(), keys.end()}; }

// Holds a TemporaryHome for the whole test; tests call its relaunch to stand for an application
// restart, and its path for folders of their own.
class MemoryCache : public ::testing::Test {
protected:
    TemporaryHome home;

    // The first caches folder in the user domain. Named caches archive into its "Caches"
    // subfolder, and clear-all works on the folders directly inside it.
    std::string caches() { return NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask)[0]; }

    // Posts an application notification with no object through the default center; this is how the
    // tests make caches react to resigning or terminating.
    static void postApplication(const char* name) { NSNotificationCenter::defaultCenter()->postNotificationNameObject(name); }
};

// Records the clear-all notifications with the thread each came on.
class MemoryCacheClearing : public MemoryCache {
protected:
    // Guards posted, because the observer blocks append to it on the clearing thread while
    // clearOnAnotherThread reads it on the test thread.
    std::mutex mutex;
    // Each notification's name, paired with the id of the thread it arrived on, in arrival order.
    std::vector<std::pair<std::string, std::thread::id>> posted;
    // Tokens kept so TearDown can remove the observers; the blocks capture this, so they must be
    // gone before the fixture is.
    std::vector<std::shared_ptr<NSObject>> observers;

    // Observes all three clear-all notifications with an empty Value as object, and records each
    // one under the lock.
    void SetUp() override {
        for (const char* name : {QDMemoryCache::kWillStartClearAllNotification, QDMemoryCache::kDidFinishClearAllNotification,
                                 QDMemoryCache::kDidFailClearAllNotification})
            observers.push_back(NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
                name, Value(), [this](const std::shared_ptr<NSNotification>& n) {
                    std::lock_guard lock(mutex);
                    posted.emplace_back(n->name(), std::this_thread::get_id());
                }));
    }
    // Removes the observers first, then resets the resources directory, which
    // WithoutTheResourceListNothingIsDeleted points at a folder without the resource list.
    void TearDown() override {
        for (auto& observer : observers) NSNotificationCenter::defaultCenter()->removeObserver(observer);
        ApplicationEnvironment::setResourcesDirectory("");
    }

    // Clears on a thread of its own whose file permissions apply even to the superuser;
    // answers the notifications, which must have come on that thread.
    std::vector<std::string> clearOnAnotherThread() {
        // Written inside the worker and read only after join, so the per-notification check below
        // needs no lock for it.
        std::thread::id worker;
        std::thread thread([&] {
            worker = std::this_thread::get_id();
            // Capabilities are dropped on the worker alone, before clearing, so a folder made
            // read-only by chmod really resists deletion even when tests run as root.
            withoutFileOverrides();
            QDMemoryCache::clearAllMemoryCache();
        });
        // Reading posted only after join means every notification the worker posted during
        // clearAllMemoryCache is already recorded.
        thread.join();
        std::vector<std::string> names;
        std::lock_guard lock(mutex);
        // Every record must carry the worker's id; a notification delivered on another thread
        // fails here, with its name in the message.
        for (auto& [name, id] : posted) {
            EXPECT_EQ(id, worker) << name;
            names.push_back(name);
        }
        // Emptied so a second clear in the same test sees only its own notifications, as the
        // two-round folder test needs.
        posted.clear();
        return names;
    }

    // Drops this thread's capabilities to bypass file permissions (capabilities are per thread).
    static void withoutFileOverrides() {
        // Version 3 uses two 32-bit data words; pid 0 in the header makes capget and capset act on
        // the calling thread.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        // If the capabilities cannot be read, the thread keeps the ones it has and clearing runs
        // with them.
        if (syscall(SYS_capget, &header, data) != 0) return;
        // Each number picks a word and a bit; all three are below 32, so CAP_FOWNER (3) clears bit
        // 3 of data[0]. Only the effective set changes, and the permitted set is left as it was.
        for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            data[capability / 32].effective &= ~(1u << (capability % 32));
        syscall(SYS_capset, &header, data);
    }

    // Makes caches()/relative/inner/data with text in it, so a folder counts as cleared only if
    // its nested content went too; for example, "URLCache" gives .../URLCache/inner/data.
    void makeFolderWithFile(const std::string& relative) {
        fs::create_directories(caches() + "/" + relative + "/inner");
        std::ofstream(caches() + "/" + relative + "/inner/data") << "cached";
    }
};

}  // namespace

// Runs each case on a fresh cache of capacity 2, then compares allKeys, which lists keys oldest
// first.
TEST_F(MemoryCache, TheFirstStoredKeyGoesFirst) {
    struct Case {
        const char* name;
        // steps acts on the cache and may check values along the way; keys is what allKeys must
        // answer afterwards.
        std::function<void(QDMemoryCache&)> steps;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"a third key evicts the first, reading it does not save it",
         [](QDMemoryCache& c) {
             c.cacheObjectForKey(Value("a"), "A");
             c.cacheObjectForKey(Value("b"), "B");
             // Reading A leaves it the oldest entry, so the third key, C, evicts A rather than B;
             // reads do not refresh the order.
             EXPECT_EQ(c.objectForKey("A"), Value("a"));
             c.cacheObjectForKey(Value("c"), "C");
             EXPECT_TRUE(c.objectForKey("A").isNil());
         },
         keysOf({"B", "C"})},
        {"storing a key again moves it last",
         [](QDMemoryCache& c) {
             c.cacheObjectForKey(Value("a"), "A");
             c.cacheObjectForKey(Value("b"), "B");
             // Storing A again replaces its value and moves it behind B, so C then evicts B and
             // leaves A, C.
             c.cacheObjectForKey(Value("a2"), "A");
             c.cacheObjectForKey(Value("c"), "C");
             EXPECT_EQ(c.objectForKey("A"), Value("a2"));
         },
         keysOf({"A", "C"})},
        {"a removed key leaves the order and its place",
         [](QDMemoryCache& c) {
             c.cacheObjectForKey(Value("a"), "A");
             c.cacheObjectForKey(Value("b"), "B");
             // Removal frees a place: with only B left, C fits without evicting B.
             c.removeObjectForKey("A");
             EXPECT_EQ(c.allKeys(), keysOf({"B"}));
             c.cacheObjectForKey(Value("c"), "C");
             EXPECT_EQ(c.objectForKey("B"), Value("b"));
         },
         keysOf({"B", "C"})},
        {"a nil object stores nothing",
         [](QDMemoryCache& c) {
             // A nil value adds no key, while the empty key with a dictionary is stored like any
             // other key.
             c.cacheObjectForKey(Value(), "A");
             c.cacheObjectForKey(Value::dictionary({{"k", 1}}), "");
         },
         keysOf({""})},
        {"removing everything",
         [](QDMemoryCache& c) {
             c.cacheObjectForKey(Value("a"), "A");
             c.cacheObjectForKey(Value("b"), "B");
             c.removeAllObjects();
             EXPECT_TRUE(c.objectForKey("B").isNil());
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh cache per case keeps one case's keys out of the next.
        auto cache = QDMemoryCache::initWithCapacity(2);
        c.steps(*cache);
        EXPECT_EQ(cache->allKeys(), c.keys);
    }
}

// init gives the default capacity of 100. Lowering it to 10 over 15 keys drops the five oldest, k0
// to k4; raising it to 20 brings none back.
TEST_F(MemoryCache, LoweringTheCapacityEvictsTheOldestKeys) {
    auto cache = QDMemoryCache::init();
    EXPECT_EQ(cache->cacheCapacity(), 100u);
    for (int i = 0; i < 15; ++i) cache->cacheObjectForKey(Value(i), "k" + std::to_string(i));
    cache->setCapacity(10);
    EXPECT_EQ(cache->cacheCapacity(), 10u);
    EXPECT_EQ(cache->allKeys(), keysOf({"k5", "k6", "k7", "k8", "k9", "k10", "k11", "k12", "k13", "k14"}));
    EXPECT_TRUE(cache->objectForKey("k4").isNil());
    cache->setCapacity(20);
    EXPECT_EQ(cache->allKeys().size(), 10u);
}

TEST_F(MemoryCache, InDiskModeObjectsLiveInFilesAndComeBackAfterARestart) {
    const std::string name = "photos/2013";
    const Value picture = Value(Bytes{0x89, 'P', 'N', 'G'});
    {
        auto cache = QDMemoryCache::cacheWithName(name);
        // Disk mode is switched on before storing, so both values go into files in the archive's
        // _files folder.
        cache->setDataSaveToDisk(true);
        cache->cacheObjectForKey(picture, "https://img.quenda.test/1.png");
        cache->cacheObjectForKey(Value::dictionary({{"w", 40}}), "meta");
        EXPECT_EQ(cache->objectForKey("meta"), Value::dictionary({{"w", 40}}));
        // Resigning is what writes the named cache's archive and its files.
        postApplication(UIApplicationWillResignActiveNotification);
    }
    // The slash in the name is escaped as %2F, so the archive stays a single file in Caches rather
    // than a subfolder.
    const std::string archive = caches() + "/Caches/photos%2F2013";
    EXPECT_EQ(QDMemoryCache::cacheFilePathForName(name), archive);
    // A value file is named by md5HashString of the key's bytes, here the four bytes of "meta".
    const std::string dataFile = archive + "_files/" + QDMemoryCache::md5HashString(Bytes{'m', 'e', 't', 'a'});
    EXPECT_EQ(QDMemoryCache::cacheDataFilePathForName(name, "meta"), dataFile);
    EXPECT_TRUE(fs::is_regular_file(dataFile));
    EXPECT_EQ(entriesNotPrivate(caches() + "/Caches"), std::vector<std::string>{});

    // The archive holds only markers.
    auto archived = QDMemoryCache::memoryCacheFromArchivedFile(archive);
    ASSERT_NE(archived, nullptr);
    // With disk mode off, "meta" answers only the marker the archive keeps, not the dictionary
    // stored in its file.
    archived->setDataSaveToDisk(false);
    EXPECT_EQ(archived->objectForKey("meta"), Value(""));

    // After relaunch, cacheWithName loads the archive with its keys in the original order and disk
    // mode on, and values come back from their files.
    home.relaunch();
    auto restored = QDMemoryCache::cacheWithName(name);
    EXPECT_EQ(restored->allKeys(), keysOf({"https://img.quenda.test/1.png", "meta"}));
    EXPECT_TRUE(restored->dataSaveToDisk());
    EXPECT_EQ(restored->objectForKey("https://img.quenda.test/1.png"), picture);
    // Removing a key in disk mode deletes its data file as well.
    restored->removeObjectForKey("meta");
    EXPECT_FALSE(fs::exists(dataFile));
    EXPECT_TRUE(restored->objectForKey("meta").isNil());
}

TEST_F(MemoryCache, OneNameIsOneCacheArchivedWhenTheApplicationResigns) {
    auto cache = QDMemoryCache::initWithName("recent");
    // initWithName registers the cache, so cacheWithName for the same name returns the very same
    // object.
    EXPECT_EQ(QDMemoryCache::cacheWithName("recent"), cache);
    EXPECT_EQ(cache->name(), "recent");
    cache->cacheObjectForKey(Value("耳机"), "q");
    const std::string archive = QDMemoryCache::cacheFilePathForName("recent");
    // Storing alone writes nothing; the archive only appears once the application resigns.
    EXPECT_FALSE(fs::exists(archive));
    postApplication(UIApplicationWillResignActiveNotification);
    ASSERT_TRUE(fs::exists(archive));
    EXPECT_EQ(QDMemoryCache::memoryCacheFromArchivedFile(archive)->objectForKey("q"), Value("耳机"));

    // Let go, the cache leaves the registry at the next cache made and is archived as it goes.
    cache->cacheObjectForKey(Value("手机"), "q2");
    // Once the test's reference is dropped, the registry alone keeps the cache alive until the
    // next cache is made. That creation prunes it and archives it on the way out, so q2 is in the
    // reloaded cache.
    std::weak_ptr<QDMemoryCache> weak = cache;
    cache.reset();
    EXPECT_FALSE(weak.expired()) << "the registry holds it";
    QDMemoryCache::init();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(QDMemoryCache::cacheWithName("recent")->allKeys(), keysOf({"q", "q2"}));

    // Names that would leave the folder stay one file inside it.
    EXPECT_EQ(QDMemoryCache::cacheFilePathForName(".."), caches() + "/Caches/%2E%2E");
    auto dots = QDMemoryCache::cacheWithName("..");
    dots->cacheObjectForKey(Value(1), "one");
    // save writes the archive on demand and reports whether it did.
    EXPECT_TRUE(dots->save());
    EXPECT_TRUE(fs::is_regular_file(caches() + "/Caches/%2E%2E"));
}

TEST_F(MemoryCache, ADamagedArchiveIsDeletedAndTheCacheStartsEmpty) {
    auto cache = QDMemoryCache::cacheWithName("damaged");
    cache->setCapacity(5);
    // Capacity 5 is archived along with k; the restored cache shows 100, which shows that nothing
    // of the cut archive was used.
    cache->cacheObjectForKey(Value("x"), "k");
    ASSERT_TRUE(cache->save());
    const std::string archive = QDMemoryCache::cacheFilePathForName("damaged");
    std::string bytes = fileContents(archive);
    // Cutting the archive to half its length leaves it unreadable.
    fs::resize_file(archive, bytes.size() / 2);
    home.relaunch();

    auto fresh = QDMemoryCache::initWithName("damaged");
    EXPECT_TRUE(fresh->allKeys().empty());
    EXPECT_EQ(fresh->cacheCapacity(), 100u);
    EXPECT_FALSE(fs::exists(archive));
    // A name with no archive answers nullptr, not an empty cache.
    EXPECT_EQ(QDMemoryCache::memoryCacheFromArchivedFile(caches() + "/Caches/none"), nullptr);
}

TEST_F(MemoryCache, TheSharedCachesAreUnnamedAndNeverArchived) {
    EXPECT_EQ(QDMemoryCache::sharedCache(), QDMemoryCache::sharedCache());
    // sharedCache is a single object, distinct from the image cache.
    EXPECT_NE(QDMemoryCache::sharedCache(), QDMemoryCache::sharedImageCache());
    EXPECT_EQ(QDMemoryCache::sharedImageCache()->cacheCapacity(), 100u);
    // The large-image cache holds 10 entries, against 100 for the image cache.
    EXPECT_EQ(QDMemoryCache::sharedLargeImageCache()->cacheCapacity(), 10u);
    EXPECT_EQ(QDMemoryCache::sharedCache()->name(), std::nullopt);
    QDMemoryCache::sharedCache()->cacheObjectForKey(Value(1), "k");
    // An unnamed cache has no archive path, so save fails, and even termination creates no Caches
    // folder.
    EXPECT_FALSE(QDMemoryCache::sharedCache()->save());
    postApplication(UIApplicationWillTerminateNotification);
    EXPECT_FALSE(fs::exists(caches() + "/Caches"));
    // md5HashString gives uppercase hexadecimal, two characters for each of the 16 bytes that
    // md5Hash returns.
    EXPECT_EQ(QDMemoryCache::md5HashString(Bytes{'a', 'b', 'c'}), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(QDMemoryCache::md5Hash(Bytes{'a', 'b', 'c'}).size(), 16u);
}

TEST_F(MemoryCacheClearing, WithoutTheResourceListNothingIsDeleted) {
    fs::create_directories(home.path() + "/NoResources");
    // Without the resource list, clearing still posts start and finish, but deletes no folder.
    ApplicationEnvironment::setResourcesDirectory(home.path() + "/NoResources");
    makeFolderWithFile("URLCache");
    EXPECT_EQ(clearOnAnotherThread(), (std::vector<std::string>{QDMemoryCache::kWillStartClearAllNotification,
                                                                QDMemoryCache::kDidFinishClearAllNotification}));
    EXPECT_TRUE(fs::exists(caches() + "/URLCache/inner/data"));
}

TEST_F(MemoryCacheClearing, TheListedFoldersGoInOrderUntilOneCannot) {
    // Only the listed folders are removed; Other keeps its file.
    for (const char* folder : {"URLCache", "HTTPDownloadCache", "Caches", "Other"}) makeFolderWithFile(folder);
    EXPECT_EQ(clearOnAnotherThread(), (std::vector<std::string>{QDMemoryCache::kWillStartClearAllNotification,
                                                                QDMemoryCache::kDidFinishClearAllNotification}));
    for (const char* folder : {"URLCache", "HTTPDownloadCache", "Caches"}) EXPECT_FALSE(fs::exists(caches() + "/" + folder));
    EXPECT_TRUE(fs::exists(caches() + "/Other/inner/data"));

    // A missing folder is passed over; one that cannot be deleted stops the clearing.
    makeFolderWithFile("HTTPDownloadCache");
    makeFolderWithFile("Caches");
    ::chmod((caches() + "/HTTPDownloadCache/inner").c_str(), 0500);
    EXPECT_EQ(clearOnAnotherThread(), (std::vector<std::string>{QDMemoryCache::kWillStartClearAllNotification,
                                                                QDMemoryCache::kDidFailClearAllNotification}));
    ::chmod((caches() + "/HTTPDownloadCache/inner").c_str(), 0700);
    EXPECT_TRUE(fs::exists(caches() + "/HTTPDownloadCache/inner/data"));
    EXPECT_TRUE(fs::exists(caches() + "/Caches/inner/data")) << "the folders after it stay";
}
