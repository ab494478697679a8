// The app's own fonts: the main font "FZLanTingHeiS-R-GB" and "FZS3JW". They are
// registered once at start-up (registerFonts, called by QDUIHooks::install), as is
// "Arial Black", which screens name and the platform does not have; the licensed
// faces cannot be shipped, so each name is measured and drawn with a freely licensed
// face of the machine (see the README). A name that is not registered is not found.
#pragma once

#include <memory>

#include "Platform/UIKit/UIFont.h"

class QDFont : public UIFont {
    QD_CLASS(QDFont, UIFont)
public:
    static constexpr const char* kMainFontName = "FZLanTingHeiS-R-GB";
    static constexpr const char* kSongFontName = "FZS3JW";
    static constexpr const char* kArialBlackFontName = "Arial Black";

    // The main font at the size; nil until the fonts are registered.
    static std::shared_ptr<UIFont> fzltFontOfSize(double size);
    static std::shared_ptr<UIFont> fzs3FontOfSize(double size);

    // Registers the three names (again: nothing more happens).
    static void registerFonts();
};
