// The outcome of a web-service answer: its "code" (200 is success; a numeric
// text counts like the number) and its "msg".
//
// Alerts: the application installs how an alert is shown (setAlertPresenter);
// until one is installed, showErrorMessage shows nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"

class ITTRequestResult : public NSObject {
    QD_CLASS(ITTRequestResult, NSObject)
public:
    // Shows an alert with a title, a message and one button.
    using AlertPresenter =
        std::function<void(const std::string& title, const std::string& message, const std::string& button)>;

    static constexpr const char* kErrorAlertTitle = "温馨提示";
    static constexpr const char* kErrorAlertButton = "确定";

    ITTRequestResult() = default;
    // initWithCode:withMessage: — a message that is neither text nor number keeps none.
    ITTRequestResult(Value code, const Value& message);

    // A code exists and its integer value is 200.
    bool isSuccess() const { return isSuccessCode(code_); }
    // A number or a numeric text whose integer value is 200.
    static bool isSuccessCode(const Value& code);
    // With a non-empty message: the alert "温馨提示" with the message and "确定".
    void showErrorMessage() const;
    void showErrorHint() const {}

    const Value& code() const { return code_; }
    void setCode(Value code) { code_ = std::move(code); }
    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message) { message_ = std::move(message); }

    static void setAlertPresenter(AlertPresenter presenter);

private:
    Value code_;
    std::optional<std::string> message_;
};
