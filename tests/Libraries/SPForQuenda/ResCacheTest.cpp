/*
 * Tests for ResCache, the kit's picture loader, run in KitTest's fresh resources with pictures of
 * known sizes. They check how cap insets come from a picture's size and the system version, and
 * which backgrounds are kept and which are read again. They also check that missing files give
 * null everywhere, that names cannot reach outside the bundle, and how @2x files are chosen on
 * full paths. The last test checks that the project's shipped bundle holds every picture the kit
 * names.
 */
#include <filesystem>

#include "KitTestSupport.h"
#include "Libraries/SPForQuenda/Utilities/ResCache.h"
#include "Platform/UIKit/UIImage.h"

namespace {

using ResCacheTest = KitTest;

TEST_F(ResCacheTest, StretchKindsUseHalfTheSizeAsCaps) {
    // 21 x 31 halves by integer division to 10 and 15. Kind 2 caps both ways, 0 only horizontally
    // and 1 only vertically, with 0 on the other axis.
    addPicture("bank_input.png", 21, 31);
    struct Case {
        unsigned kind;
        int horizontal, vertical;
    };
    for (Case c : {Case{2, 10, 15}, Case{0, 10, 0}, Case{1, 0, 15}}) {
        // From system version 5.0 on: cap insets on all four sides.
        Configuration::setOverride("device.systemVersion", "5.0");
        auto resizable = ResCache::LoadImageResExtendExtendType("bank_input.png", c.kind);
        ASSERT_TRUE(resizable);
        EXPECT_EQ(resizable->size(), (CGSize{21, 31}));
        // UIEdgeInsetsMake takes top, left, bottom, right, so the vertical cap goes on top and
        // bottom and the horizontal cap on left and right.
        EXPECT_EQ(resizable->capInsets(), UIEdgeInsetsMake(c.vertical, c.horizontal, c.vertical, c.horizontal)) << c.kind;
        // Before: left and top caps.
        Configuration::setOverride("device.systemVersion", "4.3.1");
        auto stretchable = ResCache::LoadImageResExtendExtendType("bank_input.png", c.kind);
        EXPECT_EQ(stretchable->leftCapWidth(), c.horizontal) << c.kind;
        EXPECT_EQ(stretchable->topCapHeight(), c.vertical) << c.kind;
    }
    // The fixture's version is restored so the calls below take the cap-insets path.
    Configuration::setOverride("device.systemVersion", "6.1.3");
    EXPECT_EQ(ResCache::LoadImageWithHorizontal("bank_input.png")->capInsets(), UIEdgeInsetsMake(0, 10, 0, 10));
    EXPECT_EQ(ResCache::LoadImageWithVertical("bank_input.png")->capInsets(), UIEdgeInsetsMake(15, 0, 15, 0));
    EXPECT_EQ(ResCache::LoadImageWithVerticalHorizontalAndVertical("bank_input.png")->capInsets(),
              UIEdgeInsetsMake(15, 10, 15, 10));
    // With bank_input.png the only picture present, textFieldBackground gives the same 15/10
    // insets.
    EXPECT_EQ(ResCache::textFieldBackground()->capInsets(), UIEdgeInsetsMake(15, 10, 15, 10));
}

TEST_F(ResCacheTest, NamedBackgroundsAndTheirCaps) {
    for (const char* name : {"combobox_bg.png", "white_rounded_bg.png", "bank_input_error.png", "keyboard_bg.png",
                             "error_popup.png", "plain.png"})
        addPicture(name, 30, 40);
    // A null picture maps to (-1, -1), so it fails as a mismatch instead of crashing on
    // dereference.
    auto caps = [](const std::shared_ptr<UIImage>& image) {
        return image ? std::make_pair(image->leftCapWidth(), image->topCapHeight()) : std::make_pair(-1, -1);
    };
    EXPECT_EQ(caps(ResCache::comboBoxBackgroundImage()), std::make_pair(6, 6));
    EXPECT_EQ(caps(ResCache::stretchableBackgroundImageWithFileName("plain.png")), std::make_pair(6, 6));
    EXPECT_EQ(caps(ResCache::whiteBackground()), std::make_pair(6, 6));
    EXPECT_EQ(caps(ResCache::textFieldErrorBackground()), std::make_pair(6, 6));
    EXPECT_EQ(caps(ResCache::errorBackground("error_popup.png")), std::make_pair(2, 15));
    EXPECT_EQ(caps(ResCache::keyboardBackground()), std::make_pair(1, 8));
    // The error background is kept and comes back as the same object, unlike LoadImageRes below.
    EXPECT_EQ(ResCache::textFieldErrorBackground(), ResCache::textFieldErrorBackground());
    // Read afresh on every request.
    EXPECT_NE(ResCache::LoadImageRes("plain.png"), ResCache::LoadImageRes("plain.png"));
    // Empties what ResCache keeps, so the backgrounds fetched here are dropped at the end of the
    // test.
    ResCache::clear();
}

TEST_F(ResCacheTest, ButtonBackgroundsAreKeptPerState) {
    for (const char* name : {"button.png", "apbutton.png", "apbutton_disable.png"}) addPicture(name, 20, 20);
    auto normal = ResCache::submitButtonBackgroundForState(0);
    ASSERT_TRUE(normal);
    // The state-0 background is kept: a second call returns the same object.
    EXPECT_EQ(ResCache::submitButtonBackgroundForState(0), normal);
    EXPECT_EQ(normal->leftCapWidth(), 6);
    // The highlighted state (1) and state 4 give null for both kinds of button.
    EXPECT_EQ(ResCache::submitButtonBackgroundForState(1), nullptr);  // highlighted
    EXPECT_EQ(ResCache::submitButtonBackgroundForState(4), nullptr);
    EXPECT_EQ(ResCache::normalButtonBackgroundForState(1), nullptr);
    auto disabled = ResCache::submitButtonBackgroundForState(2);
    auto buttonDisabled = ResCache::normalButtonBackgroundForState(2);
    ASSERT_TRUE(disabled && buttonDisabled);
    EXPECT_NE(disabled, buttonDisabled);  // one file, two kept pictures
    EXPECT_EQ(ResCache::normalButtonBackgroundForState(2), buttonDisabled);
    // The normal and submit backgrounds for state 0 are different objects.
    EXPECT_NE(ResCache::normalButtonBackgroundForState(0), normal);
}

TEST_F(ResCacheTest, MissingPicturesGiveNilEverywhere) {
    // A nullopt name gives null, just as a missing file does.
    EXPECT_EQ(ResCache::bundleImageWithName(std::nullopt), nullptr);
    EXPECT_EQ(ResCache::bundleImageWithName("nothing.png"), nullptr);
    EXPECT_EQ(ResCache::LoadImageRes("nothing.png"), nullptr);
    for (unsigned kind : {0u, 1u, 2u}) EXPECT_EQ(ResCache::LoadImageResExtendExtendType("nothing.png", kind), nullptr);
    EXPECT_EQ(ResCache::stretchableBackgroundImageWithFileName("nothing.png"), nullptr);
    EXPECT_EQ(ResCache::comboBoxBackgroundImage(), nullptr);
    EXPECT_EQ(ResCache::comboBoxArrowImage(), nullptr);
    EXPECT_EQ(ResCache::textFieldBackground(), nullptr);
    EXPECT_EQ(ResCache::textFieldErrorBackground(), nullptr);
    EXPECT_EQ(ResCache::submitButtonBackgroundForState(0), nullptr);
    EXPECT_EQ(ResCache::normalButtonBackgroundForState(2), nullptr);
    EXPECT_EQ(ResCache::whiteBackground(), nullptr);
    EXPECT_EQ(ResCache::errorBackground("nothing.png"), nullptr);
    EXPECT_EQ(ResCache::keyboardBackground(), nullptr);
    EXPECT_EQ(ResCache::LoadImageResWithFullPath((resources / "nothing.png").string()), nullptr);
    // A picture that turns up later is found then.
    addPicture("bank_input_error.png", 12, 12);
    EXPECT_NE(ResCache::textFieldErrorBackground(), nullptr);
}

TEST_F(ResCacheTest, NamesNeverLeaveTheBundle) {
    // Bank logos are named by codes from the service.
    addPicture("ICBC.png", 10, 10);
    auto outside = resources / "outside.png";
    std::filesystem::copy_file(resources / "SP4QuendaRes.bundle" / "ICBC.png", outside);
    EXPECT_NE(ResCache::LoadImageRes("ICBC.png"), nullptr);
    // A "../" name and an absolute path outside the bundle are both refused, although outside.png
    // is a valid copy of a found picture.
    EXPECT_EQ(ResCache::LoadImageRes("../outside.png"), nullptr);
    EXPECT_EQ(ResCache::LoadImageRes(outside.string()), nullptr);
    EXPECT_EQ(ResCache::bundlePathForName("../Info.plist"), std::nullopt);
    // An empty name gives null.
    EXPECT_EQ(ResCache::LoadImageRes(""), nullptr);
}

TEST_F(ResCacheTest, WithoutTheBundleNothingIsFound) {
    addPicture("ICBC.png", 10, 10);
    // Removing the whole bundle directory leaves no names to resolve, even for a picture that was
    // present.
    std::filesystem::remove_all(resources / "SP4QuendaRes.bundle");
    EXPECT_EQ(ResCache::LoadImageRes("ICBC.png"), nullptr);
    EXPECT_EQ(ResCache::bundlePathForName("ICBC.png"), std::nullopt);
}

TEST_F(ResCacheTest, FullPathPrefersTheDoubleResolutionFileOnAScaleTwoScreen) {
    addPicture("x.png", 10, 8);
    addPicture("x@2x.png", 20, 16);
    addPicture("only.png", 10, 8);
    std::string x = (resources / "SP4QuendaRes.bundle" / "x.png").string();
    std::string only = (resources / "SP4QuendaRes.bundle" / "only.png").string();

    auto single = ResCache::LoadImageResWithFullPath(x);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->scale(), 1);
    // At scale 1, the plain file's 10 pixels are loaded.
    EXPECT_EQ(single->CGImage()->width(), 10);

