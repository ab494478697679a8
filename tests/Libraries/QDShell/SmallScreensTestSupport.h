// Set-up of the tests of the shell's small screens: the loopback gateway with the
// virtual clock, the app's look, a window whose root controller is the root orientation's
// record, and a bundle of the application's resources (copies of the repository's files)
// with an Info.plist of the test's versions.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Platform/Packages/ProgressHUD/ProgressHUD.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/Gateway/LoopbackGatewayTest.h"
#include "Support/QDUI/AppScreenLook.h"

namespace small_screens_test {

class SmallScreensTest : public gateway_test::LoopbackGatewayTest {
protected:
    std::shared_ptr<UIWindow> window;
    std::string repositoryResources;
    int bundles = 0;

    void SetUp() override {
        LoopbackGatewayTest::SetUp();
        repositoryResources = NSBundle::mainBundle()->resourcePath();
        useBundleWithVersions("1.2.0", "1.2");
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        UIApplication::sharedApplication()->resetForTesting();
        UIApplication::sharedApplication()->setStatusBarHidden(true);
        installAppScreenLook();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        main->runUntilIdle();
    }

    void TearDown() override {
        window->setHidden(true);
        window.reset();
        main->runUntilIdle();
        QDOrientation::setRootViewController(nullptr);
        removeAppScreenLook();
        UIApplication::sharedApplication()->resetForTesting();
        TextMeasurer::setShared(nullptr);
        ApplicationEnvironment::setResourcesDirectory("");
        LoopbackGatewayTest::TearDown();
    }

    // The application's resources with this bundle version and short version string; the
    // other resources are the repository's (a name in `leaveOut` is left out).
    void useBundleWithVersions(const std::string& version, const std::string& shortVersion,
                               const std::string& leaveOut = "") {
        namespace fs = std::filesystem;
        const std::string folder = home.path() + "/SmallScreensBundle" + std::to_string(++bundles);
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(repositoryResources)) {
            const std::string name = entry.path().filename().string();
            if (name == "Info.plist" || name == leaveOut) continue;
            fs::copy(entry.path(), folder + "/" + name, fs::copy_options::recursive);
        }
        std::ofstream(folder + "/Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            << "<key>CFBundleVersion</key><string>" << version << "</string>"
            << "<key>CFBundleShortVersionString</key><string>" << shortVersion << "</string></dict></plist>\n";
        ApplicationEnvironment::setResourcesDirectory(folder);
        UIImage::setResourceDirectories({folder});
    }

    // Puts the controller at the window's root (and the root orientation's record).
    void showAtRoot(const std::shared_ptr<UIViewController>& controller) {
        window->setRootViewController(controller);
        QDOrientation::setRootViewController(controller);
        main->runUntilIdle();
    }

    void rotate(UIInterfaceOrientation orientation) {
        if (UIApplication::sharedApplication()->statusBarOrientation() == orientation) return;
        ASSERT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(orientation));
        advance(1);  // past the rotation's animation
    }

    static std::shared_ptr<ProgressHUD> hud() { return QDProgressHUDHelper::sharedHUDHelper()->hud(); }
};

}  // namespace small_screens_test
