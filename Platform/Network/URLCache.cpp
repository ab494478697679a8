/*
 * Keeps URL bytes as files named by the URL's MD5 under the caches folder, using each file's
 * modification time as its age stamp. Decoded images sit in a map plus a recency list guarded by
 * mutex_. imageForURL serves memory first; otherwise it reads a local or stored file, decodes it
 * with the decoder shared by all caches, and stores the result. storeImageLocked and
 * removeImageLocked keep the map, the list and totalPixels_ in step, and file work runs outside
 * mutex_.
 */
#include "Platform/Network/URLCache.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "Platform/RunLoop/Clock.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSPathUtilities.h"

namespace fs = std::filesystem;

QD_IMPLEMENT_CLASS(URLCache)

namespace {

// Limit passed to AtomicFile::read for every file this cache reads; any failure it reports becomes
// nullopt in readFile.
constexpr size_t kMaxFileBytes = 64u << 20;

// One decoder shared by every URLCache, with its own mutex, so installing it never waits on an
// image cache's lock.
std::mutex& decoderMutex() {
    static std::mutex m;
    return m;
}

URLCache::ImageDecoder& decoder() {
    static URLCache::ImageDecoder d;
    return d;
}

std::optional<Bytes> readFile(const std::string& path) {
    auto data = AtomicFile::read(path, kMaxFileBytes);
    if (!data.ok()) return std::nullopt;
    return std::move(*data);
}

}  // namespace

std::shared_ptr<URLCache> URLCache::sharedCache() {
    static const std::shared_ptr<URLCache> shared = std::make_shared<URLCache>();
    return shared;
}

URLCache::URLCache(std::string name) : name_(std::move(name)) {}

std::string URLCache::cachePath() const {
    auto caches = NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask);
    // Falls back to the temporary folder when the system names no caches folder.
    return path::join(caches.empty() ? NSTemporaryDirectory() : caches.front(), name_);
}

// The MD5 hex of the URL gives every URL a flat file name of fixed length.
std::string URLCache::cachePathForURL(const std::string& url) const { return path::join(cachePath(), Digest::md5Hex(url)); }

