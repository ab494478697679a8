/*
 * Keeps one process-wide current locale behind a mutex and parses the identifier with ICU on each
 * language or country query. Readers get their own shared_ptr copy, so a locale they hold stays
 * alive after setCurrentLocaleIdentifier swaps in another.
 */
#include "Platform/Foundation/NSLocale.h"

#include <unicode/locid.h>

#include <mutex>

QD_REGISTER_CLASS(NSLocale, b) {
    b.readonlyProperty("localeIdentifier", &NSLocale::localeIdentifier);
}

namespace {
std::mutex& currentMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<NSLocale>& current() {
    // Never destroyed: threads still at work while the program ends may ask for it.
    static auto* locale =
        new std::shared_ptr<NSLocale>(std::make_shared<NSLocale>(NSLocale::kDefaultCurrentLocaleIdentifier));
    return *locale;
}
}  // namespace

std::shared_ptr<NSLocale> NSLocale::currentLocale() {
    std::lock_guard lock(currentMutex());
    return current();
}

void NSLocale::setCurrentLocaleIdentifier(std::string identifier) {
    // The new locale is built before the lock is taken, so the lock covers only the pointer swap.
    auto locale = std::make_shared<NSLocale>(std::move(identifier));
    std::lock_guard lock(currentMutex());
    current() = std::move(locale);
}

std::string NSLocale::languageCode() const { return icu::Locale(identifier_.c_str()).getLanguage(); }

std::string NSLocale::countryCode() const { return icu::Locale(identifier_.c_str()).getCountry(); }
