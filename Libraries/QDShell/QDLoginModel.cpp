/*
 * Sends one login request at a time and reports its outcome to a weak delegate. login replaces any
 * earlier request, and only the callback of the current request is acted on. On failure, the
 * server's sub-code (or its code, when the sub-code is absent or empty) picks the error code. A
 * check-code challenge stores the new check-code id and picture address for the next attempt.
 */
#include "QDLoginModel.h"

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"

QD_IMPLEMENT_CLASS(QDLoginModel)

namespace {

constexpr const char* kLoginTimeoutCode = "httprequest-timeout";
constexpr const char* kLoginNetworkFailureCode = "httprequest-failed";

}  // namespace

QDLoginModel::~QDLoginModel() { dropRequest(); }

void QDLoginModel::dropRequest() {
    // Clearing the delegate stops a dropped request from calling back into this model.
    if (loginRequest_) loginRequest_->setDelegate(nullptr);
    loginRequest_.reset();
}

void QDLoginModel::login() {
    dropRequest();
    auto request = std::make_shared<KAPILoginRequest>();
    request->setDelegate(self<NSObject>());
    request->setUsername(username_.value_or(""));
    request->setPassword(password_.value_or(""));
    request->setCheckCodeId(checkCodeId_.value_or(""));
    request->setCheckCode(checkCode_.value_or(""));
    loginRequest_ = request;
    request->sendRequest();
}

void QDLoginModel::qdLoginRequestIsSuccess(const std::shared_ptr<KAPILoginRequest>& request, bool success) {
    if (!request || request != loginRequest_) return;
    // Holds the model strongly while delegate callbacks run, so a delegate that lets go of it
    // cannot destroy it mid-call.
    auto keep = self<QDLoginModel>();
    if (success) {
        if (auto* d = delegate()) d->loginDidSucceed();
        return;
    }
    const auto& error = request->responseError();
    std::optional<std::string> code, message;
    if (error) {
        // Example: sub-code "" with code "1003" gives "1003", which is then treated as a
        // check-code challenge.
        code = error->sub_code() && !error->sub_code()->empty() ? error->sub_code() : error->code();
        message = error->sub_msg();
    }
    int32_t errorCode = QDLoginErrorCodeOther;
    if (code == kNeedCheckCode || code == kNeedCheckCodeNumber) {
        const Value& data = request->responseJSON();
        checkCodeId_ = data["checkCodeId"].asString();
        checkCodeURLString_ = data["checkCodeUrl"].asString();
        errorCode = QDLoginErrorCodeNeedCheckCode;
    } else if (code == kLoginTimeoutCode) {
        errorCode = QDLoginErrorCodeTimeout;
    } else if (code == kLoginNetworkFailureCode || (code && code->empty())) {
        // Any other transport failure (a server error, a redirect) carries no code of the
        // server's, only the transport's own status line: told as a network failure.
        errorCode = QDLoginErrorCodeNetwork;
    }
    if (auto* d = delegate()) d->loginFailedWithErrorCodeMessage(errorCode, message);
}
