// The application runner without a display: options, start-up with the application's
// delegate in the configured orientation, pointer presses routed to the main screen's
// toolbar through the turned display, and the snapshot file.
#include <gtest/gtest.h>

#include "App/ApplicationRunner.h"
#include <sys/stat.h>

#include <csignal>
#include <map>

#include "App/AppDelegate.h"
#include "App/TouchRouter.h"
#include "BeaconRetries.h"
#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDNavigationDelegateHelper.h"
#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDUtility/Plist.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/Renderer/DisplayGeometry.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/Renderer/RenderedView.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

namespace {

std::vector<const char*> argv(std::initializer_list<const char*> args) {
    std::vector<const char*> v{"quenda"};
    v.insert(v.end(), args.begin(), args.end());
    return v;
}

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = VirtualClock::install();
        UIApplication::sharedApplication()->resetForTesting();
        Configuration::setOverride("device.orientation", 3);
        Configuration::setOverride("device.screenScale", 1.0);
        // Every host on a closed loopback port: the start-up's requests fail at once.
        for (const char* key : {"hosts.mainWebBaseURL", "hosts.mobileHomeBaseURL", "hosts.pushRegistrationBaseURL",
                                "serviceClient.gatewayURL", "serviceClient.openPlatformURL"})
            Configuration::setOverride(key, Value("http://127.0.0.1:9"));
        // The crash handler the start-up turns on would outlive the test.
        for (int s : {SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS, SIGPIPE}) sigaction(s, nullptr, &savedSignals[s]);
    }
    void TearDown() override {
        NSRunLoop::mainRunLoop()->runUntilIdle();
        if (auto delegate = std::dynamic_pointer_cast<AppDelegate>(UIApplication::sharedApplication()->delegate()))
            delegate->window()->setRootViewController(nullptr);
        QDXVozContainerHelper::setMainViewController(nullptr);
        QDOrientation::setRootViewController(std::make_shared<UIViewController>());
        UIApplication::sharedApplication()->resetForTesting();
        Configuration::clearOverrides();
        UIScreen::mainScreen()->setScale(1);
        for (auto& [s, action] : savedSignals) sigaction(s, &action, nullptr);
        // The start-up's beacons fail on the closed port and would be sent again in later tests.
        beacon_test::endBeaconRetries();
        Clock::setCurrent(nullptr);
    }
    // Launched as the application is: the runner makes the delegate by its class name.
    std::shared_ptr<QDXMainViewController> launchMain() {
        EXPECT_TRUE(ApplicationRunner::launch(ApplicationRunner::kDelegateClassName).ok());
        NSRunLoop::mainRunLoop()->runUntilIdle();
        auto delegate = std::dynamic_pointer_cast<AppDelegate>(UIApplication::sharedApplication()->delegate());
        if (!delegate || !delegate->window()) return nullptr;
        return std::dynamic_pointer_cast<QDXMainViewController>(delegate->window()->rootViewController());
    }
    static std::shared_ptr<UIView> toolbarEntry(QDXMainViewController& main, int32_t index) {
        return main.toolbarController()->toolbar()->itemViews().at(size_t(index));
    }
    static int32_t selectedEntry(QDXMainViewController& main) { return main.toolbarController()->toolbar()->selectedIndex(); }
    // Where a view's centre is on the display.
    static CGPoint displayCentre(const UIView& view) {
        CGRect b = view.bounds();
        CGPoint screen = view.convertPointToView({CGRectGetMidX(b), CGRectGetMidY(b)}, nullptr);
        return DisplayGeometry::current().displayPointForScreenPoint(screen);
    }

    TemporaryHome home;
    std::shared_ptr<VirtualClock> clock;
    std::map<int, struct sigaction> savedSignals;
};

}  // namespace

TEST_F(RunnerTest, OptionsTable) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        std::optional<std::string> snapshot;
        double delay;
    } cases[] = {
        {argv({}), true, std::nullopt, RunnerOptions::kDefaultSnapshotDelay},
        {argv({"--snapshot", "out.png"}), true, "out.png", 5},
        {argv({"--snapshot=out.png", "--snapshot-delay=0.5"}), true, "out.png", 0.5},
        {argv({"--home", "/tmp/h", "--config=c.json", "--snapshot-delay", "10"}), true, std::nullopt, 10},
        {argv({"--snapshot"}), false, std::nullopt, 0},
        {argv({"--snapshot="}), false, std::nullopt, 0},
        {argv({"--snapshot-delay", "soon"}), false, std::nullopt, 0},
        {argv({"--snapshot-delay", "-1"}), false, std::nullopt, 0},
        {argv({"--snapshot-delay", "5000"}), false, std::nullopt, 0},
        {argv({"--snapshot-delay", "nan"}), false, std::nullopt, 0},
        {argv({"--frobnicate"}), false, std::nullopt, 0},
        {argv({"stray"}), false, std::nullopt, 0},
    };
    for (auto& c : cases) {
        auto parsed = RunnerOptions::parse(int(c.args.size()), c.args.data());
        std::string shown = c.args.size() > 1 ? c.args[1] : "(none)";
        ASSERT_EQ(parsed.ok(), c.ok) << shown;
        if (!c.ok) continue;
        EXPECT_EQ(parsed->snapshotPath, c.snapshot) << shown;
        EXPECT_EQ(parsed->snapshotDelay, c.delay) << shown;
    }
    auto help = argv({"--help"});
    EXPECT_TRUE(RunnerOptions::parse(int(help.size()), help.data())->help);
}

