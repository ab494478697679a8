// The base of the sharers whose service speaks OAuth 1.0 (RLYSina, RLYDouban). Its
// authorisation is three-legged: a request token (tokenRequest), the user's consent in
// the web login (tokenAuthorize, RLYOAuthView), an access token (tokenAccess). The
// access token goes into the keychain ("accessKey", "accessSecret", "sessionHandle"
// under the sharer id), the service is registered as authorised and then either the
// binding is announced ("SERVICE_AUTHORIZED" with the sharer id, for a sharer made
// only to authorise) or the share that waited goes on. logout() forgets it all,
// with the service's web cookies. Failures end the flow with an alert and store nothing.
//
// The callback the web login waits for is one custom-scheme address for every service,
// "sharing.oauthCallbackURL" of the configuration; a value that contains "qq",
// "checkStatus" or "oauth_callback" would be taken for a page of the login itself, so
// it is refused (with a line in the log) for the built-in one.
//
// A subclass sets its consumer credentials (deciphered from the configuration, see
// RLYDecryption.h), its addresses and its service flag in its constructor, and
// fetches the account's name in accountWithUserId(). Tokens, secrets and verifiers
// are never logged. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Libraries/QDRelayer/Relayer/Core/RLYSharer.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYOAuthView.h"

class OAConsumer;
class OAMutableURLRequest;
class OAServiceTicket;
class OASignatureProviding;
class OAToken;

class RLYOAuthSharer : public RLYSharer, public RLYOAuthViewDelegate {
    QD_CLASS(RLYOAuthSharer, RLYSharer)
public:
    static constexpr const char* kCallbackKeyPath = "sharing.oauthCallbackURL";
    static constexpr const char* kCallbackDefault = "quendashare://oauth/callback";
    // Keychain keys (service "RLY_AUTH_" + sharer id).
    static constexpr const char* kAccessKeyKey = "accessKey";
    static constexpr const char* kAccessSecretKey = "accessSecret";
    static constexpr const char* kSessionHandleKey = "sessionHandle";
    static constexpr const char* kAccountKey = "account";
    // The longest status the microblog services take, in characters.
    static constexpr size_t kMaxStatusLength = 140;

    RLYOAuthSharer();
    ~RLYOAuthSharer() override;

    // The callback address of every service's web login.
    static std::shared_ptr<NSURL> fixedCallbackURL();

    // ---- the class's description and the share flow's hooks
    bool isAuthorized() override { return restoreAccessToken(); }
    // The base login form when xAuth is on, else the OAuth flow.
    void promptAuthorization() override;
    // A send that waited for a refreshed token (pendingAction 2) goes on; else the base.
    void tryPendingAction() override;
    // Forgets the stored token and account name and the service's web cookies,
    // unregisters the service and clears the announced-first-share flag.
    void logout() override;
    // YES when the item has a text of at most 140 characters (an empty one passes).
    virtual bool validate() const;
    // A text or picture item's form holds its text ("内容"), so a text that does not
    // pass validate() can be mended; links keep the base form.
    std::optional<std::vector<std::shared_ptr<RLYFormFieldSettings>>> shareFormFieldsForType(int type) override;

    // ---- request token
    void tokenRequest();
    virtual void tokenRequestModifyRequest(OAMutableURLRequest&) {}
    void tokenRequestTicketDidFinishWithData(std::shared_ptr<OAServiceTicket> ticket, Value data);
    void tokenRequestTicketDidFailWithError(std::shared_ptr<OAServiceTicket> ticket, std::shared_ptr<NSError> error);

    // ---- the user's consent
    void tokenAuthorize();
    void tokenAuthorizeViewDidFinishWithSuccessQueryParamsError(const std::shared_ptr<RLYOAuthView>& view, bool success,
                                                               const std::optional<Dictionary>& queryParams,
                                                               const std::shared_ptr<NSError>& error) override;
    void tokenAuthorizeCancelledView(const std::shared_ptr<RLYOAuthView>& view) override;

    // ---- access token
    void tokenAccess() { tokenAccess(false); }
    // refresh: exchange the access token instead of the request token.
    void tokenAccess(bool refresh);
    virtual void tokenAccessModifyRequest(OAMutableURLRequest&) {}
    void tokenAccessTicketDidFinishWithData(std::shared_ptr<OAServiceTicket> ticket, Value data);
    void tokenAccessTicketDidFailWithError(std::shared_ptr<OAServiceTicket> ticket, std::shared_ptr<NSError> error);
    void storeAccessToken();
    void deleteStoredAccessToken() const;
    // Makes the consumer; YES when an access token is known or stored (key and secret).
    bool restoreAccessToken();
    void refreshToken();

    // ---- the account's name (subclasses)
    virtual void accountWithUserId(const std::optional<std::string>& userId) {}
    virtual void accountTicketDidFinishWithData(std::shared_ptr<OAServiceTicket> ticket, Value data) {}
    virtual void accountTicketDidFailWithError(std::shared_ptr<OAServiceTicket> ticket, std::shared_ptr<NSError> error) {}

