/*
 * Holds an answer's code and message, registers both as runtime properties, and keeps one
 * process-wide alert presenter behind a mutex that showErrorMessage reads.
 */
#include "XQMessengerKit/DataService/WebService/ITTRequestResult.h"

#include <mutex>

QD_REGISTER_CLASS(ITTRequestResult, b) {
    b.property("code", &ITTRequestResult::code, &ITTRequestResult::setCode);
    b.property("message", &ITTRequestResult::message, &ITTRequestResult::setMessage);
}

namespace {

std::mutex presenterMutex;
ITTRequestResult::AlertPresenter& presenter() {
    static ITTRequestResult::AlertPresenter p;
    return p;
}

}  // namespace

ITTRequestResult::ITTRequestResult(Value code, const Value& message) : code_(std::move(code)) {
    // A numeric message such as 404 is kept as its text "404".
    if (message.isString() || message.isNumber()) message_ = message.asString();
}

bool ITTRequestResult::isSuccessCode(const Value& code) {
    if (!code.isNumber() && !code.isString()) return false;
    // A code that is neither number nor text, such as nil or a list, is never success.
    return code.intValue() == 200;
}

void ITTRequestResult::showErrorMessage() const {
    if (!message_ || message_->empty()) return;
    AlertPresenter show;
    {
        std::lock_guard lock(presenterMutex);
        show = presenter();
    }
    // The presenter is copied under the lock and called after it is released, so a presenter that
    // itself calls setAlertPresenter does not deadlock on the non-recursive mutex.
    if (show) show(kErrorAlertTitle, *message_, kErrorAlertButton);
}

void ITTRequestResult::setAlertPresenter(AlertPresenter p) {
    std::lock_guard lock(presenterMutex);
    presenter() = std::move(p);
}
