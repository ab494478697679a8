// Which inputs the new-card form must show, from the object at "needinput".
// An input record exists only when the service names that input.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPCertTypeInfo.h"
#include "Libraries/SPForQuenda/Models/SPNewcardInputInfo.h"

class SPNeedInputInfo : public NSObject {
    QD_CLASS(SPNeedInputInfo, NSObject)
    // "certType": one record per element; no list when missing.
    SP_PROPERTY(std::optional<std::vector<std::shared_ptr<SPCertTypeInfo>>>, certTypelist, setCertTypelist);
    SP_PROPERTY(std::shared_ptr<SPNewcardInputInfo>, userName, setUserName);      // "username"
    SP_PROPERTY(std::shared_ptr<SPNewcardInputInfo>, cvv2, setCvv2);              // "cvv2"
    SP_PROPERTY(std::shared_ptr<SPNewcardInputInfo>, validate, setValidate);      // "validate"
    SP_PROPERTY(std::shared_ptr<SPNewcardInputInfo>, bankMobile, setBankMobile);  // "bankmobile"
    SP_PROPERTY(std::shared_ptr<SPNewcardInputInfo>, pwd, setPwd);                // "pwd"
    SP_PROPERTY(std::shared_ptr<SPNewcardInputInfo>, certNo, setCertNo);          // "certno"

public:
    SPNeedInputInfo() = default;

    static SPFieldTable<SPNeedInputInfo> fields();
};
