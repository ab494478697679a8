// What the container tests share: a fresh home (the containers report page enters and
// leaves to the usage tracker, which writes below it; its uploads would go to a closed
// loopback port), and child controllers that write what happens to them into one log:
// appearance and rotation calls, page enters and leaves, and whatever the test adds
// (delegate messages, completions).
//
// A page enter asks the page for its data (the record carries it); a page leave does
// not while the tracker closes pages automatically on the next enter, which is its
// default. So a page call that asks for the data is logged as "enter X", one that does
// not as "leave X".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDSDK/Classes/UserTrack/UIViewController+QDUserTrack.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/TemporaryHome.h"
#include "QDUITestSupport.h"

namespace container_test {

class ContainerLog {
public:
    void add(const std::string& entry) {
        settle();
        entries_.push_back(entry);
    }
    // Whatever was logged since the last take.
    std::vector<std::string> take() {
        settle();
        return std::exchange(entries_, {});
    }
    // The tracker asks every page it is given whether it reports itself.
    void pageCalled(const std::string& name) {
        settle();
        pendingPage_ = name;
    }
    // ... and an enter then asks for its data.
    void pageDataAsked(const std::string& name) {
        if (pendingPage_ != name) return;
        entries_.push_back("enter " + name);
        pendingPage_.reset();
    }

private:
    void settle() {
        if (!pendingPage_) return;
        entries_.push_back("leave " + *pendingPage_);
        pendingPage_.reset();
    }
    std::vector<std::string> entries_;
    std::optional<std::string> pendingPage_;
};

// A screen that logs its appearance and rotation calls and its page calls.
class LoggingScreen : public UIViewController, public QDUserTrackPage {
    QD_CLASS(LoggingScreen, UIViewController)
public:
    LoggingScreen() = default;
    LoggingScreen(std::string name, std::shared_ptr<ContainerLog> log) : name_(std::move(name)), log_(std::move(log)) {}

    const std::string& name() const { return name_; }
    // Orientations it refuses.
    bool refusesLandscape = false;

    void viewWillAppear(bool animated) override { log("will-appear", animated); }
    void viewDidAppear(bool animated) override { log("did-appear", animated); }
    void viewWillDisappear(bool animated) override { log("will-disappear", animated); }
    void viewDidDisappear(bool animated) override { log("did-disappear", animated); }
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation o) const override {
        return !(refusesLandscape && UIInterfaceOrientationIsLandscape(o));
    }
    void willRotateToInterfaceOrientationDuration(UIInterfaceOrientation, double) override {
        if (log_) log_->add("will-rotate " + name_);
    }
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation) override {
        if (log_) log_->add("did-rotate " + name_);
    }
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation, double) override {
        if (log_) log_->add("will-animate-rotation " + name_);
    }

    Value dataForUserTrack() const override {
        if (log_) log_->pageDataAsked(name_);
        return Value::dictionary({{"_pageName_", name_}});
    }
    bool userTrackManually() const override {
        if (log_) log_->pageCalled(name_);
        return false;
    }

private:
    void log(const char* what, bool animated) {
        if (log_) log_->add(std::string(what) + " " + name_ + (animated ? "" : " (still)"));
    }
    std::string name_;
    std::shared_ptr<ContainerLog> log_;
};

inline std::string screenName(const std::shared_ptr<UIViewController>& controller) {
    auto screen = std::dynamic_pointer_cast<LoggingScreen>(controller);
    return screen ? screen->name() : controller ? controller->className() : "nil";
}

// Logs the navigation stack's delegate messages with the style.
class LoggingNavigationDelegate : public QDNavigationControllerDelegate {
public:
    explicit LoggingNavigationDelegate(std::shared_ptr<ContainerLog> log) : log_(std::move(log)) {}
    void navigationControllerWillShowViewControllerWithTransitionStyle(QDNavigationController*,
                                                                       const std::shared_ptr<UIViewController>& shown,
                                                                       QDTransitionStyle style) override {
        log_->add("will-show " + screenName(shown) + " " + std::to_string(style));
    }
    void navigationControllerDidShowViewControllerWithTransitionStyle(QDNavigationController*,
                                                                      const std::shared_ptr<UIViewController>& shown,
                                                                      QDTransitionStyle style) override {
        log_->add("did-show " + screenName(shown) + " " + std::to_string(style));
    }

private:
    std::shared_ptr<ContainerLog> log_;
};

class ContainerTest : public QDUITest {
protected:
    void SetUp() override {
        QDUITest::SetUp();
        home = std::make_unique<TemporaryHome>();
        Configuration::setOverride("serviceClient.gatewayURL", Value("http://127.0.0.1:9"));
    }
    void TearDown() override {
        window->setRootViewController(nullptr);
        QDOrientation::setRootViewController(nullptr);
        QDUITest::TearDown();
        Configuration::clearOverrides();
        home.reset();
    }
    std::shared_ptr<LoggingScreen> screen(const std::string& name) { return std::make_shared<LoggingScreen>(name, log); }

    std::unique_ptr<TemporaryHome> home;
    std::shared_ptr<ContainerLog> log = std::make_shared<ContainerLog>();
};

}  // namespace container_test
