/*
 * Reads error-list entries and finds the message for an input type.
 */
#include "SPPwdErrorInfo.h"

QD_IMPLEMENT_CLASS(SPPwdErrorInfo)

SPFieldTable<SPPwdErrorInfo> SPPwdErrorInfo::fields() {
    // A new table on each call.
    return SPFieldTable<SPPwdErrorInfo>().text(&SPPwdErrorInfo::type_, "type").text(&SPPwdErrorInfo::errorMsg_, "msg");
}

std::optional<std::string> SPPwdErrorInfo::messageOfType(
    const std::optional<std::vector<std::shared_ptr<SPPwdErrorInfo>>>& list, std::string_view type) {
    std::optional<std::string> message;
    if (!list) return message;
    // There is no break, so later matches win. For [pwd "A", otp "B", pwd "C"] with "pwd" the
    // result is "C". Null entries are skipped, and types must match exactly.
    for (const auto& entry : *list)
        if (entry && entry->type() == type) message = entry->errorMsg();
    return message;
}
