// The download cache additions on a cache folder of the test's own.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "Libraries/QDUtility/DownloadCache+QDAdditions.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/DownloadCache.h"
#include "Platform/Storage/TemporaryHome.h"

namespace fs = std::filesystem;

namespace {

// Writes a file whose modification time lies the given seconds before now.
void writeAged(const fs::path& path, double age) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "data";
    // now minus age seconds; the cast to time_t drops the fraction and nanoseconds are set to
    // zero.
    double when = NSDateTimeIntervalSince1970() - age;
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time_t(when);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    // Sets both access and modification time; a failed ASSERT here leaves only this helper, not
    // the test.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(DownloadCacheAdditions, ClearsWhatIsOlderThanTheMoment) {
    TemporaryHome home;
    auto cache = std::make_shared<DownloadCache>();
    cache->setStoragePath(home.path() + "/cache");
    fs::path root = cache->storagePath();
    // Ages of 3600, 0, 7200 and 30 seconds across both stores.
    writeAged(root / "SessionStore" / "old.data", 3600);
    writeAged(root / "SessionStore" / "new.data", 0);
    writeAged(root / "PermanentStore" / "old.json", 7200);
    writeAged(root / "PermanentStore" / "recent.json", 30);

    // A cut-off of -60 is one minute before now: the 3600 s and 7200 s files go in both folders,
    // the 0 s and 30 s files stay.
    EXPECT_TRUE(DownloadCacheAdditions::clearCachedDataSinceNow(*cache, -60).ok());
    EXPECT_FALSE(fs::exists(root / "SessionStore" / "old.data"));
    EXPECT_TRUE(fs::exists(root / "SessionStore" / "new.data"));
    EXPECT_FALSE(fs::exists(root / "PermanentStore" / "old.json"));
    EXPECT_TRUE(fs::exists(root / "PermanentStore" / "recent.json"));

    // One folder, everything before one second from now.
    EXPECT_TRUE(DownloadCacheAdditions::clearCachedResponsesInDirectorySinceNow(*cache, "PermanentStore", 1).ok());
    // The cut-off one second from now takes the 30 s file in the named folder, while the other
    // folder's file stays.
    EXPECT_FALSE(fs::exists(root / "PermanentStore" / "recent.json"));
    EXPECT_TRUE(fs::exists(root / "SessionStore" / "new.data"));
    // A folder that does not exist is not an error.
    EXPECT_TRUE(DownloadCacheAdditions::clearCachedResponsesInDirectorySinceNow(*cache, "Missing", 1).ok());
    EXPECT_TRUE(DownloadCacheAdditions::clearCachedResponsesInDirectorySinceNow(*cache, "../..", 1).ok());

    // A storage folder that cannot be listed is an error naming it.
    cache->setStoragePath(home.path() + "/no-cache");
    // Even a cut-off of 0 fails when the storage folder itself cannot be listed; the error has its
    // own domain and the path in its text.
    Status st = DownloadCacheAdditions::clearCachedDataSinceNow(*cache, 0);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error()->domain(), DownloadCacheAdditions::kTraverseFailed);
    EXPECT_EQ(st.error()->localizedDescription(), "Listing cache directory failed at path '" + home.path() + "/no-cache'");
}

TEST(DownloadCacheAdditions, CacheExistsForARequestWithStoredData) {
    TemporaryHome home;
    auto cache = std::make_shared<DownloadCache>();
    cache->setStoragePath(home.path() + "/cache");
    auto request = HTTPRequest::requestWithURL(NSURL::URLWithString("http://127.0.0.1/picture.jpg"));
    EXPECT_FALSE(DownloadCacheAdditions::cacheExistsForRequest(*cache, *request));
    // Presence is judged by the file at the cache's own storage path for this request, so writing
    // one there is enough.
    fs::path stored = cache->pathToStoreCachedResponseDataForRequest(*request);
    fs::create_directories(stored.parent_path());
    std::ofstream(stored) << "jpeg";
    EXPECT_TRUE(DownloadCacheAdditions::cacheExistsForRequest(*cache, *request));
}

}  // namespace
