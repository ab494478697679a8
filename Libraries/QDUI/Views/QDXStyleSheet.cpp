/*
 * A style sheet whose instance methods return fixed colours, fonts and text styles. Each is
 * registered under a selector name so it can be called by name. The static global helpers ask
 * StyleSheet::globalStyleSheet() for a named answer and give null or a zero rect when it does not
 * respond. Some text styles resolve their colour through globalColor, so their colour depends on
 * what the global sheet answers at call time.
 */
#include "Libraries/QDUI/Views/QDXStyleSheet.h"

#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/TableFramework/Style/ImageStyle.h"
#include "Platform/TableFramework/Style/SolidFillStyle.h"
#include "Platform/TableFramework/Style/TextStyle.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIColor.h"

// These strings are the names that globalColor, globalFont and the other by-name lookups pass to
// respondsToSelector. Callers use them, for example "text136Color" or "smallFont", so a string
// must stay as it is even if the method is renamed. Names ending in a colon take one argument.
QD_REGISTER_CLASS(QDXStyleSheet, b) {
    b.selector("separatorLineViewFrameWithY:", &QDXStyleSheet::separatorLineViewFrameWithY);
    b.selector("backgroundColor", &QDXStyleSheet::backgroundColor);
    b.selector("blackColor", &QDXStyleSheet::blackColor);
    b.selector("light153GrayColor", &QDXStyleSheet::light153GrayColor);
    b.selector("light136GrayColor", &QDXStyleSheet::light136GrayColor);
    b.selector("light102GrayColor", &QDXStyleSheet::light102GrayColor);
    b.selector("light44GrayColor", &QDXStyleSheet::light44GrayColor);
    b.selector("light34GrayColor", &QDXStyleSheet::light34GrayColor);
    b.selector("whiteColor", &QDXStyleSheet::whiteColor);
    b.selector("waybillSeperatorColor", &QDXStyleSheet::waybillSeperatorColor);
    b.selector("darkBackgroundColor", &QDXStyleSheet::darkBackgroundColor);
    b.selector("oriangeColor", &QDXStyleSheet::oriangeColor);
    b.selector("grayBorderLineColor", &QDXStyleSheet::grayBorderLineColor);
    b.selector("darkSegmentLineColor", &QDXStyleSheet::darkSegmentLineColor);
    b.selector("gray177Color", &QDXStyleSheet::gray177Color);
    b.selector("gray230Color", &QDXStyleSheet::gray230Color);
    b.selector("gray233Color", &QDXStyleSheet::gray233Color);
    b.selector("gray235Color", &QDXStyleSheet::gray235Color);
    b.selector("gray237Color", &QDXStyleSheet::gray237Color);
    b.selector("gray252Color", &QDXStyleSheet::gray252Color);
    b.selector("graySegmentLineColor", &QDXStyleSheet::graySegmentLineColor);
    b.selector("textFieldColor", &QDXStyleSheet::textFieldColor);
    b.selector("text136Color", &QDXStyleSheet::text136Color);
    b.selector("blueTextColor", &QDXStyleSheet::blueTextColor);
    b.selector("loginBackgroundColor", &QDXStyleSheet::loginBackgroundColor);
    b.selector("detailHomeBackgroundColor", &QDXStyleSheet::detailHomeBackgroundColor);
    b.selector("fontWithSize:", &QDXStyleSheet::fontWithSize);
    b.selector("littleFont", &QDXStyleSheet::littleFont);
    b.selector("smallFont", &QDXStyleSheet::smallFont);
    b.selector("smallSystemFont", &QDXStyleSheet::smallSystemFont);
    b.selector("normalFont", &QDXStyleSheet::normalFont);
    b.selector("bigFont", &QDXStyleSheet::bigFont);
    b.selector("size14Font", &QDXStyleSheet::size14Font);
    b.selector("size12Font", &QDXStyleSheet::size12Font);
    b.selector("size20Font", &QDXStyleSheet::size20Font);
    b.selector("size24Font", &QDXStyleSheet::size24Font);
    b.selector("size30Font", &QDXStyleSheet::size30Font);
    b.selector("arialBold12Font", &QDXStyleSheet::arialBold12Font);
    b.selector("arialBold13Font", &QDXStyleSheet::arialBold13Font);
    b.selector("pageBackButton:", &QDXStyleSheet::pageBackButton);
    b.selector("tradeGrayText", &QDXStyleSheet::tradeGrayText);
    b.selector("tradeGrayLittleText", &QDXStyleSheet::tradeGrayLittleText);
    b.selector("tradeGray136Text", &QDXStyleSheet::tradeGray136Text);
    b.selector("tradeGray136LittleText", &QDXStyleSheet::tradeGray136LittleText);
    b.selector("tradeGrayLabelTowLine", &QDXStyleSheet::tradeGrayLabelTowLine);
    b.selector("tradeRedPriceText", &QDXStyleSheet::tradeRedPriceText);
    b.selector("tradeBlackText", &QDXStyleSheet::tradeBlackText);
    b.selector("tradeBlackPriceText", &QDXStyleSheet::tradeBlackPriceText);
    b.selector("tradeBlackPriceLittleText", &QDXStyleSheet::tradeBlackPriceLittleText);
}

