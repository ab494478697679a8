// The UI defaults: encoding, transition style, loading and error texts and picture,
// the update address, and the texts going through the strings table.
#include <filesystem>
#include <fstream>

#include "Libraries/QDUI/Controllers/QDGlobal.h"
#include "Platform/Network/URLCache.h"
#include "Platform/Runtime/NSError.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "QDUITestSupport.h"

namespace {

using UIDefaultsTest = QDUITest;

}  // namespace

TEST_F(UIDefaultsTest, AnswersTheAppWideDefaults) {
    auto global = QDGlobal::globalObject();
    // Two calls return the same object, so state set on it is shared by every test.
    EXPECT_EQ(global, QDGlobal::globalObject());
    EXPECT_EQ(global->defaultEncoding(), 4u);
    EXPECT_EQ(global->defaultTransitionStyle(), 5u);
    EXPECT_EQ(global->titleForLoading(), "正在加载...");

    // No error, a URL-domain error and an SDK request error all get the same three texts and the
    // same 100 x 100 picture.
    const std::shared_ptr<NSError> errors[] = {nullptr, std::make_shared<NSError>("NSURLErrorDomain", -1001),
                                               std::make_shared<NSError>("QDSDKRequestError", 0)};
    for (const auto& error : errors) {
        EXPECT_EQ(global->titleForError(error), "加载失败");
        EXPECT_EQ(global->subtitleForError(error), "请检查您的网络是否连接");
        EXPECT_EQ(global->actionButtonTitleForError(error), "重新加载");
        auto image = global->imageForError(error);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), CGSizeMake(100, 100));
    }
    // Pointer equality: the picture is the cached object for the bundle address, not a fresh copy.
    EXPECT_EQ(global->imageForError(nullptr), URLImageResponse::cachedImageForURL("bundle://common_error.png"));
}

TEST_F(UIDefaultsTest, TheUpdateAddressIsNilUntilSet) {
    auto global = QDGlobal::globalObject();
    EXPECT_EQ(global->appUpdateURL(), std::nullopt);
    global->setAppUpdateURL("https://apps.example.com/app/id1");
    EXPECT_EQ(global->appUpdateURL(), "https://apps.example.com/app/id1");
    // Set back to nothing, because the singleton outlives this test.
    global->setAppUpdateURL(std::nullopt);
}

TEST_F(UIDefaultsTest, TextsGoThroughTheStringsTable) {
    TemporaryHome home;
    auto resources = std::filesystem::path(home.path()) / "Resources";
    std::filesystem::create_directories(resources);
    // A one-entry strings table: only the title has a translation.
    std::ofstream(resources / "Localizable.strings") << "\"加载失败\" = \"Loading failed\";\n";
    ApplicationEnvironment::setConfigurationFile(ApplicationEnvironment::configurationFile());
    // Points resource lookup at the temporary folder so that this table is found.
    ApplicationEnvironment::setResourcesDirectory(resources.string());

    auto global = QDGlobal::globalObject();
    // The singleton already existed, so the text is looked up on each call, not when the object
    // was made.
    EXPECT_EQ(global->titleForError(nullptr), "Loading failed");
    EXPECT_EQ(global->subtitleForError(nullptr), "请检查您的网络是否连接");  // no translation: the text itself

    // Clearing both brings back the untranslated text, as checked next, and keeps later tests
    // unaffected.
    ApplicationEnvironment::setResourcesDirectory("");
    ApplicationEnvironment::setConfigurationFile("");
    EXPECT_EQ(global->titleForError(nullptr), "加载失败");
}
