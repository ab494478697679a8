/*
 * Stores and finds HTTP answers as pairs of files named by the MD5 of the URL without its
 * fragment, in a session folder and a permanent folder under the storage path.
 * storeResponseForRequest writes the body and a JSON record, and cachedResponseForURL reads both
 * back and checks the stored URL. usableCachedResponseForRequest adds the request's cache policy,
 * its method and the answer's expiry on top of that. The only state is the storage path and the
 * default policy, both behind one recursive mutex, so public methods can call each other while
 * holding it.
 */
#include "Platform/Network/DownloadCache.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/NSPathUtilities.h"

namespace fs = std::filesystem;

QD_IMPLEMENT_CLASS(DownloadCache)

namespace {

// These are the read limits: 1 MiB for a JSON record and 256 MiB for a body.
constexpr size_t kMaxMetadataBytes = 1u << 20;
constexpr size_t kMaxCachedDataBytes = 256u << 20;

std::optional<Bytes> readFile(const std::string& path, size_t limit) {
    auto data = AtomicFile::read(path, limit);
    // Any failed read counts as no file, and the caller then treats the whole entry as absent.
    if (!data.ok()) return std::nullopt;
    return std::move(*data);
}

bool writeFile(const std::string& path, const Bytes& data) {
    return AtomicFile::write(path, std::span<const uint8_t>(data.data(), data.size())).ok();
}

// The expiry an answer states for itself, in seconds since 1970; nothing when it states
// none. no-cache and max-age=0 give "now" (never fresh).
std::optional<double> expiryOf(const HTTPRequest& request, double now) {
    std::string control = NSString::lowercaseString(request.responseHeader("Cache-Control"));
    // The header is lowercased first so that "No-Cache" also matches. no-cache takes precedence
    // over any max-age in the same header.
    if (control.find("no-cache") != std::string::npos) return now;
    auto at = control.find("max-age=");
    // The number after "max-age=" is added to now: "max-age=600" stored at 1000 gives an expiry of
    // 1600.
    if (at != std::string::npos) return now + double(text::leadingInteger(std::string_view(control).substr(at + 8)));
    return std::nullopt;
}

}  // namespace

std::shared_ptr<DownloadCache> DownloadCache::sharedCache() {
    // The lambda runs once per process, so the session store is emptied only when the shared cache
    // is first used.
    static const std::shared_ptr<DownloadCache> shared = [] {
        auto cache = std::make_shared<DownloadCache>();
        auto caches = NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask);
        // Without a caches directory, the cache lives under the temporary directory.
        cache->setStoragePath(path::join(caches.empty() ? NSTemporaryDirectory() : caches.front(), "HTTPDownloadCache"));
        // Answers kept for the session belong to the session that stored them.
        cache->clearCachedResponsesForStoragePolicy(HTTPCacheForSessionDurationCacheStoragePolicy);
        return cache;
    }();
    return shared;
}

std::string DownloadCache::storagePath() const {
    std::lock_guard lock(lock_);
    return storagePath_;
}

void DownloadCache::setStoragePath(std::string path) {
    std::lock_guard lock(lock_);
    storagePath_ = std::move(path);
}

unsigned DownloadCache::defaultCachePolicy() const {
    std::lock_guard lock(lock_);
    return defaultCachePolicy_;
}

void DownloadCache::setDefaultCachePolicy(unsigned policy) {
    std::lock_guard lock(lock_);
    // A request for the default as the default is stored as HTTPUseCacheIfFreshCachePolicy, so
    // requests that ask for the default never get the default value back.
    defaultCachePolicy_ = policy == HTTPUseDefaultCachePolicy ? HTTPUseCacheIfFreshCachePolicy : policy;
}

std::string DownloadCache::fileStem(const NSURL& url) const {
    // The fragment never reaches the server; it does not make another answer.
    std::string text = url.absoluteString();
    text = text.substr(0, text.find('#'));
    return Digest::md5Hex(text);
}

std::string DownloadCache::folderFor(HTTPCacheStoragePolicy policy) const {
    // Any policy other than the permanent one lands in the session folder.
    return path::join(storagePath_, policy == HTTPCachePermanentlyCacheStoragePolicy ? kPermanentStoreFolder : kSessionStoreFolder);
}

std::optional<std::string> DownloadCache::pathToCachedResponseDataForURL(const NSURL& url) const {
    std::lock_guard lock(lock_);
    std::error_code ec;
    // Because the session store is checked first, a session copy hides a permanent copy of the
    // same URL.
    for (auto policy : {HTTPCacheForSessionDurationCacheStoragePolicy, HTTPCachePermanentlyCacheStoragePolicy}) {
        std::string path = path::join(folderFor(policy), fileStem(url) + ".data");
        if (fs::is_regular_file(path, ec)) return path;
    }
    return std::nullopt;
}

std::optional<std::string> DownloadCache::pathToCachedResponseHeadersForURL(const NSURL& url) const {
    std::lock_guard lock(lock_);
    std::error_code ec;
    for (auto policy : {HTTPCacheForSessionDurationCacheStoragePolicy, HTTPCachePermanentlyCacheStoragePolicy}) {
        std::string path = path::join(folderFor(policy), fileStem(url) + ".json");
        if (fs::is_regular_file(path, ec)) return path;
    }
    return std::nullopt;
}

std::string DownloadCache::pathToStoreCachedResponseDataForRequest(const HTTPRequest& request) const {
    std::lock_guard lock(lock_);
    return path::join(folderFor(request.cacheStoragePolicy()), fileStem(*request.url()) + ".data");
}