namespace {

// The separator frame: 8 points in from the left, 374 wide and 3 high.
constexpr double kSeparatorLineX = 8, kSeparatorLineWidth = 374, kSeparatorLineHeight = 3;
constexpr double kPageBackButtonImageSide = 128;
constexpr const char* kArialBoldFontName = "Arial-BoldMT";

// Channels from 0 to 255, always opaque.
std::shared_ptr<UIColor> styleSheetRGB(double red, double green, double blue) {
    return UIColor::colorWithRedGreenBlueAlpha(red / 255.0, green / 255.0, blue / 255.0, 1);
}

// Shared by globalColor and globalFont. It returns null when the sheet does not respond to the
// name. The cast also gives null when the answer has another type; for example,
// globalColor("smallFont") returns null.
template <class T>
std::shared_ptr<T> globalSheetAnswer(std::string_view name) {
    auto sheet = StyleSheet::globalStyleSheet();
    if (!sheet->respondsToSelector(name)) return nullptr;
    return std::dynamic_pointer_cast<T>(sheet->performSelector(name).object());
}

// Looks the font up by its font name.
std::shared_ptr<UIFont> arialBoldFont(double size) { return UIFont::fontWithNameSize(kArialBoldFontName, size); }

}  // namespace

std::shared_ptr<UIColor> QDXStyleSheet::globalColor(std::string_view name) { return globalSheetAnswer<UIColor>(name); }

std::shared_ptr<UIFont> QDXStyleSheet::globalFont(std::string_view name) { return globalSheetAnswer<UIFont>(name); }

std::shared_ptr<UIFont> QDXStyleSheet::globalFontWithSize(double size) {
    constexpr std::string_view kFontWithSizeSelector = "fontWithSize:";
    auto sheet = StyleSheet::globalStyleSheet();
    if (!sheet || !sheet->respondsToSelector(kFontWithSizeSelector)) return nullptr;
    // The size is boxed in a Value for the call. The result is null when there is no sheet or it
    // lacks the selector.
    return sheet->performSelectorWithObject(kFontWithSizeSelector, Value(size)).objectAs<UIFont>();
}

CGRect QDXStyleSheet::globalSeparatorLineViewFrameWithY(double y) {
    constexpr std::string_view kSeparatorSelector = "separatorLineViewFrameWithY:";
    auto sheet = StyleSheet::globalStyleSheet();
    if (!sheet || !sheet->respondsToSelector(kSeparatorSelector)) return CGRectZero;
    // Returns CGRectZero when there is no answer. Otherwise the rect is unboxed from the returned
    // value.
    return NSValue::rectFromValue(sheet->performSelectorWithObject(kSeparatorSelector, Value(y)));
}

CGRect QDXStyleSheet::separatorLineViewFrameWithY(double y) {
    // The line starts one point above y. For example, y 50 gives (8, 49, 374, 3).
    return CGRectMake(kSeparatorLineX, y - 1, kSeparatorLineWidth, kSeparatorLineHeight);
}

// ---- colours

