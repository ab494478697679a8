/*
 * Fills sixteen bytes from the kernel's random source, falling back to std::random_device, then
 * stamps the version 4 and variant bits. The bytes are formatted as upper-case hex.
 */
#include "Platform/Foundation/NSUUID.h"

#include <sys/random.h>

#include <random>

QD_REGISTER_CLASS(NSUUID, b) {
    b.readonlyProperty("UUIDString", &NSUUID::UUIDString);
}

NSUUID::NSUUID() {
    size_t filled = 0;
    while (filled < bytes_.size()) {
        // getrandom may return fewer bytes than asked for, so the loop continues from where it
        // stopped. An error or a zero return ends the loop.
        ssize_t n = getrandom(bytes_.data() + filled, bytes_.size() - filled, 0);
        if (n <= 0) break;
        filled += size_t(n);
    }
    // If the kernel did not fill every byte, all sixteen are drawn again from std::random_device.
    if (filled < bytes_.size()) {
        std::random_device device;
        for (auto& b : bytes_) b = uint8_t(device());
    }
    bytes_[6] = uint8_t((bytes_[6] & 0x0F) | 0x40);  // version 4
    bytes_[8] = uint8_t((bytes_[8] & 0x3F) | 0x80);  // RFC 4122 variant
}

std::string NSUUID::UUIDHexString() const {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(32);
    for (uint8_t b : bytes_) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

std::string NSUUID::UUIDString() const {
    std::string h = UUIDHexString();
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

bool NSUUID::isEqual(const std::shared_ptr<NSObject>& other) const {
    auto u = std::dynamic_pointer_cast<NSUUID>(other);
    return u && u->bytes_ == bytes_;
}
