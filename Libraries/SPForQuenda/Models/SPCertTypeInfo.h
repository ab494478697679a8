// One kind of identity document the new-card form offers.
#pragma once

#include <string>

#include "Libraries/SPForQuenda/Models/SPFieldTable.h"
#include "Platform/Runtime/NSObject.h"

class SPCertTypeInfo : public NSObject {
    QD_CLASS(SPCertTypeInfo, NSObject)
    SP_READONLY_PROPERTY(std::string, type);
    SP_READONLY_PROPERTY(std::string, name);

public:
    SPCertTypeInfo() = default;
    // Fills both fields directly, without going through the reading form.
    SPCertTypeInfo(std::string type, std::string name) : type_(std::move(type)), name_(std::move(name)) {}
    // Wraps the two-argument constructor in a shared pointer and moves both strings through.
    static std::shared_ptr<SPCertTypeInfo> initWithTypeAndName(std::string type, std::string name) {
        return std::make_shared<SPCertTypeInfo>(std::move(type), std::move(name));
    }

    // "type" and "name".
    static SPFieldTable<SPCertTypeInfo> fields();
};
