// The sharing registry: configured and authorised services, stored credentials,
// favourites and exclusions, errors and presentation styles.
#include "RelayerTestSupport.h"

#include <filesystem>
#include <fstream>

#include "Libraries/QDRelayer/Relayer/Core/RLY.h"
#include "Platform/Device/Reachability.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/Keychain.h"
#include "Platform/Storage/NSPropertyListSerialization.h"
#include "Platform/Storage/NSUserDefaults.h"

using namespace relayer_test;

namespace {

// A function-local static log shared by every test sharer. It lives across tests, which is why
// SetUp clears it. Entries read "<sharerId>:<event>".
std::vector<std::string>& calls() {
    static std::vector<std::string> log;
    return log;
}

// A sharer that is authorised when a stored "accessKey" exists, as the OAuth sharers are.
class TestSharerBase : public NSObject, public RLYSharerProtocol {
    QD_CLASS(TestSharerBase, NSObject)
public:
    // The class name is returned, so each subclass keeps its own id and its own stored
    // credentials.
    std::string sharerId() const override { return className(); }
    // Being authorised means only that the stored value exists. Storing or removing it turns
    // authorisation on or off.
    bool isAuthorized() override { return RLY::getAuthValueForKeyForSharer("accessKey", sharerId()).has_value(); }
    void setShouldAutoShare(bool value) override { calls().push_back(sharerId() + (value ? ":auto on" : ":auto off")); }
    // Logout logs the call and also removes the key, so isAuthorized turns false afterwards.
    void logoutOfClass() override {
        calls().push_back(sharerId() + ":logout");
        RLY::removeAuthValueForKeyForSharer("accessKey", sharerId());
    }
};

class RLYTestSina : public TestSharerBase {
    QD_CLASS(RLYTestSina, TestSharerBase)
};
class RLYTestDouban : public TestSharerBase {
    QD_CLASS(RLYTestDouban, TestSharerBase)
};
// Named in the list but no sharer.
class RLYTestNotASharer : public NSObject {
    QD_CLASS(RLYTestNotASharer, NSObject)
};

}  // namespace

QD_IMPLEMENT_CLASS(TestSharerBase)
QD_IMPLEMENT_CLASS(RLYTestSina)
QD_IMPLEMENT_CLASS(RLYTestDouban)
QD_IMPLEMENT_CLASS(RLYTestNotASharer)

namespace {

// Each test gets a fresh resources folder. Its sharers list names, in order, two real sharers, a
// name with no class and a class that is no sharer.
class Registry : public RelayerTest {
protected:
    std::string resources;

    void SetUp() override {
        RelayerTest::SetUp();
        calls().clear();
        resources = home.path() + "/resources";
        std::filesystem::create_directories(resources);
        writeSharers({"RLYTestSina", "RLYNoSuchClass", "RLYTestNotASharer", "RLYTestDouban"});
        ApplicationEnvironment::setConfigurationFile(ApplicationEnvironment::configurationFile());
        ApplicationEnvironment::setResourcesDirectory(resources);
    }
    // Both environment paths are emptied and the simulated reachability cleared, so later tests
    // see the defaults.
    void TearDown() override {
        ApplicationEnvironment::setResourcesDirectory("");
        ApplicationEnvironment::setConfigurationFile("");
        Reachability::setSimulatedStatus(std::nullopt);
        RelayerTest::TearDown();
    }

    // Writes a property list holding a "services" array of the given names and an empty "actions"
    // array.
    void writeSharers(const std::vector<std::string>& services) {
        std::ofstream out(resources + "/RLYSharers.plist");
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>services</key><array>";
        for (const auto& s : services) out << "<string>" << s << "</string>";
        out << "</array><key>actions</key><array/></dict></plist>\n";
    }

    static std::vector<std::string> classNames() {
        std::vector<std::string> out;
        // Class names are collected so the tests can compare the sharer classes as strings.
        for (Class c : RLY::sharedService()) out.push_back(c->name);
        return out;
    }
    // Reads the raw stored value, so tests can check what was saved and not only what the getters
    // return.
    static Value stored(const std::string& key) { return NSUserDefaults::standardUserDefaults()->objectForKey(key); }
};

}  // namespace