std::shared_ptr<UIColor> QDXStyleSheet::backgroundColor() { return styleSheetRGB(252, 252, 252); }
std::shared_ptr<UIColor> QDXStyleSheet::blackColor() { return UIColor::blackColor(); }
// Same values as text136Color's grey below, under another name.
std::shared_ptr<UIColor> QDXStyleSheet::light153GrayColor() { return styleSheetRGB(153, 153, 153); }
std::shared_ptr<UIColor> QDXStyleSheet::light136GrayColor() { return styleSheetRGB(136, 136, 136); }
std::shared_ptr<UIColor> QDXStyleSheet::light102GrayColor() { return styleSheetRGB(102, 102, 102); }
std::shared_ptr<UIColor> QDXStyleSheet::light44GrayColor() { return styleSheetRGB(44, 44, 44); }
std::shared_ptr<UIColor> QDXStyleSheet::light34GrayColor() { return styleSheetRGB(34, 34, 34); }
std::shared_ptr<UIColor> QDXStyleSheet::whiteColor() { return UIColor::whiteColor(); }
std::shared_ptr<UIColor> QDXStyleSheet::waybillSeperatorColor() { return styleSheetRGB(213, 219, 231); }
std::shared_ptr<UIColor> QDXStyleSheet::darkBackgroundColor() { return styleSheetRGB(65, 68, 69); }
std::shared_ptr<UIColor> QDXStyleSheet::oriangeColor() { return styleSheetRGB(255, 71, 4); }
std::shared_ptr<UIColor> QDXStyleSheet::grayBorderLineColor() { return styleSheetRGB(195, 198, 203); }
std::shared_ptr<UIColor> QDXStyleSheet::darkSegmentLineColor() { return styleSheetRGB(57, 59, 60); }
std::shared_ptr<UIColor> QDXStyleSheet::gray177Color() { return styleSheetRGB(177, 177, 177); }
std::shared_ptr<UIColor> QDXStyleSheet::gray230Color() { return styleSheetRGB(230, 230, 230); }
std::shared_ptr<UIColor> QDXStyleSheet::gray233Color() { return styleSheetRGB(233, 233, 233); }
std::shared_ptr<UIColor> QDXStyleSheet::gray235Color() { return styleSheetRGB(235, 235, 235); }
std::shared_ptr<UIColor> QDXStyleSheet::gray237Color() { return styleSheetRGB(237, 237, 237); }
// Same grey as backgroundColor.
std::shared_ptr<UIColor> QDXStyleSheet::gray252Color() { return styleSheetRGB(252, 252, 252); }
std::shared_ptr<UIColor> QDXStyleSheet::graySegmentLineColor() { return styleSheetRGB(72, 75, 76); }
std::shared_ptr<UIColor> QDXStyleSheet::textFieldColor() { return styleSheetRGB(0, 120, 200); }
std::shared_ptr<UIColor> QDXStyleSheet::text136Color() { return styleSheetRGB(136, 136, 136); }
std::shared_ptr<UIColor> QDXStyleSheet::blueTextColor() { return styleSheetRGB(0, 114, 255); }
std::shared_ptr<UIColor> QDXStyleSheet::loginBackgroundColor() { return styleSheetRGB(52, 54, 56); }
std::shared_ptr<UIColor> QDXStyleSheet::detailHomeBackgroundColor() { return styleSheetRGB(38, 39, 40); }

// ---- fonts

std::shared_ptr<UIFont> QDXStyleSheet::fontWithSize(double size) { return QDFont::fzltFontOfSize(size); }
// littleFont and size12Font both give the 12-point font, and smallFont and size14Font both give 14
// points.
std::shared_ptr<UIFont> QDXStyleSheet::littleFont() { return QDFont::fzltFontOfSize(12); }
std::shared_ptr<UIFont> QDXStyleSheet::smallFont() { return QDFont::fzltFontOfSize(14); }
// A system font, unlike the neighbouring fonts built by QDFont::fzltFontOfSize.
std::shared_ptr<UIFont> QDXStyleSheet::smallSystemFont() { return UIFont::systemFontOfSize(14); }
std::shared_ptr<UIFont> QDXStyleSheet::normalFont() { return QDFont::fzltFontOfSize(16); }
std::shared_ptr<UIFont> QDXStyleSheet::bigFont() { return QDFont::fzltFontOfSize(18); }
std::shared_ptr<UIFont> QDXStyleSheet::size14Font() { return QDFont::fzltFontOfSize(14); }
std::shared_ptr<UIFont> QDXStyleSheet::size12Font() { return QDFont::fzltFontOfSize(12); }
std::shared_ptr<UIFont> QDXStyleSheet::size20Font() { return QDFont::fzltFontOfSize(20); }
std::shared_ptr<UIFont> QDXStyleSheet::size24Font() { return QDFont::fzltFontOfSize(24); }
std::shared_ptr<UIFont> QDXStyleSheet::size30Font() { return QDFont::fzltFontOfSize(30); }
// Uses the named Arial bold font through arialBoldFont.
std::shared_ptr<UIFont> QDXStyleSheet::arialBold12Font() { return arialBoldFont(12); }
std::shared_ptr<UIFont> QDXStyleSheet::arialBold13Font() { return UIFont::boldSystemFontOfSize(13); }

