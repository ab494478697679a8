/*
 * Runs NSFileManager's default manager against a fresh TemporaryHome for each test, so each test
 * builds its own tree below that home. The tests cover telling files from folders, creating
 * folders with and without missing parents, sorted listings, item and file system attributes,
 * setting dates, copy, move, remove and extended attributes. Calls that can fail return a result
 * with ok() and error(), and the tests pin the error codes they expect.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "Platform/Storage/NSFileManager.h"
#include "Platform/Storage/TemporaryHome.h"

namespace fs = std::filesystem;

namespace {

// The fixture's at() joins a relative path to the home with a slash and does nothing else, so
// at("a/b") is home.path() + "/a/b".
class FileManager : public ::testing::Test {
protected:
    TemporaryHome home;
    std::shared_ptr<NSFileManager> fm = NSFileManager::defaultManager();
    std::string at(const std::string& rel) { return home.path() + "/" + rel; }
};

TEST_F(FileManager, ExistsTellsFilesFromFolders) {
    ASSERT_TRUE(fm->createFileAtPathContents(at("Documents/a.txt"), Bytes{'h', 'i'}));
    // isDir starts true so that the EXPECT_FALSE below proves the call wrote false for a plain
    // file rather than leaving the variable untouched.
    bool isDir = true;
    EXPECT_TRUE(fm->fileExistsAtPath(at("Documents/a.txt"), &isDir));
    EXPECT_FALSE(isDir);
    EXPECT_TRUE(fm->fileExistsAtPath(at("Documents"), &isDir));
    EXPECT_TRUE(isDir);
    // The out-parameter is optional, and an empty path counts as absent, not as the current
    // folder.
    EXPECT_FALSE(fm->fileExistsAtPath(at("missing")));
    EXPECT_FALSE(fm->fileExistsAtPath(""));
    EXPECT_TRUE(fm->isDeletableFileAtPath(at("Documents/a.txt")));
    EXPECT_FALSE(fm->isDeletableFileAtPath(at("missing")));
    EXPECT_EQ(fm->contentsAtPath(at("Documents/a.txt")), (Bytes{'h', 'i'}));
    EXPECT_FALSE(fm->contentsAtPath(at("missing")));
}

TEST_F(FileManager, FoldersListsAndSizes) {
    // With intermediates allowed, the whole chain Library/Caches/RLY/deep is made in one call;
    // repeating it on a folder that already exists still succeeds.
    ASSERT_TRUE(fm->createDirectoryAtPathWithIntermediateDirectories(at("Library/Caches/RLY/deep"), true).ok());
    EXPECT_TRUE(fm->createDirectoryAtPathWithIntermediateDirectories(at("Library/Caches/RLY"), true).ok());
    // Without intermediates, an existing folder is an error, with the code pinned at 516; a
    // missing parent (x/y) fails as well.
    auto again = fm->createDirectoryAtPathWithIntermediateDirectories(at("Library/Caches/RLY"), false);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error()->code(), 516);
    EXPECT_FALSE(fm->createDirectoryAtPathWithIntermediateDirectories(at("x/y/z"), false).ok());

    // Bytes(n) gives n bytes, and "b" is made before "a" so the listing below shows name order
    // rather than creation order.
    fm->createFileAtPathContents(at("Library/Caches/RLY/b"), Bytes(10));
    fm->createFileAtPathContents(at("Library/Caches/RLY/a"), Bytes(5));
    fm->createFileAtPathContents(at("Library/Caches/RLY/deep/c"), Bytes(3));
    auto names = fm->contentsOfDirectoryAtPath(at("Library/Caches/RLY"));
    ASSERT_TRUE(names.ok());
    // Only direct children are listed, so "deep" appears but "deep/c" does not.
    EXPECT_EQ(*names, (std::vector<std::string>{"a", "b", "deep"}));
    auto sub = fm->subpathsOfDirectoryAtPath(at("Library/Caches/RLY"));
    ASSERT_TRUE(sub.ok());
    // Subpaths recurse and stay relative to the folder, sorted so "deep" comes before "deep/c".
    EXPECT_EQ(*sub, (std::vector<std::string>{"a", "b", "deep", "deep/c"}));
    EXPECT_FALSE(fm->contentsOfDirectoryAtPath(at("missing")).ok());
    EXPECT_FALSE(fm->subpathsOfDirectoryAtPath(at("Library/Caches/RLY/a")).ok());

    auto attrs = fm->attributesOfItemAtPath(at("Library/Caches/RLY/b"));
    ASSERT_TRUE(attrs.ok());
    EXPECT_EQ((*attrs)[NSFileType].stringValue(), NSFileTypeRegular);
    EXPECT_EQ((*attrs)[NSFileSize].integerValue(), 10);
    // Anything above 1e9 seconds only shows that a real creation time came back, not zero.
    EXPECT_GT((*attrs)[NSFileCreationDate].dateValue().timeIntervalSince1970, 1e9);
    EXPECT_EQ((*fm->attributesOfItemAtPath(at("Library/Caches/RLY")))[NSFileType].stringValue(), NSFileTypeDirectory);
    auto missing = fm->attributesOfItemAtPath(at("missing"));
    ASSERT_FALSE(missing.ok());
    // A missing item gives code 4, the same code a second removal gives below.
    EXPECT_EQ(missing.error()->code(), 4);

    auto fsAttrs = fm->attributesOfFileSystemForPath(at("Documents"));
    ASSERT_TRUE(fsAttrs.ok());
    EXPECT_GT((*fsAttrs)[NSFileSystemSize].unsignedLongLongValue(), 0u);
    EXPECT_LE((*fsAttrs)[NSFileSystemFreeSize].unsignedLongLongValue(), (*fsAttrs)[NSFileSystemSize].unsignedLongLongValue());
}

TEST_F(FileManager, DatesCopyMoveRemove) {
    fm->createFileAtPathContents(at("f"), Bytes{1});
    // The half second must come back exactly, so the modification date keeps sub-second precision.
    ASSERT_TRUE(fm->setAttributesOfItemAtPath(Value::dictionary({{NSFileModificationDate, Value(Date{1300000000.5})}}), at("f")).ok());
    EXPECT_DOUBLE_EQ((*fm->attributesOfItemAtPath(at("f")))[NSFileModificationDate].dateValue().timeIntervalSince1970,
                     1300000000.5);

    fm->createDirectoryAtPathWithIntermediateDirectories(at("tree/sub"), true);
    fm->createFileAtPathContents(at("tree/sub/x"), Bytes{7});
    // A folder is copied with everything below it, as the read of copy/sub/x shows.
    ASSERT_TRUE(fm->copyItemAtPathToPath(at("tree"), at("copy")).ok());
    EXPECT_EQ(fm->contentsAtPath(at("copy/sub/x")), Bytes{7});
    EXPECT_FALSE(fm->copyItemAtPathToPath(at("tree"), at("copy")).ok());  // the destination exists
    ASSERT_TRUE(fm->moveItemAtPathToPath(at("copy"), at("moved")).ok());
    EXPECT_FALSE(fm->fileExistsAtPath(at("copy")));
    ASSERT_TRUE(fm->removeItemAtPath(at("moved")).ok());
    EXPECT_FALSE(fm->fileExistsAtPath(at("moved")));
    EXPECT_EQ(fm->removeItemAtPath(at("moved")).error()->code(), 4);
}

// Skips where the file system refuses user extended attributes; otherwise
// setExcludedFromBackup(true) must add the "excluded-from-backup" attribute and false must remove
// it again.
TEST_F(FileManager, ExtendedAttributesWhereTheFileSystemHasThem) {
    fm->createFileAtPathContents(at("Library/f"), Bytes{1});
    auto st = fm->setExtendedAttribute(at("Library/f"), "com.apple.MobileBackup", Bytes{1});
    if (!st.ok()) GTEST_SKIP() << "no user extended attributes here: " << st.error()->localizedDescription();
    EXPECT_EQ(*fm->extendedAttribute(at("Library/f"), "com.apple.MobileBackup"), Bytes{1});
    EXPECT_TRUE(fm->setExcludedFromBackup(at("Library/f"), true).ok());
    EXPECT_TRUE(fm->extendedAttribute(at("Library/f"), "excluded-from-backup").ok());
    EXPECT_TRUE(fm->setExcludedFromBackup(at("Library/f"), false).ok());
    EXPECT_FALSE(fm->extendedAttribute(at("Library/f"), "excluded-from-backup").ok());
}

}  // namespace