TEST_F(Registry, RegistrationKeepsExistingSharerClassesAndRegistersTheAuthorisedOnes) {
    // Only RLYTestSina and RLYTestDouban survive, in list order. The name with no class and the
    // non-sharer are dropped.
    EXPECT_EQ(classNames(), (std::vector<std::string>{"RLYTestSina", "RLYTestDouban"}));
    EXPECT_FALSE(RLY::authorizedService());  // nothing registered yet: no dictionary at all

    // After a restart with a stored token, the sharer is registered at first use.
    RLY::setAuthValueForKeyForSharer("key-1", "accessKey", "RLYTestDouban");
    // The stored token survives the relaunch. Only RLYTestDouban has one, so it alone is
    // registered at first use.
    home.relaunch();
    ApplicationEnvironment::setResourcesDirectory(resources);
    auto authorized = RLY::authorizedService();
    ASSERT_TRUE(authorized);
    ASSERT_EQ(authorized->size(), 1u);
    EXPECT_EQ(authorized->begin()->first, "RLYTestDouban");
    EXPECT_EQ(authorized->begin()->second->sharerId(), "RLYTestDouban");
}

// A second sharer of the same class replaces the first, because the dictionary is keyed by
// sharerId.
TEST_F(Registry, AuthorisedServicesReplaceAndRemove) {
    auto first = std::make_shared<RLYTestSina>();
    auto second = std::make_shared<RLYTestSina>();
    RLY::registerAuthorizedService(first);
    RLY::registerAuthorizedService(second);
    ASSERT_EQ(RLY::authorizedService()->size(), 1u);
    EXPECT_EQ(RLY::authorizedService()->at("RLYTestSina"), second);

    RLY::removeAuthorizedService("RLYTestDouban");  // not registered: nothing
    EXPECT_TRUE(calls().empty());
    // Removal turns auto sharing off on the sharer before dropping it.
    RLY::removeAuthorizedService("RLYTestSina");
    EXPECT_EQ(calls(), (std::vector<std::string>{"RLYTestSina:auto off"}));
    ASSERT_TRUE(RLY::authorizedService());  // still a dictionary, now empty
    EXPECT_TRUE(RLY::authorizedService()->empty());
}

// A value is stored with the key as account and "RLY_AUTH_" plus the sharer id as service. It
// outlives a relaunch, and a second set overwrites the first.
TEST_F(Registry, CredentialsLiveInTheKeychainUnderTheSharersService) {
    EXPECT_FALSE(RLY::getAuthValueForKeyForSharer("account", "RLYSina"));
    RLY::setAuthValueForKeyForSharer("first", "account", "RLYSina");
    RLY::setAuthValueForKeyForSharer("微博用户", "account", "RLYSina");
    EXPECT_EQ(Keychain::passwordForAccountService("account", "RLY_AUTH_RLYSina"), "微博用户");
    EXPECT_FALSE(RLY::getAuthValueForKeyForSharer("account", "RLYDouban"));
    home.relaunch();
    EXPECT_EQ(RLY::getAuthValueForKeyForSharer("account", "RLYSina"), "微博用户");
    RLY::removeAuthValueForKeyForSharer("account", "RLYSina");
    EXPECT_FALSE(RLY::getAuthValueForKeyForSharer("account", "RLYSina"));
    RLY::removeAuthValueForKeyForSharer("account", "RLYSina");  // nothing there: ignored
}

// Logout goes, in list order, to each listed class that is a sharer. Names with no class, or whose
// class is no sharer, are skipped.
TEST_F(Registry, LogoutGoesToTheNamedSharerClasses) {
    RLY::logoutOfService("RLYNoSuchClass");
    RLY::logoutOfService("RLYTestNotASharer");
    EXPECT_TRUE(calls().empty());
    RLY::logoutOfAll();
    EXPECT_EQ(calls(), (std::vector<std::string>{"RLYTestSina:logout", "RLYTestDouban:logout"}));
    // By name too, as the main screen reaches it at a logout.
    calls().clear();
    // The class-selector lookup by name reaches the same logout as the direct call.
    EXPECT_TRUE(respondsToClassSelector(NSClassFromString("RLY"), "logoutOfAll"));
    performClassSelector(NSClassFromString("RLY"), "logoutOfAll");
    EXPECT_EQ(calls(), (std::vector<std::string>{"RLYTestSina:logout", "RLYTestDouban:logout"}));
}

