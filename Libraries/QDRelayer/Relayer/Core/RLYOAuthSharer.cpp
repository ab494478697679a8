/*
 * Runs a three-legged OAuth 1.0 binding for a sharer and keeps the resulting access token.
 * tokenRequest fetches a request token, tokenAuthorize shows the web login with it, and the view's
 * delegate call leads to tokenAccess. That reply is stored under the sharer id before
 * endAuthorization registers the service and then either announces it or resumes the pending
 * action. Each network leg reports back through the selector names registered below, and a bad or
 * failed reply ends in a close alert with nothing stored. consumer_ is rebuilt whenever
 * consumerKey_ or secretKey_ changes, and apiFetchesRunning_ with afterAPIFetches_ lets a binding
 * wait for the account fetches it started.
 */
#include "Libraries/QDRelayer/Relayer/Core/RLYOAuthSharer.h"

#include <cstdio>
#include <utility>

#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAAsynchronousDataFetcher.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAConsumer.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OADataFetcher.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAMutableURLRequest.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAServiceTicket.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAToken.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/RLYDecryption.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/TSMutableString.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYActivityIndicator.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/Network/NSURLConnection.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSHTTPCookieStorage.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIDevice.h"

// The asynchronous fetchers call back by these selector strings, so they must match the names
// passed in tokenRequest, tokenAccess and a subclass's fetchAPIRequest calls; renaming a method
// here without its string breaks the callback.
QD_REGISTER_CLASS(RLYOAuthSharer, b) {
    b.property("xAuth", &RLYOAuthSharer::xAuth, &RLYOAuthSharer::setXAuth);
    b.selector("tokenRequest", &RLYOAuthSharer::tokenRequest);
    b.selector("tokenRequestTicket:didFinishWithData:", &RLYOAuthSharer::tokenRequestTicketDidFinishWithData);
    b.selector("tokenRequestTicket:didFailWithError:", &RLYOAuthSharer::tokenRequestTicketDidFailWithError);
    b.selector("tokenAuthorize", &RLYOAuthSharer::tokenAuthorize);
    b.selector("tokenAccessTicket:didFinishWithData:", &RLYOAuthSharer::tokenAccessTicketDidFinishWithData);
    b.selector("tokenAccessTicket:didFailWithError:", &RLYOAuthSharer::tokenAccessTicketDidFailWithError);
    b.selector("refreshToken", &RLYOAuthSharer::refreshToken);
    b.selector("accountTicket:didFinishWithData:", &RLYOAuthSharer::accountTicketDidFinishWithData);
    b.selector("accountTicket:didFailWithError:", &RLYOAuthSharer::accountTicketDidFailWithError);
}

namespace {

// Shown when there is no error at all, or when an error's localized description is empty.
constexpr const char* kOAuthFallbackMessage = "分享时发生错误";
// A transport failure's own description is the network library's English: the user reads this.
constexpr const char* kOAuthNetworkMessage = "网络连接失败,请检查您的网络是否连接";
constexpr const char* kTextFieldLabel = "内容";

// On a pad the token legs show no activity indicator.
bool isTablet() { return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiomPad; }

// Picks the alert text. No error gives the fallback. An error from the URL loading or HTTP request
// domain gives the network message whatever its description says. Any other error gives its own
// description, unless that description is empty.
std::string descriptionOr(const std::shared_ptr<NSError>& error) {
    if (!error) return kOAuthFallbackMessage;
    if (error->domain() == NSURLErrorDomain || error->domain() == HTTPRequestErrorDomain) return kOAuthNetworkMessage;
    return error->localizedDescription().empty() ? std::string(kOAuthFallbackMessage) : error->localizedDescription();
}

}  // namespace

RLYOAuthSharer::RLYOAuthSharer() = default;
RLYOAuthSharer::~RLYOAuthSharer() = default;

