#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Storage/AtomicFileTesting.h"
#include "Platform/Storage/Keychain.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Support/Storage/TestFiles.h"

namespace fs = std::filesystem;

namespace {

mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

class KeychainTest : public ::testing::Test {
protected:
    TemporaryHome home;
};

TEST_F(KeychainTest, FileIsCreatedPrivate) {
    // Even with a permissive umask the file and its folder are private from the start.
    mode_t old = umask(0);
    bool stored = Keychain::setPasswordForAccountService("secret", "qdsdk_session_passwd", "qdsdk_session_data");
    umask(old);
    ASSERT_TRUE(stored);
    EXPECT_EQ(modeOf(Keychain::storePath()), 0600u);
    EXPECT_EQ(modeOf(fs::path(Keychain::storePath()).parent_path().string()), 0700u);
    // Rewrites keep it private.
    ASSERT_TRUE(Keychain::setPasswordForAccountService("other", "qdsdk_session_uname", "qdsdk_session_data"));
    EXPECT_EQ(modeOf(Keychain::storePath()), 0600u);
}

TEST_F(KeychainTest, ReadAddReplaceDelete) {
    EXPECT_FALSE(Keychain::passwordForAccountService("_QDSDK_DEVECEID_", "_QDSDK_DEVECEID_"));
    ASSERT_TRUE(Keychain::setPasswordForAccountService("device-1", "_QDSDK_DEVECEID_", "_QDSDK_DEVECEID_"));
    ASSERT_TRUE(Keychain::setPasswordForAccountService("token", "kUserDefaultKeyLoginToken", "com.quenda.ipad"));
    ASSERT_TRUE(Keychain::setPasswordForAccountService("device-2", "_QDSDK_DEVECEID_", "_QDSDK_DEVECEID_"));
    EXPECT_EQ(Keychain::passwordForAccountService("_QDSDK_DEVECEID_", "_QDSDK_DEVECEID_"), "device-2");
    // Account and service together are the key.
    EXPECT_FALSE(Keychain::passwordForAccountService("kUserDefaultKeyLoginToken", "other.service"));

    home.relaunch();
    EXPECT_EQ(Keychain::passwordForAccountService("_QDSDK_DEVECEID_", "_QDSDK_DEVECEID_"), "device-2");
    EXPECT_EQ(Keychain::passwordForAccountService("kUserDefaultKeyLoginToken", "com.quenda.ipad"), "token");

    EXPECT_TRUE(Keychain::deletePasswordForAccountService("_QDSDK_DEVECEID_", "_QDSDK_DEVECEID_"));
    EXPECT_FALSE(Keychain::deletePasswordForAccountService("_QDSDK_DEVECEID_", "_QDSDK_DEVECEID_"));
    home.relaunch();
    EXPECT_FALSE(Keychain::passwordForAccountService("_QDSDK_DEVECEID_", "_QDSDK_DEVECEID_"));
    EXPECT_EQ(Keychain::passwordForAccountService("kUserDefaultKeyLoginToken", "com.quenda.ipad"), "token");
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Changes inside a batch (nested ones too) are read at once and reach the file together when the
// outermost batch closes; a batch whose home changed meanwhile leaves the new home's file alone.
TEST_F(KeychainTest, ABatchWritesItsChangesOnceWhenItCloses) {
    ASSERT_TRUE(Keychain::setPasswordForAccountService("before", "a", "svc"));
    ASSERT_TRUE(Keychain::setPasswordForAccountService("gone", "c", "svc"));
    const std::string written = fileText(Keychain::storePath());
    {
        Keychain::Batch outer;
        EXPECT_TRUE(Keychain::setPasswordForAccountService("1", "a", "svc"));
        {
            Keychain::Batch inner;
            EXPECT_TRUE(Keychain::setPasswordForAccountService("2", "b", "svc"));
            EXPECT_TRUE(Keychain::deletePasswordForAccountService("c", "svc"));
        }
        EXPECT_EQ(Keychain::passwordForAccountService("a", "svc"), "1");
        EXPECT_EQ(Keychain::passwordForAccountService("b", "svc"), "2");
        EXPECT_FALSE(Keychain::passwordForAccountService("c", "svc"));
        EXPECT_EQ(fileText(Keychain::storePath()), written) << "nothing written while the batch is open";
    }
    home.relaunch();
    EXPECT_EQ(Keychain::passwordForAccountService("a", "svc"), "1");
    EXPECT_EQ(Keychain::passwordForAccountService("b", "svc"), "2");
    EXPECT_FALSE(Keychain::passwordForAccountService("c", "svc"));

    {
        Keychain::Batch batch;
        EXPECT_TRUE(Keychain::setPasswordForAccountService("3", "a", "svc"));
        home.relaunch();
        EXPECT_EQ(Keychain::passwordForAccountService("a", "svc"), "1") << "the file as it was";
    }
    home.relaunch();
    EXPECT_EQ(Keychain::passwordForAccountService("a", "svc"), "1");
}

// A change whose write fails: what was added or replaced is undone, in memory as on disk; what was
// deleted stays deleted and leaves the file however the file can still be changed (rewritten where
// it lies, else removed and written anew); a file that cannot be changed at all has the deletion
// recorded beside it, and only where that record cannot be written either does the item come back.
TEST_F(KeychainTest, AFailedWriteUndoesStoresButDeletionsLeaveTheFile) {
    struct LiftRefusal {
        ~LiftRefusal() { AtomicFileTesting::setRefusal(nullptr); }
    } lift;
    const struct {
        const char* what;
        std::vector<std::string> refused;  // steps refused on the keychain file while it exists
        bool recordRefused;                // the record of deletions cannot be written either
        bool deletionAnswer, otherItemKept;
    } cases[] = {
        {"the file cannot be replaced", {"replace"}, false, true, true},
        {"nor rewritten where it lies", {"replace", "overwrite"}, false, true, true},
        {"nor changed at all", {"replace", "overwrite", "remove"}, false, true, true},
        {"and the deletion cannot be recorded", {"replace", "overwrite", "remove"}, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Keychain::setPasswordForAccountService("token-of-a", "token", "svc"));
        ASSERT_TRUE(Keychain::setPasswordForAccountService("device", "device", "other"));
        AtomicFileTesting::setRefusal([c](std::string_view step, const std::string& path) {
            if (c.recordRefused && path == Keychain::deletionRecordPath()) return true;
            return path == Keychain::storePath() && fs::exists(path) &&
                   std::find(c.refused.begin(), c.refused.end(), step) != c.refused.end();
        });
        EXPECT_FALSE(Keychain::setPasswordForAccountService("token-of-b", "token", "svc"));
        EXPECT_EQ(Keychain::passwordForAccountService("token", "svc"), "token-of-a") << "not kept as if stored";
        {
            Keychain::Batch batch;
            Keychain::setPasswordForAccountService("x", "added", "svc");
            EXPECT_FALSE(batch.commit());
        }
        EXPECT_FALSE(Keychain::passwordForAccountService("added", "svc"));

        EXPECT_EQ(Keychain::deletePasswordForAccountService("token", "svc"), c.deletionAnswer);
        EXPECT_FALSE(Keychain::passwordForAccountService("token", "svc")) << "deleted in memory";
        // The next start, the file as it was.
        home.relaunch();
        EXPECT_EQ(Keychain::passwordForAccountService("token", "svc").has_value(), !c.deletionAnswer) << "at the next start";
        EXPECT_EQ(Keychain::passwordForAccountService("device", "other").has_value(), c.otherItemKept);
        AtomicFileTesting::setRefusal(nullptr);
        home.relaunch();
        EXPECT_EQ(Keychain::passwordForAccountService("token", "svc").has_value(), !c.deletionAnswer) << "in the file";
        EXPECT_EQ(Keychain::passwordForAccountService("device", "other").has_value(), c.otherItemKept);
        Keychain::deletePasswordForAccountService("token", "svc");
        EXPECT_FALSE(fs::exists(Keychain::deletionRecordPath())) << "no deletion left to record";
    }
}

// A deletion the file could not take: the record keeps the item from being read at every start
// while the file still holds it; a store of the same item that fails brings nothing back; once the
// file can be written again it loses the item and the record goes, and a new item of that name is
// kept as any other.
TEST_F(KeychainTest, ARecordedDeletionHoldsUntilTheFileIsWritten) {
    struct LiftRefusal {
        ~LiftRefusal() { AtomicFileTesting::setRefusal(nullptr); }
    } lift;
    auto refuse = [](bool record) {
        AtomicFileTesting::setRefusal([record](std::string_view, const std::string& path) {
            return path == Keychain::storePath() || (record && path == Keychain::deletionRecordPath());
        });
    };
    ASSERT_TRUE(Keychain::setPasswordForAccountService("token-of-a", "token", "svc"));
    ASSERT_TRUE(Keychain::setPasswordForAccountService("device", "device", "other"));
    EXPECT_TRUE(Keychain::deletionsCanLast());
    EXPECT_FALSE(fs::exists(Keychain::deletionRecordPath())) << "the check leaves nothing behind";

    refuse(false);
    EXPECT_TRUE(Keychain::deletionsCanLast()) << "the record can take deletions";
    ASSERT_TRUE(Keychain::deletePasswordForAccountService("token", "svc"));
    const std::string record = fileText(Keychain::deletionRecordPath());
    EXPECT_EQ(record.find("token-of-a"), std::string::npos) << "the record holds no secret";
    for (int start = 0; start < 2; ++start) {
        home.relaunch();
        EXPECT_FALSE(Keychain::passwordForAccountService("token", "svc"));
        EXPECT_EQ(Keychain::passwordForAccountService("device", "other"), "device");
        EXPECT_FALSE(Keychain::setPasswordForAccountService("token-of-b", "token", "svc"));
        EXPECT_FALSE(Keychain::passwordForAccountService("token", "svc")) << "the undone store brought it back";
    }

    refuse(true);
    EXPECT_FALSE(Keychain::deletionsCanLast()) << "nothing can be written";
    home.relaunch();
    EXPECT_FALSE(Keychain::passwordForAccountService("token", "svc")) << "the record is still read";

    AtomicFileTesting::setRefusal(nullptr);
    home.relaunch();
    EXPECT_FALSE(Keychain::passwordForAccountService("token", "svc"));
    EXPECT_FALSE(fs::exists(Keychain::deletionRecordPath())) << "the file lost the item: the record went";
    ASSERT_TRUE(Keychain::setPasswordForAccountService("token-of-c", "token", "svc"));
    home.relaunch();
    EXPECT_EQ(Keychain::passwordForAccountService("token", "svc"), "token-of-c");
    EXPECT_EQ(Keychain::passwordForAccountService("device", "other"), "device");
}

TEST_F(KeychainTest, AnyBytesSurvive) {
    std::string odd = std::string("\x00\x01\xff<&>\n", 7) + "中文";
    ASSERT_TRUE(Keychain::setPasswordForAccountService(odd, "acc\x02", "svc"));
    home.relaunch();
    EXPECT_EQ(Keychain::passwordForAccountService("acc\x02", "svc"), odd);
}

TEST_F(KeychainTest, WiderPermissionsAreNarrowedAndUnreadableFileStartsEmpty) {
    ASSERT_TRUE(Keychain::setPasswordForAccountService("v", "a", "s"));
    ::chmod(Keychain::storePath().c_str(), 0644);
    home.relaunch();
    EXPECT_EQ(Keychain::passwordForAccountService("a", "s"), "v");
    EXPECT_EQ(modeOf(Keychain::storePath()), 0600u);

    { std::ofstream(Keychain::storePath()) << "garbage"; }
    home.relaunch();
    EXPECT_FALSE(Keychain::passwordForAccountService("a", "s"));
    EXPECT_EQ(modeOf(Keychain::storePath() + ".corrupt.1"), 0600u);  // set aside, still private
    EXPECT_TRUE(Keychain::setPasswordForAccountService("w", "a", "s"));
    EXPECT_EQ(modeOf(Keychain::storePath()), 0600u);

    // A second damaged file gets a name of its own: the first copy stays as it was.
    { std::ofstream(Keychain::storePath()) << "more garbage"; }
    home.relaunch();
    EXPECT_FALSE(Keychain::passwordForAccountService("a", "s"));
    EXPECT_EQ(fileContents(Keychain::storePath() + ".corrupt.1"), "garbage");
    EXPECT_EQ(fileContents(Keychain::storePath() + ".corrupt.2"), "more garbage");
}

// A copy that a write interrupted by a crash left beside the keychain still holds the
// passwords of that moment; it is gone once the keychain is opened or written again.
TEST_F(KeychainTest, CopiesLeftByACrashAreRemoved) {
    ASSERT_TRUE(Keychain::setPasswordForAccountService("old-secret", "a", "s"));
    const std::string stale = Keychain::storePath() + ".tmp.Q1w2E3";
    fs::copy_file(Keychain::storePath(), stale);
    ASSERT_TRUE(Keychain::deletePasswordForAccountService("a", "s"));
    EXPECT_FALSE(fs::exists(stale)) << "removed by the write";

    fs::copy_file(Keychain::storePath(), stale);
    home.relaunch();
    EXPECT_FALSE(Keychain::passwordForAccountService("a", "s"));
    EXPECT_FALSE(fs::exists(stale)) << "removed when opened";
    // Names that only look alike stay.
    for (const char* other : {".tmp.short", ".tmp.TooLong7", ".bak"}) {
        std::ofstream(Keychain::storePath() + other) << "x";
        ASSERT_TRUE(Keychain::setPasswordForAccountService("v", "a", "s"));
        EXPECT_TRUE(fs::exists(Keychain::storePath() + other)) << other;
    }
}

TEST_F(KeychainTest, EachHomeHasItsOwnKeychain) {
    ASSERT_TRUE(Keychain::setPasswordForAccountService("outer", "a", "s"));
    {
        TemporaryHome inner;
        EXPECT_FALSE(Keychain::passwordForAccountService("a", "s"));
    }
    EXPECT_EQ(Keychain::passwordForAccountService("a", "s"), "outer");
}

}  // namespace
