#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Platform/Storage/TemporaryHome.h"

namespace fs = std::filesystem;

namespace {

TEST(Environment, CommandLineOptionsWinOverTheEnvironment) {
    TemporaryHome scratch;  // restores the home afterwards
    ApplicationEnvironment::setConfigurationFile("");
    std::string fromFlag = scratch.path() + "/flag-home";
    std::string fromEnv = scratch.path() + "/env-home";
    setenv("QUENDA_HOME", fromEnv.c_str(), 1);
    {
        const char* argv[] = {"quenda", "--verbose", "--home", fromFlag.c_str(), "--resources=/opt/res"};
        ASSERT_TRUE(ApplicationEnvironment::configure(5, argv).ok());
        EXPECT_EQ(ApplicationEnvironment::homeDirectory(), fromFlag);
        EXPECT_EQ(ApplicationEnvironment::resourcesDirectory(), "/opt/res");
        EXPECT_EQ(ApplicationEnvironment::configurationFile(), "/opt/res/Configuration.json");
    }
    {
        const char* argv[] = {"quenda"};
        ASSERT_TRUE(ApplicationEnvironment::configure(1, argv).ok());
        EXPECT_EQ(ApplicationEnvironment::homeDirectory(), fromEnv);
    }
    unsetenv("QUENDA_HOME");
    for (const char* sub : {"Documents", "Library", "Library/Caches", "tmp"}) {
        EXPECT_TRUE(fs::is_directory(fs::path(fromFlag) / sub)) << sub;
        EXPECT_TRUE(fs::is_directory(fs::path(fromEnv) / sub)) << sub;
    }
    ApplicationEnvironment::setResourcesDirectory("");
}

TEST(Environment, StandardDirectories) {
    TemporaryHome home;
    EXPECT_EQ(NSHomeDirectory(), home.path());
    EXPECT_EQ(NSTemporaryDirectory(), home.path() + "/tmp/");
    EXPECT_EQ(NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask),
              std::vector<std::string>{home.path() + "/Documents"});
    EXPECT_EQ(NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask),
              std::vector<std::string>{home.path() + "/Library/Caches"});
    EXPECT_EQ(NSSearchPathForDirectoriesInDomains(NSLibraryDirectory, NSUserDomainMask),
              std::vector<std::string>{home.path() + "/Library"});
    EXPECT_TRUE(NSSearchPathForDirectoriesInDomains(14, NSUserDomainMask).empty());
    EXPECT_TRUE(NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, 2).empty());
    EXPECT_EQ(path::join("a/", "/b"), "a/b");
    EXPECT_EQ(path::join("a", "b"), "a/b");
}

TEST(Environment, TheShippedConfigurationHasTheDeviceAndLocale) {
    // The repository's own file, found through the resources folder.
    EXPECT_TRUE(Configuration::reload().ok());
    EXPECT_EQ(Configuration::stringForKeyPath("locale.identifier"), "zh_CN");
    EXPECT_EQ(Configuration::integerForKeyPath("device.screenWidth"), 1024);
    EXPECT_FALSE(Configuration::stringForKeyPath("hosts.gateway").empty());
}

TEST(Environment, ConfigurationKeyPathsOverridesAndBadFiles) {
    TemporaryHome home;
    std::string file = home.path() + "/config.json";
    std::ofstream(file) << R"({"hosts": {"gateway": "gw.test"}, "limits": {"n": "12", "on": true}})";
    ApplicationEnvironment::setConfigurationFile(file);
    EXPECT_EQ(Configuration::stringForKeyPath("hosts.gateway"), "gw.test");
    EXPECT_EQ(Configuration::integerForKeyPath("limits.n"), 12);
    EXPECT_TRUE(Configuration::boolForKeyPath("limits.on"));
    EXPECT_EQ(Configuration::stringForKeyPath("hosts.missing", "fallback"), "fallback");
    EXPECT_EQ(Configuration::stringForKeyPath("hosts.gateway.deeper", "none"), "none");

    Configuration::setOverride("hosts.gateway", Value("override.test"));
    EXPECT_EQ(Configuration::stringForKeyPath("hosts.gateway"), "override.test");
    Configuration::clearOverrides();
    EXPECT_EQ(Configuration::stringForKeyPath("hosts.gateway"), "gw.test");

    std::ofstream(file) << "[1, 2";
    auto st = Configuration::reload();
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(Configuration::stringForKeyPath("hosts.gateway", "absent"), "absent");
    ApplicationEnvironment::setConfigurationFile("");
}

}  // namespace
