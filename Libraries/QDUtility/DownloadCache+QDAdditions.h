// Additions to the HTTP client's download cache: whether an answer is stored for
// a request, and removal of stored answers older than a moment.
//
// Where the cache cannot be listed or a file cannot be removed, the clearing stops
// with an error whose domain names the failure ("FailedToTraverseCacheDirectory",
// "FailedToRemoveCacheFile") and whose description gives the path.
#pragma once

#include <string>

#include "Platform/Runtime/NSError.h"

class DownloadCache;
class HTTPRequest;

namespace DownloadCacheAdditions {

inline constexpr const char* kTraverseFailed = "FailedToTraverseCacheDirectory";
inline constexpr const char* kRemoveFailed = "FailedToRemoveCacheFile";

// YES when a data file is stored for the request's URL.
bool cacheExistsForRequest(const DownloadCache& cache, const HTTPRequest& request);
// For every entry of the storage folder, clearCachedResponsesInDirectorySinceNow (under
// the cache's lock). The interval is added to now: negative for the past.
Status clearCachedDataSinceNow(DownloadCache& cache, double interval);
// Removes the files of the storage folder's sub-folder of that name whose time
// (modification time: the cache writes each file once) is earlier than now plus the
// interval. A missing sub-folder is nothing to do.
Status clearCachedResponsesInDirectorySinceNow(DownloadCache& cache, const std::string& directory, double interval);

}  // namespace DownloadCacheAdditions
