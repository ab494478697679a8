/*
 * Wraps the standard user defaults and the keychain in static getters and setters for switches,
 * dates, version data and the server-sent configuration. Most setters go through storePreference,
 * which writes and synchronises at once, with nil removing the key. Server-controlled switches are
 * written only on change, and both the cart switch and a changed cart substitute address post the
 * same change notification. Host lists and substitute addresses are read out of the stored
 * configuration dictionary on each call. The safety code lives in the keychain and is moved there
 * when a plain copy is found in the defaults.
 */
#include "QDPrefsHelper.h"

#include "Libraries/QDUI/Controllers/QDXUtility.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Storage/Keychain.h"
#include "Platform/Storage/NSUserDefaults.h"

QD_IMPLEMENT_CLASS(QDPrefsHelper)

namespace {

std::shared_ptr<NSUserDefaults> preferences() { return NSUserDefaults::standardUserDefaults(); }

// A missing key reads as false, as the defaults' boolForKey gives.
bool preferenceFlag(const char* key) { return preferences()->boolForKey(key); }

// Writes and synchronises at once (nil removes the key).
void storePreference(const char* key, const Value& value) {
    // The defaults cannot hold nil, so nil becomes a removal of the key.
    if (value.isNil()) QDXUtility::removeObjectForKey(key);
    else QDXUtility::saveObjectForKey(value, key);
}

std::optional<std::string> preferenceText(const char* key) { return preferences()->stringForKey(key); }

void storePreferenceText(const char* key, const std::optional<std::string>& text) {
    storePreference(key, text ? Value(*text) : Value());
}

// Writes a switch only when it changes; YES when it did.
bool storeChangedFlag(const char* key, bool value) {
    // Example: stored true and new true returns false with no write; stored false and new true
    // writes and returns true.
    if (preferenceFlag(key) == value) return false;
    storePreference(key, Value(value));
    return true;
}

void postCartH5EnabledChanged() {
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(QDPrefsHelper::kCartH5EnabledChangedNotification);
}

// The value without null entries (at any depth), which the defaults cannot keep.
Value withoutNullEntries(const Value& value) {
    // Dictionaries and arrays are rebuilt member by member: a null member is dropped and each
    // container member is cleaned recursively.
    if (value.isDictionary()) {
        Value copy = Value::dictionary();
        for (const auto& [key, member] : *value.dictionaryPtr())
            if (!member.isNull()) copy.setObjectForKey(withoutNullEntries(member), key);
        return copy;
    }
    if (value.isArray()) {
        Value copy = Value::array();
        for (const Value& entry : *value.arrayPtr())
            if (!entry.isNull()) copy.addObject(withoutNullEntries(entry));
        return copy;
    }
    // Scalars and texts come back unchanged, as does a null passed at the top level.
    return value;
}

Value configurationMember(const char* member) {
    Value configurations = QDPrefsHelper::appConfigurations();
    // A stored configuration that is not a dictionary yields nil for every member.
    return configurations.isDictionary() ? configurations[member] : Value();
}

std::optional<std::vector<std::string>> configuredHostList(const char* member) {
    Value list = configurationMember(member);
    // A member that is not an array gives nothing; an array keeps only its text entries, so ["a",
    // 3, "b"] gives {"a", "b"}.
    if (!list.isArray()) return std::nullopt;
    std::vector<std::string> texts;
    for (const Value& entry : *list.arrayPtr())
        if (entry.isString()) texts.push_back(entry.stringValue());
    return texts;
}

std::optional<std::string> configuredSubstitute(const char* member) {
    Value substitutes = QDPrefsHelper::h5SubstituteURLs();
    // A missing or non-text substitute reads as nothing.
    return substitutes.isDictionary() ? substitutes[member].asString() : std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------- plain preferences

bool QDPrefsHelper::enableHolloNewMessageSound() { return preferenceFlag(kHolloMessageSoundKey); }
void QDPrefsHelper::setEnableHolloNewMessageSound(bool enabled) { storePreference(kHolloMessageSoundKey, Value(enabled)); }

bool QDPrefsHelper::enableNonWifiRetinaImage() { return preferenceFlag(kAlwaysShowRetinaImageKey); }
void QDPrefsHelper::setEnableNonWifiRetinaImage(bool enabled) { storePreference(kAlwaysShowRetinaImageKey, Value(enabled)); }

bool QDPrefsHelper::enableSyncCartFromPC() { return preferenceFlag(kSyncCartFromPCKey); }
void QDPrefsHelper::setEnableSyncCartFromPC(bool enabled) { storePreference(kSyncCartFromPCKey, Value(enabled)); }

bool QDPrefsHelper::userBadgeEnabled() { return preferenceFlag(kUserBadgeEnabledKey); }
void QDPrefsHelper::setUserBadgeEnabled(bool enabled) { storePreference(kUserBadgeEnabledKey, Value(enabled)); }

bool QDPrefsHelper::coinwellSecurityEnabled() { return preferenceFlag(kCoinwellSecurityEnabledKey); }
void QDPrefsHelper::setCoinwellSecurityEnabled(bool enabled) { storePreference(kCoinwellSecurityEnabledKey, Value(enabled)); }

Value QDPrefsHelper::versionsOfForbiddenRunning() { return preferences()->arrayForKey(kVersionsOfForbiddenRunningKey); }
void QDPrefsHelper::setVersionsOfForbiddenRunning(const Value& versions) {
    storePreference(kVersionsOfForbiddenRunningKey, versions);
}

std::optional<std::string> QDPrefsHelper::warningOfForbiddenRunning() { return preferenceText(kWarningOfForbiddenRunningKey); }
void QDPrefsHelper::setWarningOfForbiddenRunning(const std::optional<std::string>& warning) {
    storePreferenceText(kWarningOfForbiddenRunningKey, warning);
}

// Stored as seconds since 1970; a missing key reads as 0, the 1970 epoch.
Date QDPrefsHelper::homeContainerTimestamp() { return Date{preferences()->doubleForKey(kHomeContainerTimestampKey)}; }
void QDPrefsHelper::setHomeContainerTimestamp(Date date) {
    storePreference(kHomeContainerTimestampKey, Value(date.timeIntervalSince1970));
}

// Stored as a float, so versions such as 1.10 and 1.1 read back as the same number.
float QDPrefsHelper::currentAppVersion() { return preferences()->floatForKey(kCurrentAppVersionKey); }
void QDPrefsHelper::setCurrentAppVersion(float version) { storePreference(kCurrentAppVersionKey, Value(version)); }

bool QDPrefsHelper::enableFortiva() { return preferenceFlag(kSafeCoinwellKey); }
// Setting this switch also marks it checked. Both keys are written through the defaults directly
// and synchronised once.
void QDPrefsHelper::setEnableFortiva(bool enabled) {
    auto defaults = preferences();
    defaults->setBoolForKey(true, kHasCheckedSafeCoinwellKey);
    defaults->setBoolForKey(enabled, kSafeCoinwellKey);
    defaults->synchronize();
}

bool QDPrefsHelper::isHasCheckedFortiva() { return preferenceFlag(kHasCheckedSafeCoinwellKey); }
void QDPrefsHelper::setHasCheckedFortiva(bool checked) { storePreference(kHasCheckedSafeCoinwellKey, Value(checked)); }

bool QDPrefsHelper::haveShowCorvFortivaTip() { return preferenceFlag(kHaveShowFortivaTipKey); }
// One-way: the flag can only be set to true here.
void QDPrefsHelper::setHaveShowCorvFortivaTip() { storePreference(kHaveShowFortivaTipKey, Value(true)); }

bool QDPrefsHelper::safetyCodeEnabled() { return preferenceFlag(kSafetyCodeEnabledKey); }
void QDPrefsHelper::setSafetyCodeEnabled(bool enabled) { storePreference(kSafetyCodeEnabledKey, Value(enabled)); }

std::optional<std::string> QDPrefsHelper::safetyCode() {
    // The keychain copy wins; the defaults are consulted only when the keychain has none.
    if (auto code = Keychain::passwordForAccountService(kSafetyCodeKey, kSafetyCodeKey)) return code;
    // A code kept in the clear by an older installation moves to the keychain.
    auto defaults = preferences();
    auto legacy = defaults->stringForKey(kSafetyCodeKey);
    // The plain copy is removed only after the keychain write succeeds, so a failed move leaves it
    // for the next read. The plain value is returned either way.
    if (legacy && Keychain::setPasswordForAccountService(*legacy, kSafetyCodeKey, kSafetyCodeKey)) {
        defaults->removeObjectForKey(kSafetyCodeKey);
        defaults->synchronize();
    }
    return legacy;
}

void QDPrefsHelper::setSafetyCode(const std::optional<std::string>& code) {
    if (code) Keychain::setPasswordForAccountService(*code, kSafetyCodeKey, kSafetyCodeKey);
    else Keychain::deletePasswordForAccountService(kSafetyCodeKey, kSafetyCodeKey);
    // Never in the clear: a copy an older installation left is dropped as well.
    if (!preferences()->objectForKey(kSafetyCodeKey).isNil()) storePreference(kSafetyCodeKey, Value());
}

std::optional<std::string> QDPrefsHelper::lastAppVersionJsonInfo() { return preferenceText(kLastAppVersionJsonInfoKey); }
void QDPrefsHelper::setLastAppVersionJsonInfo(const std::optional<std::string>& info) {
    storePreferenceText(kLastAppVersionJsonInfoKey, info);
}

bool QDPrefsHelper::hasAppBeenConfigured() { return preferenceFlag(kAppHasBeenConfiguredKey); }
void QDPrefsHelper::markAppHasBeenConfigured() { storePreference(kAppHasBeenConfiguredKey, Value(true)); }

// ---------------------------------------------------------------- server-controlled switches

bool QDPrefsHelper::isBDetailH5Enabled() { return preferenceFlag(kBDetailH5EnabledKey); }
// Server switches are written only on change, so repeating the same value causes no write.
void QDPrefsHelper::setBDetailH5Enabled(bool enabled) { storeChangedFlag(kBDetailH5EnabledKey, enabled); }

bool QDPrefsHelper::isCDetailH5Enabled() { return preferenceFlag(kCDetailH5EnabledKey); }
void QDPrefsHelper::setCDetailH5Enabled(bool enabled) { storeChangedFlag(kCDetailH5EnabledKey, enabled); }

bool QDPrefsHelper::isCartH5Enabled() { return preferenceFlag(kCartH5EnabledKey); }
void QDPrefsHelper::setCartH5Enabled(bool enabled) {
    // The change notification fires only when the stored value actually flips.
    if (storeChangedFlag(kCartH5EnabledKey, enabled)) postCartH5EnabledChanged();
}

Value QDPrefsHelper::appConfigurations() { return preferences()->dictionaryForKey(kAppConfigurationsKey); }

void QDPrefsHelper::setAppConfigurations(const Value& configurations) {
    // The old cart address is read before the new configuration is stored, so the two can be
    // compared.
    std::optional<std::string> previousCart = cartH5SubstituteURL();
    Value substitutes = configurations[kH5SubstituteURLsMember];
    std::optional<std::string> cart = substitutes.isDictionary() ? substitutes[kCartSubstituteMember].asString() : std::nullopt;
    // Null members are stripped because the defaults cannot hold them; the new cart address above
    // comes from the raw input.
    storePreference(kAppConfigurationsKey, withoutNullEntries(configurations));
    // The notification also fires whenever there was no previous cart address, even if the new one
    // is absent too.
    if (!previousCart || previousCart != cart) postCartH5EnabledChanged();
}

bool QDPrefsHelper::isUserAdviceHolloChannelOpened() { return preferenceFlag(kUserAdviceHolloChannelOpenedKey); }
void QDPrefsHelper::setUserAdviceHolloChannelOpened(bool opened) {
    // Written without an explicit synchronise, unlike the setters that use storePreference.
    preferences()->setBoolForKey(opened, kUserAdviceHolloChannelOpenedKey);
}

Date QDPrefsHelper::systemAlertReadDatetime() { return Date{preferences()->doubleForKey(kSystemAlertReadDatetimeKey)}; }
void QDPrefsHelper::setSystemAlertReadDatetime(Date date) {
    storePreference(kSystemAlertReadDatetimeKey, Value(date.timeIntervalSince1970));
}

// ---------------------------------------------------------------- the stored configuration

std::optional<std::vector<std::string>> QDPrefsHelper::quendaDomainSuffixes() {
    // Read from the stored configuration on each call; nothing when the member is absent or not an
    // array.
    return configuredHostList(kDomainSuffixesMember);
}
std::optional<std::vector<std::string>> QDPrefsHelper::quendaOfficialVozLevelDomains() {
    return configuredHostList(kOfficialVozLevelDomainsMember);
}
std::optional<std::vector<std::string>> QDPrefsHelper::supportedSearchDomains() {
    return configuredHostList(kSearchDomainsMember);
}
std::optional<std::vector<std::string>> QDPrefsHelper::globalSearchDomains() {
    return configuredHostList(kGlobalSearchDomainsMember);
}

Value QDPrefsHelper::h5SubstituteURLs() {
    Value substitutes = configurationMember(kH5SubstituteURLsMember);
    // A substitute member that is not a dictionary reads as nil.
    return substitutes.isDictionary() ? substitutes : Value();
}

std::optional<std::string> QDPrefsHelper::detailH5SubstituteURL() { return configuredSubstitute(kDetailSubstituteMember); }
// Reads the currently stored configuration, which is why setAppConfigurations calls it before
// storing to get the previous cart address.
std::optional<std::string> QDPrefsHelper::cartH5SubstituteURL() { return configuredSubstitute(kCartSubstituteMember); }
