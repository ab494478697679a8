#include "KAPILoginRequest.h"

#include <cmath>

#include "QDSDKShellServices.h"
#include "QDSDKUtility.h"
#include "QDSession.h"
#include "VOX.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/Keychain.h"

QD_REGISTER_CLASS(KAPILoginRequest, b) {
    b.selector("appTokenRequestSuccess:", &KAPILoginRequest::appTokenRequestSuccess);
    b.selector("appTokenRequestFailed:", &KAPILoginRequest::appTokenRequestFailed);
}

namespace {

// A value of the answer as text: texts as they are, numbers in decimal, else "".
std::string answerText(const Value& value) {
    if (value.isString()) return value.stringValue();
    if (value.isNumber() && !value.isBool()) return value.description();
    return {};
}

// The modulus and exponent texts without leading zeros (an optional sign is left to the
// parser, which refuses what is not a number).
size_t significantDigits(std::string_view text) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    size_t first = text.find_first_not_of('0');
    return first == std::string_view::npos ? 0 : text.size() - first;
}

}  // namespace

KAPILoginRequest::KAPILoginRequest() : KAPIRequest(kLoginMethod) {}

bool KAPILoginRequest::load() {
    username_ = QDSDKStoredUsername().value_or(std::string());
    autoLoginToken_ = QDSDKStoredAutoLoginToken().value_or(std::string());
    if (!username_.empty() && !autoLoginToken_.empty()) return true;
    username_.clear();
    password_.clear();
    autoLoginToken_.clear();
    return false;
}

// ---------------------------------------------------------------- sending

void KAPILoginRequest::holdForLogin() {
    loginHold_ = self<KAPILoginRequest>();
    loginHeldDelegate_ = delegate();
}

void KAPILoginRequest::releaseLoginHold() {
    loginHeldDelegate_.reset();
    auto released = std::move(loginHold_);
}

void KAPILoginRequest::sendRequest() {
    if (reporting_) return;  // one attempt at a time: the running one reports
    reporting_ = true;
    sessionAtSend_ = VOX::wapSID();
    pubkey_.clear();
    token_.clear();
    encryptedPassword_.clear();
    setResponseError(nullptr);
    setResponseJSON(Value());
    holdForLogin();
    if (username_.empty() || (password_.empty() && autoLoginToken_.empty())) {
        // Nothing to log in with: a failed report on the next turn, so that the caller
        // hears the outcome as it hears every other one.
        std::weak_ptr<KAPILoginRequest> weak = self<KAPILoginRequest>();
        NSRunLoop::mainRunLoop()->post([weak] {
            if (auto request = weak.lock())
                request->failWith(kMissingCredentialsCode, "The user name or the password is missing");
        });
        return;
    }
    getAppToken();
}

void KAPILoginRequest::getAppToken() {
    auto request = KAPIRequest::requestWithMethod(kAppTokenMethod);
    request->addParam(Value(username_), "key");
    request->setRenewsLapsedSession(false);  // it is part of the renewal
    request->setDelegate(self());
    request->setRequestDidFinishSelector("appTokenRequestSuccess:");
    request->setRequestDidFailedSelector("appTokenRequestFailed:");
    request->sendRequest();
}

void KAPILoginRequest::appTokenRequestSuccess(const std::shared_ptr<KAPIRequest>& request) {
    if (!reporting_ || !request) return;
    auto keep = self<KAPILoginRequest>();
    const Value& answer = request->responseJSON();
    pubkey_ = answerText(answer["pubKey"]);
    token_ = answerText(answer["token"]);
    if (token_.size() > kMaximumAppTokenBytes) {
        token_.clear();
        failWith(kIncompleteAnswerCode, "The app token is too long");
        return;
    }

    if (!isAutoLogin()) {
        // The key is "<modulus>\n<exponent>" in decimal; refuse what would take too long.
        std::string_view key = pubkey_;
        size_t lineFeed = key.find('\n');
        std::string_view exponent = lineFeed == std::string_view::npos ? std::string_view() : key.substr(lineFeed + 1);
        if (significantDigits(key.substr(0, lineFeed)) > kMaximumModulusDigits ||
            significantDigits(exponent.substr(0, exponent.find('\n'))) > kMaximumExponentDigits) {
            failWith(kEncryptionFailedCode, "The public key is too large");
            return;
        }
        auto cipher = QDSDKUtility::rsaEncrypt(password_, pubkey_);
        if (!cipher) {
            failWith(kEncryptionFailedCode, cipher.error()->localizedDescription());
            return;
        }
        encryptedPassword_ = std::move(cipher.value());
    }
    KAPIRequest::sendRequest();  // the base holds the request while the call runs
    releaseLoginHold();
}

void KAPILoginRequest::appTokenRequestFailed(const std::shared_ptr<KAPIRequest>& request) {
    if (!reporting_ || !request) return;
    auto keep = self<KAPILoginRequest>();
    setResponseJSON(request->responseJSON());
    setResponseError(request->responseError() ? request->responseError() : std::make_shared<QDErrorResponse>());
    responseToDelegate(false);  // VOX stays as it was
}

void KAPILoginRequest::failWith(const char* code, const std::string& message) {
    auto error = std::make_shared<QDErrorResponse>();
    error->setCode(Value(code));
    error->setMsg(message);
    setResponseError(std::move(error));
    responseToDelegate(false);
}

