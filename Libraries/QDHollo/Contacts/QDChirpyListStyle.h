// Colours and fonts the messaging tab's lists and screens share.
#pragma once

#include <memory>
#include <string_view>

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"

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

// The words a list's search shows in a band at the top of its results when it found
// nothing ("搜索结果为空"), or, in the contacts search, before the first search.
inline constexpr double kChirpySearchNoteHeight = 200;
inline constexpr const char* kChirpyNoSearchResultText = "搜索结果为空";

// Their look: grey, centred, the sheet's normal font, on a clear ground.
inline void styleChirpySearchNote(UILabel& label) {
    label.setBackgroundColor(UIColor::clearColor());
    label.setTextAlignment(UITextAlignmentCenter);
    label.setFont(chirpyFont("normalFont", 16));
    label.setTextColor(UIColor::colorWithWhiteAlpha(0.5, 0.8));
}