std::shared_ptr<NSURL> RLYOAuthSharer::fixedCallbackURL() {
    std::string configured = Configuration::stringForKeyPath(kCallbackKeyPath);
    if (configured.empty()) return NSURL::URLWithString(kCallbackDefault);
    // Each of these words makes the web login take the address for one of its own pages.
    for (const char* word : {"qq", "checkStatus", "oauth_callback"})
        if (NSString::containsString(configured, word)) {
            // Only the key path and the refused word are printed, never the configured value.
            fprintf(stderr, "RLY: %s may not contain \"%s\"; the built-in callback is used\n", kCallbackKeyPath, word);
            return NSURL::URLWithString(kCallbackDefault);
        }
    auto url = NSURL::URLWithString(configured);
    if (!url || url->scheme().empty()) {
        fprintf(stderr, "RLY: %s is no absolute address; the built-in callback is used\n", kCallbackKeyPath);
        return NSURL::URLWithString(kCallbackDefault);
    }
    return url;
}

// ---------------------------------------------------------------- flow hooks

void RLYOAuthSharer::promptAuthorization() {
    if (xAuth_) authorizationFormShow();
    else tokenRequest();
}

void RLYOAuthSharer::tryPendingAction() {
    // Set by refreshToken: the send is retried with the freshly exchanged token instead of going
    // through the base handling.
    if (pendingAction() == RLYPendingRefreshedSend) tryToSend();
    else RLYSharer::tryPendingAction();
}

bool RLYOAuthSharer::validate() const {
    const auto& text = item()->text();
    // A missing text fails. The limit is inclusive, so a length of 140 passes and 141 fails.
    return text && NSString::length(*text) <= kMaxStatusLength;
}

std::optional<std::vector<std::shared_ptr<RLYFormFieldSettings>>> RLYOAuthSharer::shareFormFieldsForType(int type) {
    // Without a field the form would send at once, and a text send() refuses would come
    // straight back to it.
    if (type != RLYShareTypeText && type != RLYShareTypeImage) return RLYSharer::shareFormFieldsForType(type);
    // The field starts with the item's current text, so an overlong text can be edited rather than
    // retyped.
    return std::vector<std::shared_ptr<RLYFormFieldSettings>>{
        RLYFormFieldSettings::labelKeyTypeStart(kTextFieldLabel, "text", RLYFormFieldTypeText, item()->text())};
}

void RLYOAuthSharer::logout() {
    // Both the stored and the in-memory token must go. restoreAccessToken() reuses accessToken_
    // when it is set and otherwise reloads it from storage, so clearing only one of them leaves
    // the sharer authorised.
    deleteStoredAccessToken();
    accessToken_.reset();
    // The next web login asks again.
    if (authorizeURL_) {
        auto cookies = NSHTTPCookieStorage::sharedHTTPCookieStorage();
        // Cookies are matched by the authorize address's host and path, and secure cookies are
        // included only for an https address.
        for (const auto& cookie : cookies->cookiesForHost(authorizeURL_->host(), authorizeURL_->path(),
                                                          authorizeURL_->scheme() == "https"))
            cookies->deleteCookie(cookie);
    }
    RLY::removeAuthorizedService(sharerId());
    NSUserDefaults::standardUserDefaults()->setBoolForKey(false, isSharedKey(sharerId()));
}

// ---------------------------------------------------------------- request token

void RLYOAuthSharer::hideIndicator() {
    // Hides only an indicator that already exists and never creates one, so calling it when none
    // was shown does nothing.
    if (auto indicator = RLYActivityIndicator::existingIndicator()) indicator->hide();
}

// Rebuilds the consumer when none exists or when its key or secret no longer matches the fields,
// so setConsumerKey and setSecretKey take effect on the next request. Otherwise the same object is
// returned.
const std::shared_ptr<OAConsumer>& RLYOAuthSharer::ensureConsumer() {
    if (!consumer_ || consumer_->key() != consumerKey_ || consumer_->secret() != secretKey_)
        consumer_ = OAConsumer::initWithKeySecret(consumerKey_, secretKey_);
    return consumer_;
}

void RLYOAuthSharer::tokenRequest() {
    holdWhileOwnDelegate();
    if (!isTablet()) RLYActivityIndicator::currentIndicator()->displayActivity("正在连接...");
    // The first leg carries no token and is marked loadingFirst.
    auto request = tokenLegRequest(requestURL_, nullptr, true);
    tokenRequestModifyRequest(*request);
    // Returns at once; the reply arrives later through one of the two registered selectors.
    OAAsynchronousDataFetcher::asynchronousFetcherWithRequestDelegateDidFinishSelectorDidFailSelector(
        request, self(), "tokenRequestTicket:didFinishWithData:", "tokenRequestTicket:didFailWithError:")
        ->start();
}

