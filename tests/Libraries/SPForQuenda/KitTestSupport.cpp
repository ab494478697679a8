/*
 * Helpers for the KitTest fixture that put files into the test's own resources: raw writes,
 * generated one-colour PNGs, copies of the project's shipped pictures, and configuration overrides
 * that hide the hardware address. They rely on SetUp having set home, resources and
 * projectResources first.
 */
#include "KitTestSupport.h"

#include <fstream>

#include "Platform/CoreGraphics/CGImage.h"

void KitTest::writeFile(const std::filesystem::path& path, const std::string& contents) {
    // Binary mode keeps PNG bytes unchanged, and any existing file is replaced. The temporary
    // stream closes at the end of the statement, so the file is complete before the caller reads
    // it.
    std::ofstream(path, std::ios::binary) << contents;
}

void KitTest::addPicture(const std::string& name, int width, int height, CGPixel colour) {
    auto image = UIImage::imageWithCGImage(CGImage::createFilled(width, height, colour));
    auto png = UIImagePNGRepresentation(image.get());
    // A fatal assertion here returns only from this helper, and the calling test goes on.
    ASSERT_TRUE(png);
    writeFile(resources / "SP4QuendaRes.bundle" / name, std::string(png->begin(), png->end()));
}

void KitTest::addProjectPicture(const std::string& name) {
    std::filesystem::copy_file(projectResources / "SP4QuendaRes.bundle" / name, resources / "SP4QuendaRes.bundle" / name,
                               std::filesystem::copy_options::overwrite_existing);
}

void KitTest::withoutHardwareAddress() {
    // TearDown's clearOverrides removes all three of these overrides again.
    Configuration::setOverride("device.hardwareAddress", "");
    Configuration::setOverride("device.hardwareInterface", "qdnone0");
    Configuration::setOverride("device.networkInterfacesPath", home->path());
}
