// Colours and fonts the messaging tab's lists and screens share.
#pragma once

#include <memory>
#include <string_view>

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"

inline std::shared_ptr<UIColor> chirpyColour(int r, int g, int b) {
    return UIColor::colorWithRedGreenBlueAlpha(r / 255.0, g / 255.0, b / 255.0, 1);
}

// The tab's background (lists, tab controller, group headers).
inline std::shared_ptr<UIColor> chirpyListBackground() { return chirpyColour(84, 86, 87); }

// A font of the installed style sheet ("littleFont", "smallFont", "normalFont"), the
// system font of that size when no sheet answers.
inline std::shared_ptr<UIFont> chirpyFont(std::string_view name, double fallbackSize) {
    auto font = QDXStyleSheet::globalFont(name);
    return font ? font : UIFont::systemFontOfSize(fallbackSize);
}
