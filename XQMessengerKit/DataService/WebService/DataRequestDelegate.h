// What the two request bases tell the object that started a request. Every
// operation is optional: the defaults do nothing. A request holds its delegate
// until its exchange has ended, then lets it go.
#pragma once

#include <memory>

class ITTBaseDataRequest;
class QVASIHTTPBaseRequest;
class NSError;

class DataRequestDelegate {
public:
    virtual ~DataRequestDelegate() = default;
    virtual void requestDidStartLoad(const std::shared_ptr<ITTBaseDataRequest>& request) {}
    // The answer was a JSON object (whatever its "code"): test request->isSuccess().
    virtual void requestDidFinishLoad(const std::shared_ptr<ITTBaseDataRequest>& request) {}
    // Cancelled before any exchange existed.
    virtual void requestDidCancelLoad(const std::shared_ptr<ITTBaseDataRequest>& request) {}
    // No usable answer: the HTTP client's error, or NSURLErrorDomain code 0 for an
    // empty or non-JSON body.
    virtual void requestDidFailLoadWithError(const std::shared_ptr<ITTBaseDataRequest>& request,
                                             const std::shared_ptr<NSError>& error) {}
};

class QVDataRequestDelegate {
public:
    virtual ~QVDataRequestDelegate() = default;
    virtual void requestDidStartLoad(const std::shared_ptr<QVASIHTTPBaseRequest>& request) {}
    virtual void requestDidFinishLoad(const std::shared_ptr<QVASIHTTPBaseRequest>& request) {}
    virtual void requestDidFailLoadWithError(const std::shared_ptr<QVASIHTTPBaseRequest>& request,
                                             const std::shared_ptr<NSError>& error) {}
};
