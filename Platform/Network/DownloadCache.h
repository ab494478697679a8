// The HTTP client's download cache: answers (status, headers, body) stored on disk
// by URL, for requests that are given a cache (HTTPRequest::setDownloadCache).
//
// Layout below storagePath(): "SessionStore/" for answers kept for the process's
// lifetime (emptied when the shared cache is first used in a process, and by
// clearCachedResponsesForStoragePolicy) and "PermanentStore/". Each answer is
// "<md5 of the URL>.data" plus "<md5>.json" with the status, headers, the time it was
// stored and its expiry (Clock::currentTimeIntervalSince1970 scale).
//
// Safe from any thread: every operation holds accessLock(), which callers may take
// too (for example to walk the storage folder).
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Network/HTTPRequest.h"
#include "Platform/Runtime/NSObject.h"

class DownloadCache : public NSObject {
    QD_CLASS(DownloadCache, NSObject)
public:
    static constexpr const char* kSessionStoreFolder = "SessionStore";
    static constexpr const char* kPermanentStoreFolder = "PermanentStore";

    // The process-wide cache in Library/Caches/HTTPDownloadCache.
    static std::shared_ptr<DownloadCache> sharedCache();
    DownloadCache() = default;

    std::string storagePath() const;
    void setStoragePath(std::string path);
    std::recursive_mutex& accessLock() const { return lock_; }
    // The policy of requests that ask for the default (HTTPUseCacheIfFreshCachePolicy).
    unsigned defaultCachePolicy() const;
    void setDefaultCachePolicy(unsigned policy);

    // The data file of the stored answer for a URL, when there is one (session store first).
    std::optional<std::string> pathToCachedResponseDataForURL(const NSURL& url) const;
    std::optional<std::string> pathToCachedResponseHeadersForURL(const NSURL& url) const;
    // Where the answer for a request would be stored under its storage policy.
    std::string pathToStoreCachedResponseDataForRequest(const HTTPRequest& request) const;

    struct CachedResponse {
        int statusCode = 200;
        std::string statusLine;
        Dictionary headers;
        Bytes data;
        double storedAt = 0;
        std::optional<double> expires;  // nothing: never fresh by its own statement
    };
    // The stored answer for a URL, whatever its age.
    std::optional<CachedResponse> cachedResponseForURL(const NSURL& url) const;
    // The stored answer the request may use under its cache policy, if any.
    std::optional<CachedResponse> usableCachedResponseForRequest(const HTTPRequest& request) const;
    // Stores a request's 200 answer (unless its policy or the answer's Cache-Control forbids it).
    void storeResponseForRequest(const HTTPRequest& request);
    void removeCachedDataForURL(const NSURL& url);
    void clearCachedResponsesForStoragePolicy(HTTPCacheStoragePolicy policy);

private:
    std::string fileStem(const NSURL& url) const;
    std::string folderFor(HTTPCacheStoragePolicy policy) const;

    mutable std::recursive_mutex lock_;
    std::string storagePath_;
    unsigned defaultCachePolicy_ = HTTPUseCacheIfFreshCachePolicy;
};
