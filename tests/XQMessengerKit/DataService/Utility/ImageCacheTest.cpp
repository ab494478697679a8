/*
 * Checks the shared image cache. Images are stored in memory and as one file each in a
 * Documents/images folder, under a percent-encoded key made from the URL. A read from disk refills
 * memory. Clearing disk and clearing memory are separate. Keys that are not a plain file name are
 * kept in memory only.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Platform/RunLoop/NSOperationQueue.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/UIKit/UIImage.h"
#include "XQMessengerKit/DataService/Utility/ITTImageCacheManager.h"

namespace fs = std::filesystem;

namespace {

// A 4×3 image of one colour; the red channel tells images apart.
std::shared_ptr<UIImage> filledImage(uint8_t red) {
    return UIImage::imageWithCGImage(CGImage::createFilled(4, 3, CGPixel{red, 20, 30, 255}));
}

// Lists everything beneath the folder as sorted relative paths, so tests can compare the whole
// tree.
std::vector<std::string> entriesBelow(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) out.push_back(fs::relative(e.path(), folder).string());
    std::sort(out.begin(), out.end());
    return out;
}

class ImageCache : public ::testing::Test {
protected:
    TemporaryHome home;
    std::shared_ptr<ITTImageCacheManager> cache() { return ITTImageCacheManager::sharedManager(); }
    std::string folder() { return NSHomeDirectory() + "/Documents/images"; }
};

TEST_F(ImageCache, AnImageOfAUrlIsOneFileAndIsReadBackAfterARestart) {
    const std::string url = "http://h/a/b.png?x=1&y=2";
    cache()->saveImageWithUrl(filledImage(200), url);
    EXPECT_EQ(cache()->getImageFolder(), folder());
    // Every ':', '/', '?', '=' and '&' is encoded, so the whole URL becomes one flat file name.
    EXPECT_EQ(entriesBelow(folder()), std::vector<std::string>{"http%3A%2F%2Fh%2Fa%2Fb.png%3Fx%3D1%26y%3D2"});
    EXPECT_TRUE(cache()->isImageInMemoryCacheWithUrl(url));

    home.relaunch();
    // A relaunch empties memory, and the following disk read puts the image back there.
    EXPECT_FALSE(cache()->isImageInMemoryCacheWithUrl(url));
    auto image = cache()->getImageFromCacheWithUrl(url);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->CGImage()->pixelAt(1, 1), (CGPixel{200, 20, 30, 255}));
    EXPECT_TRUE(cache()->isImageInMemoryCacheWithUrl(url));  // kept in memory after the read
    EXPECT_FALSE(cache()->getImageFromCacheWithUrl("http://h/other.png"));
}

TEST_F(ImageCache, ClearingTheDiskLeavesMemoryUntilItIsClearedToo) {
    cache()->saveImageWithKey(filledImage(1), "k");
    // Clearing the disk empties the folder but keeps it, and images still in memory are still
    // served.
    cache()->clearDiskCache();
    EXPECT_TRUE(fs::is_directory(folder()));
    EXPECT_TRUE(entriesBelow(folder()).empty());
    EXPECT_TRUE(cache()->getImageFromCacheWithKey("k"));
    cache()->clearMemoryCache();
    EXPECT_FALSE(cache()->getImageFromCacheWithKey("k"));
    EXPECT_FALSE(cache()->isImageInMemoryCache("k"));
}

TEST_F(ImageCache, KeysThatAreNoPlainFileNameStayInMemory) {
    // ".", "..", the empty key, a slash inside a key and a 300-character name are all kept out of
    // the folder. They are still served from memory.
    const std::string keys[] = {"..", ".", "", "../escape", "a/b", std::string(300, 'x')};
    for (const auto& key : keys) cache()->saveImageWithKey(filledImage(9), key);
    cache()->saveImageWithUrl(filledImage(9), "..");
    EXPECT_TRUE(entriesBelow(folder()).empty());
    // Nothing else was created under Documents either.
    EXPECT_TRUE(entriesBelow(NSHomeDirectory() + "/Documents") == std::vector<std::string>{"images"});
    EXPECT_TRUE(cache()->getImageFromCacheWithKey("../escape"));  // from memory
    EXPECT_TRUE(cache()->getImageFromCacheWithUrl(".."));

    // A file planted outside the folder is never read through such a key.
    fs::create_directories(NSHomeDirectory() + "/Documents/other");
    auto png = UIImagePNGRepresentation(filledImage(5).get());
    std::FILE* f = std::fopen((NSHomeDirectory() + "/Documents/other/p").c_str(), "wb");
    std::fwrite(png->data(), 1, png->size(), f);
    std::fclose(f);
    // A PNG planted in a sibling folder is not reachable through a "../" key.
    EXPECT_FALSE(cache()->getImageFromCacheWithKey("../other/p"));
}

TEST_F(ImageCache, NilImagesAndUnreadableFilesGiveNothing) {
    // A null image is stored neither in memory nor on disk.
    cache()->saveImageWithKey(nullptr, "n");
    cache()->saveToMemoryForKey(nullptr, "n");
    EXPECT_FALSE(cache()->isImageInMemoryCache("n"));
    EXPECT_FALSE(fs::exists(folder() + "/n"));

    std::FILE* f = std::fopen((folder() + "/broken").c_str(), "wb");
    std::fputs("not a png", f);
    std::fclose(f);
    // A file that does not decode as an image gives nothing.
    EXPECT_FALSE(cache()->getImageFromCacheWithKey("broken"));
}

TEST_F(ImageCache, KeysEscapeEverySeparator) {
    // Each listed punctuation character becomes uppercase %XX. Because '%' itself becomes %25,
    // different keys never collide.
    EXPECT_EQ(ITTImageCacheManager::getKeyFromUrl("a b#c[d]@e!f$g'h(i)j*k+l,m;n=o\"p<q>r%s{t}u|v\\w^x~y`z"),
              "a%20b%23c%5Bd%5D%40e%21f%24g%27h%28i%29j%2Ak%2Bl%2Cm%3Bn%3Do%22p%3Cq%3Er%25s%7Bt%7Du%7Cv%5Cw%5Ex%7Ey%60z");
    // Non-ASCII is encoded as its UTF-8 bytes, while '.' is kept.
    EXPECT_EQ(ITTImageCacheManager::getKeyFromUrl("http://h/张.png"), "http%3A%2F%2Fh%2F%E5%BC%A0.png");
}

TEST_F(ImageCache, OffersAnImageQueue) {
    auto queue = cache()->imageQueue();
    ASSERT_TRUE(queue);
    // The default queue runs up to ten operations at once, and the setter replaces it.
    EXPECT_EQ(queue->maxConcurrentOperationCount(), 10);
    auto other = std::make_shared<NSOperationQueue>();
    cache()->setImageQueue(other);
    EXPECT_EQ(cache()->imageQueue(), other);
}

TEST_F(ImageCache, MakingFolders) {
    // Creating a folder that already exists succeeds. Creating one below a regular file fails.
    EXPECT_TRUE(cache()->createDirectorysAtPath(NSHomeDirectory() + "/x/y/z"));
    EXPECT_TRUE(cache()->createDirectorysAtPath(NSHomeDirectory() + "/x/y/z"));  // already there
    std::FILE* f = std::fopen((NSHomeDirectory() + "/file").c_str(), "wb");
    std::fclose(f);
    EXPECT_FALSE(cache()->createDirectorysAtPath(NSHomeDirectory() + "/file/sub"));
}

}  // namespace
