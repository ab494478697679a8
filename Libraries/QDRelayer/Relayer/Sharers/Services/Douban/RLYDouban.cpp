/*
 * Shares a text item to Douban as an Atom saying over OAuth and looks up the account's display
 * name. The constructor points the base's OAuth flow at the configured web and API bases. send
 * validates the item, then sendStatus signs and posts the document, and the registered ticket
 * selectors turn the answer into sendDidFinish or sendDidFailWithError. After authorisation,
 * accountWithUserId fetches the user's page, and its finish handler stores the first title text as
 * the account name. Every failure ends in this class's alert in place of the base's handling.
 */
#include "Libraries/QDRelayer/Relayer/Sharers/Services/Douban/RLYDouban.h"

#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAMutableURLRequest.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAServiceTicket.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/XMLText.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "Platform/Storage/Configuration.h"

// Registers the send callbacks under the selector names given to fetchAPIRequest below; the
// strings must match exactly.
QD_REGISTER_CLASS(RLYDouban, b) {
    b.selector("sendStatus", &RLYDouban::sendStatus);
    b.selector("sendStatusTicket:finishedWithData:", &RLYDouban::sendStatusTicketFinishedWithData);
    b.selector("sendStatusTicket:failedWithError:", &RLYDouban::sendStatusTicketFailedWithError);
}

namespace {

constexpr const char* kDoubanSayingPath = "/miniblog/saying";
constexpr const char* kDoubanAtomType = "application/atom+xml";

// Joins the configured base and the path by plain concatenation, so a base b and the path /people
// give b/people.
std::shared_ptr<NSURL> doubanURL(const char* baseKeyPath, const std::string& path) {
    return NSURL::URLWithString(Configuration::stringForKeyPath(baseKeyPath) + path);
}

}  // namespace

RLYDouban::RLYDouban() {
    setUpConsumer(kConsumerKeyKeyPath, kConsumerSecretKeyPath);
    setAuthorizeURL(doubanURL(kWebBaseKeyPath, "/service/auth/authorize"));
    setRequestURL(doubanURL(kWebBaseKeyPath, "/service/auth/request_token"));
    setAccessURL(doubanURL(kWebBaseKeyPath, "/service/auth/access_token"));
    setAccountURL(doubanURL(kAPIBaseKeyPath, "/people"));
}

// The Atom namespace goes in as is, while the service namespace and the text are XML-escaped, so a
// text such as a<b arrives as a&lt;b inside content.
std::string RLYDouban::sayingDocument(const std::string& text) {
    return NSString::stringWithFormat(
        "<?xml version='1.0' encoding='UTF-8'?><entry xmlns:ns0=\"%@\" xmlns:db=\"%@\"><content>%@</content></entry>",
        kAtomNamespace, XMLText::escaped(Configuration::stringForKeyPath(kNamespaceKeyPath)), XMLText::escaped(text));
}

// ---------------------------------------------------------------- account name

void RLYDouban::accountWithUserId(const std::optional<std::string>& userId) {
    // Without a user id or an account address there is nothing to ask, so nothing is started or
    // reported.
    if (!userId || !accountURL()) return;
    // The account address is accountURL plus a slash and the id, so an address ending in /people
    // and the id 42 give /people/42.
    auto url = NSURL::URLWithString(NSString::stringWithFormat("%@/%@", accountURL()->absoluteString(), *userId));
    if (!url) return;
    auto request = apiRequest(url, signatureProvider(), kServiceFlag);
    request->setHTTPMethod("GET");
    // The GET has no body and is signed here, before the fetch.
    request->prepare();
    sendDidStart();
    fetchAPIRequest(request, "accountTicket:didFinishWithData:", "accountTicket:didFailWithError:");
}

// Takes the text of the first title element, unescaped, as the account name; a body without both
// tags leaves the stored name unchanged.
void RLYDouban::accountTicketDidFinishWithData(std::shared_ptr<OAServiceTicket>, Value data) {
    auto body = bodyText(data);
    if (!body) return;
    auto open = body->find("<title>");
    if (open == std::string::npos) return;
    // Starts past the opening tag: "<title>Ann</title>" gives open 7, close 10 and the name Ann.
    open += std::string_view("<title>").size();
    auto close = body->find("</title>", open);
    if (close == std::string::npos) return;
    RLY::setAuthValueForKeyForSharer(XMLText::unescaped(body->substr(open, close - open)), kAccountKey, sharerId());
}

// ---------------------------------------------------------------- sending

bool RLYDouban::send() {
    // Sayings carry no pictures.
    if (item()->shareType() == RLYShareTypeImage) return false;
    // An invalid item brings the share form back through show() and nothing is sent.
    if (!validate()) {
        show();
        return false;
    }
    sendStatus();
    return true;
}

void RLYDouban::sendStatus() {
    // The saying is posted below the API base with the Atom content type header.
    auto request = apiRequest(doubanURL(kAPIBaseKeyPath, kDoubanSayingPath), signatureProvider(), kServiceFlag);
    request->setHTTPMethod("POST");
    request->setValueForHTTPHeaderField(kDoubanAtomType, "Content-Type");
    // Signed before the body is there: the document is no form, so only the OAuth pairs count.
    request->prepare();
    // An item without text sends an empty content element.
    std::string document = sayingDocument(item()->text().value_or(std::string()));
    request->setHTTPBody(Bytes(document.begin(), document.end()));
    // The start is reported before the fetch, so it precedes the handler's finish or failure
    // report.
    sendDidStart();
    fetchAPIRequest(request, "sendStatusTicket:finishedWithData:", "sendStatusTicket:failedWithError:");
}

void RLYDouban::sendStatusTicketFinishedWithData(std::shared_ptr<OAServiceTicket> ticket, Value) {
    // Success needs a ticket that reports success; a missing ticket counts as a refusal.
    if (ticket && ticket->didSucceed()) {
        sendDidFinish();
        hideIndicator();
        return;
    }
    // A refused saying ends like a failed one: every started send gets its ending report.
    sendDidFailWithError(RLY::error("分享到%@发生错误", sharerTitle()));
}

// Passes the transport error on unchanged.
void RLYDouban::sendStatusTicketFailedWithError(std::shared_ptr<OAServiceTicket>, std::shared_ptr<NSError> error) {
    sendDidFailWithError(error);
}

// ---------------------------------------------------------------- failures

void RLYDouban::sharerFailedWithErrorShouldRelogin(const std::shared_ptr<RLYSharer>&, const std::shared_ptr<NSError>&, bool) {
    // Holds the sharer while the hide is pending. On the main thread the activity view hides after
    // kHideActivityDelay; from any other thread it hides when the main run loop runs the posted
    // block.
    auto keep = self<RLYDouban>();
    if (NSThread::isMainThread())
        performSelectorWithObjectAfterDelay(keep, "hideActivityView:", Value(), kHideActivityDelay);
    else
        NSRunLoop::mainRunLoop()->post([keep] { keep->hideActivityView(Value()); });
    // The error and the shouldRelogin flag are ignored, so the same alert shows for every failure.
    showCloseAlert("错误", NSString::stringWithFormat("分享到%@%@", sharerTitle(), "发生错误，可能授权已经被取消，请删除帐号后重新授权"));
}