std::shared_ptr<OAMutableURLRequest> RLYOAuthSharer::tokenLegRequest(std::shared_ptr<NSURL> url, std::shared_ptr<OAToken> token,
                                                                     bool loadingFirst) {
    auto request = OAMutableURLRequest::initWithURLConsumerTokenRealmSignatureProviderServiceFlagLoadingFirst(
        std::move(url), ensureConsumer(), std::move(token), std::nullopt, signatureProvider_, serviceStr_, loadingFirst);
    // One flagged service takes its token legs as GET; every other flag, and no flag, uses POST.
    request->setHTTPMethod(isFlag("tencent") ? "GET" : "POST");
    return request;
}

void RLYOAuthSharer::tokenRequestTicketDidFinishWithData(std::shared_ptr<OAServiceTicket> ticket, Value data) {
    hideIndicator();
    if (ticket && ticket->didSucceed()) {
        // A missing body is parsed as empty text.
        auto token = OAToken::initWithHTTPResponseBody(bodyText(data).value_or(std::string()));
        // An answer without a token is no answer to go on with.
        if (!token->key().empty()) {
            requestToken_ = std::move(token);
            // Only a reply with a non-empty key reaches the consent step. A failed ticket or a
            // keyless answer goes to the failure handler with an error naming the sharer.
            tokenAuthorize();
            return;
        }
    }
    tokenRequestTicketDidFailWithError(std::move(ticket), RLY::error("在%@请求授权发生错误", sharerTitle()));
}

void RLYOAuthSharer::tokenRequestTicketDidFailWithError(std::shared_ptr<OAServiceTicket>, std::shared_ptr<NSError> error) {
    hideIndicator();
    showCloseAlert("请求错误", descriptionOr(error));
}

// ---------------------------------------------------------------- the user's consent

void RLYOAuthSharer::tokenAuthorize() {
    // An absent authorize address still gets formatted here, but it is rejected below.
    std::string authorize = authorizeURL_ ? authorizeURL_->absoluteString() : std::string();
    auto callback = fixedCallbackURL();
    // One service's login needs an extra p=1. That case is chosen by a word in the authorize
    // address, not by serviceStr_.
    const char* format = NSString::containsString(authorize, "douban") ? "%@?oauth_token=%@&oauth_callback=%@&p=1"
                                                                       : "%@?oauth_token=%@&oauth_callback=%@";
    auto address = NSURL::URLWithString(NSString::stringWithFormat(
        format, authorize, requestToken_ ? requestToken_->key() : std::string(), callback->absoluteString()));
    // A missing authorize address or an unparseable result goes through the delegate method as a
    // failure, so the user sees the same alert as for a refused login.
    if (!authorizeURL_ || !address) {
        tokenAuthorizeViewDidFinishWithSuccessQueryParamsError(nullptr, false, std::nullopt, nullptr);
        return;
    }
    RLY::currentHelper()->showViewController(RLYOAuthView::initWithURLDelegate(address, self<RLYOAuthSharer>()));
}

void RLYOAuthSharer::tokenAuthorizeViewDidFinishWithSuccessQueryParamsError(const std::shared_ptr<RLYOAuthView>&,
                                                                           bool success,
                                                                           const std::optional<Dictionary>& queryParams,
                                                                           const std::shared_ptr<NSError>&) {
    // Keeps this object alive for the rest of the call, even if hiding the view drops other
    // references to it.
    auto keep = self<RLYOAuthSharer>();
    RLY::currentHelper()->hideCurrentViewControllerAnimated(true);
    if (!success) {
        showCloseAlert("授权错误", "取消授权或授权时发生错误");
        return;
    }
    // Kept so a subclass's tokenAccessModifyRequest can read the login's answer through
    // authorizeResponseQueryVars().
    authorizeResponseQueryVars_ = queryParams;
    tokenAccess();
}

void RLYOAuthSharer::tokenAuthorizeCancelledView(const std::shared_ptr<RLYOAuthView>&) {
    // Cancelling only closes the view: no alert and no state change.
    RLY::currentHelper()->hideCurrentViewControllerAnimated(true);
}

// ---------------------------------------------------------------- access token

