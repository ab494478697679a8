// The payment kit's picture loader. Every picture of the kit is a file in the
// resource bundle "SP4QuendaRes.bundle" among the application's resources,
// addressed by its file name with extension ("bank_input.png"). A name never
// reaches outside the bundle (bank logos are named by the bank codes the service
// sends). A missing picture gives nil everywhere and shows no error.
//
// Five backgrounds are made once and kept (the text-field error background and
// the normal and disabled submit and normal-button backgrounds); every other
// picture is read from the bundle on every request. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"

class UIImage;

class ResCache : public NSObject {
    QD_CLASS(ResCache, NSObject)
public:
    static constexpr const char* kBundleName = "SP4QuendaRes.bundle";

    // Stretch kinds of LoadImageResExtendExtendType.
    enum ExtendType : unsigned { kExtendHorizontal = 0, kExtendVertical = 1, kExtendBoth = 2 };

    // The path of a file in the kit's bundle; nothing when the bundle or the file is
    // missing or the name leads outside the bundle.
    static std::optional<std::string> bundlePathForName(const std::string& name);

    // The picture file of that name in the kit's bundle.
    static std::shared_ptr<UIImage> bundleImageWithName(const std::optional<std::string>& name);
    static std::shared_ptr<UIImage> LoadImageRes(const std::string& name) { return bundleImageWithName(name); }
    // The picture stretchable by kind: caps of half the width (kinds 0 and 2) and
    // half the height (kinds 1 and 2), truncated; cap insets from system version
    // 5.0 on, left and top caps before.
    static std::shared_ptr<UIImage> LoadImageResExtendExtendType(const std::string& name, unsigned extendType);
    static std::shared_ptr<UIImage> LoadImageWithHorizontal(const std::string& name);
    static std::shared_ptr<UIImage> LoadImageWithVertical(const std::string& name);
    static std::shared_ptr<UIImage> LoadImageWithVerticalHorizontalAndVertical(const std::string& name);
    // A picture file by its full path, the "@2x" file first on a double-resolution screen.
    static std::shared_ptr<UIImage> LoadImageResWithFullPath(const std::string& path);
    // Caps 6 and 6.
    static std::shared_ptr<UIImage> stretchableBackgroundImageWithFileName(const std::string& name);
    static void clear() {}

    // Named backgrounds.
    static std::shared_ptr<UIImage> comboBoxBackgroundImage();
    static std::shared_ptr<UIImage> comboBoxArrowImage();
    static std::shared_ptr<UIImage> textFieldBackground();
    static std::shared_ptr<UIImage> textFieldErrorBackground();
    // State 0 (normal) and 2 (disabled); nil for any other state.
    static std::shared_ptr<UIImage> submitButtonBackgroundForState(unsigned state);
    static std::shared_ptr<UIImage> normalButtonBackgroundForState(unsigned state);
    static std::shared_ptr<UIImage> whiteBackground();
    static std::shared_ptr<UIImage> errorBackground(const std::string& name);
    static std::shared_ptr<UIImage> keyboardBackground();
};
