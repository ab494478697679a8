// Common base of the action framework's objects: each carries a random 16-byte
// id, fixed at construction, that the network slots use as a table key.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Platform/Runtime/NSObject.h"

class EasyCoreObject : public NSObject {
    QD_CLASS(EasyCoreObject, NSObject)
public:
    using EasyUUID = std::array<uint8_t, 16>;

    EasyCoreObject();

    const EasyUUID& getEasyUUID() const { return easyUUID_; }
    // The 16 bytes as 32 upper-case hexadecimal digits, in order, without separators.
    std::string getEasyUUIDString() const;

private:
    EasyUUID easyUUID_{};
};
