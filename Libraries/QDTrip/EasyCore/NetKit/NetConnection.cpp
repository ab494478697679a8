/*
 * Turns an action's meta table into an HTTP request on the worker and starts it on the main
 * thread. When the client reports, it writes the result back into the same table and posts one
 * notification with itself as object. The completion and failure blocks hold weak references and
 * test the cancelled flag. A connection cancelled before its report therefore writes nothing and
 * posts nothing.
 */
#include "Libraries/QDTrip/EasyCore/NetKit/NetConnection.h"

#include "Libraries/QDTrip/EasyCore/EasyAction.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSThread.h"

QD_IMPLEMENT_CLASS(NetConnection)

void NetConnection::start() {
    Value table = action_->metaTable();
    auto request = HTTPRequest::requestWithURL(NSURL::URLWithString(table["url"].stringValue()));
    const Value head = table["head"];
    if (auto& headers = head.dictionaryPtr()) request->setRequestHeaders(*headers);
    // A call is never sent twice, whatever its method: a redirect fails it (a transport failure).
    request->setRedirectIsError(true);
    // Any method other than exactly "POST", including none, is sent as GET, and its body is
    // ignored.
    if (table["method"] == Value("POST")) {
        request->setRequestMethod("POST");
        Value body = table["body"];
        if (auto& bytes = body.dataPtr()) request->setPostBody(*bytes);
        else if (body.isString()) request->setPostBody(Bytes(body.stringValue().begin(), body.stringValue().end()));
    } else {
        request->setRequestMethod("GET");
    }
    std::weak_ptr<NetConnection> weak = self<NetConnection>();
    std::weak_ptr<HTTPRequest> weakRequest = request;
    // Weak captures keep the request and the connection from holding each other alive through the
    // blocks.
    request->setCompletionBlock([weak, weakRequest] {
        auto connection = weak.lock();
        auto request = weakRequest.lock();
        if (!connection || !request || connection->isCancelled()) return;
        const int status = request->responseStatusCode();
        Value table = connection->action_->metaTable();
        table.setObjectForKey(status, "statuscode");
        table.setObjectForKey(request->responseData(), "responsedata");
        // For example, 204 posts finish, while 404 and a status of 0 both post failure.
        connection->post(status > 0 && status < 400 ? kFinishNotification : kFailedNotification);
    });
    request->setFailedBlock([weak, weakRequest] {
        auto connection = weak.lock();
        auto request = weakRequest.lock();
        if (!connection || !request || connection->isCancelled()) return;
        connection->action_->metaTable().setObjectForKey(Value(request->error()), "error");
        connection->post(kFailedNotification);
    });
    startOnMainThread(std::move(request));
}

void NetConnection::startOnMainThread(std::shared_ptr<HTTPRequest> request) {
    auto self = this->self<NetConnection>();
    NSThread::mainThread()->post([self, request = std::move(request)] {
        // A cancel whose flag was set before this block runs leaves the request never started.
        if (self->isCancelled()) return;
        self->request_ = request;
        request->startAsynchronous();
    });
}

void NetConnection::cancel() {
    cancelled_ = true;
    // The request is only ever touched on the main thread; this call is queued after
    // the start, so it finds the request there when it was started.
    auto self = this->self<NetConnection>();
    NSThread::mainThread()->post([self] {
        // Moving the request out drops the connection's hold on it, so a second cancel finds
        // nothing to cancel.
        if (auto request = std::move(self->request_)) request->clearDelegatesAndCancel();
    });
}

void NetConnection::post(const char* name) {
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(name, Value(self()));
}