TEST_F(RunnerTest, LaunchShowsTheMainScreenInTheConfiguredLandscape) {
    auto screen = launchMain();
    ASSERT_TRUE(screen);
    EXPECT_EQ(UIApplication::sharedApplication()->statusBarOrientation(), UIInterfaceOrientationLandscapeRight);
    EXPECT_EQ(DisplayGeometry::current().size().width, 1024);
    // The root view is sized for landscape below the status bar.
    EXPECT_EQ(screen->view()->bounds().size.width, 1024);
    EXPECT_EQ(screen->view()->bounds().size.height, 748);
    EXPECT_EQ(selectedEntry(*screen), QDXMainViewController::kHomeIndex);
    auto unknown = ApplicationRunner::launch("NoSuchDelegate");
    EXPECT_FALSE(unknown.ok());
}

TEST_F(RunnerTest, StartUpTrustsTheCertificateFilesTheConfigurationNames) {
    auto certificate = TestCertificate::selfSigned({"127.0.0.1"});
    TestHTTPServer secure(certificate);
    secure.route("/ping", [](const TestHTTPRequest&) { return TestHTTPResponse::text("trusted"); });
    auto fetch = [&] {
        auto request = HTTPRequest::requestWithURL(NSURL::URLWithString(secure.url("/ping")));
        request->startSynchronous();
        return request;
    };
    HTTPEngine::shared().removeAdditionalTrustedCertificates();
    EXPECT_NE(fetch()->error(), nullptr) << "a certificate nobody named is refused";

    // Beside the server's own: a file that is not there and one that holds no certificate,
    // which are left out without stopping the start-up.
    const std::string named = home.path() + "/server.pem", junk = home.path() + "/junk.pem";
    ASSERT_TRUE(AtomicFile::write(named, certificate.certificatePEM(), 0644));
    ASSERT_TRUE(AtomicFile::write(junk, "not a certificate", 0644));
    Configuration::setOverride("network.trustedCertificateFiles",
                               Value::array({Value(home.path() + "/missing.pem"), Value(junk), Value(int64_t(7)), Value(named)}));
    ASSERT_TRUE(launchMain());
    auto trusted = fetch();
    ASSERT_EQ(trusted->error(), nullptr) << trusted->error()->localizedDescription();
    EXPECT_EQ(trusted->responseString(), "trusted");
    HTTPEngine::shared().removeAdditionalTrustedCertificates();
}

// Every unusable entry of the trusted certificates is said on the console, none skipped in
// silence, and none holds the start-up: a named pipe is refused at once (a read would wait
// for a writer for ever), a file of garbage between the markers is left out, and a setting
// that is no list of paths is reported as such.
TEST_F(RunnerTest, StartUpReportsEveryUnusableTrustedCertificateEntry) {
    auto certificate = TestCertificate::selfSigned({"127.0.0.1"});
    const std::string pipe = home.path() + "/pipe.pem", garbage = home.path() + "/garbage.pem",
                      mixed = home.path() + "/mixed.pem";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string garbageBlock = "-----BEGIN CERTIFICATE-----\nthis is no certificate at all\n-----END CERTIFICATE-----\n";
    ASSERT_TRUE(AtomicFile::write(garbage, garbageBlock, 0644));
    ASSERT_TRUE(AtomicFile::write(mixed, certificate.certificatePEM() + garbageBlock, 0644));
    struct Case {
        const char* what;
        Value setting;
        std::vector<std::string> said;  // what the console says, in order
    };
    const Case cases[] = {
        {"bad entries",
         Value::array({Value(pipe), Value(garbage), Value(mixed), Value::null(), Value(int64_t(7))}),
         {pipe + ": Not a regular file", garbage + ": 1 of its 1 certificates cannot be read",
          mixed + ": 1 of its 2 certificates cannot be read", "entry 3 is no file path (null)",
          "entry 4 is no file path (7)"}},
        {"a number", Value(int64_t(12)), {"network.trustedCertificateFiles is no list of certificate files (12)"}},
        {"null", Value::null(), {"network.trustedCertificateFiles is no list of certificate files (null)"}},
    };
    for (const Case& c : cases) {
        HTTPEngine::shared().removeAdditionalTrustedCertificates();
        Configuration::setOverride("network.trustedCertificateFiles", c.setting);
        testing::internal::CaptureStderr();
        const bool launched = ApplicationRunner::launch(ApplicationRunner::kDelegateClassName).ok();
        const std::string console = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(launched) << c.what;
        size_t at = 0;
        for (const std::string& said : c.said) {
            const size_t found = console.find(said, at);
            EXPECT_NE(found, std::string::npos) << c.what << ": " << said << "\nin: " << console;
            if (found != std::string::npos) at = found + said.size();
        }
    }
    HTTPEngine::shared().removeAdditionalTrustedCertificates();
}

