// The version check against a loopback server: the address with the client
// identification, the answers that need an update (versions compared as versions),
// and the answers that fail.
#include "ShellTestSupport.h"

#include <filesystem>
#include <fstream>

#include "Libraries/QDShell/QDXCheckVersionModel.h"
#include "Libraries/QDShell/SystemHelper.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/NSUserDefaults.h"

using namespace shell_test;

namespace {

// A served JSON document answers the model's check, and the recorder logs the model's delegate
// events (finish, fail, cancel) and errors.
class VersionCheck : public ShellTest {
protected:
    // The default answer, with version, notes and update address, is used by tests that set no
    // other.
    ServedDocument document{R"({"version": "2.1", "notes": "修复问题", "update_url": "itms-apps://store/app/1"})"};
    std::shared_ptr<QDXCheckVersionModel> model = std::make_shared<QDXCheckVersionModel>();
    std::shared_ptr<ModelEventRecorder> recorder = std::make_shared<ModelEventRecorder>();
    // Counts the bundle folders made by runVersion, so each call writes a new folder.
    int resourceFolders = 0;

    void SetUp() override {
        ShellTest::SetUp();
        document.serveAt(server, SystemHelper::kCheckVersionPath);
        // The document is served before the delegate is added, so the first check already finds an
        // answer.
        model->addDelegate(recorder);
    }

    void TearDown() override {
        // Resets the resources directory and configuration file so later tests use the default
        // bundle again.
        document.release();
        ApplicationEnvironment::setResourcesDirectory("");
        ApplicationEnvironment::setConfigurationFile("");
        ShellTest::TearDown();
    }

    // The running application becomes this version (a bundle of its own, with the same configuration).
    void runVersion(const std::string& version) {
        // On the first call only, the current configuration file is set explicitly, so moving the
        // resources directory keeps the same configuration.
        if (resourceFolders == 0) ApplicationEnvironment::setConfigurationFile(ApplicationEnvironment::configurationFile());
        std::string folder = home.path() + "/Bundle" + std::to_string(++resourceFolders);
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>CFBundleVersion</key><string>"
            << version << "</string></dict></plist>\n";
        ApplicationEnvironment::setResourcesDirectory(folder);
        // This ASSERT returns only from the helper; the calling test carries on after a failure.
        ASSERT_EQ(SystemHelper::appVersion(), version);
    }

    void checkToTheEnd() {
        // Starts one check and waits until the recorder sees the model end.
        ASSERT_TRUE(loadToTheEnd(*recorder, [&] { model->check(); }));
    }
};

}  // namespace

TEST_F(VersionCheck, TheServersVersionIsComparedComponentByComponent) {
    struct Case {
        const char* running;
        std::string answer;
        bool update;
    };
    // Compared as numbers per component: "1.10" beats "1.9" and "10.0" beats "9.0", and "2.0.1"
    // beats "2.0". "2" against "2.0" needs no update, and an empty or missing version needs none
    // either.
    const Case cases[] = {
        {"2.0", R"({"version": "2.1", "update_url": "itms-apps://store/app/1"})", true},
        {"2.0", R"({"version": "2.0"})", false},
        {"1.9", R"({"version": "1.10"})", true},
        {"9.0", R"({"version": "10.0"})", true},
        {"2.0", R"({"version": "2.0.1"})", true},
        {"2.0", R"({"version": "2"})", false},
        {"2.1", R"({"version": "2.0.9"})", false},
        {"2.0", R"({"version": ""})", false},
        {"2.0", R"({"notes": "没有版本"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.running) + " against " + c.answer);
        runVersion(c.running);
        document.set(c.answer);
        checkToTheEnd();
        // Each of these answers finishes rather than fails, including the one without a version.
        ASSERT_EQ(recorder->log.back(), "finish");
        EXPECT_EQ(model->needUpdate(), c.update);
    }
}

TEST_F(VersionCheck, AnAnswerKeepsItsNoticeAndAddress) {
    checkToTheEnd();
    EXPECT_EQ(model->newestVersion(), "2.1");
    EXPECT_EQ(model->updateNotice(), "修复问题");
    ASSERT_NE(model->updateURL(), nullptr);
    EXPECT_EQ(model->updateURL()->absoluteString(), "itms-apps://store/app/1");

    // A new answer replaces all three fields, so notes and address missing from it become none.
    document.set(R"({"version": "3.0"})");
    checkToTheEnd();
    EXPECT_EQ(model->newestVersion(), "3.0");
    EXPECT_EQ(model->updateNotice(), std::nullopt);
    EXPECT_EQ(model->updateURL(), nullptr) << "no address, so no offer to update";
}

TEST_F(VersionCheck, TheAddressCarriesTheClientIdentification) {
    const std::string identification = SystemHelper::userIdentifierString();
    // Without a configured address, the identification follows "?". With the defaults address,
    // which already has a query, it is appended after "&".
    EXPECT_EQ(QDXCheckVersionModel::checkVersionURLString(),
              server.url(SystemHelper::kCheckVersionPath) + "?" + identification);
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObjectForKey(Value(server.url(std::string(SystemHelper::kCheckVersionPath) + "?ipad=1")),
                              "appconfig_check_version_url");
    EXPECT_EQ(QDXCheckVersionModel::checkVersionURLString(),
              server.url(std::string(SystemHelper::kCheckVersionPath) + "?ipad=1&") + identification);

    checkToTheEnd();
    auto query = server.lastRequest().queryItems();
    EXPECT_EQ(query["ipad"], "1");
    // The identification string takes the form "client=" plus the client parameter.
    EXPECT_EQ("client=" + query["client"], identification);
    EXPECT_EQ(cache->hasDataForURL(QDXCheckVersionModel::checkVersionURLString()), false) << "never cached";
}

TEST_F(VersionCheck, AnAnswerThatIsNoJSONObjectFails) {
    // Loads a valid answer first, so every failing answer below can be checked against a known
    // version.
    checkToTheEnd();
    for (const char* body : {"[\"2.1\"]", "null", "<html>维护中</html>", ""}) {
        SCOPED_TRACE(body);
        document.set(body);
        // Errors are cleared each round, so a size of 1 counts only this round's error.
        recorder->errors.clear();
        checkToTheEnd();
        ASSERT_EQ(recorder->log.back(), "fail");
        ASSERT_EQ(recorder->errors.size(), 1u);
        EXPECT_EQ(recorder->errors[0]->domain(), QDXCheckVersionModel::kErrorDomain);
        EXPECT_EQ(recorder->errors[0]->code(), 0);
        EXPECT_TRUE(recorder->errors[0]->userInfo().isNil());
        EXPECT_EQ(model->newestVersion(), "2.1") << "the last answer stays";
    }
}

TEST_F(VersionCheck, ANewCheckReplacesOneInFlight) {
    // Holding the answer keeps the first check in flight while the second starts. Opening the gate
    // then yields one finish and one cancel, and running until idle catches any late events.
    auto gate = document.hold();
    model->check();
    model->check();
    gate->open();
    ASSERT_TRUE(runUntil([&] { return recorder->count("finish") == 1; }));
    main->runUntilIdle();
    EXPECT_EQ(recorder->count("finish"), 1u);
    EXPECT_EQ(recorder->count("cancel"), 1u);
}
