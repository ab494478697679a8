/*
 * Default colours and fonts. Each is a virtual getter that builds its value on every call from the
 * platform's colour and font factories. The registration block binds each getter to a selector of
 * the same name. current() returns the installed sheet when it is a default sheet, and otherwise a
 * shared fallback of its own.
 */
#include "Platform/TableFramework/Style/DefaultStyleSheet.h"

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"

// Each key matches its getter's name, and a new getter needs a line here before it can be looked
// up by name.
QD_REGISTER_CLASS(DefaultStyleSheet, b) {
    b.selector("textColor", &DefaultStyleSheet::textColor);
    b.selector("highlightedTextColor", &DefaultStyleSheet::highlightedTextColor);
    b.selector("backgroundTextColor", &DefaultStyleSheet::backgroundTextColor);
    b.selector("linkTextColor", &DefaultStyleSheet::linkTextColor);
    b.selector("backgroundColor", &DefaultStyleSheet::backgroundColor);
    b.selector("tableActivityTextColor", &DefaultStyleSheet::tableActivityTextColor);
    b.selector("tableErrorTextColor", &DefaultStyleSheet::tableErrorTextColor);
    b.selector("tableSubTextColor", &DefaultStyleSheet::tableSubTextColor);
    b.selector("tablePlainBackgroundColor", &DefaultStyleSheet::tablePlainBackgroundColor);
    b.selector("font", &DefaultStyleSheet::font);
    b.selector("buttonFont", &DefaultStyleSheet::buttonFont);
    b.selector("tableFont", &DefaultStyleSheet::tableFont);
    b.selector("tableSmallFont", &DefaultStyleSheet::tableSmallFont);
    b.selector("tableTitleFont", &DefaultStyleSheet::tableTitleFont);
    b.selector("tableButtonFont", &DefaultStyleSheet::tableButtonFont);
    b.selector("errorTitleFont", &DefaultStyleSheet::errorTitleFont);
    b.selector("errorSubtitleFont", &DefaultStyleSheet::errorSubtitleFont);
    b.selector("activityLabelFont", &DefaultStyleSheet::activityLabelFont);
}

std::shared_ptr<UIColor> DefaultStyleSheet::textColor() { return UIColor::blackColor(); }
std::shared_ptr<UIColor> DefaultStyleSheet::highlightedTextColor() { return UIColor::whiteColor(); }
std::shared_ptr<UIColor> DefaultStyleSheet::backgroundTextColor() { return UIColor::clearColor(); }
// Components are given on a 0–255 scale and divided by 255.0, so the division is done in floating
// point rather than as integers; alpha 1 is opaque.
std::shared_ptr<UIColor> DefaultStyleSheet::linkTextColor() {
    return UIColor::colorWithRedGreenBlueAlpha(87 / 255.0, 107 / 255.0, 149 / 255.0, 1);
}
std::shared_ptr<UIColor> DefaultStyleSheet::backgroundColor() { return UIColor::whiteColor(); }
// Grey levels are given as white fractions: 0.5 here and for sub text, 0.6 for error text, all
// opaque.
std::shared_ptr<UIColor> DefaultStyleSheet::tableActivityTextColor() { return UIColor::colorWithWhiteAlpha(0.5, 1); }
std::shared_ptr<UIColor> DefaultStyleSheet::tableErrorTextColor() { return UIColor::colorWithWhiteAlpha(0.6, 1); }
std::shared_ptr<UIColor> DefaultStyleSheet::tableSubTextColor() { return UIColor::colorWithWhiteAlpha(0.5, 1); }
std::shared_ptr<UIColor> DefaultStyleSheet::tablePlainBackgroundColor() { return UIColor::whiteColor(); }

// Only font() and activityLabelFont() use the regular system face. Every other font here is bold,
// in point sizes from 12 to 18.
std::shared_ptr<UIFont> DefaultStyleSheet::font() { return UIFont::systemFontOfSize(14); }
std::shared_ptr<UIFont> DefaultStyleSheet::buttonFont() { return UIFont::boldSystemFontOfSize(12); }
std::shared_ptr<UIFont> DefaultStyleSheet::tableFont() { return UIFont::boldSystemFontOfSize(17); }
std::shared_ptr<UIFont> DefaultStyleSheet::tableSmallFont() { return UIFont::boldSystemFontOfSize(15); }
std::shared_ptr<UIFont> DefaultStyleSheet::tableTitleFont() { return UIFont::boldSystemFontOfSize(13); }
std::shared_ptr<UIFont> DefaultStyleSheet::tableButtonFont() { return UIFont::boldSystemFontOfSize(13); }
std::shared_ptr<UIFont> DefaultStyleSheet::errorTitleFont() { return UIFont::boldSystemFontOfSize(18); }
std::shared_ptr<UIFont> DefaultStyleSheet::errorSubtitleFont() { return UIFont::boldSystemFontOfSize(12); }
std::shared_ptr<UIFont> DefaultStyleSheet::activityLabelFont() { return UIFont::systemFontOfSize(17); }

// dynamic_pointer_cast yields null both when globalStyleSheet() returns null and when the
// installed sheet does not derive from DefaultStyleSheet. In either case the function-local static
// is returned, created on the first such call and shared afterwards.
std::shared_ptr<DefaultStyleSheet> DefaultStyleSheet::current() {
    if (auto sheet = std::dynamic_pointer_cast<DefaultStyleSheet>(globalStyleSheet())) return sheet;
    static auto fallback = std::make_shared<DefaultStyleSheet>();
    return fallback;
}