TEST_F(RunnerTest, StartUpInstallsThePictureRewriteAndTheNavigationHelper) {
    Configuration::setOverride("device.screenScale", 2.0);
    ASSERT_TRUE(launchMain());
    // A retina screen: every URL image view asks for the retina size of a known picture size.
    ASSERT_TRUE(Plist::instance()->retinaDisplay());
    EXPECT_EQ(RemoteImageView::rewrittenURLPath("http://127.0.0.1/a.jpg_160x160.jpg"), "http://127.0.0.1/a.jpg_310x310.jpg");
    EXPECT_EQ(RemoteImageView::rewrittenURLPath("http://127.0.0.1/a.png"), "http://127.0.0.1/a.png");

    // Navigation controllers report to the helper, which passes events on only while enabled.
    struct Recorder : UINavigationControllerDelegate {
        int shown = 0;
        void navigationControllerDidShowViewControllerAnimated(UINavigationController*, UIViewController*, bool) override {
            ++shown;
        }
    };
    auto recorder = std::make_shared<Recorder>();
    auto helper = QDNavigationDelegateHelper::sharedHelper();
    helper->registerDelegate(recorder);
    auto nav = UINavigationController::navigationControllerWithRootViewController(std::make_shared<UIViewController>());
    nav->view();
    nav->pushViewControllerAnimated(std::make_shared<UIViewController>(), false);
    EXPECT_EQ(recorder->shown, 0);
    helper->setEnabled(true);
    nav->popViewControllerAnimated(false);
    helper->setEnabled(false);
    helper->unregisterDelegate(recorder);
    EXPECT_EQ(recorder->shown, 1);
}

TEST_F(RunnerTest, PressesOnTheDisplayReachTheToolbarThroughTheTurn) {
    auto screen = launchMain();
    ASSERT_TRUE(screen);
    auto history = std::dynamic_pointer_cast<UIButton>(toolbarEntry(*screen, QDXMainViewController::kHistoryIndex));
    ASSERT_TRUE(history);
    TouchRouter router;
    CGPoint centre = displayCentre(*history);
    // Along the top of the landscape display, as drawn.
    EXPECT_LT(centre.y, 20 + 50);
    ASSERT_TRUE(router.press(centre));
    EXPECT_TRUE(history->isHighlighted());
    router.release(centre);
    EXPECT_EQ(selectedEntry(*screen), QDXMainViewController::kHistoryIndex);
    // The toolbar takes no taps while its mark moves.
    clock->advance(1);
    // A cancelled touch on the home entry does nothing.
    auto home = toolbarEntry(*screen, QDXMainViewController::kHomeIndex);
    ASSERT_TRUE(router.press(displayCentre(*home)));
    router.cancel();
    EXPECT_FALSE(router.isTouching());
    EXPECT_EQ(selectedEntry(*screen), QDXMainViewController::kHistoryIndex);

    // After turning to portrait the home entry is found where it is drawn now.
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
    NSRunLoop::mainRunLoop()->runUntilIdle();
    CGPoint portrait = displayCentre(*home);
    EXPECT_LT(portrait.x, 384);
    EXPECT_TRUE(router.press(portrait));
    router.release(portrait);
    EXPECT_EQ(selectedEntry(*screen), QDXMainViewController::kHomeIndex);
}

TEST_F(RunnerTest, SnapshotWritesTheDisplayWithTheScreen) {
    auto screen = launchMain();
    ASSERT_TRUE(screen);
    std::string path = home.path() + "/window.png";
    ASSERT_TRUE(ApplicationRunner::runThenSnapshot(0, path).ok());
    auto image = UIImage::imageWithContentsOfFile(path);
    ASSERT_TRUE(image);
    RenderedView shot(image->CGImage());
    shot.save("RunnerTest_Snapshot");
    EXPECT_EQ(image->CGImage()->width(), 1024);
    EXPECT_EQ(image->CGImage()->height(), 768);
    // The toolbar's entries are drawn: each differs from its own corner in many pixels.
    for (int32_t index : {QDXMainViewController::kHomeIndex, QDXMainViewController::kCartIndex,
                          QDXMainViewController::kHistoryIndex}) {
        auto view = toolbarEntry(*screen, index);
        CGRect r = view->convertRectToView(view->bounds(), nullptr);
        CGRect onDisplay = CGRectApplyAffineTransform(r, DisplayGeometry::current().screenToDisplay());
        CGPixel corner = shot.at(int(onDisplay.origin.x) + 1, int(onDisplay.origin.y) + 1);
        EXPECT_GT(shot.countDiffering(onDisplay, corner, 40), 50) << index;
    }
    EXPECT_FALSE(ApplicationRunner::runThenSnapshot(0, home.path() + "/missing/window.png").ok());
}
