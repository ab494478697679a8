// A locale by its identifier ("zh_CN", "en_US_POSIX"). The device's current locale
// is a setting of the platform, "zh_CN" unless set otherwise.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Platform/Runtime/NSObject.h"

class NSLocale : public NSObject {
    QD_CLASS(NSLocale, NSObject)
public:
    static constexpr const char* kDefaultCurrentLocaleIdentifier = "zh_CN";

    NSLocale() = default;
    explicit NSLocale(std::string identifier) : identifier_(std::move(identifier)) {}
    static std::shared_ptr<NSLocale> localeWithLocaleIdentifier(std::string_view identifier) {
        return std::make_shared<NSLocale>(std::string(identifier));
    }
    // The device's locale.
    static std::shared_ptr<NSLocale> currentLocale();
    static void setCurrentLocaleIdentifier(std::string identifier);

    const std::string& localeIdentifier() const { return identifier_; }
    // "zh" and "CN" of "zh_CN"; empty when the identifier has none.
    std::string languageCode() const;
    std::string countryCode() const;
    std::string description() const override { return identifier_; }

private:
    std::string identifier_;
};