std::optional<DownloadCache::CachedResponse> DownloadCache::cachedResponseForURL(const NSURL& url) const {
    // The mutex is recursive, so taking it again inside pathToCachedResponseDataForURL does not
    // deadlock.
    std::lock_guard lock(lock_);
    auto dataPath = pathToCachedResponseDataForURL(url);
    if (!dataPath) return std::nullopt;
    // Strips the five characters of ".data" to name the matching ".json" record.
    std::string metaPath = dataPath->substr(0, dataPath->size() - 5) + ".json";
    auto meta = readFile(metaPath, kMaxMetadataBytes);
    auto data = readFile(*dataPath, kMaxCachedDataBytes);
    // A body without its record, or a record without its body, is never returned.
    if (!meta || !data) return std::nullopt;
    auto parsed = JSON::parse(std::string_view(reinterpret_cast<const char*>(meta->data()), meta->size()));
    if (!parsed.ok() || !parsed->isDictionary()) return std::nullopt;
    const Value& m = *parsed;
    // A record for another URL (a digest collision or a foreign file) is not ours.
    std::string text = url.absoluteString();
    // The stored URL is compared without the fragment, in the same form in which
    // storeResponseForRequest writes it.
    if (m["url"].stringValue() != text.substr(0, text.find('#'))) return std::nullopt;
    CachedResponse response;
    response.statusCode = m["status"].intValue();
    response.statusLine = m["statusLine"].stringValue();
    if (m["headers"].isDictionary()) response.headers = *m["headers"].dictionaryPtr();
    response.storedAt = m["storedAt"].doubleValue();
    if (m["expires"].isNumber()) response.expires = m["expires"].doubleValue();
    response.data = std::move(*data);
    return response;
}

std::optional<DownloadCache::CachedResponse> DownloadCache::usableCachedResponseForRequest(const HTTPRequest& request) const {
    if (!request.url()) return std::nullopt;
    unsigned policy = request.cachePolicy() == HTTPUseDefaultCachePolicy ? defaultCachePolicy() : request.cachePolicy();
    if (policy & HTTPDoNotReadFromCacheCachePolicy) return std::nullopt;
    // An empty method counts as GET, and only GET requests are served from the cache.
    if (request.requestMethod() != "GET" && request.requestMethod() != "") return std::nullopt;
    auto cached = cachedResponseForURL(*request.url());
    if (!cached) return std::nullopt;
    // This policy returns the stored answer at any age. Otherwise the answer must carry an expiry
    // later than now, so one with no expiry is never used.
    if (policy & HTTPOnlyLoadIfNotCachedCachePolicy) return cached;
    double now = Clock::currentTimeIntervalSince1970();
    if (cached->expires && *cached->expires > now) return cached;
    return std::nullopt;
}

void DownloadCache::storeResponseForRequest(const HTTPRequest& request) {
    // Only status 200 is stored, and a request without a URL is ignored.
    if (!request.url() || request.responseStatusCode() != 200) return;
    unsigned policy = request.cachePolicy() == HTTPUseDefaultCachePolicy ? defaultCachePolicy() : request.cachePolicy();
    if (policy & HTTPDoNotWriteToCacheCachePolicy) return;
    // "no-store" in Cache-Control, in any letter case, skips storing.
    if (NSString::lowercaseString(request.responseHeader("Cache-Control")).find("no-store") != std::string::npos) return;
    std::lock_guard lock(lock_);
    // Without a storage path, nothing is written.
    if (storagePath_.empty()) return;
    // Entries in both folders are removed first, so the new answer replaces any stored under
    // either policy.
    removeCachedDataForURL(*request.url());
    std::string folder = folderFor(request.cacheStoragePolicy());
    AtomicFile::createPrivateDirectories(folder);
    std::string stem = path::join(folder, fileStem(*request.url()));
    double now = Clock::currentTimeIntervalSince1970();
    std::string text = request.url()->absoluteString();
    Dictionary meta;
    meta.set("url", Value(text.substr(0, text.find('#'))));
    meta.set("status", Value(request.responseStatusCode()));
    meta.set("statusLine", Value(request.responseStatusMessage()));
    meta.set("headers", Value(request.responseHeaders()));
    meta.set("storedAt", Value(now));
    if (auto expires = expiryOf(request, now)) meta.set("expires", Value(*expires));
    std::string json = JSON::write(Value(std::move(meta)));
    // The body is written first. If either write fails, both files are removed so that no half
    // entry stays behind.
    if (!writeFile(stem + ".data", request.responseData()) || !writeFile(stem + ".json", Bytes(json.begin(), json.end()))) {
        std::error_code ec;
        fs::remove(stem + ".data", ec);
        fs::remove(stem + ".json", ec);
    }
}

void DownloadCache::removeCachedDataForURL(const NSURL& url) {
    std::lock_guard lock(lock_);
    std::error_code ec;
    for (auto policy : {HTTPCacheForSessionDurationCacheStoragePolicy, HTTPCachePermanentlyCacheStoragePolicy}) {
        std::string stem = path::join(folderFor(policy), fileStem(url));
        fs::remove(stem + ".data", ec);
        fs::remove(stem + ".json", ec);
    }
}

void DownloadCache::clearCachedResponsesForStoragePolicy(HTTPCacheStoragePolicy policy) {
    std::lock_guard lock(lock_);
    // Without a storage path there is no folder to clear. Errors from remove_all are caught in ec
    // and ignored.
    if (storagePath_.empty()) return;
    std::error_code ec;
    fs::remove_all(folderFor(policy), ec);
}
