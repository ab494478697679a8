/*
 * Reads the country and language codes from the current locale, logging the language code to
 * stderr.
 */
#include "XQMessengerKit/DataService/Utility/LocaleUtils.h"

#include <cstdio>

#include "Platform/Foundation/NSLocale.h"

std::string LocaleUtils::getCountryCode() { return NSLocale::currentLocale()->countryCode(); }

std::string LocaleUtils::getLanguageCode() {
    std::string code = NSLocale::currentLocale()->languageCode();
    std::fprintf(stderr, "Language Code is %s\n", code.c_str());
    return code;
}
