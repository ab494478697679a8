// The one error type of the service side: every failed request carries one,
// whether the server refused the call, the answer was not valid JSON or the
// network failed. Its fields are texts; no error domain or numeric code is set,
// except for a transport failure, which carries the transport's own error (its
// domain, code and description) besides its texts.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/NSError.h"

class QDErrorResponse : public NSError {
    QD_CLASS(QDErrorResponse, NSError)
public:
    QDErrorResponse() = default;
    // An error whose domain, code and user info are those of the transport's error.
    explicit QDErrorResponse(const NSError& transportError)
        : NSError(transportError.domain(), transportError.code(), transportError.userInfo()) {}
    // A new error filled from a dictionary (see initWithDictionary).
    static std::shared_ptr<QDErrorResponse> modelWithJSON(const Value& dictionary);
    // raw = the dictionary's "raw" entry when present, else the dictionary itself; code,
    // msg, sub_msg, sub_code and args from the entries of those names. Missing entries
    // leave the fields unset.
    void initWithDictionary(const Value& dictionary);

    // The error code: the server's, "27" for an expired session, "JSON",
    // "httprequest-failed", "httprequest-timeout", or empty. Hides NSError's numeric code.
    const std::optional<std::string>& code() const { return code_; }
    // A text is stored as it is, a number as its decimal text; anything else unsets it.
    void setCode(const Value& code);
    const std::optional<std::string>& msg() const { return msg_; }
    void setMsg(std::optional<std::string> msg) { msg_ = std::move(msg); }
    const std::optional<std::string>& sub_code() const { return subCode_; }
    void setSub_code(std::optional<std::string> subCode) { subCode_ = std::move(subCode); }
    const std::optional<std::string>& sub_msg() const { return subMsg_; }
    void setSub_msg(std::optional<std::string> subMsg) { subMsg_ = std::move(subMsg); }
    const Value& args() const { return args_; }
    void setArgs(Value args) { args_ = std::move(args); }
    const Value& raw() const { return raw_; }
    void setRaw(Value raw) { raw_ = std::move(raw); }

    // "msg:%@, code:%@, sub_msg:%@, sub_code:%@".
    std::string description() const override;

    // Code "ERR_SID_INVALID" or "27".
    bool isSessinInvalid() const;
    // Code "ERRCODE_AUTH_REJECT" or "26".
    bool isNeedReloginByUser() const;
    // Any of the four codes above.
    bool isLoginInfoInvalid() const;
    // msg is exactly "HTTPRequest failed" (every transport failure).
    bool isNetworkError() const;

    static constexpr const char* kNetworkErrorMessage = "HTTPRequest failed";

private:
    bool codeIs(std::string_view a, std::string_view b) const { return code_ && (*code_ == a || *code_ == b); }

    std::optional<std::string> code_;
    std::optional<std::string> msg_;
    std::optional<std::string> subCode_;
    std::optional<std::string> subMsg_;
    Value args_;
    Value raw_;
};
