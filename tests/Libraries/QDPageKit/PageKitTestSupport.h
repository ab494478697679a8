// What the page kit's tests share: a temporary home, a bundle of the test's own whose
// "CFBundleVersion" the test chooses (with the repository's configuration and one
// picture, "common_error.png"), and page documents written as JSON text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Libraries/QDPageKit/NSDictionary+PageView.h"
#include "Libraries/QDPageKit/QDPageUtil.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Support/Runtime/TestJSON.h"

class PageKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        repositoryResources_ = ApplicationEnvironment::resourcesDirectory();
        ApplicationEnvironment::setConfigurationFile(ApplicationEnvironment::configurationFile());
        runApplicationVersion("1.2.3");
    }

    void TearDown() override {
        ApplicationEnvironment::setResourcesDirectory("");
        ApplicationEnvironment::setConfigurationFile("");
        Configuration::clearOverrides();
    }

    // The running application becomes this version (a bundle of its own).
    void runApplicationVersion(const std::string& version) {
        namespace fs = std::filesystem;
        const std::string folder = home.path() + "/Bundle" + std::to_string(++bundles_);
        fs::create_directories(folder);
        std::ofstream(folder + "/Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>CFBundleVersion</key><string>"
            << version << "</string></dict></plist>\n";
        fs::copy_file(repositoryResources_ + "/common_error.png", folder + "/common_error.png");
        ApplicationEnvironment::setResourcesDirectory(folder);
        ASSERT_EQ(QDPageUtil::applicationVersion(), version);
    }

    // The object a class object written as JSON text makes.
    static std::shared_ptr<NSObject> make(std::string_view classObjectJSON) {
        Value document = test_support::json(classObjectJSON);
        return document.isDictionary() ? NSDictionaryPageView::toObject(*document.dictionaryPtr()) : nullptr;
    }
    template <class T>
    static std::shared_ptr<T> makeAs(std::string_view classObjectJSON) {
        return std::dynamic_pointer_cast<T>(make(classObjectJSON));
    }

    TemporaryHome home;

private:
    std::string repositoryResources_;
    int bundles_ = 0;
};
