/*
 * Tests for the persistent key-value store. Each test gets its own TemporaryHome, and `relaunch()`
 * drops the in-memory state the way a restart would. After a relaunch, `standardUserDefaults()`
 * hands out a new object that reads back whatever the last `synchronize()` wrote to the file. The
 * cases cover these behaviours: which values survive a restart; that a write killed half way
 * leaves the old file and a leftover temporary copy; how typed getters convert values; how suites
 * map to files; how unusable files are set aside; and concurrent use from several threads.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/NSPropertyListSerialization.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Support/Storage/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Names beside the file that start with its name and the given infix.
std::vector<std::string> siblingsOf(const std::string& path, const std::string& infix) {
    // Collects the full paths of entries in the same directory whose names begin with the file's
    // name plus the infix. For example, `.../x.plist` with `.tmp.` matches `x.plist.tmp.7`.
    std::vector<std::string> out;
    // The prefix is built from the file name alone, so only siblings of this one file match, not
    // other stores in the directory.
    std::string prefix = fs::path(path).filename().string() + infix;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path().string());
    // Sorting makes the result independent of directory order, so vectors from two calls can be
    // compared entry by entry.
    std::sort(out.begin(), out.end());
    return out;
}
std::vector<std::string> temporaryCopiesOf(const std::string& path) { return siblingsOf(path, ".tmp."); }

class UserDefaults : public ::testing::Test {
protected:
    // The home lives for one test, so files written by one test are never seen by another.
    TemporaryHome home;
    // This is the shared standard object. It is fetched again after every relaunch, because the
    // old object no longer reflects the file.
    std::shared_ptr<NSUserDefaults> defaults() { return NSUserDefaults::standardUserDefaults(); }
};

TEST_F(UserDefaults, ValuesSurviveARestart) {
    auto d = defaults();
    d->setObjectForKey("nick", "kusername");
    d->setBoolForKey(true, "safety_code_enabled");
    d->setIntegerForKey(-12, "count");
    d->setDoubleForKey(1300000000.5, "pref_home_container_timestamp");
    d->setObjectForKey(Value::array({Value::dictionary({{"id", 1}}), "two"}), "QDXBrowsingHistoryHelper__shopHistory");
    d->setObjectForKey(Value(Bytes{9, 8, 7}), "kUserDefaultKeyAddressBook");
    // Without a successful synchronize, these values would be lost at the relaunch below.
    ASSERT_TRUE(d->synchronize());

    home.relaunch();
    auto again = defaults();
    // A different object proves that the reads below come from the file and not from memory.
    EXPECT_NE(again.get(), d.get());
    EXPECT_EQ(again->stringForKey("kusername"), "nick");
    EXPECT_TRUE(again->boolForKey("safety_code_enabled"));
    EXPECT_EQ(again->integerForKey("count"), -12);
    EXPECT_DOUBLE_EQ(again->doubleForKey("pref_home_container_timestamp"), 1300000000.5);
    EXPECT_EQ(again->arrayForKey("QDXBrowsingHistoryHelper__shopHistory")[0]["id"].intValue(), 1);
    EXPECT_EQ(*again->dataForKey("kUserDefaultKeyAddressBook").dataPtr(), (Bytes{9, 8, 7}));
}

TEST_F(UserDefaults, UnsynchronizedChangesAreLostOnACrashButNothingElse) {
    defaults()->setObjectForKey("kept", "a");
    ASSERT_TRUE(defaults()->synchronize());
    defaults()->setObjectForKey("not saved", "b");
    home.relaunch();  // drops the in-memory state without saving, as a crash would
    EXPECT_EQ(defaults()->stringForKey("a"), "kept");
    // An absent key yields a Value that tests false.
    EXPECT_FALSE(defaults()->objectForKey("b"));
}

// A process that dies half way through writing the new file leaves the old one intact.
TEST_F(UserDefaults, WriteInterruptedHalfWayLeavesThePreviousFile) {
    defaults()->setObjectForKey("first version", "state");
    ASSERT_TRUE(defaults()->synchronize());
    std::string path = defaults()->persistentDomainPath();
    auto before = AtomicFile::read(path);
    ASSERT_TRUE(before.ok());

    // The write is done in a forked child so that the kernel can kill it mid-write while this test
    // keeps running.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child writes a much larger file but may not grow any file past the
        // size of the old one: the kernel stops it with SIGXFSZ in the middle.
        struct rlimit core {0, 0};
        // A core size of zero keeps the killed child from leaving a core dump.
        setrlimit(RLIMIT_CORE, &core);
        // The size limit is the old file's size plus 64 bytes. If the old file were 300 bytes, the
        // limit would be 364, and the 100000-character value would stop the child during the
        // write.
        struct rlimit limit {rlim_t(before->size() + 64), rlim_t(before->size() + 64)};
        setrlimit(RLIMIT_FSIZE, &limit);
        defaults()->setObjectForKey(std::string(100000, 'x'), "state");
        defaults()->synchronize();
        // `_exit` skips exit handlers and stream flushing that the forked child must not run.
        _exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child must have died from a signal, not returned normally.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    auto after = AtomicFile::read(path);
    ASSERT_TRUE(after.ok());
    // The file at the real path is byte for byte what it was before the child ran.
    EXPECT_EQ(*after, *before);
    // The half-written copy is left beside the file until the file is next opened.
    EXPECT_EQ(temporaryCopiesOf(path).size(), 1u);
    home.relaunch();
    EXPECT_EQ(defaults()->stringForKey("state"), "first version");
    // Opening the store on relaunch removes the leftover temporary copy.
    EXPECT_TRUE(temporaryCopiesOf(path).empty());
    // The next save still works over the leftover.
    defaults()->setObjectForKey("second version", "state");
    EXPECT_TRUE(defaults()->synchronize());
    home.relaunch();
    EXPECT_EQ(defaults()->stringForKey("state"), "second version");
}

TEST_F(UserDefaults, TypedGettersConvertAsThePlatformDoes) {
    auto d = defaults();
    d->setObjectForKey("YES", "textYes");
    d->setObjectForKey("0", "textZero");
    d->setObjectForKey("12abc", "textNumber");
    d->setObjectForKey(3.75, "real");
    d->setObjectForKey(Value::array({"a", "b"}), "strings");
    d->setObjectForKey(Value::array({"a", 1}), "mixed");
    d->setObjectForKey(Value::dictionary({{"k", 1}}), "dict");

    // Absent keys give zero values or empty results rather than failing.
    EXPECT_FALSE(d->boolForKey("absent"));  // an absent boolean reads NO
    EXPECT_EQ(d->integerForKey("absent"), 0);
    EXPECT_EQ(d->doubleForKey("absent"), 0.0);
    EXPECT_FALSE(d->stringForKey("absent"));
    EXPECT_FALSE(d->objectForKey("absent"));

    // Text is converted: "YES" reads as true and "0" as false.
    EXPECT_TRUE(d->boolForKey("textYes"));
    EXPECT_FALSE(d->boolForKey("textZero"));
    // "12abc" reads its leading digits, 12, and 3.75 is truncated to 3 as an integer.
    EXPECT_EQ(d->integerForKey("textNumber"), 12);
    EXPECT_EQ(d->integerForKey("real"), 3);
    EXPECT_FLOAT_EQ(d->floatForKey("real"), 3.75f);
    EXPECT_EQ(d->stringForKey("real"), "3.75");  // a number reads as its text
    // A dictionary has no text, boolean, array or data form, so every getter but
    // `dictionaryForKey` gives nothing.
    EXPECT_FALSE(d->stringForKey("dict"));
    EXPECT_FALSE(d->boolForKey("dict"));
    EXPECT_TRUE(d->dictionaryForKey("dict").isDictionary());
    EXPECT_FALSE(d->arrayForKey("dict"));
    EXPECT_FALSE(d->dataForKey("dict"));
    EXPECT_EQ(d->stringArrayForKey("strings"), (std::vector<std::string>{"a", "b"}));
    // `stringArrayForKey` gives nothing when any element is not a string, as with the 1 in
    // "mixed".
    EXPECT_FALSE(d->stringArrayForKey("mixed"));
}

// The caller's Value and a read Value are separate from the stored one, so adding to either leaves
// the stored array with one element.
TEST_F(UserDefaults, StoredValuesAreCopies) {
    auto d = defaults();
    Value list = Value::array({"a"});
    d->setObjectForKey(list, "list");
    list.addObject("changed after storing");
    Value read = d->arrayForKey("list");
    read.addObject("changed after reading");
    EXPECT_EQ(d->arrayForKey("list").count(), 1u);
}

TEST_F(UserDefaults, RemoveAndNilRemove) {
    auto d = defaults();
    d->setObjectForKey("x", "a");
    d->setObjectForKey("y", "b");
    d->removeObjectForKey("a");
    // Setting an empty Value removes the key, the same as `removeObjectForKey`; both stay gone
    // after a relaunch.
    d->setObjectForKey(Value(), "b");
    ASSERT_TRUE(d->synchronize());
    home.relaunch();
    EXPECT_FALSE(defaults()->objectForKey("a"));
    EXPECT_FALSE(defaults()->objectForKey("b"));
}

TEST_F(UserDefaults, NonPropertyListValuesAreRefused) {
    auto d = defaults();
    d->setObjectForKey("before", "k");
    // A null value, or an array holding a plain NSObject, is not a property-list value: each set
    // is ignored, and the earlier "before" is kept.
    d->setObjectForKey(Value::null(), "k");
    d->setObjectForKey(Value::array({Value(std::make_shared<NSObject>())}), "k");
    EXPECT_EQ(d->stringForKey("k"), "before");
    // The refused values do not make the later save fail.
    EXPECT_TRUE(d->synchronize());
}

TEST_F(UserDefaults, AppleLanguagesIsThereAndCanBeWritten) {
    auto d = defaults();
    // AppleLanguages is present without ever being written, as an array with at least one entry.
    Value languages = d->objectForKey("AppleLanguages");
    ASSERT_TRUE(languages.isArray());
    EXPECT_GE(languages.count(), 1u);
    d->setObjectForKey(Value::array({"en"}), "AppleLanguages");
    ASSERT_TRUE(d->synchronize());
    home.relaunch();
    EXPECT_EQ(defaults()->objectForKey("AppleLanguages"), Value::array({"en"}));
    defaults()->removeObjectForKey("AppleLanguages");
    // Removing the written value falls back to the registered array, not to absence.
    EXPECT_EQ(defaults()->objectForKey("AppleLanguages"), languages);  // the registered value again
}

TEST_F(UserDefaults, SuitesAreSeparateAndPersist) {
    // A suite is stored as `Library/Preferences/<name>.plist` under the home.
    auto suite = NSUserDefaults::initWithSuiteName("upLoadImageCacheDefaults");
    suite->setObjectForKey("in suite", "k");
    defaults()->setObjectForKey("in standard", "k");
    // A second object for the same suite sees the same store.
    EXPECT_EQ(NSUserDefaults::initWithSuiteName("upLoadImageCacheDefaults")->stringForKey("k"), "in suite");
    // `synchronizeAll` saves both the suite and the standard store, so both survive the relaunch.
    ASSERT_TRUE(NSUserDefaults::synchronizeAll());
    home.relaunch();
    EXPECT_EQ(NSUserDefaults::initWithSuiteName("upLoadImageCacheDefaults")->stringForKey("k"), "in suite");
    EXPECT_EQ(defaults()->stringForKey("k"), "in standard");
    EXPECT_TRUE(fs::exists(fs::path(home.path()) / "Library/Preferences/upLoadImageCacheDefaults.plist"));
}

TEST_F(UserDefaults, SuiteNamesCannotReachOtherFiles) {
    // These names are a parent-relative path, an absolute path, an empty name and a leading dot.
    // Each gets no file: `persistentDomainPath` is empty, yet synchronize reports success and the
    // value stays readable in memory.
    for (const char* name : {"../escape", "/etc/passwd", "", ".hidden"}) {
        auto suite = NSUserDefaults::initWithSuiteName(name);
        suite->setObjectForKey("v", "k");
        EXPECT_TRUE(suite->synchronize());
        EXPECT_EQ(suite->persistentDomainPath(), "") << name;
        EXPECT_EQ(suite->stringForKey("k"), "v");
    }
    EXPECT_FALSE(fs::exists(fs::path(home.path()) / "Library/escape.plist"));
}

// A file that cannot be used is set aside under a name of its own, unchanged, and
// the next save writes a new file beside it.
TEST_F(UserDefaults, DamagedOrUnreadableFilesAreSetAsideEachUnderItsOwnName) {
    // The standard store's path is used, and each case damages that path before a relaunch.
    std::string path = defaults()->persistentDomainPath();
    fs::create_directories(fs::path(path).parent_path());
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const std::string truncated = "<plist><dict><key>a</key>";
    const std::string wrongRoot = "<plist version=\"1.0\"><array><string>a</string></array></plist>";
    std::vector<Case> cases = {
        {"truncated", [&] { std::ofstream(path, std::ios::binary) << truncated; }},
        {"not a dictionary", [&] { std::ofstream(path, std::ios::binary) << wrongRoot; }},
        {"over the read limit", [&] {
             // Sparse: the size alone passes the limit.
             std::ofstream(path, std::ios::binary) << "<plist>";
             // `resize_file` extends the file with a hole, so its size is `kMaxFileSize + 1`
             // without that much data being written.
             fs::resize_file(path, NSUserDefaults::kMaxFileSize + 1);
         }},
        {"not a regular file", [&] { fs::create_directory(path); }},
    };
    std::vector<std::string> asideBefore;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        cases[i].damage();
        // Small files are compared whole, the large one by its size.
        const bool regular = fs::is_regular_file(path) && fs::file_size(path) < 4096;
        const std::string original = regular ? fileContents(path) : std::string();
        const uintmax_t size = fs::is_regular_file(path) ? fs::file_size(path) : 0;
        home.relaunch();
        EXPECT_FALSE(defaults()->objectForKey("a"));
        std::vector<std::string> aside = siblingsOf(path, ".corrupt.");
        // One more copy each time, never more than the few that are kept.
        EXPECT_EQ(aside.size(), std::min(asideBefore.size() + 1, size_t(AtomicFile::kSetAsideKept)));
        // Copies are numbered from 1 in the order they are set aside: case i is expected at
        // `.corrupt.(i+1)`.
        std::string newest = path + ".corrupt." + std::to_string(i + 1);
        ASSERT_TRUE(fs::exists(newest));
        if (regular) EXPECT_EQ(fileContents(newest), original);
        if (size) EXPECT_EQ(fs::file_size(newest), size);
        // Any earlier copy now missing must be the oldest one. If `kSetAsideKept` were 3, at i = 3
        // the new copy would be `.corrupt.4`, and only `.corrupt.1` may be gone.
        for (const auto& kept : asideBefore)
            if (std::find(aside.begin(), aside.end(), kept) == aside.end())
                EXPECT_EQ(kept, path + ".corrupt." + std::to_string(i + 1 - AtomicFile::kSetAsideKept)) << "only the oldest goes";

        // After the bad file is moved away, a save creates a fresh file at the same path, and it
        // reads back after a relaunch.
        defaults()->setObjectForKey("fresh", "a");
        EXPECT_TRUE(defaults()->synchronize());
        home.relaunch();
        EXPECT_EQ(defaults()->stringForKey("a"), "fresh");
        if (regular) EXPECT_EQ(fileContents(newest), original) << "the copy set aside is never written over";
        asideBefore = aside;
        // `remove_all` clears either the new file or the directory, so the next case starts from
        // nothing at the path.
        fs::remove_all(path);
    }
}

// Four threads each write their own key 200 times, read their neighbour's key, and save at i = 0,
// 50, 100 and 150. The final save must hold each thread's last value, 199.
TEST_F(UserDefaults, SafeFromAnyThread) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            // Each thread fetches the shared object itself instead of borrowing the test's.
            auto d = NSUserDefaults::standardUserDefaults();
            for (int i = 0; i < 200; ++i) {
                d->setIntegerForKey(i, "k" + std::to_string(t));
                (void)d->integerForKey("k" + std::to_string((t + 1) % 4));
                if (i % 50 == 0) d->synchronize();
            }
        });
    for (auto& th : threads) th.join();
    ASSERT_TRUE(defaults()->synchronize());
    home.relaunch();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(defaults()->integerForKey("k" + std::to_string(t)), 199);
}

}  // namespace