TEST_F(Registry, MissingOrUnreadableSharersListGivesNoSharers) {
    // Three cases are tried in turn: no file at all, a plist whose root is an array instead of a
    // dictionary, and text that is no plist.
    for (const char* content : {"", "<plist version=\"1.0\"><array/></plist>", "not a list"}) {
        SCOPED_TRACE(content);
        std::filesystem::remove(resources + "/RLYSharers.plist");
        // An empty content string means no file is written.
        if (*content) std::ofstream(resources + "/RLYSharers.plist") << content;
        home.relaunch();
        ApplicationEnvironment::setResourcesDirectory(resources);
        EXPECT_TRUE(RLY::sharedService().empty());
        EXPECT_TRUE(RLY::sharersDictionary().isNil());
        RLY::logoutOfAll();
        EXPECT_TRUE(calls().empty());
    }
}

// Defaults depend on the type: types 1 and 2 get four names, type 3 gets two and type 4 gets one.
// Reading them stores them under "RLY_FAVS_<type>".
TEST_F(Registry, FavouritesStartFromTheDefaultsOfTheirType) {
    const std::vector<std::string> four = {"RLYSina", "RLYDouban", "RLYRenRen", "RLYTencent"};
    EXPECT_EQ(RLY::favoriteSharersForType(1), four);
    EXPECT_EQ(RLY::favoriteSharersForType(2), four);
    EXPECT_EQ(RLY::favoriteSharersForType(3), (std::vector<std::string>{"RLYSina", "RLYTencent"}));
    EXPECT_EQ(RLY::favoriteSharersForType(4), (std::vector<std::string>{"RLYMail"}));
    EXPECT_EQ(stored("RLY_FAVS_2"), Value::array({"RLYSina", "RLYDouban", "RLYRenRen", "RLYTencent"}));
    // Type 0 has none, and its key stays clear.
    NSUserDefaults::standardUserDefaults()->setObjectForKey(Value::array({"x"}), "RLY_FAVS_0");
    // The key is cleared just before the read, so the check shows that reading type 0 stores
    // nothing.
    NSUserDefaults::standardUserDefaults()->removeObjectForKey("RLY_FAVS_0");
    EXPECT_TRUE(RLY::favoriteSharersForType(0).empty());
    EXPECT_TRUE(stored("RLY_FAVS_0").isNil());
}

TEST_F(Registry, ExcludedSharersLeaveTheStoredFavourites) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    // An entry under "RLYExcluded" drops that sharer, and the filtered list is what gets stored.
    defaults->setObjectForKey(Value::dictionary({{"RLYSina", "1"}}), "RLYExcluded");
    const std::vector<std::string> rest = {"RLYDouban", "RLYRenRen", "RLYTencent"};
    EXPECT_EQ(RLY::favoriteSharersForType(2), rest);
    EXPECT_EQ(stored("RLY_FAVS_2"), Value::array({"RLYDouban", "RLYRenRen", "RLYTencent"}));
    // Shown again, it stays out of the stored list.
    defaults->removeObjectForKey("RLYExcluded");
    // Once stored without it, the sharer stays out even after the exclusion is lifted.
    EXPECT_EQ(RLY::favoriteSharersForType(2), rest);
    // Type 0 with exclusions stores an empty list.
    defaults->setObjectForKey(Value::dictionary({{"RLYSina", "1"}}), "RLYExcluded");
    // Type 0 still reads empty, but with exclusions present an empty array is stored under its
    // key.
    EXPECT_TRUE(RLY::favoriteSharersForType(0).empty());
    EXPECT_EQ(stored("RLY_FAVS_0"), Value::array());
}

