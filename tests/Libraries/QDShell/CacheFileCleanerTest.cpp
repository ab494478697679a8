// The start-up cache-size check over real folders of sparse files in a fresh home: where
// the limit lies, what counts (files inside folders at any depth) and what does not (a
// list entry that is a file, links), and that the clearing runs off the main thread.
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Libraries/QDShell/QDMemoryCache.h"
#include "Libraries/QDShell/QDXCacheFileCleaner.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Platform/Storage/TemporaryHome.h"

namespace fs = std::filesystem;

namespace {

// Fixture that gives each test a fresh temporary home for the caches folder.
class CacheFileCleaner : public ::testing::Test {
protected:
    TemporaryHome home;

    // Restores the default resources directory after a test that pointed it elsewhere.
    void TearDown() override { ApplicationEnvironment::setResourcesDirectory(""); }

    // The caches folder inside the temporary home, where every fixture file is written.
    std::string caches() { return NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask)[0]; }

    // A sparse file of the size under Library/Caches.
    void sparse(const std::string& relative, uint64_t size) {
        const std::string file = caches() + "/" + relative;
        fs::create_directories(fs::path(file).parent_path());
        // The file is created empty and then resized, so its logical size is as large as asked
        // while little or no data is written to disk.
        std::ofstream(file).close();
        fs::resize_file(file, size);
    }
};

}  // namespace

TEST_F(CacheFileCleaner, FoldersReaching101MiBAreClearedAndSmallerOnesLeftAlone) {
    // 101 MiB, which is 101 × 1,048,576 bytes.
    constexpr uint64_t kLimit = 105906176;
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, uint64_t>> files;
        bool cleared;
    } cases[] = {
        {"one byte short, over three listed folders and a nested one",
         {{"URLCache/a", 50000000}, {"HTTPDownloadCache/deep/er/b", 50000000}, {"Caches/c", kLimit - 100000001}, {"Other/d", 1}},
         false},
        {"exactly the limit", {{"URLCache/a", 50000000}, {"HTTPDownloadCache/deep/er/b", 50000000}, {"Caches/c", kLimit - 100000000}}, true},
        {"far beyond in one file", {{"Caches/huge", 4 * kLimit}}, true},
        {"unlisted folders do not count", {{"Other/huge", 2 * kLimit}, {"URLCache/a", 10}}, false},
    };
    for (const auto& c : cases) {
        // All four folders are removed between cases, so sizes from an earlier case never add up.
        for (const char* folder : {"URLCache", "HTTPDownloadCache", "Caches", "Other"}) fs::remove_all(caches() + "/" + folder);
        for (const auto& [file, size] : c.files) sparse(file, size);
        EXPECT_EQ(QDXCacheFileCleaner::checkAndClear(), c.cleared) << c.what;
        // URLCache exists after the check only when nothing was cleared. A clearing removes the
        // listed folders.
        EXPECT_EQ(fs::exists(caches() + "/URLCache"), !c.cleared) << c.what;
    }
}

TEST_F(CacheFileCleaner, AFileInPlaceOfAListedFolderAndLinksCountNothing) {
    // A listed name that is a regular file measures 0, however large it is.
    sparse("URLCache", 200000000);  // the list entry names a file, not a folder
    sparse("Elsewhere/big", 200000000);
    fs::create_directories(caches() + "/Caches");
    // A link to a large file and a link to a folder holding it lie inside Caches. Neither adds its
    // target's size.
    fs::create_symlink(caches() + "/Elsewhere/big", caches() + "/Caches/file-link");
    fs::create_directory_symlink(caches() + "/Elsewhere", caches() + "/Caches/folder-link");
    sparse("Caches/small", 4096);
    EXPECT_EQ(QDXCacheFileCleaner::sizeOfDirectoryWithPath(caches() + "/URLCache"), 0u);
    // Only the real 4096-byte file inside Caches counts.
    EXPECT_EQ(QDXCacheFileCleaner::sizeOfDirectoryWithPath(caches() + "/Caches"), 4096u);
    // A path that does not exist measures 0 instead of failing.
    EXPECT_EQ(QDXCacheFileCleaner::sizeOfDirectoryWithPath(caches() + "/Missing"), 0u);
    // Every total is far below the limit, so nothing is cleared and the small file stays.
    EXPECT_FALSE(QDXCacheFileCleaner::checkAndClear());
    EXPECT_TRUE(fs::exists(caches() + "/Caches/small"));
}

TEST_F(CacheFileCleaner, WithoutTheResourceListNothingIsMeasuredOrCleared) {
    sparse("URLCache/a", 2 * QDXCacheFileCleaner::kCacheSizeLimit);
    fs::create_directories(home.path() + "/NoResources");
    // Points the resources at an empty folder, which holds no list of cache folders.
    ApplicationEnvironment::setResourcesDirectory(home.path() + "/NoResources");
    // With no list, nothing is measured, so even twice the limit is not cleared.
    EXPECT_FALSE(QDXCacheFileCleaner::checkAndClear());
    EXPECT_TRUE(fs::exists(caches() + "/URLCache/a"));
}

TEST_F(CacheFileCleaner, RunReturnsAtOnceAndClearsOnABackgroundThread) {
    sparse("URLCache/a", QDXCacheFileCleaner::kCacheSizeLimit);
    // The observer fulfils this promise from whichever thread posts the finish notification, which
    // records the clearing thread.
    std::promise<std::thread::id> cleared;
    auto observer = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        QDMemoryCache::kDidFinishClearAllNotification, Value(),
        [&](const std::shared_ptr<NSNotification>&) { cleared.set_value(std::this_thread::get_id()); });
    QDXCacheFileCleaner::run();
    // Blocks until the finish notification arrives.
    const std::thread::id clearer = cleared.get_future().get();
    NSNotificationCenter::defaultCenter()->removeObserver(observer);
    // The finish is posted from a thread other than the test's.
    EXPECT_NE(clearer, std::this_thread::get_id());
    EXPECT_FALSE(fs::exists(caches() + "/URLCache"));
}
