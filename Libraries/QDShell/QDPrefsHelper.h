// The one place that knows the user-defaults keys of the application's preferences,
// feature switches, stored app configuration and safety code (class methods only).
// A missing key reads as NO, 0, nothing or 1970-01-01 00:00:00 UTC; dates are stored
// as seconds since then. Every setter synchronises the defaults at once, except
// setUserAdviceHolloChannelOpened.
//
// The safety code is a secret: it lives in the keychain (item "safety_code"), never in
// the user defaults; a code an older installation left in the defaults moves to the
// keychain when it is first read.
//
// The derived readers answer members of the stored app configuration (QDAppConfiguration)
// and nothing while the member (or the whole configuration) is missing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/NSObject.h"
#include "Platform/Runtime/Value.h"

class QDPrefsHelper : public NSObject {
    QD_CLASS(QDPrefsHelper, NSObject)
public:
    // Posted (object nil) when the cart switch or the configured cart page changes.
    static constexpr const char* kCartH5EnabledChangedNotification = "QDCartH5EnabledChangedNotification";

    static constexpr const char* kHolloMessageSoundKey = "pref_hollo_message_sound";
    static constexpr const char* kAlwaysShowRetinaImageKey = "pref_always_show_retina_image";
    static constexpr const char* kSyncCartFromPCKey = "pref_sync_cart_from_pc_enabled";
    static constexpr const char* kUserBadgeEnabledKey = "pref_user_badge_enabled";
    static constexpr const char* kCoinwellSecurityEnabledKey = "pref_coinwell_security_enabled";
    static constexpr const char* kVersionsOfForbiddenRunningKey = "pref_versions_of_forbidden_running";
    static constexpr const char* kWarningOfForbiddenRunningKey = "pref_warning_of_forbidden_running";
    static constexpr const char* kHomeContainerTimestampKey = "pref_home_container_timestamp";
    static constexpr const char* kCurrentAppVersionKey = "pref_current_app_version";
    static constexpr const char* kSafeCoinwellKey = "pref_safe_coinwell";
    static constexpr const char* kHasCheckedSafeCoinwellKey = "pref_haschecked_safe_coinwell";
    static constexpr const char* kHaveShowFortivaTipKey = "have_show_fortiva_tip";
    static constexpr const char* kSafetyCodeEnabledKey = "safety_code_enabled";
    // The keychain item (account and service) of the safety code; also the defaults key
    // an older installation kept it under.
    static constexpr const char* kSafetyCodeKey = "safety_code";
    static constexpr const char* kLastAppVersionJsonInfoKey = "have_new_Version_update";
    static constexpr const char* kAppHasBeenConfiguredKey = "app_has_been_configured";
    static constexpr const char* kBDetailH5EnabledKey = "b_detail_h5_enabled";
    static constexpr const char* kCDetailH5EnabledKey = "c_detail_h5_enabled";
    static constexpr const char* kCartH5EnabledKey = "cart_h5_enabled";
    static constexpr const char* kAppConfigurationsKey = "app_configurations";
    static constexpr const char* kUserAdviceHolloChannelOpenedKey = "user_advice_hollo_channel_opened";
    static constexpr const char* kSystemAlertReadDatetimeKey = "pref_system_alert_read_datetime";

    // Members of the app configuration.
    static constexpr const char* kDomainSuffixesMember = "supported_quenda_domain_suffixes";
    static constexpr const char* kOfficialVozLevelDomainsMember = "quenda_official_voz_level_domains";
    static constexpr const char* kSearchDomainsMember = "supported_search_domains";
    static constexpr const char* kGlobalSearchDomainsMember = "global_search_domains";
    static constexpr const char* kH5SubstituteURLsMember = "h5_substitute_urls";
    static constexpr const char* kDetailSubstituteMember = "detail";
    static constexpr const char* kCartSubstituteMember = "cart";

    QDPrefsHelper() = delete;

    static bool enableHolloNewMessageSound();
    static void setEnableHolloNewMessageSound(bool enabled);
    static bool enableNonWifiRetinaImage();
    static void setEnableNonWifiRetinaImage(bool enabled);
    static bool enableSyncCartFromPC();
    static void setEnableSyncCartFromPC(bool enabled);
    static bool userBadgeEnabled();
    static void setUserBadgeEnabled(bool enabled);
    static bool coinwellSecurityEnabled();
    static void setCoinwellSecurityEnabled(bool enabled);
    // The stored array (nil when none).
    static Value versionsOfForbiddenRunning();
    static void setVersionsOfForbiddenRunning(const Value& versions);
    static std::optional<std::string> warningOfForbiddenRunning();
    static void setWarningOfForbiddenRunning(const std::optional<std::string>& warning);
    static Date homeContainerTimestamp();
    static void setHomeContainerTimestamp(Date date);
    static float currentAppVersion();
    static void setCurrentAppVersion(float version);
    static bool enableFortiva();
    // Marks "pref_haschecked_safe_coinwell" YES first, whatever the value.
    static void setEnableFortiva(bool enabled);
    static bool isHasCheckedFortiva();
    static void setHasCheckedFortiva(bool checked);
    static bool haveShowCorvFortivaTip();
    static void setHaveShowCorvFortivaTip();
    static bool safetyCodeEnabled();
    static void setSafetyCodeEnabled(bool enabled);
    // Nothing when never set; setting nothing deletes it.
    static std::optional<std::string> safetyCode();
    static void setSafetyCode(const std::optional<std::string>& code);
    static std::optional<std::string> lastAppVersionJsonInfo();
    static void setLastAppVersionJsonInfo(const std::optional<std::string>& info);
    static bool hasAppBeenConfigured();
    static void markAppHasBeenConfigured();

    // The three web-page switches write only a changed value; a changed cart switch
    // also posts kCartH5EnabledChangedNotification after synchronising.
    static bool isBDetailH5Enabled();
    static void setBDetailH5Enabled(bool enabled);
    static bool isCDetailH5Enabled();
    static void setCDetailH5Enabled(bool enabled);
    static bool isCartH5Enabled();
    static void setCartH5Enabled(bool enabled);

    // The stored app configuration (a dictionary, nil when none).
    static Value appConfigurations();
    // Replaces the stored configuration as a whole (null members, which the defaults
    // cannot keep, are left out) and posts kCartH5EnabledChangedNotification unless a
    // cart page was configured before and the new one is the same text.
    static void setAppConfigurations(const Value& configurations);

    static bool isUserAdviceHolloChannelOpened();
    // Writes without synchronising.
    static void setUserAdviceHolloChannelOpened(bool opened);
    static Date systemAlertReadDatetime();
    static void setSystemAlertReadDatetime(Date date);

    // ---- readers over the stored configuration; nothing (nil) while a member is missing
    // or not of its kind. The host lists keep their texts in order (other entries are skipped).
    static std::optional<std::vector<std::string>> quendaDomainSuffixes();
    static std::optional<std::vector<std::string>> quendaOfficialVozLevelDomains();
    static std::optional<std::vector<std::string>> supportedSearchDomains();
    static std::optional<std::vector<std::string>> globalSearchDomains();
    // A dictionary, or nil.
    static Value h5SubstituteURLs();
    static std::optional<std::string> detailH5SubstituteURL();
    static std::optional<std::string> cartH5SubstituteURL();
};