std::optional<double> URLCache::timestampForURL(const std::string& url) const {
    struct stat st {};
    // A missing file or anything but a regular file counts as no data; the modification time, to
    // the nanosecond, is the stamp.
    if (::stat(cachePathForURL(url).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) / 1e9;
}

bool URLCache::hasDataForURL(const std::string& url, double expirationAge) const {
    auto stamp = timestampForURL(url);
    if (!stamp) return false;
    // Example: stored at 1000 s, now 1030 s, age 60: 30 <= 60, so the data counts; an infinite age
    // skips the clock.
    return expirationAge == kInfiniteAge || Clock::currentTimeIntervalSince1970() - *stamp <= expirationAge;
}

std::optional<Bytes> URLCache::dataForURL(const std::string& url, double expirationAge, double* timestamp) const {
    if (!hasDataForURL(url, expirationAge)) return std::nullopt;
    auto data = readFile(cachePathForURL(url));
    // The stamp is read again after the file; if the file vanished in between, 0 is reported.
    if (data && timestamp) *timestamp = timestampForURL(url).value_or(0);
    return data;
}

void URLCache::storeDataForURL(const Bytes& data, const std::string& url) {
    std::string folder = cachePath();
    AtomicFile::createPrivateDirectories(folder);
    std::string path = cachePathForURL(url);
    if (!AtomicFile::write(path, std::span<const uint8_t>(data.data(), data.size())).ok()) return;
    // The stamp is the clock's time, so that ages follow the platform clock.
    double now = Clock::currentTimeIntervalSince1970();
    // Example: now 1000.25 gives 1000 seconds and 250000000 nanoseconds, set as both access and
    // modification time.
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time_t(std::floor(now));
    times[0].tv_nsec = times[1].tv_nsec = long((now - std::floor(now)) * 1e9);
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

void URLCache::removeURL(const std::string& url, bool fromDisk) {
    {
        // Memory is dropped under the lock; the file is removed after the lock is released, so
        // disk work never blocks other threads' lookups.
        std::lock_guard lock(mutex_);
        removeImageLocked(url);
    }
    if (fromDisk) {
        std::error_code ec;
        fs::remove(cachePathForURL(url), ec);
    }
}

void URLCache::removeAll(bool fromDisk) {
    {
        std::lock_guard lock(mutex_);
        images_.clear();
        recency_.clear();
        totalPixels_ = 0;
    }
    if (fromDisk) {
        std::error_code ec;
        fs::remove_all(cachePath(), ec);
    }
}

void URLCache::setImageDecoder(ImageDecoder d) {
    std::lock_guard lock(decoderMutex());
    decoder() = std::move(d);
}

bool URLCache::isBundleURL(std::string_view url) { return url.starts_with("bundle://"); }
bool URLCache::isDocumentsURL(std::string_view url) { return url.starts_with("documents://"); }

std::optional<std::string> URLCache::pathForBundleURL(std::string_view url) {
    if (!isBundleURL(url)) return std::nullopt;
    auto bundle = NSBundle::mainBundle();
    if (!bundle) return std::nullopt;
    return path::resolveInside(bundle->resourcePath(), url.substr(9));
}

std::optional<std::string> URLCache::pathForDocumentsURL(std::string_view url) {
    if (!isDocumentsURL(url)) return std::nullopt;
    auto documents = NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask);
    if (documents.empty()) return std::nullopt;
    return path::resolveInside(documents.front(), url.substr(12));
}

std::shared_ptr<NSObject> URLCache::imageForURL(const std::string& url, bool fromDisk) {
    {
        std::lock_guard lock(mutex_);
        auto it = images_.find(url);
        if (it != images_.end()) {
            // A hit moves the URL to the front of the recency list, so eviction takes it last.
            recency_.splice(recency_.begin(), recency_, it->second.order);
            return it->second.image;
        }
    }
    std::optional<Bytes> data;
    // A bundle or documents URL whose path does not resolve leaves data empty, because the else
    // branch excludes local URLs; they never come from stored data.
    if (auto path = isBundleURL(url) ? pathForBundleURL(url) : isDocumentsURL(url) ? pathForDocumentsURL(url) : std::nullopt) {
        data = readFile(*path);
    } else if (fromDisk && !isLocalURL(url)) {
        data = dataForURL(url);
    }
    if (!data) return nullptr;
    // The decoder is copied under its lock and run without any lock, so a slow decode blocks
    // neither the cache nor setImageDecoder.
    ImageDecoder decode;
    {
        std::lock_guard lock(decoderMutex());
        decode = decoder();
    }
    if (!decode) return nullptr;
    size_t pixels = 0;
    auto image = decode(*data, &pixels);
    if (!image) return nullptr;
    // Another thread may have stored this URL while decoding ran; storeImageLocked replaces that
    // entry.
    std::lock_guard lock(mutex_);
    storeImageLocked(image, pixels, url);
    return image;
}

void URLCache::storeImageForURL(std::shared_ptr<NSObject> image, size_t pixelCount, const std::string& url) {
    std::lock_guard lock(mutex_);
    storeImageLocked(std::move(image), pixelCount, url);
}

void URLCache::storeImageLocked(std::shared_ptr<NSObject> image, size_t pixels, const std::string& url) {
    // Dropping any old entry first keeps its pixels from counting twice.
    removeImageLocked(url);
    // An image over the whole budget is not kept. Otherwise the loop below evicts from the list's
    // tail: with budget 100 holding A (60, oldest) and B (30), a new 50 gives 140, drops A, and
    // then 80 fits.
    if (!image || (maxPixels_ > 0 && pixels > maxPixels_)) return;
    while (maxPixels_ > 0 && totalPixels_ + pixels > maxPixels_ && !recency_.empty()) removeImageLocked(recency_.back());
    recency_.push_front(url);
    // The entry keeps its list iterator, so removal and promotion need no search.
    images_[url] = Entry{std::move(image), pixels, recency_.begin()};
    totalPixels_ += pixels;
}

void URLCache::removeImageLocked(const std::string& url) {
    auto it = images_.find(url);
    if (it == images_.end()) return;
    totalPixels_ -= it->second.pixels;
    recency_.erase(it->second.order);
    images_.erase(it);
}

size_t URLCache::maxPixelCount() const {
    std::lock_guard lock(mutex_);
    return maxPixels_;
}

void URLCache::setMaxPixelCount(size_t pixels) {
    std::lock_guard lock(mutex_);
    // Lowering the budget evicts least recently used images until the total fits; 0 removes the
    // limit and drops nothing.
    maxPixels_ = pixels;
    while (maxPixels_ > 0 && totalPixels_ > maxPixels_ && !recency_.empty()) removeImageLocked(recency_.back());
}

size_t URLCache::totalPixelCount() const {
    std::lock_guard lock(mutex_);
    return totalPixels_;
}
