// Preferences and switches: what a fresh home reads, what each setter writes and
// synchronises, the switches that write only a change, the safety code in the keychain,
// and the readers over the stored app configuration.
#include "ShellTestSupport.h"

#include "Platform/Storage/NSUserDefaults.h"
#include "Support/Storage/TestFiles.h"

using namespace shell_test;

namespace {

// A switch's trace label with its getter and setter, so every boolean preference can be tested by
// the same loop.
struct PrefsFlag {
    const char* name;
    bool (*get)();
    void (*set)(bool);
};

// Eleven switches. Both the fresh-home test and the setter test walk this whole table.
const PrefsFlag kPrefsFlags[] = {
    {"hollo sound", QDPrefsHelper::enableHolloNewMessageSound, QDPrefsHelper::setEnableHolloNewMessageSound},
    {"retina images", QDPrefsHelper::enableNonWifiRetinaImage, QDPrefsHelper::setEnableNonWifiRetinaImage},
    {"cart sync", QDPrefsHelper::enableSyncCartFromPC, QDPrefsHelper::setEnableSyncCartFromPC},
    {"user badge", QDPrefsHelper::userBadgeEnabled, QDPrefsHelper::setUserBadgeEnabled},
    {"coinwell security", QDPrefsHelper::coinwellSecurityEnabled, QDPrefsHelper::setCoinwellSecurityEnabled},
    {"fortiva", QDPrefsHelper::enableFortiva, QDPrefsHelper::setEnableFortiva},
    {"fortiva checked", QDPrefsHelper::isHasCheckedFortiva, QDPrefsHelper::setHasCheckedFortiva},
    {"safety code enabled", QDPrefsHelper::safetyCodeEnabled, QDPrefsHelper::setSafetyCodeEnabled},
    {"mall detail page", QDPrefsHelper::isBDetailH5Enabled, QDPrefsHelper::setBDetailH5Enabled},
    {"item detail page", QDPrefsHelper::isCDetailH5Enabled, QDPrefsHelper::setCDetailH5Enabled},
    {"cart page", QDPrefsHelper::isCartH5Enabled, QDPrefsHelper::setCartH5Enabled},
};

// The members home, notes and cartNotes come from ShellTest.
class PrefsHelper : public ShellTest {
protected:
    std::shared_ptr<NSUserDefaults> defaults() { return NSUserDefaults::standardUserDefaults(); }
    // The persisted defaults file as text, so tests can search what actually reached disk.
    std::string defaultsFile() { return fileContents(defaults()->persistentDomainPath()); }
};

}  // namespace

// A fresh home reads every switch as false and every optional reader as nullopt or nil.
TEST_F(PrefsHelper, AFreshHomeReadsEverySwitchOffAndNothingStored) {
    for (const PrefsFlag& flag : kPrefsFlags) EXPECT_FALSE(flag.get()) << flag.name;
    EXPECT_FALSE(QDPrefsHelper::haveShowCorvFortivaTip());
    EXPECT_FALSE(QDPrefsHelper::hasAppBeenConfigured());
    EXPECT_FALSE(QDPrefsHelper::isUserAdviceHolloChannelOpened());
    EXPECT_EQ(QDPrefsHelper::safetyCode(), std::nullopt);
    EXPECT_EQ(QDPrefsHelper::homeContainerTimestamp(), Date{0});
    EXPECT_EQ(QDPrefsHelper::systemAlertReadDatetime(), Date{0});
    EXPECT_EQ(QDPrefsHelper::currentAppVersion(), 0.0f);
    EXPECT_EQ(QDPrefsHelper::warningOfForbiddenRunning(), std::nullopt);
    EXPECT_EQ(QDPrefsHelper::lastAppVersionJsonInfo(), std::nullopt);
    EXPECT_TRUE(QDPrefsHelper::versionsOfForbiddenRunning().isNil());
    EXPECT_TRUE(QDPrefsHelper::appConfigurations().isNil());
    EXPECT_EQ(QDPrefsHelper::quendaDomainSuffixes(), std::nullopt);
    EXPECT_EQ(QDPrefsHelper::quendaOfficialVozLevelDomains(), std::nullopt);
    EXPECT_EQ(QDPrefsHelper::supportedSearchDomains(), std::nullopt);
    EXPECT_EQ(QDPrefsHelper::globalSearchDomains(), std::nullopt);
    EXPECT_TRUE(QDPrefsHelper::h5SubstituteURLs().isNil());
    EXPECT_EQ(QDPrefsHelper::detailH5SubstituteURL(), std::nullopt);
    EXPECT_EQ(QDPrefsHelper::cartH5SubstituteURL(), std::nullopt);
}

