/*
 * Sends the signed request synchronously and reports to the delegate with an OAServiceTicket
 * before returning. The request, delegate, selectors and response are kept in fields, so each call
 * replaces the ones from the last call.
 */
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OADataFetcher.h"

#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAServiceTicket.h"
#include "Platform/Network/NSURLConnection.h"

QD_IMPLEMENT_CLASS(OADataFetcher)

void OADataFetcher::fetchDataWithRequestDelegateDidFinishSelectorDidFailSelector(
    std::shared_ptr<OAMutableURLRequest> request, const std::shared_ptr<NSObject>& delegate,
    std::string didFinishSelector, std::string didFailSelector) {
    request_ = std::move(request);
    delegate_ = delegate;
    didFinishSelector_ = std::move(didFinishSelector);
    didFailSelector_ = std::move(didFailSelector);
    // Without a request, nothing is sent and the delegate hears nothing.
    if (!request_) return;
    request_->prepare();
    auto result = NSURLConnection::sendSynchronousRequest(request_);
    response_ = result.response;
    auto target = delegate_.lock();
    // A delegate that is already gone does not stop the request from being sent; no one is told
    // the result.
    if (!target) return;
    // An answer with an empty body is still an answer; only a missing answer or an
    // error goes to the fail selector.
    if (!result.response || result.error) {
        auto ticket = std::make_shared<OAServiceTicket>(request_, response_, false);
        target->performSelectorWithObjectWithObject(didFailSelector_, Value(ticket), Value(result.error));
        return;
    }
    // For example, a 404 with a body goes to the finish selector, with a ticket whose success is
    // false.
    auto ticket = std::make_shared<OAServiceTicket>(request_, response_, response_->statusCode() < 400);
    target->performSelectorWithObjectWithObject(didFinishSelector_, Value(ticket), Value(std::move(result.data)));
}
