/*
 * Gives each framework object a random 16-byte id taken from a new NSUUID and renders it as hex.
 */
#include "Libraries/QDTrip/EasyCore/EasyCoreObject.h"

#include "Platform/Foundation/NSUUID.h"

QD_IMPLEMENT_CLASS(EasyCoreObject)

EasyCoreObject::EasyCoreObject() : easyUUID_(NSUUID().UUIDBytes()) {}

std::string EasyCoreObject::getEasyUUIDString() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(easyUUID_.size() * 2);
    for (uint8_t byte : easyUUID_) {
        // High nibble first: the byte 0x3A gives '3', then 'A'.
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 0x0F]);
    }
    return out;
}
