// What the page kit's tests share: a temporary home, a bundle of the test's own whose
// "CFBundleVersion" the test chooses (with the repository's configuration, the pictures
// the page kit shows and the tracker's dictionary), and page
// documents written as JSON text.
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

// The bundle: set up in a home, then any number of versions run.
class PageKitTestBundle {
public:
    void setUp(const TemporaryHome& home) {
        home_ = home.path();
        repositoryResources_ = ApplicationEnvironment::resourcesDirectory();
        ApplicationEnvironment::setConfigurationFile(ApplicationEnvironment::configurationFile());
        runApplicationVersion("1.2.3");
    }
    void tearDown() {
        ApplicationEnvironment::setResourcesDirectory("");
        ApplicationEnvironment::setConfigurationFile("");
        Configuration::clearOverrides();
    }

    // The running application becomes this version (a bundle of its own).
    void runApplicationVersion(const std::string& version) {
        namespace fs = std::filesystem;
        const std::string folder = home_ + "/Bundle" + std::to_string(++bundles_);
        fs::create_directories(folder);
        std::ofstream(folder + "/Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>CFBundleVersion</key><string>"
            << version << "</string></dict></plist>\n";
        for (const char* picture : {"common_error.png", "loadingFailed.png", "refresh_page_button.png",
                                    "not_supported_error.png", "page_not_supported_sign.png", "action_button_bg.png",
                                    "action_button_bg_highlighted.png", "UserTrackDictionary.bin", "back_button.png",
                                    "back_button_highlighted.png", "sort_segment_divider.png", "sort_segment_down_arrow.png",
                                    "sort_segment_price_default.png", "sort_segment_price_up.png",
                                    "sort_segment_price_down.png", "sort_segment_left_background.png",
                                    "sort_segment_left_selected.png", "sort_segment_center_background.png",
                                    "sort_segment_center_selected.png", "sort_segment_right_background.png",
                                    "sort_segment_right_selected.png", "brand_tag.png", "brand_tag_selected.png",
                                    "album_tag_selected.png", "access_sign.png"})
            fs::copy_file(repositoryResources_ + "/" + picture, folder + "/" + picture);
        ApplicationEnvironment::setResourcesDirectory(folder);
        ASSERT_EQ(QDPageUtil::applicationVersion(), version);
    }

private:
    std::string home_, repositoryResources_;
    int bundles_ = 0;
};

namespace pagekit_test {

// The object a class object written as JSON text makes.
inline std::shared_ptr<NSObject> make(std::string_view classObjectJSON) {
    Value document = test_support::json(classObjectJSON);
    return document.isDictionary() ? NSDictionaryPageView::toObject(*document.dictionaryPtr()) : nullptr;
}
template <class T>
std::shared_ptr<T> makeAs(std::string_view classObjectJSON) {
    return std::dynamic_pointer_cast<T>(make(classObjectJSON));
}

}  // namespace pagekit_test

class PageKitTest : public ::testing::Test {
protected:
    void SetUp() override { bundle.setUp(home); }
    void TearDown() override { bundle.tearDown(); }

    void runApplicationVersion(const std::string& version) { bundle.runApplicationVersion(version); }

    static std::shared_ptr<NSObject> make(std::string_view classObjectJSON) { return pagekit_test::make(classObjectJSON); }
    template <class T>
    static std::shared_ptr<T> makeAs(std::string_view classObjectJSON) {
        return pagekit_test::makeAs<T>(classObjectJSON);
    }

    TemporaryHome home;
    PageKitTestBundle bundle;
};