    // ---- fields
    const std::string& consumerKey() const { return consumerKey_; }
    void setConsumerKey(std::string key) { consumerKey_ = std::move(key); }
    const std::string& secretKey() const { return secretKey_; }
    void setSecretKey(std::string secret) { secretKey_ = std::move(secret); }
    const std::shared_ptr<NSURL>& authorizeCallbackURL() const { return authorizeCallbackURL_; }
    void setAuthorizeCallbackURL(std::shared_ptr<NSURL> url) { authorizeCallbackURL_ = std::move(url); }
    const std::shared_ptr<NSURL>& authorizeURL() const { return authorizeURL_; }
    void setAuthorizeURL(std::shared_ptr<NSURL> url) { authorizeURL_ = std::move(url); }
    const std::shared_ptr<NSURL>& accessURL() const { return accessURL_; }
    void setAccessURL(std::shared_ptr<NSURL> url) { accessURL_ = std::move(url); }
    const std::shared_ptr<NSURL>& requestURL() const { return requestURL_; }
    void setRequestURL(std::shared_ptr<NSURL> url) { requestURL_ = std::move(url); }
    const std::shared_ptr<NSURL>& accountURL() const { return accountURL_; }
    void setAccountURL(std::shared_ptr<NSURL> url) { accountURL_ = std::move(url); }
    const std::shared_ptr<OAConsumer>& consumer() const { return consumer_; }
    void setConsumer(std::shared_ptr<OAConsumer> consumer) { consumer_ = std::move(consumer); }
    const std::shared_ptr<OAToken>& requestToken() const { return requestToken_; }
    void setRequestToken(std::shared_ptr<OAToken> token) { requestToken_ = std::move(token); }
    const std::shared_ptr<OAToken>& accessToken() const { return accessToken_; }
    void setAccessToken(std::shared_ptr<OAToken> token) { accessToken_ = std::move(token); }
    // None: HMAC-SHA1.
    const std::shared_ptr<OASignatureProviding>& signatureProvider() const { return signatureProvider_; }
    void setSignatureProvider(std::shared_ptr<OASignatureProviding> provider) { signatureProvider_ = std::move(provider); }
    const std::optional<Dictionary>& authorizeResponseQueryVars() const { return authorizeResponseQueryVars_; }
    // "sina", "tencent", another flag or none (plain OAuth 1.0).
    const std::optional<std::string>& serviceStr() const { return serviceStr_; }
    void setServiceStr(std::optional<std::string> flag) { serviceStr_ = std::move(flag); }
    // The base login form instead of the web login (never set in this application).
    bool xAuth() const { return xAuth_; }
    void setXAuth(bool xAuth) { xAuth_ = xAuth; }

protected:
    // What every subclass initialiser sets first: the consumer key and secret deciphered
    // from the configuration (empty when they do not decipher), the fixed callback, xAuth off.
    void setUpConsumer(std::string_view keyKeyPath, std::string_view secretKeyPath);
    // A request of the service's API signed with the access token (restored from the
    // keychain when this sharer has none yet): a fresh nonce and timestamp, the given
    // flag (firstLoading YES: no verifier), no realm.
    std::shared_ptr<OAMutableURLRequest> apiRequest(std::shared_ptr<NSURL> url, std::shared_ptr<OASignatureProviding> provider,
                                                    std::optional<std::string> flag);
    // Runs the request and reports to the two selectors: started on the main thread it
    // does not wait (the report comes on the main run loop, the sharer held until then);
    // on another thread it runs there and reports before returning.
    void fetchAPIRequest(std::shared_ptr<OAMutableURLRequest> request, const char* didFinishSelector,
                            const char* didFailSelector);
    // An answer's body as UTF-8 text; nothing when it is none.
    static std::optional<std::string> bodyText(const Value& data);
    static void hideIndicator();

private:
    bool isFlag(const char* flag) const { return serviceStr_ && *serviceStr_ == flag; }
    // A request of the token exchanges: the consumer, the token (none for the first),
    // the signature provider and the service flag; GET for "tencent", else POST.
    std::shared_ptr<OAMutableURLRequest> tokenLegRequest(std::shared_ptr<NSURL> url, std::shared_ptr<OAToken> token,
                                                         bool loadingFirst);
    // The consumer as restoreAccessToken makes it.
    const std::shared_ptr<OAConsumer>& ensureConsumer();
    // The end of a binding once the account's name has been asked: registered, then
    // announced (only authorising) or the waiting action tried.
    void endAuthorization();
    void apiFetchEnded();

    std::string consumerKey_;
    std::string secretKey_;
    std::shared_ptr<NSURL> authorizeCallbackURL_;
    std::shared_ptr<NSURL> authorizeURL_;
    std::shared_ptr<NSURL> accessURL_;
    std::shared_ptr<NSURL> requestURL_;
    std::shared_ptr<NSURL> accountURL_;
    std::shared_ptr<OAConsumer> consumer_;
    std::shared_ptr<OAToken> requestToken_;
    std::shared_ptr<OAToken> accessToken_;
    std::shared_ptr<OASignatureProviding> signatureProvider_;
    std::optional<Dictionary> authorizeResponseQueryVars_;
    std::optional<std::string> serviceStr_;
    bool xAuth_ = false;
    // API fetches started on the main thread and not yet reported; what runs once none is.
    int apiFetchesRunning_ = 0;
    std::function<void()> afterAPIFetches_;
};
