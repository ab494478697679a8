// What the portal tests share: the page kit's view fixture (virtual clock, window, loopback
// server with a URL cache of the test's own), the time zone pinned, the main web host
// pointed at the loopback server, the built-in documents in the test bundle with their
// hosts rewritten to it, and a main screen stand-in (toolbar container, the top-up entry)
// registered under the main screen's name.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDPageKit/PageModelTestSupport.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/Storage/Configuration.h"
#include "Support/QDUI/TransitionStyleRecorder.h"

// The main screen: a toolbar container whose content is whatever the test gives it, the
// portal it names, and a record of the top-up modules it is asked for.
class QDXMainViewController : public UIViewController {
    QD_CLASS(QDXMainViewController, UIViewController)
public:
    std::shared_ptr<QDToolbarController> toolbar = std::make_shared<QDToolbarController>();
    std::shared_ptr<UIViewController> portal;
    std::vector<int64_t> chargeTypes;

    void viewDidLoad() override;
    // The toolbar container hears what the main screen hears, as under the real main screen.
    void viewWillAppear(bool animated) override { toolbar->viewWillAppear(animated); }
    void viewDidAppear(bool animated) override { toolbar->viewDidAppear(animated); }
    void viewWillDisappear(bool animated) override { toolbar->viewWillDisappear(animated); }
    void viewDidDisappear(bool animated) override { toolbar->viewDidDisappear(animated); }
    std::shared_ptr<QDToolbarController> toolbarController() const { return toolbar; }
    std::shared_ptr<UIViewController> portalViewController() const { return portal; }
    void showChargeControllerWithChargeType(int64_t type) { chargeTypes.push_back(type); }
};

// A plain screen "controller" URLs make in the tests.
class PortalTestScreen : public UIViewController {
    QD_CLASS(PortalTestScreen, UIViewController)
public:
    std::string name;
    void setName(const std::string& text) { name = text; }
};

// An error overlay somewhere in the view's tree.
inline bool portalHoldsErrorView(const std::shared_ptr<UIView>& view) {
    if (std::dynamic_pointer_cast<QDErrorView>(view)) return true;
    for (const auto& subview : view->subviews())
        if (portalHoldsErrorView(subview)) return true;
    return false;
}

// What the loopback server answers for one path: a body with a status, counted.
class PortalServedPath {
public:
    void answer(std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        body_ = std::move(body);
        status_ = status;
    }
    void fail() { answer("offline", 503); }
    void reset() {
        std::lock_guard lock(mutex_);
        body_ = "offline";
        status_ = 503;
        requests_ = 0;
    }
    TestHTTPResponse respond() {
        std::lock_guard lock(mutex_);
        ++requests_;
        return TestHTTPResponse::text(body_, status_);
    }
    int requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    mutable std::mutex mutex_;
    std::string body_ = "offline";
    int status_ = 503;
    int requests_ = 0;
};

class PortalTest : public PageModelTest {
protected:
    static constexpr const char* kPortalPath = "/go/rgn/quenda4ipad/portal_configuration.php";
    static constexpr const char* kHomePath = "/go/rgn/quenda4ipad/home.php";
    static constexpr const char* kFeaturedPath = "/go/rgn/quenda4ipad/featured_categories.php";
    static constexpr const char* kBuiltInHost = "https://www.quenda.example";

    std::shared_ptr<PortalServedPath> portalAnswers = std::make_shared<PortalServedPath>();
    std::shared_ptr<PortalServedPath> homeAnswers = std::make_shared<PortalServedPath>();
    std::shared_ptr<PortalServedPath> featuredAnswers = std::make_shared<PortalServedPath>();
    std::shared_ptr<QDXMainViewController> main;

    void SetUp() override {
        repositoryResources_ = ApplicationEnvironment::resourcesDirectory();
        PageModelTest::SetUp();
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Asia/Shanghai"));
        Configuration::setOverride("hosts.mainWebBaseURL", Value(server.url("")));
        for (auto [path, answers] : {std::pair{kPortalPath, portalAnswers}, std::pair{kHomePath, homeAnswers},
                                     std::pair{kFeaturedPath, featuredAnswers}})
            server.route(path, [answers = answers](const TestHTTPRequest&) { return answers->respond(); });
        for (const char* name : {"portal_configuration.json", "home.json", "featured_categories.json"})
            writeBundleFile(name, repositoryResourceForServer(name));
        for (const char* name : {"portal_home_banner_1.png", "portal_home_banner_2.png"})
            writeBundleFile(name, repositoryResource(name));
        main = std::make_shared<QDXMainViewController>();
        UIViewControllerQDAdditions::addQdChildViewController(*main, main->toolbar);
        QDXVozContainerHelper::setMainViewController(main);
        QDOrientation::setRootViewController(main);
    }
    void TearDown() override {
        QDXVozContainerHelper::setMainViewController(nullptr);
        QDOrientation::setRootViewController(std::make_shared<UIViewController>());
        NSTimeZone::setDefaultTimeZone(nullptr);
        PageModelTest::TearDown();
    }

    // A file of the repository's resources as text.
    std::string repositoryResource(const std::string& name) const {
        std::ifstream in(repositoryResources_ + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A built-in document with the built-in main web host replaced by the loopback server's,
    // also where it is written percent-encoded once or twice (URLs inside URLs).
    std::string repositoryResourceForServer(const std::string& name) const {
        auto encoded = [](std::string text) {
            text = NSString::stringByReplacingOccurrencesOfString(text, ":", "%3A");
            return NSString::stringByReplacingOccurrencesOfString(text, "/", "%2F");
        };
        auto twice = [&](const std::string& text) {
            return NSString::stringByReplacingOccurrencesOfString(encoded(text), "%", "%25");
        };
        std::string text = repositoryResource(name);
        const std::string origin = server.url("");
        text = NSString::stringByReplacingOccurrencesOfString(text, twice(kBuiltInHost), twice(origin));
        text = NSString::stringByReplacingOccurrencesOfString(text, encoded(kBuiltInHost), encoded(origin));
        return NSString::stringByReplacingOccurrencesOfString(text, kBuiltInHost, origin);
    }
    static void writeBundleFile(const std::string& name, const std::string& text) {
        std::ofstream(ApplicationEnvironment::resourcesDirectory() + "/" + name, std::ios::binary) << text;
    }
    // The text the URL cache holds for a URL ("" when none).
    std::string cachedText(const std::string& url) {
        auto data = cache->dataForURL(url);
        return data ? std::string(data->begin(), data->end()) : std::string();
    }
    // Moves the virtual clock and lets the loopback answers of what it started arrive.
    void advance(double seconds) {
        clock->advance(seconds);
        NSRunLoop::mainRunLoop()->runUntilIdle();
        // Network loads end in real time; their time-outs read the virtual clock.
        runUntil([this] { return queue->loadingCount() == 0 && HTTPEngine::shared().activeTransferCount() == 0; });
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }

private:
    std::string repositoryResources_;
};
