// Drives one gateway login (KAPILoginRequest) for the login screen and turns its
// outcome into the screen's two messages: loginDidSucceed, or
// loginFailedWithErrorCodeMessage with one of the codes below and the server's message.
// A check-code challenge keeps the check-code id and picture address of the answer;
// every later attempt sends that id with the typed code. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDSDK/Classes/KAPILoginRequest.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/WeakDelegate.h"

// The codes of a failed login.
enum QDLoginErrorCode : int32_t {
    QDLoginErrorCodeOther = 0,
    QDLoginErrorCodeNeedCheckCode = 1,
    QDLoginErrorCodeNetwork = 2,
    QDLoginErrorCodeTimeout = 3,
};

// Both optional.
class QDLoginModelDelegate {
public:
    virtual ~QDLoginModelDelegate() = default;
    virtual void loginDidSucceed() {}
    virtual void loginFailedWithErrorCodeMessage(int32_t code, const std::optional<std::string>& message) {}
};

class QDLoginModel : public NSObject, public KAPILoginDelegate {
    QD_CLASS(QDLoginModel, NSObject)
public:
    // The sub-codes (or codes) of a check-code challenge.
    static constexpr const char* kNeedCheckCode = "ERROR_NEED_CHECK_CODE";
    static constexpr const char* kNeedCheckCodeNumber = "1003";

    QDLoginModel() = default;
    ~QDLoginModel() override;

    // Drops the previous request and sends a new one with the fields below.
    void login();

    void qdLoginRequestIsSuccess(const std::shared_ptr<KAPILoginRequest>& request, bool success) override;

    const std::optional<std::string>& username() const { return username_; }
    void setUsername(std::optional<std::string> value) { username_ = std::move(value); }
    // Set only: the clear password is not read back.
    void setPassword(std::optional<std::string> value) { password_ = std::move(value); }
    const std::optional<std::string>& checkCodeId() const { return checkCodeId_; }
    void setCheckCodeId(std::optional<std::string> value) { checkCodeId_ = std::move(value); }
    const std::optional<std::string>& checkCode() const { return checkCode_; }
    void setCheckCode(std::optional<std::string> value) { checkCode_ = std::move(value); }
    const std::optional<std::string>& checkCodeURLString() const { return checkCodeURLString_; }
    void setCheckCodeURLString(std::optional<std::string> value) { checkCodeURLString_ = std::move(value); }
    const std::shared_ptr<KAPILoginRequest>& loginRequest() const { return loginRequest_; }

    QDLoginModelDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDLoginModelDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    void dropRequest();

    std::optional<std::string> username_, password_, checkCodeId_, checkCode_, checkCodeURLString_;
    std::shared_ptr<KAPILoginRequest> loginRequest_;
    WeakDelegate<QDLoginModelDelegate> delegate_;
};
