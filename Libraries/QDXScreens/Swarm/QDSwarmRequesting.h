// What the group-buying request models share: the model's request, held from the
// moment it is sent. The request models' own isLoading begins only at the request's
// start report; here a model counts as loading from the send until its request has
// reported, so a load:more: right after another sends nothing.
//
// cancel() ends the running request without any report from it and tells the
// delegates modelDidCancelLoad; reset() does the same before the base's reset, so an
// answer asked for before a reset never lands in the reset model. A model that goes
// detaches its request. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/VOXRequest.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/Runtime/NSObject.h"

template <class Base>
class QDSwarmRequesting : public Base {
public:
    // The client's kind and platform as the group-buying service knows them.
    static constexpr const char* kTerminalType = "IPHONE";
    static constexpr const char* kPlatformId = "1001";

    ~QDSwarmRequesting() override { detach(pending_); }

    bool isLoading() const override { return pending_ != nullptr || Base::isLoading(); }

    void cancel() override {
        auto request = std::move(pending_);
        detach(request);
        if (Base::loadingRequest()) Base::cancel();  // tells the delegates
        else if (request) this->didCancelLoad();
    }

    void reset() override {
        cancel();
        Base::reset();
    }

    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override {
        if (request == pending_) pending_.reset();
        Base::requestDidFinishLoad(request);
    }

    void requestDidLoadFailed(const std::shared_ptr<NSObject>& request) override {
        if (request == pending_) pending_.reset();
        Base::requestDidLoadFailed(request);
    }

protected:
    // An open-platform request for the method, reporting to this model's request callbacks.
    std::shared_ptr<VOXRequest> openPlatformRequest(const std::string& method) {
        auto request = VOXRequest::requestWithMethod(method);
        request->setDelegate(this->template self<NSObject>());
        this->setVOXRequestSelectors(request);
        return request;
    }

    // A request for a page of item ids: the client's terminal and platform, "page_no" and
    // "page_size" (the caller adds what else the method takes).
    std::shared_ptr<VOXRequest> idPageRequest(const std::string& method, uint64_t pageNo, uint64_t pageSize) {
        auto request = openPlatformRequest(method);
        request->addParam(Value(kTerminalType), "terminal_type");
        request->addParam(Value(kPlatformId), "platform_id");
        addPageParameters(*request, pageNo, pageSize);
        return request;
    }

    static void addPageParameters(VOXRequest& request, uint64_t pageNo, uint64_t pageSize) {
        request.addParam(Value(std::to_string(pageNo)), "page_no");
        request.addParam(Value(std::to_string(pageSize)), "page_size");
    }

    // A plain GET of the address, reporting to this model's request callbacks.
    std::shared_ptr<HTTPRequest> plainRequest(const std::string& address) {
        auto request = HTTPRequest::requestWithURL(NSURL::URLWithString(address));
        request->setDelegate(this->template weakSelf<NSObject>());
        this->setVOXRequestSelectors(request);
        return request;
    }

    // Sends the request as this model's request.
    void send(const std::shared_ptr<VOXRequest>& request) {
        pending_ = request;
        request->sendRequest();
    }
    void send(const std::shared_ptr<HTTPRequest>& request) {
        pending_ = request;
        request->startAsynchronous();
    }

    // The request sent last, until it reports.
    const std::shared_ptr<NSObject>& pendingRequest() const { return pending_; }

private:
    static void detach(const std::shared_ptr<NSObject>& request) {
        if (auto service = std::dynamic_pointer_cast<VOXRequest>(request)) {
            service->setDelegate(nullptr);
            service->cancel();
        } else if (auto http = std::dynamic_pointer_cast<HTTPRequest>(request)) {
            http->clearDelegatesAndCancel();
        }
    }

    std::shared_ptr<NSObject> pending_;
};
