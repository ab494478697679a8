// What a URL request tells its delegates, on the main thread. Every message is
// optional.
#pragma once

#include <memory>

class URLRequest;
class NSError;

class URLRequestDelegate {
public:
    virtual ~URLRequestDelegate() = default;

    virtual void requestDidStartLoad(const std::shared_ptr<URLRequest>& request) {}
    virtual void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) {}
    virtual void requestDidFailLoadWithError(const std::shared_ptr<URLRequest>& request, const std::shared_ptr<NSError>& error) {}
    virtual void requestDidCancelLoad(const std::shared_ptr<URLRequest>& request) {}
};
