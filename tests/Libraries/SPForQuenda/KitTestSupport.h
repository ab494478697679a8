// A fresh home, resources of the test's own (Info.plist with a known bundle
// identifier, an "SP4QuendaRes.bundle" with pictures of known sizes), fixed
// device facts, a virtual clock and a fresh application for each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Device/Reachability.h"
#include "Platform/Foundation/NSLocale.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"

class KitTest : public ::testing::Test {
protected:
    static constexpr const char* kBundleIdentifier = "com.example.kit";

    void SetUp() override {
        home = std::make_unique<TemporaryHome>();
        resources = std::filesystem::path(home->path()) / "Resources";
        std::filesystem::create_directories(resources / "SP4QuendaRes.bundle");
        writeFile(resources / "Info.plist",
                  std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                              "<key>CFBundleIdentifier</key><string>") +
                      kBundleIdentifier + "</string></dict></plist>\n");
        // The project's configuration stays in force with the test's resources.
        ApplicationEnvironment::setConfigurationFile(ApplicationEnvironment::configurationFile());
        projectResources = ApplicationEnvironment::resourcesDirectory();
        ApplicationEnvironment::setResourcesDirectory(resources.string());
        Configuration::setOverride("device.hardwareAddress", "AA:BB:CC:DD:EE:FF");
        Configuration::setOverride("device.systemVersion", "6.1.3");
        clock = VirtualClock::install();
        UIApplication::sharedApplication()->resetForTesting();
        UIScreen::mainScreen()->setScale(1);
    }

    void TearDown() override {
        NSRunLoop::mainRunLoop()->runUntilIdle();
        UIApplication::sharedApplication()->resetForTesting();
        UIScreen::mainScreen()->setScale(1);
        Reachability::setSimulatedStatus(std::nullopt);
        NSLocale::setCurrentLocaleIdentifier(NSLocale::kDefaultCurrentLocaleIdentifier);
        Clock::setCurrent(nullptr);
        Configuration::clearOverrides();
        ApplicationEnvironment::setResourcesDirectory("");
        ApplicationEnvironment::setConfigurationFile("");
        home.reset();
    }

    static void writeFile(const std::filesystem::path& path, const std::string& contents);
    // A w x h PNG of one colour, written into the kit's bundle under name.
    void addPicture(const std::string& name, int width, int height, CGPixel colour = {200, 100, 50, 255});
    // The project's own picture of that name (its bundle, as the application ships it), copied into
    // the kit's bundle: for tests where the drawing is what matters.
    void addProjectPicture(const std::string& name);
    // Makes the primary interface's hardware address unreadable.
    void withoutHardwareAddress();

    std::unique_ptr<TemporaryHome> home;
    std::filesystem::path resources;
    std::filesystem::path projectResources;
    std::shared_ptr<VirtualClock> clock;
};
