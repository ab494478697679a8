// A fresh home with resources of the test's own (an empty "Hollo.bundle" that the
// test fills with emoticon tables, pictures and GIFs), a virtual clock, the
// fixed-metric text measurer, a fresh application and a key window for each test.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/Runtime/Value.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/UIKit/UIWindow.h"

// Frames computed from line heights differ from the written numbers in the last bits.
inline ::testing::AssertionResult holloFrameNear(const CGRect& actual, const CGRect& expected) {
    const double a[] = {actual.origin.x, actual.origin.y, actual.size.width, actual.size.height};
    const double e[] = {expected.origin.x, expected.origin.y, expected.size.width, expected.size.height};
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(a[i] - e[i]) > 1e-6) {
            return ::testing::AssertionFailure() << "frame (" << a[0] << ", " << a[1] << ", " << a[2] << ", " << a[3]
                                                 << "), expected (" << e[0] << ", " << e[1] << ", " << e[2] << ", "
                                                 << e[3] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

class HolloTest : public ::testing::Test {
protected:
    // One entry of a table file: its key and [description, symbol].
    struct TableEntry {
        std::string fileName, description, symbol;
    };

    void SetUp() override;
    void TearDown() override;

    // Writes "Hollo.bundle/<file>" as a dictionary of the entries.
    void writeTable(const std::string& file, const std::vector<TableEntry>& entries);
    void writeEmoticonTable(const std::vector<TableEntry>& entries) { writeTable("EmoticonInfo.plist", entries); }
    void writeGifTable(const std::vector<TableEntry>& entries) { writeTable("GifEmoticonInfo.plist", entries); }
    // "Hollo.bundle/<file name>@2x.png": a square of one colour.
    void addEmoticonPicture(const std::string& fileName, CGPixel colour = {255, 0, 0, 255}, int side = 64);
    // "Hollo.bundle/<name>": a rectangle of one colour.
    void addBundlePicture(const std::string& name, int width, int height, CGPixel colour);
    // Every file of the application's own "Hollo.bundle" (its tables and pictures) into
    // the test's bundle, so that renderings show the real look.
    void addApplicationBundleFiles();
    // Any file of the bundle.
    void addBundleFile(const std::string& name, const Bytes& data);
    void addBundleFile(const std::string& name, const std::string& text);

    std::unique_ptr<TemporaryHome> home;
    std::filesystem::path bundle;
    std::shared_ptr<VirtualClock> clock;
    std::shared_ptr<UIWindow> window;
};
