// The messaging module's image cache: images in memory and as PNG files in
// Documents/images, keyed by the percent-escaped image URL (one file name).
//
// A key that cannot be a plain file name in that folder (empty, "." or "..",
// containing "/" or NUL, or longer than kMaxFileNameLength bytes) is kept in
// memory only, so nothing is ever written or read outside the folder.
//
// One shared manager per process, made again when the application's home
// changes or a relaunch is simulated. The collections are meant for the main
// thread; making the folder is locked.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Platform/Runtime/NSObject.h"

class NSOperationQueue;
class UIImage;

class ITTImageCacheManager : public NSObject {
    QD_CLASS(ITTImageCacheManager, NSObject)
public:
    static constexpr size_t kMaxFileNameLength = 255;
    static constexpr int kImageQueueConcurrency = 10;
    // Escaped on top of what may not stand in a URL, so that a key is one file name.
    static constexpr std::string_view kKeyEscapedCharacters = ":/?#[]@!$ &'()*+,;=\"<>%{}|\\^~`";

    static std::shared_ptr<ITTImageCacheManager> sharedManager();
    // A manager with an empty memory cache and an image queue; makes the folder when it is missing.
    ITTImageCacheManager();
    void restore();

    // Writes the image's PNG data to the key's file (atomically) and keeps the
    // image in memory. A nil image is ignored.
    void saveImageWithUrl(const std::shared_ptr<UIImage>& image, std::string_view url);
    void saveImageWithKey(const std::shared_ptr<UIImage>& image, const std::string& key);
    // From memory, else from the key's file (then kept in memory); nil when neither has it.
    std::shared_ptr<UIImage> getImageFromCacheWithUrl(std::string_view url);
    std::shared_ptr<UIImage> getImageFromCacheWithKey(const std::string& key);

    void saveToMemoryForKey(const std::shared_ptr<UIImage>& image, const std::string& key);
    std::shared_ptr<UIImage> getImageFromMemoryCache(const std::string& key) const;
    bool isImageInMemoryCache(const std::string& key) const;
    bool isImageInMemoryCacheWithUrl(std::string_view url) const;

    // Deletes the folder with everything in it and makes it again.
    void clearDiskCache();
    void clearMemoryCache();

    // YES when the folder exists or could be made (with its parents).
    bool createDirectorysAtPath(const std::string& path);

    // The URL percent-escaped in UTF-8 with kKeyEscapedCharacters escaped as well.
    static std::string encodeURL(std::string_view url);
    static std::string getKeyFromUrl(std::string_view url) { return encodeURL(url); }
    // Whether a key may name a file in the folder.
    static bool isFileKey(std::string_view key);
    // "<folder>/<name>".
    std::string getPathByFileName(const std::string& name) const;
    // <home>/Documents/images
    std::string getImageFolder() const;

    // A queue of at most kImageQueueConcurrency operations offered to callers that
    // load images; the cache itself runs nothing on it.
    std::shared_ptr<NSOperationQueue> imageQueue() const { return imageQueue_; }
    void setImageQueue(std::shared_ptr<NSOperationQueue> queue) { imageQueue_ = std::move(queue); }

private:
    std::shared_ptr<NSOperationQueue> imageQueue_;
    std::mutex directoryMutex_;
    std::unordered_map<std::string, std::shared_ptr<UIImage>> memoryCache_;
};