TEST_F(PrefsHelper, SettersWriteAtOnceExceptTheHolloChannelAdvice) {
    // Every switch is set true before one relaunch checks that each was synchronised.
    for (const PrefsFlag& flag : kPrefsFlags) flag.set(true);
    QDPrefsHelper::setHaveShowCorvFortivaTip();
    QDPrefsHelper::markAppHasBeenConfigured();
    QDPrefsHelper::setHomeContainerTimestamp(Date{1357000000.25});
    QDPrefsHelper::setSystemAlertReadDatetime(Date{1360000000});
    QDPrefsHelper::setCurrentAppVersion(2.5f);
    QDPrefsHelper::setWarningOfForbiddenRunning(std::string("请升级"));
    QDPrefsHelper::setLastAppVersionJsonInfo(std::string(R"({"version":"2.1"})"));
    QDPrefsHelper::setVersionsOfForbiddenRunning(Value::array({"1.0", "1.1"}));
    QDPrefsHelper::setUserAdviceHolloChannelOpened(true);
    // The hollo channel advice reads true in memory before the relaunch.
    EXPECT_TRUE(QDPrefsHelper::isUserAdviceHolloChannelOpened());

    // Only synchronised values survive the relaunch.
    home.relaunch();  // what was not synchronised is lost
    for (const PrefsFlag& flag : kPrefsFlags) EXPECT_TRUE(flag.get()) << flag.name;
    EXPECT_TRUE(QDPrefsHelper::haveShowCorvFortivaTip());
    EXPECT_TRUE(QDPrefsHelper::hasAppBeenConfigured());
    EXPECT_EQ(QDPrefsHelper::homeContainerTimestamp(), Date{1357000000.25});
    // The timestamp is stored as a number, keeping the fraction .25.
    EXPECT_TRUE(defaults()->objectForKey(QDPrefsHelper::kHomeContainerTimestampKey).isNumber()) << "seconds since 1970";
    EXPECT_EQ(QDPrefsHelper::systemAlertReadDatetime(), Date{1360000000});
    EXPECT_EQ(QDPrefsHelper::currentAppVersion(), 2.5f);
    EXPECT_EQ(QDPrefsHelper::warningOfForbiddenRunning(), "请升级");
    EXPECT_EQ(QDPrefsHelper::lastAppVersionJsonInfo(), R"({"version":"2.1"})");
    EXPECT_EQ(QDPrefsHelper::versionsOfForbiddenRunning(), Value::array({"1.0", "1.1"}));
    // The hollo channel advice is lost, so its setter does not synchronise.
    EXPECT_FALSE(QDPrefsHelper::isUserAdviceHolloChannelOpened());

    // Writing nullopt clears the warning.
    QDPrefsHelper::setWarningOfForbiddenRunning(std::nullopt);
    EXPECT_EQ(QDPrefsHelper::warningOfForbiddenRunning(), std::nullopt);
}

