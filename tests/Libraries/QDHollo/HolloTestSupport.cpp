#include "HolloTestSupport.h"

#include <fstream>

#include "Platform/Device/URLOpener.h"
#include "Platform/Network/URLCache.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/NSPropertyListSerialization.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"

void HolloTest::SetUp() {
    home = std::make_unique<TemporaryHome>();
    auto resources = std::filesystem::path(home->path()) / "Resources";
    bundle = resources / "Hollo.bundle";
    std::filesystem::create_directories(bundle);
    ApplicationEnvironment::setConfigurationFile(ApplicationEnvironment::configurationFile());
    ApplicationEnvironment::setResourcesDirectory(resources.string());
    // Pictures of another test's bundle must not answer for this one's.
    URLCache::sharedCache()->removeAll(false);
    UIImage::clearCache();
    URLOpener::setOpenableSchemes(std::nullopt);
    URLOpener::clearOpenedURLs();
    clock = VirtualClock::install();
    TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
    UIApplication::sharedApplication()->resetForTesting();
    UIScreen::mainScreen()->setScale(1);
    window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
}

void HolloTest::TearDown() {
    window->setHidden(true);
    window.reset();
    NSRunLoop::mainRunLoop()->runUntilIdle();
    UIApplication::sharedApplication()->resetForTesting();
    URLOpener::setOpenableSchemes(std::nullopt);
    URLOpener::clearOpenedURLs();
    URLCache::sharedCache()->removeAll(false);
    TextMeasurer::setShared(nullptr);
    Clock::setCurrent(nullptr);
    ApplicationEnvironment::setResourcesDirectory("");
    ApplicationEnvironment::setConfigurationFile("");
    home.reset();
}

void HolloTest::writeTable(const std::string& file, const std::vector<TableEntry>& entries) {
    Dictionary table;
    for (const auto& e : entries) table.set(e.fileName, Value::array({e.description, e.symbol}));
    ASSERT_TRUE(NSPropertyListSerialization::writePropertyListToFile(Value(table), (bundle / file).string()).ok());
}

void HolloTest::addEmoticonPicture(const std::string& fileName, CGPixel colour, int side) {
    addBundlePicture(fileName + "@2x.png", side, side, colour);
}

void HolloTest::addBundlePicture(const std::string& name, int width, int height, CGPixel colour) {
    auto image = UIImage::imageWithCGImage(CGImage::createFilled(width, height, colour));
    auto png = UIImagePNGRepresentation(image.get());
    ASSERT_TRUE(png);
    addBundleFile(name, *png);
}

void HolloTest::addApplicationBundleFiles() {
    for (const auto& entry : std::filesystem::directory_iterator(QD_HOLLO_BUNDLE))
        std::filesystem::copy_file(entry.path(), bundle / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}

void HolloTest::addBundleFile(const std::string& name, const Bytes& data) {
    std::ofstream(bundle / name, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

void HolloTest::addBundleFile(const std::string& name, const std::string& text) {
    std::ofstream(bundle / name, std::ios::binary) << text;
}
