// The current locale's country and language codes.
#pragma once

#include <string>

class LocaleUtils {
public:
    LocaleUtils() = delete;

    // "CN" of "zh_CN"; empty when the locale names no country.
    static std::string getCountryCode();
    // "zh" of "zh_CN" (also written to the console).
    static std::string getLanguageCode();
};