TEST_F(PrefsHelper, TheWebPageSwitchesWriteOnlyAChangeAndTheCartSwitchTellsIt) {
    struct Case {
        const char* name;
        void (*set)(bool);
        bool (*get)();
        size_t notesPerChange;
    };
    const Case cases[] = {
        {"cart", QDPrefsHelper::setCartH5Enabled, QDPrefsHelper::isCartH5Enabled, 1},
        {"mall detail", QDPrefsHelper::setBDetailH5Enabled, QDPrefsHelper::isBDetailH5Enabled, 0},
        {"item detail", QDPrefsHelper::setCDetailH5Enabled, QDPrefsHelper::isCDetailH5Enabled, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Notes from the previous case are cleared.
        notes.clear();
        // A value left unsynchronised shows whether the setter synchronised.
        defaults()->setObjectForKey(Value("pending"), "unsaved_marker");
        // Nothing is stored yet and absent reads false, so writing false is no change: no note,
        // and the marker is lost.
        c.set(false);  // the stored value (absent reads NO)
        EXPECT_EQ(cartNotes(), 0u);
        home.relaunch();
        EXPECT_TRUE(defaults()->objectForKey("unsaved_marker").isNil()) << "an unchanged switch synchronised";

        defaults()->setObjectForKey(Value("pending"), "unsaved_marker");
        c.set(true);
        EXPECT_EQ(cartNotes(), c.notesPerChange);
        home.relaunch();
        EXPECT_TRUE(c.get());
        EXPECT_EQ(defaults()->stringForKey("unsaved_marker"), "pending") << "a change is synchronised";
        // Writing true again is no change and sends no note. Writing false is one change, so two
        // changes give twice notesPerChange.
        c.set(true);
        c.set(false);
        EXPECT_FALSE(c.get());
        EXPECT_EQ(cartNotes(), 2 * c.notesPerChange);
        defaults()->removeObjectForKey("unsaved_marker");
        // The marker is removed and synchronised so the next case starts without it.
        defaults()->synchronize();
    }
}

TEST_F(PrefsHelper, TurningFortivaOffStillMarksItChecked) {
    // Turning the switch off still stores a value and marks the check done.
    QDPrefsHelper::setEnableFortiva(false);
    home.relaunch();
    EXPECT_FALSE(QDPrefsHelper::enableFortiva());
    EXPECT_TRUE(QDPrefsHelper::isHasCheckedFortiva());
    // After the call, the value under kSafeCoinwellKey is a boolean.
    EXPECT_TRUE(defaults()->objectForKey(QDPrefsHelper::kSafeCoinwellKey).isBool());
}

TEST_F(PrefsHelper, TheSafetyCodeLivesInTheKeychainNeverInTheDefaults) {
    QDPrefsHelper::setSafetyCodeEnabled(true);
    QDPrefsHelper::setSafetyCode(std::string("864209"));
    EXPECT_EQ(QDPrefsHelper::safetyCode(), "864209");
    home.relaunch();
    EXPECT_EQ(QDPrefsHelper::safetyCode(), "864209");
    EXPECT_TRUE(QDPrefsHelper::safetyCodeEnabled());
    // The file holds the enabled key, but neither the code nor a safety_code entry.
    const std::string file = defaultsFile();
    EXPECT_NE(file.find(QDPrefsHelper::kSafetyCodeEnabledKey), std::string::npos);
    EXPECT_EQ(file.find("864209"), std::string::npos);
    EXPECT_EQ(file.find("<key>safety_code</key>"), std::string::npos);

    // Writing nullopt removes the code, and it stays removed after a relaunch.
    QDPrefsHelper::setSafetyCode(std::nullopt);
    home.relaunch();
    EXPECT_EQ(QDPrefsHelper::safetyCode(), std::nullopt);
}

TEST_F(PrefsHelper, ACodeAnOlderInstallationKeptInTheClearMovesToTheKeychain) {
    // A code stored in the defaults and synchronised, as an older installation would leave it.
    defaults()->setObjectForKey(Value("1357"), QDPrefsHelper::kSafetyCodeKey);
    defaults()->synchronize();
    // The read returns the code. Its removal from the defaults must reach disk before the
    // relaunch, since the file still held it.
    EXPECT_EQ(QDPrefsHelper::safetyCode(), "1357");
    home.relaunch();
    EXPECT_TRUE(defaults()->objectForKey(QDPrefsHelper::kSafetyCodeKey).isNil());
    EXPECT_EQ(defaultsFile().find("1357"), std::string::npos);
    EXPECT_EQ(QDPrefsHelper::safetyCode(), "1357");
}

TEST_F(PrefsHelper, TheReadersAnswerTheStoredConfigurationsMembers) {
    // The suffix list mixes in the number 7, global_search_domains is a string rather than a list,
    // and the cart URL is null.
    QDPrefsHelper::setAppConfigurations(Value::dictionary({
        {"supported_quenda_domain_suffixes", Value::array({".quenda.test", 7, ".mall.test"})},
        {"quenda_official_voz_level_domains", Value::array({"www.quenda.test"})},
        {"global_search_domains", Value("g.quenda.test")},  // not a list
        {"h5_substitute_urls", Value::dictionary({{"detail", "https://a.m.quenda.test/i%@.htm"}, {"cart", Value::null()}})},
        {"unread", Value::array({Value::null(), "kept"})},
    }));
    home.relaunch();
    // The non-string entry 7 is dropped from the list.
    EXPECT_EQ(QDPrefsHelper::quendaDomainSuffixes(), (std::vector<std::string>{".quenda.test", ".mall.test"}));
    EXPECT_EQ(QDPrefsHelper::quendaOfficialVozLevelDomains(), std::vector<std::string>{"www.quenda.test"});
    // No member for supported search domains is stored, so it reads nullopt.
    EXPECT_EQ(QDPrefsHelper::supportedSearchDomains(), std::nullopt);
    // A string where a list is expected reads nullopt.
    EXPECT_EQ(QDPrefsHelper::globalSearchDomains(), std::nullopt);
    EXPECT_EQ(QDPrefsHelper::detailH5SubstituteURL(), "https://a.m.quenda.test/i%@.htm");
    // A null cart URL reads nullopt.
    EXPECT_EQ(QDPrefsHelper::cartH5SubstituteURL(), std::nullopt);
    // Null members, which the defaults cannot keep, are left out; the rest is stored.
    EXPECT_EQ(QDPrefsHelper::appConfigurations()["unread"], Value::array({"kept"}));
    EXPECT_FALSE(QDPrefsHelper::h5SubstituteURLs().dictionaryPtr()->contains("cart"));
}