void RLYOAuthSharer::tokenAccess(bool refresh) {
    holdWhileOwnDelegate();
    if (!refresh && !isTablet()) RLYActivityIndicator::currentIndicator()->displayActivity("正在授权...");
    // A "sina" request signs the verifier the web login kept.
    auto request = tokenLegRequest(accessURL_, refresh ? accessToken_ : requestToken_, false);
    tokenAccessModifyRequest(*request);
    OAAsynchronousDataFetcher::asynchronousFetcherWithRequestDelegateDidFinishSelectorDidFailSelector(
        request, self(), "tokenAccessTicket:didFinishWithData:", "tokenAccessTicket:didFailWithError:")
        ->start();
}

void RLYOAuthSharer::tokenAccessTicketDidFinishWithData(std::shared_ptr<OAServiceTicket> ticket, Value data) {
    hideIndicator();
    // Captured by the deferred endAuthorization below, so the sharer outlives any pending account
    // fetches.
    auto keep = self<RLYOAuthSharer>();
    std::string body = bodyText(data).value_or(std::string());
    auto token = OAToken::initWithHTTPResponseBody(body);
    // A failed exchange, or an answer without a whole token, binds nothing.
    if (!ticket || !ticket->didSucceed() || token->key().empty() || token->secret().empty()) {
        tokenAccessTicketDidFailWithError(std::move(ticket), RLY::error("在%@请求访问时发生错误", sharerTitle()));
        return;
    }
    // accessToken_ is set before the body is scanned, so accountWithUserId can sign its API
    // request with the new token.
    accessToken_ = std::move(token);
    storeAccessToken();
    // Scans the body's name=value pieces. For the "tencent" flag, the first piece containing
    // "name" stores its value as the account and stops the scan. Any earlier piece containing
    // "user_id" passes its value, or nothing when it has no '=', to accountWithUserId. Matching is
    // by substring, so "oauth_token=a&user_id=42" calls accountWithUserId("42").
    for (const auto& piece : NSString::componentsSeparatedByString(body, "&")) {
        auto parts = NSString::componentsSeparatedByString(piece, "=");
        std::optional<std::string> value = parts.size() > 1 ? std::optional<std::string>(parts[1]) : std::nullopt;
        if (isFlag("tencent") && NSString::containsString(piece, "name")) {
            if (value) RLY::setAuthValueForKeyForSharer(*value, kAccountKey, sharerId());
            break;
        }
        if (NSString::containsString(piece, "user_id")) accountWithUserId(value);
    }
    // The account's name is asked without waiting; the binding ends once it has come.
    if (apiFetchesRunning_ > 0) afterAPIFetches_ = [keep] { keep->endAuthorization(); };
    else endAuthorization();
}

void RLYOAuthSharer::endAuthorization() {
    RLY::registerAuthorizedService(self<RLYOAuthSharer>());
    if (isOnlyAuthorize())
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(kRLYServiceAuthorizedNotification, Value(sharerId()));
    else
        tryPendingAction();
}

void RLYOAuthSharer::tokenAccessTicketDidFailWithError(std::shared_ptr<OAServiceTicket>, std::shared_ptr<NSError> error) {
    hideIndicator();
    showCloseAlert("访问错误", descriptionOr(error));
}

void RLYOAuthSharer::refreshToken() {
    // Set before the exchange, so a binding that is not only authorising resends through
    // tryPendingAction once endAuthorization is reached.
    setPendingAction(RLYPendingRefreshedSend);
    tokenAccess(true);
}

// ---------------------------------------------------------------- token storage

void RLYOAuthSharer::storeAccessToken() {
    // Without a token nothing is written. An absent session handle removes any stored one, so a
    // later restore cannot attach a stale handle to the new token.
    if (!accessToken_) return;
    RLY::setAuthValueForKeyForSharer(accessToken_->key(), kAccessKeyKey, sharerId());
    RLY::setAuthValueForKeyForSharer(accessToken_->secret(), kAccessSecretKey, sharerId());
    if (accessToken_->sessionHandle())
        RLY::setAuthValueForKeyForSharer(*accessToken_->sessionHandle(), kSessionHandleKey, sharerId());
    else
        RLY::removeAuthValueForKeyForSharer(kSessionHandleKey, sharerId());
}

