// One message of an answer's error list: the input it belongs to ("pwd", "otp",
// the card check's fields) and the text to show there.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPFieldTable.h"
#include "Platform/Runtime/NSObject.h"

class SPPwdErrorInfo : public NSObject {
    QD_CLASS(SPPwdErrorInfo, NSObject)
    SP_READONLY_PROPERTY(std::string, type);
    SP_READONLY_PROPERTY(std::string, errorMsg);

public:
    SPPwdErrorInfo() = default;
    SPPwdErrorInfo(std::string type, std::string msg) : type_(std::move(type)), errorMsg_(std::move(msg)) {}
    static std::shared_ptr<SPPwdErrorInfo> initWithTypeAndMsg(std::string type, std::string msg) {
        return std::make_shared<SPPwdErrorInfo>(std::move(type), std::move(msg));
    }

    // An entry of "errlist": "type" and "msg".
    static SPFieldTable<SPPwdErrorInfo> fields();

    // The message of the list's last entry of that type; nothing without one.
    static std::optional<std::string> messageOfType(const std::optional<std::vector<std::shared_ptr<SPPwdErrorInfo>>>& list,
                                                   std::string_view type);
};
