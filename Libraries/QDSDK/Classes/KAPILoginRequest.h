// Logs the user in at the gateway and, on success, makes the whole client logged in:
// fills VOX with the sessions of the answer, stores credentials and sessions in the
// keychain (when rememberMe), refreshes the push registration and reports once.
//
// Every login is two gateway calls: "com.quenda.client.sys.getAppToken" (a one-time
// token and an RSA public key for the user name), then the login itself:
// - password login (autoLoginToken empty): "com.quenda.client.sys.login" with the
//   password RSA-encrypted under the app-token call's key, the app token, and the
//   check-code id and typed code of a check-code challenge;
// - auto-login (autoLoginToken set): "com.quenda.client.sys.autoLogin" with the stored
//   auto-login token in place of the password (the session's silent re-login).
// Both carry "voxToken" and the envelope "v" "v2" with "t" in whole seconds.
//
// The request keeps itself and its delegate alive from sendRequest until it has
// reported. Every sendRequest ends in exactly one report to the delegate
// (KAPILoginDelegate) followed by "QD_NOTIFICATION_USER_LOGGED_IN" or
// "QD_NOTIFICATION_USER_LOGGED_OUT": also when the input is incomplete (reported on
// the next turn of the run loop) and when the password cannot be encrypted. A failure
// of the login call itself clears VOX's session, except an auto-login's failure on the way
// (not isRefusedByServer), which leaves it for the next attempt; a failure before the
// login call leaves VOX alone.
// A request is meant for one attempt. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "KAPIRequest.h"

class KAPILoginRequest;

// The delegate of a login request.
class KAPILoginDelegate {
public:
    virtual ~KAPILoginDelegate() = default;
    // qdLoginRequest:isSuccess:
    virtual void qdLoginRequestIsSuccess(const std::shared_ptr<KAPILoginRequest>& request, bool success) = 0;
};

class KAPILoginRequest : public KAPIRequest {
    QD_CLASS(KAPILoginRequest, KAPIRequest)
public:
    static constexpr const char* kLoginMethod = "com.quenda.client.sys.login";
    static constexpr const char* kAutoLoginMethod = "com.quenda.client.sys.autoLogin";
    static constexpr const char* kAppTokenMethod = "com.quenda.client.sys.getAppToken";

    // Error codes of the failures found here, before or instead of a gateway answer.
    static constexpr const char* kMissingCredentialsCode = "login-missing-credentials";
    static constexpr const char* kEncryptionFailedCode = "login-encrypt-failed";
    static constexpr const char* kIncompleteAnswerCode = "login-incomplete-answer";
    // A remembered login whose credentials the keychain could not store; the login screen shows
    // the message.
    static constexpr const char* kStoreFailedCode = "login-store-failed";
    static constexpr const char* kStoreFailedMessage = "登录信息无法保存，请检查设备存储空间后重新登录";

    // A public key is refused when its modulus has more digits than the ciphertext can
    // be written with (4096 bits), or its exponent more than a 64-bit number has:
    // beyond that one exponentiation on decimal digits would hold the main thread.
    static constexpr size_t kMaximumModulusDigits = 1233;
    static constexpr size_t kMaximumExponentDigits = 20;
    // An app token is a few dozen characters; a longer one (a damaged answer) is refused with
    // kIncompleteAnswerCode before the login call: sent along, it would be written, signed and
    // escaped into the call on the main thread, a megabyte for hundreds of milliseconds.
    static constexpr size_t kMaximumAppTokenBytes = 1024;

    // A gateway request for the login method; rememberMe YES.
    KAPILoginRequest();

    // Fills username and autoLoginToken from the keychain; YES when both are there.
    // Otherwise empties username, password and autoLoginToken and answers NO.
    bool load();

    // Starts the app-token call, then the login. Reports every outcome (see above).
    void sendRequest() override;
    // The login call's data and envelope, then the gateway's envelope and signature.
    Dictionary dataForRequest() override;

    // Answers of the login call (the base's reaction to "27" never runs for a login).
    void responseSuccess() override;
    void responseFailed() override;

    // The app-token step.
    void getAppToken();
    void appTokenRequestSuccess(const std::shared_ptr<KAPIRequest>& request);
    void appTokenRequestFailed(const std::shared_ptr<KAPIRequest>& request);

    // The single report of the outcome.
    void responseToDelegate(bool success);

    // Registers the push device for the stored user name.
    static void PushdeviceUpdateRequest();
    // The same after a logout (the shell clears the session first).
    static void Logout();

    // YES when the failure reported was the gateway's refusal (an error answer of the
    // app-token or login call), NO for transport failures, unreadable or incomplete
    // answers, an expired session sent along ("27") and failures found before sending.
    bool isRefusedByServer() const;

    const std::string& username() const { return username_; }
    void setUsername(std::string value) { username_ = std::move(value); }
    // Set only: the clear password cannot be read back.
    void setPassword(std::string value) { password_ = std::move(value); }
    bool rememberMe() const { return rememberMe_; }
    void setRememberMe(bool value) { rememberMe_ = value; }
    const std::string& checkCodeId() const { return checkCodeId_; }
    void setCheckCodeId(std::string value) { checkCodeId_ = std::move(value); }
    const std::string& checkCode() const { return checkCode_; }
    void setCheckCode(std::string value) { checkCode_ = std::move(value); }
    const std::string& pubkey() const { return pubkey_; }
    void setPubkey(std::string value) { pubkey_ = std::move(value); }
    const std::string& token() const { return token_; }
    void setToken(std::string value) { token_ = std::move(value); }
    const std::string& autoLoginToken() const { return autoLoginToken_; }
    void setAutoLoginToken(std::string value) { autoLoginToken_ = std::move(value); }

private:
    bool isAutoLogin() const { return !autoLoginToken_.empty(); }
    void holdForLogin();
    void releaseLoginHold();
    // A failure found here (no gateway answer), reported at once.
    void failWith(const char* code, const std::string& message);

    std::string username_;
    std::string password_;
    bool rememberMe_ = true;
    std::string checkCodeId_;
    std::string checkCode_;
    std::string pubkey_;
    std::string token_;
    std::string autoLoginToken_;
    std::string encryptedPassword_;

    // The hold from sendRequest until the login call runs on its own, or the report.
    std::shared_ptr<KAPILoginRequest> loginHold_;
    std::shared_ptr<NSObject> loginHeldDelegate_;
    bool reporting_ = false;  // between sendRequest and the report
    // The session id in use when this attempt went out (or the one it set itself): a failure
    // clears the session only while it is still that one, never a login made meanwhile.
    std::string sessionAtSend_;
};