    UIScreen::mainScreen()->setScale(2);
    auto twice = ResCache::LoadImageResWithFullPath(x);
    ASSERT_TRUE(twice);
    // At scale 2, the @2x file's 20 pixels are loaded, but the size is reported in points as 10 x
    // 8.
    EXPECT_EQ(twice->CGImage()->width(), 20);
    EXPECT_EQ(twice->size(), (CGSize{10, 8}));
    // With no @2x file, the plain file is read instead.
    auto fallback = ResCache::LoadImageResWithFullPath(only);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->CGImage()->width(), 10);
}

TEST_F(ResCacheTest, FullPathWithoutExtensionReadsTheFileItself) {
    addPicture("noext", 6, 6);
    // A name without an extension is read as the file itself, with no @2x lookup failing it.
    auto image = ResCache::LoadImageResWithFullPath((resources / "SP4QuendaRes.bundle" / "noext").string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->CGImage()->width(), 6);
}

// The kit's own resources: every picture its screens name is there.
TEST(SPForQuendaResources, TheBundleHoldsThePicturesTheKitNames) {
    // A plain TEST without the fixture, so this reads the project's real resources directory and
    // its shipped files.
    auto bundle = std::filesystem::path(ApplicationEnvironment::resourcesDirectory()) / "SP4QuendaRes.bundle";
    for (const char* name : {"bank_input.png", "bank_input_error.png", "button.png", "apbutton.png", "apbutton_disable.png",
                             "combobox_bg.png", "combobox_arrow.png", "white_rounded_bg.png", "keyboard_bg.png",
                             "error_popup.png", "error_popdown.png", "error_icon.png", "ICBC.png", "ABC.png", "CCB.png",
                             "COMM.png", "CMB.png", "comfirm.png", "comfirmpush.png", "tipconfirm.png",
                             "tipconfirmpush.png", "back.png", "backpush.png", "verifyerrred.png", "carbackerrred.png", "keyboard_error.png", "sp_loading_bg.png"}) {
        auto image = UIImage::imageWithContentsOfFile((bundle / name).string());
        ASSERT_TRUE(image) << name;
        // A positive width confirms that the file decoded as a picture.
        EXPECT_GT(image->size().width, 0) << name;
    }
}

}  // namespace
