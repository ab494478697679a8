// Everything the application keeps below its home is private to the user (files
// 0600, folders 0700) whatever the umask, temporary copies included; damaged files
// are kept aside; copies left by crashes go away.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/Keychain.h"
#include "Platform/Storage/NSFileManager.h"
#include "Platform/Storage/NSKeyedArchiver.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/Storage/StoredPropertyList.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Support/Storage/TestFiles.h"

namespace fs = std::filesystem;

namespace {

TEST(PrivateFiles, EverythingBelowTheHomeIsPrivateUnderAPermissiveUmask) {
    ScopedUmask mask(022);
    TemporaryHome home;
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObjectForKey("token-secret", "oauth_token_secret");
    ASSERT_TRUE(defaults->synchronize());
    ASSERT_TRUE(Keychain::setPasswordForAccountService("secret", "account", "service"));

    auto files = NSFileManager::defaultManager();
    std::string caches = path::join(home.path(), "Library/Caches");
    ASSERT_TRUE(files->createDirectoryAtPathWithIntermediateDirectories(path::join(caches, "a/b/c"), true).ok());
    ASSERT_TRUE(files->createDirectoryAtPathWithIntermediateDirectories(path::join(caches, "single"), false).ok());
    ASSERT_TRUE(files->createFileAtPathContents(path::join(caches, "a/b/c/file"), Bytes{1, 2, 3}));
    ASSERT_TRUE(NSKeyedArchiver::archiveRootObjectToFile(Value::dictionary({{"k", 1}}), path::join(home.path(), "Documents/archive")).ok());
    ASSERT_TRUE(AtomicFile::createPrivateDirectories(path::join(home.path(), "Library/Deep/er")).ok());
    for (const char* mode : {"wb", "ab", "w+"}) {
        std::string name = path::join(home.path(), std::string("tmp/opened-") + mode);
        FILE* f = AtomicFile::openPrivate(name, mode);
        ASSERT_NE(f, nullptr) << mode;
        std::fputs("x", f);
        std::fclose(f);
    }

    // A write cut off by a crash leaves its temporary copy: private as well.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct rlimit core {0, 0};
        setrlimit(RLIMIT_CORE, &core);
        struct rlimit limit {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        defaults->setObjectForKey(std::string(100000, 'x'), "big");
        defaults->synchronize();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    size_t fileCount = 0, folderCount = 0;
    EXPECT_EQ(entriesNotPrivate(home.path(), &fileCount, &folderCount), std::vector<std::string>{});
    EXPECT_GE(fileCount, 8u);  // defaults, its copy, keychain, file, archive, three opened
    EXPECT_GE(folderCount, 12u);
}

TEST(PrivateFiles, AStaleCopyGoesAtTheNextWriteButNotOneBeingWritten) {
    TemporaryHome home;
    std::string path = path::join(home.path(), "Documents/state");
    ASSERT_TRUE(AtomicFile::write(path, std::string_view("one")).ok());
    std::string stale = path + ".tmp.aB3dE9";
    ASSERT_TRUE(AtomicFile::write(stale, std::string_view("what a crash left")).ok());
    std::string otherFile = path::join(home.path(), "Documents/other.tmp.aB3dE9");
    ASSERT_TRUE(AtomicFile::write(otherFile, std::string_view("another file's copy")).ok());
    ASSERT_TRUE(AtomicFile::write(path, std::string_view("two")).ok());
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(otherFile));

    // Writers of one file on several threads never take each other's copies away.
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i)
                if (!AtomicFile::write(path, std::string(1000, char('a' + t))).ok()) ++failures;
        });
    for (auto& w : writers) w.join();
    EXPECT_EQ(failures.load(), 0);
    auto data = AtomicFile::read(path);
    ASSERT_TRUE(data.ok());
    EXPECT_EQ(data->size(), 1000u);
}

// The stores of the defaults and the keychain: what the reader would refuse, the
// writer refuses too, and the file on disk stays as it was.
TEST(PrivateFiles, AStoredPropertyListOverItsLimitIsNeverWritten) {
    TemporaryHome home;
    std::string path = path::join(home.path(), "Library/Preferences/limited.plist");
    auto accept = [](const Value& root) { return root.isDictionary(); };
    Value small = Value::dictionary({{"a", "kept"}});
    ASSERT_TRUE(StoredPropertyList::save(small, path, 300).ok());
    auto refused = StoredPropertyList::save(Value::dictionary({{"a", std::string(300, 'x')}}), path, 300);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error()->localizedDescription().find("more than the 300"), std::string::npos);
    auto loaded = StoredPropertyList::load(path, 300, "test", accept);
    ASSERT_TRUE(loaded.root);
    EXPECT_EQ((*loaded.root)["a"].stringValue(), "kept");
    EXPECT_TRUE(loaded.mayWrite);

    // Read with a smaller limit, the same file is set aside, not lost.
    auto tooLarge = StoredPropertyList::load(path, 10, "test", accept);
    EXPECT_FALSE(tooLarge.root);
    EXPECT_TRUE(tooLarge.mayWrite);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(StoredPropertyList::load(path + ".corrupt.1", 300, "test", accept).root);
}

}  // namespace
