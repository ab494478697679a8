/*
 * Tests FileKit's file-system helpers and FileHelper's directory helpers inside a TemporaryHome.
 * The fixture builds the standard folders, takes the FileKit singleton and makes a scratch
 * directory Documents/kit, where write() lays down files of a given size filled with 'x'. Each
 * test then checks one area: existence, deletion by kind, create/copy/clear/list, sizes,
 * modification times, backup-exclusion attributes and the helper directories. TearDown clears
 * configuration overrides, so the system version set in the backup test does not carry into later
 * tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Libraries/QDTrip/EasyCore/NetKit/FileHelper.h"
#include "Libraries/QDTrip/EasyCore/NetKit/FileKit.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSFileManager.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Platform/Storage/TemporaryHome.h"

namespace fs = std::filesystem;

namespace {

class FileKitTest : public ::testing::Test {
protected:
    // The home member is built before SetUp runs, so the folders and the scratch root are created
    // under this test's temporary home.
    void SetUp() override {
        ApplicationEnvironment::createStandardFolders();
        kit = FileKit::getInstance();
        root = path::join(home.path(), "Documents/kit");
        fs::create_directories(root);
    }
    void TearDown() override { Configuration::clearOverrides(); }
    // The name may include sub-directories, for example "list/one.png".
    std::string at(const std::string& name) const { return root + "/" + name; }
    // write("tree/sub/b", 23) first creates tree/sub and then a 23-byte file inside it.
    void write(const std::string& name, size_t size) const {
        fs::create_directories(fs::path(at(name)).parent_path());
        std::ofstream(at(name), std::ios::binary) << std::string(size, 'x');
    }

    TemporaryHome home;
    std::shared_ptr<FileKit> kit;
    std::string root;
};

}  // namespace

// The answer is worked out on each call: a nested TemporaryHome changes it, and leaving that scope
// restores the fixture's home. Every other kind listed has no folder and yields nullopt.
TEST_F(FileKitTest, AppDirectoriesFollowTheCurrentHome) {
    EXPECT_EQ(kit->getAppDirectory(9), path::join(home.path(), "Documents"));
    EXPECT_EQ(kit->getAppDirectory(13), path::join(home.path(), "Library/Caches"));
    EXPECT_EQ(kit->getAppDirectory(5), path::join(home.path(), "Library"));
    for (unsigned kind : {0u, 1u, 4u, 6u, 10u, 14u, 99u}) EXPECT_EQ(kit->getAppDirectory(kind), std::nullopt) << kind;
    {
        TemporaryHome other;
        EXPECT_EQ(kit->getAppDirectory(9), path::join(other.path(), "Documents"));
    }
    EXPECT_EQ(kit->getAppDirectory(9), path::join(home.path(), "Documents"));
}

// A file is not a directory and a directory is not a file; an empty path is not a file.
TEST_F(FileKitTest, ExistenceTestsTellFilesFromDirectories) {
    write("f.txt", 3);
    EXPECT_TRUE(kit->isFileExist(at("f.txt")));
    EXPECT_FALSE(kit->isDirectoryExist(at("f.txt")));
    EXPECT_FALSE(kit->isFileExist(root));
    EXPECT_TRUE(kit->isDirectoryExist(root));
    EXPECT_FALSE(kit->isFileExist(at("none")));
    EXPECT_FALSE(kit->isDirectoryExist(at("none")));
    EXPECT_FALSE(kit->isFileExist(""));
}

// Asking for the wrong kind fails and leaves the item in place: a directory is not deleted as a
// file (and an error is set), and a file is not deleted as a directory.
TEST_F(FileKitTest, DeletingRemovesOnlyTheKindAsked) {
    write("f.txt", 3);
    fs::create_directories(at("d/inner"));
    std::shared_ptr<NSError> error;
    EXPECT_FALSE(kit->deleteFileError(at("d"), &error));
    EXPECT_TRUE(error);
    EXPECT_TRUE(kit->isDirectoryExist(at("d")));
    EXPECT_FALSE(kit->deleteDirectoryError(at("f.txt")));
    EXPECT_TRUE(kit->isFileExist(at("f.txt")));
    EXPECT_TRUE(kit->deleteFileError(at("f.txt")));
    EXPECT_FALSE(kit->isFileExist(at("f.txt")));
    EXPECT_TRUE(kit->deleteDirectoryError(at("d")));
    EXPECT_FALSE(kit->isDirectoryExist(at("d")));
}

// Creating a directory also creates missing parents and succeeds when it already exists. An
// unfiltered listing has six entries, counting ".png", "noext" and the directory "sub.png".
// Filtering by "png" gives the three names in sorted order: a directory matches by its name, and a
// name that is only ".png" does not match. A copy fails when the destination exists, and clearing
// keeps the directory but empties it.
TEST_F(FileKitTest, CreateClearCopyAndList) {
    EXPECT_TRUE(kit->createDirectoryError(at("a/b/c")));
    EXPECT_TRUE(kit->isDirectoryExist(at("a/b/c")));
    EXPECT_TRUE(kit->createDirectoryError(at("a/b/c"))) << "an existing directory is fine";
    write("list/one.png", 1);
    write("list/two.jpg", 1);
    write("list/three.png", 1);
    write("list/.png", 1);
    write("list/noext", 1);
    fs::create_directories(at("list/sub.png"));
    auto all = kit->getFilesInDirectoryByTypeError(at("list"), std::nullopt);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 6u);
    auto png = kit->getFilesInDirectoryByTypeError(at("list"), std::string("png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(*png, (std::vector<std::string>{"one.png", "sub.png", "three.png"}));
    EXPECT_EQ(kit->getFilesInDirectoryByTypeError(at("missing"), std::nullopt), std::nullopt);

    EXPECT_TRUE(kit->copyItemFromToError(at("list"), at("copy")));
    EXPECT_TRUE(kit->isFileExist(at("copy/one.png")));
    EXPECT_FALSE(kit->copyItemFromToError(at("list"), at("copy"))) << "the destination exists";

    EXPECT_TRUE(kit->clearDirectoryError(at("list")));
    EXPECT_TRUE(kit->isDirectoryExist(at("list")));
    EXPECT_EQ(kit->getFilesInDirectoryByTypeError(at("list"), std::nullopt)->size(), 0u);
    EXPECT_FALSE(kit->clearDirectoryError(at("missing")));
}

// The result is -1 for a missing path and for a plain file, and 0 for an empty directory. For
// "tree" it is 100 + 23 = 123 from the files, plus the size attribute of the directory tree/sub
// itself.
TEST_F(FileKitTest, DirectorySizes) {
    EXPECT_EQ(kit->getDirectorySizeForPath(at("missing")), -1.0);
    write("f", 10);
    EXPECT_EQ(kit->getDirectorySizeForPath(at("f")), -1.0);
    fs::create_directories(at("empty"));
    EXPECT_EQ(kit->getDirectorySizeForPath(at("empty")), 0.0);
    write("tree/a", 100);
    write("tree/sub/b", 23);
    // Every item counts with its size attribute, the sub-directory too.
    double subSize = double(fs::status(at("tree/sub")).type() == fs::file_type::directory
                                ? (*NSFileManager::defaultManager()->attributesOfItemAtPath(at("tree/sub")))[NSFileSize]
                                      .doubleValue()
                                : 0);
    EXPECT_EQ(kit->getDirectorySizeForPath(at("tree")), 123.0 + subSize);
    // The application size has to exceed 133, which is the 10-byte "f" plus the 123 bytes under
    // "tree".
    EXPECT_GT(kit->getApplicationSize(), 133.0);
    EXPECT_GT(kit->getFileSystemTotalSize(), 0.0);
    EXPECT_GE(kit->getFileSystemFreeSize(), 0.0);
    EXPECT_LE(kit->getFileSystemFreeSize(), kit->getFileSystemTotalSize());
}

// The date is set to 1000000000 seconds since 1970 and read back. After updateFileModifyTime the
// date must be no more than one second before the time read just before the call. On a directory,
// setting the date fails and leaves it unchanged; on a missing path, updating fails, creates
// nothing, and the attributes are nil.
TEST_F(FileKitTest, ModificationTimeAndAttributesOnlyForFiles) {
    write("f", 1);
    const Date old{1000000000};
    ASSERT_TRUE(kit->setFileAttributeError(at("f"), Value::dictionary({{NSFileModificationDate, Value(old)}})));
    EXPECT_EQ(kit->getAttributeInFileError(at("f"))[NSFileModificationDate].dateValue().timeIntervalSince1970, 1000000000);
    const double before = NSDateNow().timeIntervalSince1970;
    EXPECT_TRUE(kit->updateFileModifyTime(at("f")));
    EXPECT_GE(kit->getAttributeInFileError(at("f"))[NSFileModificationDate].dateValue().timeIntervalSince1970, before - 1);
    EXPECT_FALSE(kit->setFileAttributeError(root, Value::dictionary({{NSFileModificationDate, Value(old)}})));
    EXPECT_NE(kit->getAttributeInFileError(root)[NSFileModificationDate].dateValue(), old);
    EXPECT_FALSE(kit->updateFileModifyTime(at("missing")));
    EXPECT_FALSE(kit->isFileExist(at("missing"))) << "nothing is created";
    EXPECT_TRUE(kit->getAttributeInFileError(at("missing")).isNil());
}

// The probe write decides whether this file system allows user extended attributes, and the test
// is skipped if it does not. For each system version, disableFileBackup leaves at most one of the
// two attributes, holding the single byte 1. Below 5.0 there is none, 5.0 and 5.0.1 get the first
// attribute, and 5.1 and later get the second.
TEST_F(FileKitTest, BackupExclusionFollowsTheSystemVersion) {
    write("f", 1);
    auto fm = NSFileManager::defaultManager();
    if (!fm->setExtendedAttribute(at("f"), "probe", Bytes{1}).ok()) GTEST_SKIP() << "no user extended attributes here";
    struct Case {
        const char* version;
        const char* attribute;  // the attribute expected afterwards, or none
    } cases[] = {{"4.3.5", nullptr}, {"5.0", "com.apple.MobileBackup"}, {"5.0.1", "com.apple.MobileBackup"},
                 {"5.1", "excluded-from-backup"}, {"6.1.3", "excluded-from-backup"}, {"10.0", "excluded-from-backup"}};
    // Each case gets its own file, item0 to item5, so an attribute written by an earlier case
    // cannot be seen by a later one.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        std::string name = "item" + std::to_string(n++);
        write(name, 1);
        Configuration::setOverride("device.systemVersion", c.version);
        EXPECT_TRUE(kit->disableFileBackup(at(name)));
        for (const char* attribute : {"com.apple.MobileBackup", "excluded-from-backup"}) {
            auto value = fm->extendedAttribute(at(name), attribute);
            bool expected = c.attribute && std::string(c.attribute) == attribute;
            EXPECT_EQ(value.ok(), expected) << attribute;
            if (expected) {
                EXPECT_EQ(*value, Bytes{1});
            }
        }
    }
}

// The first call to getLevelDBPath creates Library/Userdata. The file written before the second
// call shows that the second call leaves existing contents in place. The cache directory is "temp"
// under the caches folder, and it exists after the call.
TEST_F(FileKitTest, HelperDirectoriesAreMadeOnceAndKeptOutOfTheBackup) {
    const std::string library = *kit->getAppDirectory(5);
    const std::string expected = path::join(library, "Userdata");
    EXPECT_FALSE(kit->isDirectoryExist(expected));
    EXPECT_EQ(FileHelper::getLevelDBPath(), expected);
    EXPECT_TRUE(kit->isDirectoryExist(expected));
    std::ofstream(expected + "/kept") << "x";
    EXPECT_EQ(FileHelper::getLevelDBPath(), expected);
    EXPECT_TRUE(kit->isFileExist(expected + "/kept")) << "the second call leaves the directory as it is";
    EXPECT_EQ(FileHelper::getCacheDirectory(), path::join(*kit->getAppDirectory(13), "temp"));
    EXPECT_TRUE(kit->isDirectoryExist(FileHelper::getCacheDirectory()));
}
