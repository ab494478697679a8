/*
 * Keeps UIImages in an unlocked in-memory map and as PNG files under <home>/Documents/images,
 * named by key. Only keys that pass isFileKey ever touch the disk, and other keys live in memory
 * only. Reads check memory first, then load and decode the file and remember the image. The folder
 * path is recomputed from the home directory on each call. Only directory creation is serialized,
 * by directoryMutex_.
 */
#include "XQMessengerKit/DataService/Utility/ITTImageCacheManager.h"

#include <cstdio>

#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSOperationQueue.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/NSFileManager.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Platform/UIKit/UIImage.h"
#include "XQMessengerKit/DataService/Utility/SharedPerLaunch.h"

QD_IMPLEMENT_CLASS(ITTImageCacheManager)

namespace {
// Larger files are not images this cache wrote.
constexpr size_t kMaxImageFileSize = size_t(64) << 20;
}  // namespace

std::shared_ptr<ITTImageCacheManager> ITTImageCacheManager::sharedManager() { return sharedPerLaunch<ITTImageCacheManager>(); }

ITTImageCacheManager::ITTImageCacheManager() { restore(); }

// Discards any previous queue and memory entries, so a restored manager starts with nothing in
// memory. Files on disk stay.
void ITTImageCacheManager::restore() {
    imageQueue_ = std::make_shared<NSOperationQueue>();
    imageQueue_->setMaxConcurrentOperationCount(kImageQueueConcurrency);
    memoryCache_.clear();
    createDirectorysAtPath(getImageFolder());
}

std::string ITTImageCacheManager::getImageFolder() const { return NSHomeDirectory() + "/Documents/images"; }

std::string ITTImageCacheManager::getPathByFileName(const std::string& name) const {
    return getImageFolder() + "/" + name;
}

bool ITTImageCacheManager::createDirectorysAtPath(const std::string& path) {
    std::lock_guard guard(directoryMutex_);
    auto fm = NSFileManager::defaultManager();
    bool isDirectory = false;
    // A file with the same name that is not a directory falls through to creation, which reports
    // the failure and returns false.
    if (fm->fileExistsAtPath(path, &isDirectory) && isDirectory) return true;
    auto status = fm->createDirectoryAtPathWithIntermediateDirectories(path, true);
    if (!status) {
        std::fprintf(stderr, "%s(%d): error : %s\n", __func__, __LINE__,
                     status.error()->localizedDescription().c_str());
        return false;
    }
    return true;
}

std::string ITTImageCacheManager::encodeURL(std::string_view url) {
    return NSString::stringByAddingPercentEscapes(url, NSUTF8StringEncoding, kKeyEscapedCharacters);
}

// Rejects "a/b", "..", an embedded NUL and any key longer than 255 bytes. An escaped URL can
// exceed that limit, since each escaped byte becomes three.
bool ITTImageCacheManager::isFileKey(std::string_view key) {
    return !key.empty() && key != "." && key != ".." && key.size() <= kMaxFileNameLength &&
           key.find('/') == std::string_view::npos && key.find('\0') == std::string_view::npos;
}

void ITTImageCacheManager::saveImageWithUrl(const std::shared_ptr<UIImage>& image, std::string_view url) {
    saveImageWithKey(image, getKeyFromUrl(url));
}

void ITTImageCacheManager::saveImageWithKey(const std::shared_ptr<UIImage>& image, const std::string& key) {
    if (!image) return;
    // Without a file key, or when PNG encoding fails, nothing is written, yet the image is still
    // kept in memory below.
    if (isFileKey(key)) {
        if (auto png = UIImagePNGRepresentation(image.get())) {
            // Makes the folder again in case clearDiskCache or something outside this class
            // removed it.
            createDirectorysAtPath(getImageFolder());
            auto status = AtomicFile::write(getPathByFileName(key), std::span<const uint8_t>(*png));
            if (!status) std::fprintf(stderr, "ITTImageCacheManager: an image could not be written\n");
        }
    }
    saveToMemoryForKey(image, key);
}

std::shared_ptr<UIImage> ITTImageCacheManager::getImageFromCacheWithUrl(std::string_view url) {
    return getImageFromCacheWithKey(getKeyFromUrl(url));
}

std::shared_ptr<UIImage> ITTImageCacheManager::getImageFromCacheWithKey(const std::string& key) {
    if (auto image = getImageFromMemoryCache(key)) return image;
    if (!isFileKey(key)) return nullptr;
    // Files larger than 64 MiB (67,108,864 bytes) are not read, and data that does not decode
    // yields nil.
    auto data = AtomicFile::read(getPathByFileName(key), kMaxImageFileSize);
    if (!data) return nullptr;
    auto image = UIImage::imageWithData(*data);
    if (image) saveToMemoryForKey(image, key);
    return image;
}

void ITTImageCacheManager::saveToMemoryForKey(const std::shared_ptr<UIImage>& image, const std::string& key) {
    if (!image) return;
    // Replaces any image already under the key. The map grows until clearMemoryCache or restore.
    memoryCache_[key] = image;
}

std::shared_ptr<UIImage> ITTImageCacheManager::getImageFromMemoryCache(const std::string& key) const {
    auto it = memoryCache_.find(key);
    return it == memoryCache_.end() ? nullptr : it->second;
}

bool ITTImageCacheManager::isImageInMemoryCache(const std::string& key) const {
    return getImageFromMemoryCache(key) != nullptr;
}

bool ITTImageCacheManager::isImageInMemoryCacheWithUrl(std::string_view url) const {
    return isImageInMemoryCache(getKeyFromUrl(url));
}

void ITTImageCacheManager::clearDiskCache() {
    std::string folder = getImageFolder();
    if (NSFileManager::defaultManager()->fileExistsAtPath(folder)) {
        auto status = NSFileManager::defaultManager()->removeItemAtPath(folder);
        if (!status) std::fprintf(stderr, "ITTImageCacheManager: %s\n", status.error()->localizedDescription().c_str());
    }
    // Runs even when the removal failed, so the folder exists afterward whenever it can be made.
    createDirectorysAtPath(folder);
}

void ITTImageCacheManager::clearMemoryCache() { memoryCache_.clear(); }
