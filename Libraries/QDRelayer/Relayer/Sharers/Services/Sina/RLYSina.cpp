/*
 * Shares text and pictures to the Sina microblog over OAuth and looks up the account's display
 * name. The constructor wires the base's OAuth flow to form-escaped addresses below the configured
 * API base, and postRequest builds each one-parameter POST. send validates the item and reports
 * the start. It then posts a status on the calling thread or uploads a picture from a detached
 * thread. The registered ticket selectors turn each answer into a finish or a failure, with
 * picture results moved to the main thread through onMainThread. A failure whose error text says
 * access was revoked logs the class out and starts sharing the item again.
 */
#include "Libraries/QDRelayer/Relayer/Sharers/Services/Sina/RLYSina.h"

#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/NSMutableURLRequest+Parameters.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAMutableURLRequest.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAServiceTicket.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/TSMutableString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/Configuration.h"

// The selector names must equal the strings passed to fetchAPIRequest below.
QD_REGISTER_CLASS(RLYSina, b) {
    b.selector("sendStatus", &RLYSina::sendStatus);
    b.selector("sendImage", &RLYSina::sendImage);
    b.selector("sendStatusTicket:finishedWithData:", &RLYSina::sendStatusTicketFinishedWithData);
    b.selector("sendStatusTicket:failedWithError:", &RLYSina::sendStatusTicketFailedWithError);
    b.selector("sendImageTicket:finishedWithData:", &RLYSina::sendImageTicketFinishedWithData);
    b.selector("sendImageTicket:failedWithError:", &RLYSina::sendImageTicketFailedWithError);
}

namespace {

// Every endpoint and API path in this file is built here from the one configured base.
std::shared_ptr<NSURL> sinaURL(const char* path) {
    // The services take their addresses escaped as a form would escape them.
    return NSURL::URLWithString(TSMutableString::urlEncodeStringEncoding(
        Configuration::stringForKeyPath(RLYSina::kAPIBaseKeyPath) + path, NSUTF8StringEncoding));
}

}  // namespace

RLYSina::RLYSina() {
    setUpConsumer(kConsumerKeyKeyPath, kConsumerSecretKeyPath);
    setServiceStr("sina");
    setAuthorizeURL(sinaURL("/oauth/authorize"));
    setRequestURL(sinaURL("/oauth/request_token"));
    setAccessURL(sinaURL("/oauth/access_token"));
    setAccountURL(sinaURL("/users/show"));
}

// Builds a POST under the service flag sina carrying exactly one form parameter; a null provider
// is passed through as given.
std::shared_ptr<OAMutableURLRequest> RLYSina::postRequest(const char* path, std::shared_ptr<OASignatureProviding> provider,
                                                          const char* name, const std::string& value) {
    auto request = apiRequest(sinaURL(path), std::move(provider), "sina");
    request->setHTTPMethod("POST");
    OAParameterAdditions::setParameters(*request, {OARequestParameter::requestParameterWithNameValue(name, value)});
    return request;
}

// Holds a strong reference while the block runs, either directly on the main thread or posted
// there from any other thread, so the sharer outlives the hop.
void RLYSina::onMainThread(std::function<void(RLYSina&)> block) {
    auto keep = self<RLYSina>();
    if (NSThread::isMainThread()) block(*keep);
    else NSThread::mainThread()->post([keep, block = std::move(block)] { block(*keep); });
}

// ---------------------------------------------------------------- account name

void RLYSina::accountWithUserId(const std::optional<std::string>& userId) {
    // Without a user id nothing is fetched or reported.
    if (!userId) return;
    // The account lookup is a POST of user_id to /users/show.json, with no signature provider
    // passed.
    auto request = postRequest("/users/show.json", nullptr, "user_id", *userId);
    sendDidStart();
    fetchAPIRequest(request, "accountTicket:didFinishWithData:", "accountTicket:didFailWithError:");
}

// Stores the answer's name string as the account name. An unreadable body, a non-object answer or
// a non-string name leaves the name unchanged.
void RLYSina::accountTicketDidFinishWithData(std::shared_ptr<OAServiceTicket>, Value data) {
    auto body = bodyText(data);
    if (!body) return;
    auto answer = JSON::parse(*body);
    if (!answer || !answer->isDictionary()) return;
    Value name = (*answer)["name"];
    if (name.isString()) RLY::setAuthValueForKeyForSharer(name.stringValue(), kAccountKey, sharerId());
}

// ---------------------------------------------------------------- sending

bool RLYSina::send() {
    if (!validate()) {
        show();
        return false;
    }
    // The start is reported once here for both kinds of item, before any request exists.
    sendDidStart();
    if (item()->shareType() == RLYShareTypeImage) {
        auto keep = self<RLYSina>();
        // The upload runs on a new thread that holds the sharer, and its results come back through
        // onMainThread.
        NSThread::detachNewThreadWithBlock([keep] { keep->sendImage(); });
    } else {
        sendStatus();
    }
    return true;
}

