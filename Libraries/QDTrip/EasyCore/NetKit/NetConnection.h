// One HTTP exchange of the HTTP module: it holds its action and the HTTP client's
// request. The request is built on the worker and started (and cancelled) on the
// main thread, where the client reports; the completion is posted there as
// "NetConnection_Finish" (status 1 to 399) or "NetConnection_Failed" (another status,
// or a transport error stored under "error"), with the connection as object.
#pragma once

#include <atomic>
#include <memory>

#include "Libraries/QDTrip/EasyCore/EasyCoreObject.h"

class EasyAction;
class HTTPRequest;

class NetConnection : public EasyCoreObject {
    QD_CLASS(NetConnection, EasyCoreObject)
public:
    static constexpr const char* kFinishNotification = "NetConnection_Finish";
    static constexpr const char* kFailedNotification = "NetConnection_Failed";

    NetConnection() = default;
    // initWithAction:
    explicit NetConnection(std::shared_ptr<EasyAction> action) : action_(std::move(action)) {}

    const std::shared_ptr<EasyAction>& getAction() const { return action_; }

    // Builds the request from the action's "url", "head", "method" and "body" and starts
    // it on the HTTP client's shared queue. Call once, on the worker.
    virtual void start();
    // Stops the request; nothing is reported afterwards. Call on the worker.
    void cancel();
    bool isCancelled() const { return cancelled_.load(); }

protected:
    // Hands the built request to the main thread, which starts it unless cancelled first.
    void startOnMainThread(std::shared_ptr<HTTPRequest> request);
    // Posts one of the two notifications on the calling (main) thread.
    void post(const char* name);

private:
    std::shared_ptr<EasyAction> action_;
    std::shared_ptr<HTTPRequest> request_;  // main thread only, once started
    std::atomic<bool> cancelled_{false};
};
