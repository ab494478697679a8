// Where a load may take its answer from (bits).
//
// - Memory (1): decoded images kept in memory by the URL cache.
// - Disk (2): bytes stored by the URL cache, while no older than the request's
//   cache expiration age (an age of 0 or less never counts as fresh).
// - Network (4): the server. The network is asked whenever the cache did not answer,
//   so the network bit only says that the answer may be stored.
// - Default (7): memory, disk, then network.
// - None (0) and NoCache (8): the cache is neither read nor written.
//
// "bundle://" and "documents://" URLs are always read from their files.
#pragma once

enum URLRequestCachePolicy : unsigned {
    URLRequestCachePolicyNone = 0,
    URLRequestCachePolicyMemory = 1,
    URLRequestCachePolicyDisk = 2,
    URLRequestCachePolicyNetwork = 4,
    URLRequestCachePolicyDefault = URLRequestCachePolicyMemory | URLRequestCachePolicyDisk | URLRequestCachePolicyNetwork,
    URLRequestCachePolicyNoCache = 8,
};

// The cache may answer a request with this policy.
inline bool URLRequestCachePolicyReadsCache(unsigned policy) {
    return (policy & URLRequestCachePolicyNoCache) == 0 &&
           (policy & (URLRequestCachePolicyMemory | URLRequestCachePolicyDisk)) != 0;
}
// An answer from the network may be stored in the cache.
inline bool URLRequestCachePolicyWritesCache(unsigned policy) {
    return (policy & URLRequestCachePolicyNoCache) == 0 && policy != URLRequestCachePolicyNone;
}

// One day: the age up to which stored data is fresh unless a request says otherwise.
inline constexpr double kDefaultCacheExpirationAge = 60 * 60 * 24;