Dictionary KAPILoginRequest::dataForRequest() {
    Dictionary& envelope = mutableParams();
    Dictionary& entries = data();
    entries.set("username", Value(username_));
    entries.set("appKey", Value(VOX::appKey()));
    if (isAutoLogin()) {
        entries.set("token", Value(autoLoginToken_));
        entries.remove("password");
        entries.remove("checkCodeId");
        entries.remove("checkCode");
        envelope.set("api", Value(kAutoLoginMethod));
    } else {
        entries.set("token", Value(token_));
        entries.set("password", Value(encryptedPassword_));
        entries.set("checkCodeId", Value(checkCodeId_));
        entries.set("checkCode", Value(checkCode_));
        envelope.set("api", Value(kLoginMethod));
    }

    setDisableAutoGenerateTimestamp(true);
    std::string t = std::to_string(int64_t(std::floor(VOX::timestamp().timeIntervalSince1970)));
    envelope.set("t", Value(t));
    envelope.set("v", Value("v2"));

    std::string tokenText = VOX::appKey() + Digest::hex(Digest::md5(signingSecret())) + username_ + t;
    auto bytes = NSString::dataUsingEncoding(tokenText, NSGB18030StringEncoding);
    entries.set("voxToken", Value(bytes ? Digest::hex(Digest::md5(*bytes)) : Digest::md5Hex(tokenText)));

    return KAPIRequest::dataForRequest();
}

// ---------------------------------------------------------------- answers

void KAPILoginRequest::responseSuccess() {
    auto keep = self<KAPILoginRequest>();
    // The shared session restores the stored session when it is made: make it before the
    // new values go into VOX, never after.
    auto session = QDSession::sharedSession();
    const Value& answer = responseJSON();
    std::string voxSession = answerText(answer["voxSession"]);
    std::string sid = answerText(answer["sid"]);
    std::string nick = answerText(answer["nick"]);
    std::string userId = answerText(answer["userId"]);
    std::string autoToken = answerText(answer["token"]);
    std::string ecode = answerText(answer["ecode"]);
    // Without its nick the client counts nobody as logged in (VOX::isLoggedIn): such a login
    // would be reported as a success that logged nobody in. A nick of blanks alone names nobody
    // either.
    if (NSString::stringByTrimmingWhitespaceAndNewlines(nick).empty()) nick.clear();
    if (sid.empty() || (voxSession.empty() && VOX::VOXSessionEnabled()) || nick.empty()) {
        auto error = std::make_shared<QDErrorResponse>();
        error->setCode(Value(kIncompleteAnswerCode));
        error->setMsg(std::string(nick.empty() && !sid.empty() ? "The login answer holds no nick"
                                                               : "The login answer holds no session"));
        setResponseError(std::move(error));
        responseFailed();
        return;
    }

    VOX::setSession(voxSession);
    VOX::setWapSID(sid);
    sessionAtSend_ = sid;
    VOX::setUserNick(nick);
    VOX::setWapECode(ecode);
    VOX::setUserId(userId);

    if (rememberMe_) {
        if (!nick.empty() && nick != username_) username_ = nick;
        Keychain::Batch stores;  // one write for the login's items (the session can be large)
        QDSDKStoreUsername(username_);
        QDSDKStoreUid(userId);
        QDSDKStorePassword(password_);
        QDSDKStoreAutoLoginToken(autoToken);
        session->saveSession();
        password_.clear();
        if (!stores.commit()) {
            // Nothing of this login is stored (a full disk, a file that cannot be replaced), and
            // the keychain still holds the last user's login, which the next start and the next
            // silent re-login would read: the login fails, and the stored one is cleared.
            session->clearSession();
            auto error = std::make_shared<QDErrorResponse>();
            error->setCode(Value(kStoreFailedCode));
            error->setMsg(std::string("The login could not be stored in the keychain"));
            error->setSub_msg(std::string(kStoreFailedMessage));
            setResponseError(std::move(error));
            responseFailed();
            return;
        }
    }
    PushdeviceUpdateRequest();
    responseToDelegate(true);
}

void KAPILoginRequest::responseFailed() {
    // An auto-login (the session's silent re-login) that failed on the way leaves the session
    // it was to renew in place: nobody is logged out by a network's failure.
    // Nor does a login that was left running and fails after another one went through.
    if ((!isAutoLogin() || isRefusedByServer()) && VOX::wapSID() == sessionAtSend_) VOX::clearSession();
    responseToDelegate(false);
}

void KAPILoginRequest::responseToDelegate(bool success) {
    if (!reporting_) return;
    reporting_ = false;
    auto keep = self<KAPILoginRequest>();
    auto target = delegate();
    if (auto* listener = dynamic_cast<KAPILoginDelegate*>(target.get())) {
        try {
            listener->qdLoginRequestIsSuccess(keep, success);
        } catch (...) {
            // A delegate that throws changes nothing of the outcome.
        }
    }
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(success ? kQDNotificationUserLoggedIn
                                                                              : kQDNotificationUserLoggedOut);
    // No longer requesting: ends the base's run of the login call (its exchange has
    // finished) and gives up the base's hold of the request.
    cancel();
    setDelegate(nullptr);
    addTraceRecord();
    releaseLoginHold();
}

bool KAPILoginRequest::isRefusedByServer() const {
    auto& error = responseError();
    if (!error || !error->code() || error->code()->empty() || error->isNetworkError()) return false;
    // An expired session sent along with the call says nothing about the credentials.
    if (error->isSessinInvalid()) return false;
    // Only errors read from a gateway answer keep that answer.
    return error->raw().isDictionary();
}

// ---------------------------------------------------------------- push registration

void KAPILoginRequest::PushdeviceUpdateRequest() { QDSDKShellServices::updatePushDevice(QDSDKStoredUsername()); }

void KAPILoginRequest::Logout() { PushdeviceUpdateRequest(); }