void RLYSina::sendStatus() {
    // An item without text posts an empty status.
    auto request = postRequest("/statuses/update.json", nullptr, "status", item()->text().value_or(std::string()));
    fetchAPIRequest(request, "sendStatusTicket:finishedWithData:", "sendStatusTicket:failedWithError:");
}

void RLYSina::sendStatusTicketFinishedWithData(std::shared_ptr<OAServiceTicket> ticket, Value data) {
    // A missing or unsuccessful ticket fails with the error built from the answer body.
    if (ticket && ticket->didSucceed()) sendDidFinish();
    else sendDidFailWithError(errorOfAnswer(data));
}

void RLYSina::sendStatusTicketFailedWithError(std::shared_ptr<OAServiceTicket>, std::shared_ptr<NSError> error) {
    sendDidFailWithError(error);
}

void RLYSina::sendImage() {
    // The status text is the one form field, so the signature made just below covers it.
    auto request = postRequest("/statuses/upload.json", signatureProvider(), "status", item()->text().value_or(std::string()));
    // Signed now, with the status as a form field; the picture is not signed.
    request->prepare();
    // The picture is recompressed as JPEG at quality 0.9. If that gives nothing, the failure is
    // reported on the main thread and no request goes out.
    auto picture = compressJPEGImageWithCompression(item()->image(), kPictureQuality);
    if (!picture) {
        onMainThread([](RLYSina& sina) {
            hideIndicator();
            sina.sendDidFailWithError(RLY::error("%@", "图片无法读取"));
        });
        return;
    }
    // The picture is added as multipart form data after signing, with status as the content key.
    prepareRequestWithMultipartFormDataAndContentKey(*request, *picture, "status");
    fetchAPIRequest(request, "sendImageTicket:finishedWithData:", "sendImageTicket:failedWithError:");
}

void RLYSina::sendImageTicketFinishedWithData(std::shared_ptr<OAServiceTicket> ticket, Value data) {
    bool succeeded = ticket && ticket->didSucceed();
    // The ticket's outcome is read on this thread; only the flag and the data move to the main
    // thread.
    onMainThread([succeeded, data](RLYSina& sina) {
        if (succeeded) {
            sina.sendDidFinish();
            return;
        }
        auto error = errorOfAnswer(data);
        // Only a refused upload records its error with setLastError before reporting it.
        sina.setLastError(error);
        hideIndicator();
        sina.sendDidFailWithError(error);
    });
}

void RLYSina::sendImageTicketFailedWithError(std::shared_ptr<OAServiceTicket>, std::shared_ptr<NSError> error) {
    onMainThread([error](RLYSina& sina) {
        hideIndicator();
        sina.sendDidFailWithError(error);
    });
}

// Uses the body, parsed as a JSON object, as the error's user information. An answer with
// "error_code": 21 gives code 21, and an empty or non-object body gives an empty dictionary and
// code 0.
std::shared_ptr<NSError> RLYSina::errorOfAnswer(const Value& data) {
    auto body = bodyText(data);
    Value answer;
    if (body)
        if (auto parsed = JSON::parse(*body); parsed && parsed->isDictionary()) answer = parsed.value();
    if (answer.isNil()) answer = Value::dictionary();
    return NSError::errorWithDomainCodeUserInfo(kErrorDomain, answer["error_code"].integerValue(), answer);
}

// ---------------------------------------------------------------- failures

void RLYSina::sharerFailedWithErrorShouldRelogin(const std::shared_ptr<RLYSharer>& sharer,
                                                 const std::shared_ptr<NSError>& error, bool shouldRelogin) {
    // Reads the error text from the user information that errorOfAnswer builds. Any other error,
    // or text without the revoked phrase, gets the base's handling.
    Value detail = error ? error->userInfo()["error"] : Value();
    if (!detail.isString() || !NSString::containsString(detail.stringValue(), kRevokedText)) {
        RLYSharer::sharerFailedWithErrorShouldRelogin(sharer, error, shouldRelogin);
        return;
    }
    // The user took the application's access away: bind again and share the item then.
    auto keep = self<RLYSina>();
    // The indicator is hidden and the stored authorisation dropped before the new sharer starts.
    hideIndicator();
    logout();
    // The class and the item are captured by value, so the new sharer starts from the same item.
    // Off the main thread, the caller waits until the new sharer has been started there.
    auto reshare = [cls = getClass(), item = item()] { RLYSharer::shareItem(cls, item); };
    if (NSThread::isMainThread()) reshare();
    else NSThread::mainThread()->postAndWait(reshare);
}