void RLYOAuthSharer::deleteStoredAccessToken() const {
    // Also removes the account name, which storeAccessToken does not write.
    for (const char* key : {kAccountKey, kAccessKeyKey, kAccessSecretKey, kSessionHandleKey})
        RLY::removeAuthValueForKeyForSharer(key, sharerId());
}

bool RLYOAuthSharer::restoreAccessToken() {
    // The consumer is made even when the token is already known, because apiRequest reads
    // consumer_ directly after this call.
    ensureConsumer();
    if (accessToken_) return true;
    auto key = RLY::getAuthValueForKeyForSharer(kAccessKeyKey, sharerId());
    auto secret = RLY::getAuthValueForKeyForSharer(kAccessSecretKey, sharerId());
    // Key and secret must both be stored and non-empty; a missing session handle is allowed.
    if (!key || !secret || key->empty() || secret->empty()) return false;
    accessToken_ = OAToken::initWithKeySecret(*key, *secret);
    if (auto handle = RLY::getAuthValueForKeyForSharer(kSessionHandleKey, sharerId())) accessToken_->setSessionHandle(*handle);
    return true;
}

// ---------------------------------------------------------------- services for subclasses

void RLYOAuthSharer::setUpConsumer(std::string_view keyKeyPath, std::string_view secretKeyPath) {
    // A value that does not decipher becomes empty text, and ensureConsumer still builds a
    // consumer from it.
    consumerKey_ = RLYDecryptedConfigurationString(keyKeyPath).value_or(std::string());
    secretKey_ = RLYDecryptedConfigurationString(secretKeyPath).value_or(std::string());
    // tokenAuthorize calls fixedCallbackURL() again rather than reading this field.
    authorizeCallbackURL_ = fixedCallbackURL();
    xAuth_ = false;
}

std::shared_ptr<OAMutableURLRequest> RLYOAuthSharer::apiRequest(std::shared_ptr<NSURL> url,
                                                                std::shared_ptr<OASignatureProviding> provider,
                                                                std::optional<std::string> flag) {
    // The result is ignored, so without a stored token the request is built with a null token.
    restoreAccessToken();
    return OAMutableURLRequest::initWithURLConsumerTokenRealmSignatureProviderNonceTimestampServiceFlag(
        std::move(url), consumer_, accessToken_, std::nullopt, std::move(provider), TSMutableString::_generateNonce(),
        TSMutableString::_generateTimestamp(), std::move(flag));
}

void RLYOAuthSharer::fetchAPIRequest(std::shared_ptr<OAMutableURLRequest> request, const char* didFinishSelector,
                                     const char* didFailSelector) {
    if (NSThread::isMainThread()) {
        auto fetcher = OAAsynchronousDataFetcher::asynchronousFetcherWithRequestDelegateDidFinishSelectorDidFailSelector(
            std::move(request), self(), didFinishSelector, didFailSelector);
        // Only fetches started here are counted, which is what lets
        // tokenAccessTicketDidFinishWithData defer endAuthorization.
        ++apiFetchesRunning_;
        // The block keeps the sharer alive until the fetcher reports and then lowers the count.
        fetcher->setReportedBlock([keep = self<RLYOAuthSharer>()] { keep->apiFetchEnded(); });
        fetcher->start();
        return;
    }
    // Off the main thread the fetch is synchronous and uncounted, so it never delays
    // endAuthorization.
    std::make_shared<OADataFetcher>()->fetchDataWithRequestDelegateDidFinishSelectorDidFailSelector(
        std::move(request), self(), didFinishSelector, didFailSelector);
}

void RLYOAuthSharer::apiFetchEnded() {
    if (--apiFetchesRunning_ > 0) return;
    // std::exchange clears the action before running it, so an action that itself ends further
    // fetches is not run twice.
    if (auto after = std::exchange(afterAPIFetches_, nullptr)) after();
}

std::optional<std::string> RLYOAuthSharer::bodyText(const Value& data) {
    const auto& bytes = data.dataPtr();
    // Returns nothing when the value holds no bytes; otherwise returns the bytes decoded as UTF-8.
    if (!bytes) return std::nullopt;
    return NSString::initWithDataEncoding(*bytes, NSUTF8StringEncoding);
}