// ---- styles

std::shared_ptr<Style> QDXStyleSheet::pageBackButton(unsigned) {
    // A solid fill of grey 252 with an image style passed as its second argument. The image style
    // is centred and sized 128 x 128. The unsigned argument is not used.
    return SolidFillStyle::styleWithColor(
        styleSheetRGB(252, 252, 252),
        ImageStyle::styleWithImageURL("", nullptr, UIViewContentModeCenter,
                                      CGSizeMake(kPageBackButtonImageSide, kPageBackButtonImageSide)));
}

std::shared_ptr<TextStyle> QDXStyleSheet::tradeGrayText() {
    // The colour comes from the global sheet at each call. If the sheet does not answer
    // light102GrayColor, the style gets a null colour.
    return TextStyle::styleWithFontColor(QDFont::fzltFontOfSize(14), globalColor("light102GrayColor"));
}

std::shared_ptr<TextStyle> QDXStyleSheet::tradeGrayLittleText() {
    // The same as tradeGrayText, but 12 points.
    return TextStyle::styleWithFontColor(QDFont::fzltFontOfSize(12), globalColor("light102GrayColor"));
}

std::shared_ptr<TextStyle> QDXStyleSheet::tradeGray136Text() {
    // Uses the 136 grey from the global sheet, at 14 points.
    return TextStyle::styleWithFontColor(QDFont::fzltFontOfSize(14), globalColor("light136GrayColor"));
}

std::shared_ptr<TextStyle> QDXStyleSheet::tradeGray136LittleText() {
    return TextStyle::styleWithFontColor(QDFont::fzltFontOfSize(12), globalColor("light136GrayColor"));
}

std::shared_ptr<TextStyle> QDXStyleSheet::tradeGrayLabelTowLine() {
    // Starts from the 12-point 136-grey text and adjusts it for wrapped text in a box.
    auto style = TextStyle::styleWithFontColor(QDFont::fzltFontOfSize(12), globalColor("light136GrayColor"));
    // Allows up to two lines, left aligned and centred vertically, with tail truncation, no shadow
    // and no minimum font size.
    style->setMinimumFontSize(0);
    style->setShadowColor(nullptr);
    style->setShadowOffset(CGSizeMake(0, 0));
    style->setTextAlignment(UITextAlignmentLeft);
    style->setVerticalAlignment(UIControlContentVerticalAlignmentCenter);
    style->setLineBreakMode(UILineBreakModeTailTruncation);
    style->setNumberOfLines(2);
    return style;
}

std::shared_ptr<TextStyle> QDXStyleSheet::tradeRedPriceText() {
    // The same RGB as oriangeColor, but built directly instead of looked up through the global
    // sheet.
    return TextStyle::styleWithFontColor(arialBoldFont(14), styleSheetRGB(255, 71, 4));
}

std::shared_ptr<TextStyle> QDXStyleSheet::tradeBlackText() {
    // Unlike the grey styles, the colour here is fixed and does not depend on the global sheet.
    return TextStyle::styleWithFontColor(QDFont::fzltFontOfSize(14), UIColor::blackColor());
}

std::shared_ptr<TextStyle> QDXStyleSheet::tradeBlackPriceText() {
    // Arial bold at 14 points in black, for prices.
    return TextStyle::styleWithFontColor(arialBoldFont(14), UIColor::blackColor());
}

std::shared_ptr<TextStyle> QDXStyleSheet::tradeBlackPriceLittleText() {
    // The 12-point version of tradeBlackPriceText.
    return TextStyle::styleWithFontColor(arialBoldFont(12), UIColor::blackColor());
}
