// The holder of a new card as the bank knows it: name and identity number.
#pragma once

#include <string>

#include "Libraries/SPForQuenda/Models/SPFieldTable.h"
#include "Platform/Runtime/NSObject.h"

class SPCardUserInfo : public NSObject {
    QD_CLASS(SPCardUserInfo, NSObject)
    SP_READONLY_PROPERTY(std::string, userName);
    SP_READONLY_PROPERTY(std::string, certNum);

public:
    SPCardUserInfo() = default;
    SPCardUserInfo(std::string userName, std::string certNumber)
        : userName_(std::move(userName)), certNum_(std::move(certNumber)) {}
    static std::shared_ptr<SPCardUserInfo> initWithUserNameCertNumber(std::string userName, std::string certNumber) {
        return std::make_shared<SPCardUserInfo>(std::move(userName), std::move(certNumber));
    }

    // "username" and "certno".
    static SPFieldTable<SPCardUserInfo> fields();
};