// A push moves the name to the front, removes any earlier copy and trims the list to three. For
// example, from Sina, Douban, RenRen, Tencent, pushing Douban gives Douban, Sina, RenRen, Tencent,
// trimmed to Douban, Sina, RenRen.
TEST_F(Registry, PushingKeepsAtMostThreeWithThePushedFirst) {
    RLY::pushOnFavoritesForType("RLYDouban", 2);
    EXPECT_EQ(RLY::favoriteSharersForType(2), (std::vector<std::string>{"RLYDouban", "RLYSina", "RLYRenRen"}));
    RLY::pushOnFavoritesForType("RLYSina", 2);  // already there: moved, not doubled
    EXPECT_EQ(RLY::favoriteSharersForType(2), (std::vector<std::string>{"RLYSina", "RLYDouban", "RLYRenRen"}));
    RLY::pushOnFavoritesForType("RLYCopy", 2);  // a list of three loses its last entry
    EXPECT_EQ(RLY::favoriteSharersForType(2), (std::vector<std::string>{"RLYCopy", "RLYSina", "RLYDouban"}));
    // Type 0 has no defaults, so a push there gives a one-entry list.
    RLY::pushOnFavoritesForType("RLYCopy", 0);
    EXPECT_EQ(RLY::favoriteSharersForType(0), (std::vector<std::string>{"RLYCopy"}));
    // Setting nothing removes the stored key altogether.
    RLY::setFavoritesForType(std::nullopt, 2);
    EXPECT_TRUE(stored("RLY_FAVS_2").isNil());
}

TEST_F(Registry, UserExclusionsAreStoredAsGiven) {
    EXPECT_TRUE(RLY::getUserExclusions().isNil());
    Value exclusions = Value::dictionary({{"RLYSina", Value::array({1, "x"})}});
    // The value goes under "RLY_FAVS_Exclusions" untouched, mixed element types included, and
    // reads back equal.
    RLY::setUserExclusions(exclusions);
    EXPECT_EQ(stored("RLY_FAVS_Exclusions"), exclusions);
    EXPECT_EQ(RLY::getUserExclusions(), exclusions);
}

TEST_F(Registry, ErrorsConnectivityAndStyles) {
    // The message is formatted with %@ as the placeholder. The error always carries domain
    // "relayer" and code 1.
    auto error = RLY::error("%@", "不能授权,请重新登陆.");
    EXPECT_EQ(error->domain(), "relayer");
    EXPECT_EQ(error->code(), 1);
    EXPECT_EQ(error->localizedDescription(), "不能授权,请重新登陆.");
    EXPECT_EQ(RLY::error("在%@请求授权发生错误", "新浪微博")->localizedDescription(), "在新浪微博请求授权发生错误");

    // connected follows the simulated reachability: not reachable gives false, and reachable over
    // WWAN gives true.
    Reachability::setSimulatedStatus(NotReachable);
    EXPECT_FALSE(RLY::connected());
    Reachability::setSimulatedStatus(ReachableViaWWAN);
    EXPECT_TRUE(RLY::connected());

    // The styles in effect with nothing configured.
    EXPECT_EQ(RLY::barStyle(), 0);
    EXPECT_EQ(RLY::modalPresentationStyle(), 2);
    EXPECT_EQ(RLY::modalTransitionStyle(), 0);
    // Each case pairs a name-to-style mapper with a name and the number expected. Unknown names
    // give 0 for the bar style and 3 for the presentation style.
    struct Case { int (*map)(std::string_view); const char* name; int expected; };
    for (const Case& c : std::initializer_list<Case>{
             {RLY::barStyleForName, "UIBarStyleBlack", 1}, {RLY::barStyleForName, "UIBarStyleBlackOpaque", 1},
             {RLY::barStyleForName, "UIBarStyleBlackTranslucent", 2}, {RLY::barStyleForName, "other", 0},
             {RLY::modalPresentationStyleForName, "UIModalPresentationFullScreen", 0},
             {RLY::modalPresentationStyleForName, "UIModalPresentationPageSheet", 1},
             {RLY::modalPresentationStyleForName, "other", 3},
             {RLY::modalTransitionStyleForName, "UIModalTransitionStyleFlipHorizontal", 1},
             {RLY::modalTransitionStyleForName, "UIModalTransitionStyleCrossDissolve", 2},
             {RLY::modalTransitionStyleForName, "UIModalTransitionStylePartialCurl", 3}}) {
        EXPECT_EQ(c.map(c.name), c.expected) << c.name;
    }
}

// Reads the list in the default resources folder, not a test's own, and checks its first two
// service names.
TEST(RegistryResource, TheShippedSharersListNamesSinaAndDoubanFirst) {
    auto plist = NSPropertyListSerialization::propertyListWithContentsOfFile(ApplicationEnvironment::resourcesDirectory() +
                                                                             "/RLYSharers.plist");
    ASSERT_TRUE(plist);
    EXPECT_EQ((*plist)["services"][0].stringValue(), "RLYSina");
    EXPECT_EQ((*plist)["services"][1].stringValue(), "RLYDouban");
}
