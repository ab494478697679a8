// A random (version 4) UUID.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Runtime/NSObject.h"

class NSUUID : public NSObject {
    QD_CLASS(NSUUID, NSObject)
public:
    // A new random UUID.
    NSUUID();
    static std::shared_ptr<NSUUID> UUID() { return std::make_shared<NSUUID>(); }

    const std::array<uint8_t, 16>& UUIDBytes() const { return bytes_; }
    // Upper-case hex in the 8-4-4-4-12 form: "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
    std::string UUIDString() const;
    // The 16 bytes as 32 upper-case hex digits, no separators.
    std::string UUIDHexString() const;
    std::string description() const override { return UUIDString(); }
    bool isEqual(const std::shared_ptr<NSObject>& other) const override;

private:
    std::array<uint8_t, 16> bytes_{};
};
