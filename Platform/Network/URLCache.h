// The URL cache of the table framework: bytes by URL on disk with a time stamp, and
// decoded images by URL in memory under a pixel budget.
//
// - Data: storeDataForURL writes the bytes to Library/Caches/<name>/<md5 of the URL>
//   and stamps the file with the clock's time (Clock::currentTimeIntervalSince1970);
//   dataForURL(url, age) answers them while they are no older than age seconds
//   (kInfiniteAge: any age).
// - Images: imageForURL serves images held in memory; "bundle://name" is a file among
//   the application's resources and "documents://name" one in the Documents folder,
//   both read without the network (never outside their folder); other URLs come from
//   stored data when fromDisk is set. Files are decoded by the image decoder the UI kit
//   installs (setImageDecoder); without one there are no images from files.
// - The memory budget (setMaxPixelCount; 0 = none) drops the least recently used images
//   first; an image larger than the whole budget is answered but not kept.
//
// Safe from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "Platform/Runtime/NSObject.h"

class URLCache : public NSObject {
    QD_CLASS(URLCache, NSObject)
public:
    static constexpr double kInfiniteAge = std::numeric_limits<double>::infinity();
    // Decodes image file bytes; answers nullptr when they are no image, and the pixel count.
    using ImageDecoder = std::function<std::shared_ptr<NSObject>(const Bytes& data, size_t* pixelCount)>;

    static std::shared_ptr<URLCache> sharedCache();
    explicit URLCache(std::string name = "URLCache");

    // The folder of the stored data.
    std::string cachePath() const;
    // The file for a URL's bytes (whether or not it exists).
    std::string cachePathForURL(const std::string& url) const;

    // ----- data
    bool hasDataForURL(const std::string& url, double expirationAge = kInfiniteAge) const;
    // The stored bytes when no older than expirationAge seconds; the time stamp when asked.
    std::optional<Bytes> dataForURL(const std::string& url, double expirationAge = kInfiniteAge,
                                    double* timestamp = nullptr) const;
    // Stores the bytes and renews the URL's time stamp.
    void storeDataForURL(const Bytes& data, const std::string& url);
    // Forgets the URL's image in memory and, with fromDisk, its stored bytes.
    void removeURL(const std::string& url, bool fromDisk);
    // Forgets every image in memory and, with fromDisk, every stored byte.
    void removeAll(bool fromDisk);
    std::optional<double> timestampForURL(const std::string& url) const;

    // ----- images
    static void setImageDecoder(ImageDecoder decoder);
    std::shared_ptr<NSObject> imageForURL(const std::string& url, bool fromDisk = true);
    void storeImageForURL(std::shared_ptr<NSObject> image, size_t pixelCount, const std::string& url);
    size_t maxPixelCount() const;
    void setMaxPixelCount(size_t pixels);
    size_t totalPixelCount() const;

    static bool isBundleURL(std::string_view url);
    static bool isDocumentsURL(std::string_view url);
    // A "bundle://" or "documents://" URL: a file of the application, never loaded.
    static bool isLocalURL(std::string_view url) { return isBundleURL(url) || isDocumentsURL(url); }
    // The file a "bundle://" or "documents://" URL names, when it stays inside its folder.
    static std::optional<std::string> pathForBundleURL(std::string_view url);
    static std::optional<std::string> pathForDocumentsURL(std::string_view url);

private:
    struct Entry {
        std::shared_ptr<NSObject> image;
        size_t pixels = 0;
        std::list<std::string>::iterator order;
    };
    void storeImageLocked(std::shared_ptr<NSObject> image, size_t pixels, const std::string& url);
    void removeImageLocked(const std::string& url);

    std::string name_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Entry> images_;
    std::list<std::string> recency_;  // most recent first
    size_t totalPixels_ = 0;
    size_t maxPixels_ = 0;
};
