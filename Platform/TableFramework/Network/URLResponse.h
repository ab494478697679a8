// What a URL request makes of the bytes it receives. A response that cannot use
// the bytes answers an error: the request then fails and nothing is stored in the
// URL cache.
#pragma once

#include <memory>

#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/NSObject.h"

class URLRequest;
class URLCache;

// The error domain of URL requests and their responses.
inline constexpr const char* URLRequestErrorDomain = "URLRequestErrorDomain";
// An answer with an HTTP status outside 200-299 fails with this domain and the status as code.
inline constexpr const char* URLRequestHTTPErrorDomain = "URLRequestHTTPErrorDomain";
enum URLRequestErrorCode : int {
    URLRequestErrorBadContent = 1,      // the response could not use the bytes
    URLRequestErrorContentTooLarge = 2, // the answer was longer than the queue's limit
    URLRequestErrorBadURL = 3,          // no URL, or one that names nothing
};

class URLResponse : public NSObject {
    QD_CLASS(URLResponse, NSObject)
public:
    // Takes the bytes of an answer (from the network, the disk cache or a file).
    virtual std::shared_ptr<NSError> requestProcessResponseData(URLRequest& request, const Bytes& data) = 0;
    // Takes a decoded object the cache keeps in memory under the key; answers NO
    // when the response has no use for it (the default).
    virtual bool requestProcessMemoryCache(URLRequest& request, URLCache& cache, const std::string& key) { return false; }
    // Called after an answer from the network has been stored under the key.
    virtual void requestDidStoreResponse(URLRequest& request, URLCache& cache, const std::string& key) {}
};
