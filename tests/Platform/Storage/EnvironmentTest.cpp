#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>

#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/AtomicFile.h"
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

// A built-in document is written for the shipped hosts: the hosts a deployment names in their
// place take theirs, as written, in a query, in a query inside a query and after "tablepage://";
// what only resembles them stays.
TEST(Environment, ABuiltInDocumentTakesTheConfiguredHosts) {
    TemporaryHome home;
    const std::string resources = home.path() + "/Resources";
    fs::create_directories(resources);
    std::ofstream(resources + "/Configuration.json")
        << R"({"hosts": {"web": "https://www.shop.example", "same": "https://same.shop.example", "bare": "api.shop.example",)"
        << R"( "based": "https://m.shop.example/base", "odd": "https://odd.shop.example"}})";
    const std::string file = home.path() + "/config.json";
    std::ofstream(file) << R"({"hosts": {"web": "http://127.0.0.1:4100/", "same": "https://same.shop.example",)"
                        << R"( "bare": "127.0.0.1:4101", "based": "http://127.0.0.1:4102/base", "odd": "http://"}})";
    ApplicationEnvironment::setResourcesDirectory(resources);
    ApplicationEnvironment::setConfigurationFile(file);
    const std::pair<const char*, const char*> kCases[] = {
        {R"({"url": "https://www.shop.example/go/home.php"})", R"({"url": "http://127.0.0.1:4100/go/home.php"})"},
        {"https://www.shop.example", "http://127.0.0.1:4100"},
        {"https://www.shop.example?x=1#top", "http://127.0.0.1:4100?x=1#top"},
        {"a?u=https%3A%2F%2Fwww.shop.example%2Fhome.php", "a?u=http%3A%2F%2F127.0.0.1%3A4100%2Fhome.php"},
        {"a?c=%5B%22https%253A%252F%252Fwww.shop.example%252Fhome.php%22%5D",
         "a?c=%5B%22http%253A%252F%252F127.0.0.1%253A4100%252Fhome.php%22%5D"},
        {"tablepage://www.shop.example/go/category.php?cid=1", "tablepage://127.0.0.1:4100/go/category.php?cid=1"},
        // Alike but not the same origin, an origin the deployment keeps, a bare host, a base with a
        // path, a configured value with no host.
        {"https://www.shop.example.cn/a https://www.shop.examples", "https://www.shop.example.cn/a https://www.shop.examples"},
        {"http://www.shop.example/a", "http://www.shop.example/a"},
        {"https://same.shop.example/a", "https://same.shop.example/a"},
        {"api.shop.example/x", "api.shop.example/x"},
        {"https://m.shop.example/base/a", "https://m.shop.example/base/a"},
        {"https://odd.shop.example/a", "https://odd.shop.example/a"},
        {"", ""},
    };
    for (const auto& [written, served] : kCases) EXPECT_EQ(Configuration::withConfiguredHosts(written), served) << written;
    // With the shipped file in use, nothing moves.
    ApplicationEnvironment::setConfigurationFile("");
    EXPECT_EQ(Configuration::withConfiguredHosts("https://www.shop.example/a"), "https://www.shop.example/a");
    ApplicationEnvironment::setResourcesDirectory("");
}

// Runs the read on a thread of its own and answers it, or nullopt when it still waits after
// a long while (then a writer on the pipe lets it go, so that the test can end).
template <class Read>
auto environmentReadWithoutWaiting(const std::string& pipe, Read read) -> std::optional<decltype(read())> {
    auto reading = std::async(std::launch::async, read);
    if (reading.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return reading.get();
    int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    reading.wait();
    if (writer >= 0) ::close(writer);
    return std::nullopt;
}

// A named pipe or a device given as a file (a configuration, a certificate) is refused at
// once, as any unusable file: opening a pipe for reading would wait for a writer for ever.
TEST(Environment, APipeOrADeviceGivenAsAFileIsRefusedAtOnce) {
    TemporaryHome home;
    const std::string pipe = home.path() + "/config.fifo";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {pipe, std::string("/dev/null"), home.path()}) {
        auto read = environmentReadWithoutWaiting(pipe, [&] { return AtomicFile::read(path); });
        ASSERT_TRUE(read) << path << ": the read waits for a writer";
        ASSERT_FALSE(read->ok()) << path;
        EXPECT_NE(read->error()->localizedDescription().find("Not a regular file"), std::string::npos)
            << read->error()->localizedDescription();
    }
    ApplicationEnvironment::setConfigurationFile(pipe);
    auto reloaded = environmentReadWithoutWaiting(pipe, [] { return Configuration::reload(); });
    ApplicationEnvironment::setConfigurationFile("");
    ASSERT_TRUE(reloaded) << "the configuration waits for a writer";
    EXPECT_FALSE(reloaded->ok());
}

}  // namespace
