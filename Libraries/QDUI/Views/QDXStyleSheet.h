// The app's style sheet: named colours (by grey level and by use), fonts (mostly the
// main font, QDFont), a few frames and named text styles. The shell installs it as the
// global style sheet; code and page documents ask for its operations by name, and the
// styled labels of the table framework look the text styles up by their class names
// (StyleSheet::styleWithSelector). Only the operations below answer by name; what it
// does not define (highlightedTextColor, backgroundTextColor, ...) comes from the
// framework's default sheet, whose backgroundColor it replaces.
//
// Every call builds a new colour, font or style. The grey colours of the text styles
// are read from the global style sheet when the style is built.
#pragma once

#include <memory>
#include <string_view>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/TableFramework/Style/DefaultStyleSheet.h"

class Style;
class TextStyle;

class QDXStyleSheet : public DefaultStyleSheet {
    QD_CLASS(QDXStyleSheet, DefaultStyleSheet)
public:
    QDXStyleSheet() = default;

    // A colour or font of the installed global sheet, asked for by name; nil when that
    // sheet does not answer the name with one. What views built in code take their look from.
    static std::shared_ptr<UIColor> globalColor(std::string_view name);
    static std::shared_ptr<UIFont> globalFont(std::string_view name);
    // The installed global sheet's fontWithSize: (asked by name); nil when it does not answer it.
    static std::shared_ptr<UIFont> globalFontWithSize(double size);
    // The installed global sheet's separatorLineViewFrameWithY (asked by name); an
    // empty rectangle when that sheet does not answer it.
    static CGRect globalSeparatorLineViewFrameWithY(double y);

    // The separator line the shared form cells draw at y: (8, y - 1, 374, 3).
    CGRect separatorLineViewFrameWithY(double y);

    // ---- colours (alpha 1)
    std::shared_ptr<UIColor> backgroundColor() override;  // 252, 252, 252
    std::shared_ptr<UIColor> blackColor();
    std::shared_ptr<UIColor> light153GrayColor();
    std::shared_ptr<UIColor> light136GrayColor();
    std::shared_ptr<UIColor> light102GrayColor();
    std::shared_ptr<UIColor> light44GrayColor();
    std::shared_ptr<UIColor> light34GrayColor();
    std::shared_ptr<UIColor> whiteColor();
    std::shared_ptr<UIColor> waybillSeperatorColor();
    std::shared_ptr<UIColor> darkBackgroundColor();
    std::shared_ptr<UIColor> oriangeColor();
    std::shared_ptr<UIColor> grayBorderLineColor();
    std::shared_ptr<UIColor> darkSegmentLineColor();
    std::shared_ptr<UIColor> gray177Color();
    std::shared_ptr<UIColor> gray230Color();
    std::shared_ptr<UIColor> gray233Color();
    std::shared_ptr<UIColor> gray235Color();
    std::shared_ptr<UIColor> gray237Color();
    std::shared_ptr<UIColor> gray252Color();
    std::shared_ptr<UIColor> graySegmentLineColor();
    std::shared_ptr<UIColor> textFieldColor();
    std::shared_ptr<UIColor> text136Color();
    std::shared_ptr<UIColor> blueTextColor();
    std::shared_ptr<UIColor> loginBackgroundColor();
    std::shared_ptr<UIColor> detailHomeBackgroundColor();

    // ---- fonts
    std::shared_ptr<UIFont> fontWithSize(double size);  // the main font
    std::shared_ptr<UIFont> littleFont();               // main 12
    std::shared_ptr<UIFont> smallFont();                // main 14
    std::shared_ptr<UIFont> smallSystemFont();          // system 14
    std::shared_ptr<UIFont> normalFont();               // main 16
    std::shared_ptr<UIFont> bigFont();                  // main 18
    std::shared_ptr<UIFont> size14Font();
    std::shared_ptr<UIFont> size12Font();
    std::shared_ptr<UIFont> size20Font();
    std::shared_ptr<UIFont> size24Font();
    std::shared_ptr<UIFont> size30Font();
    std::shared_ptr<UIFont> arialBold12Font();  // "Arial-BoldMT" 12
    std::shared_ptr<UIFont> arialBold13Font();  // the bold system font 13 (not Arial)

    // ---- styles
    // A fill of 252 grey, then an image style without image, centred, 128 x 128. The
    // control state is not used.
    std::shared_ptr<Style> pageBackButton(unsigned state);
    std::shared_ptr<TextStyle> tradeGrayText();
    std::shared_ptr<TextStyle> tradeGrayLittleText();
    std::shared_ptr<TextStyle> tradeGray136Text();
    std::shared_ptr<TextStyle> tradeGray136LittleText();
    // Main 12 in grey 136, no minimum size, no shadow, left aligned, vertically
    // centred, tail truncation, two lines.
    std::shared_ptr<TextStyle> tradeGrayLabelTowLine();
    std::shared_ptr<TextStyle> tradeRedPriceText();  // "Arial-BoldMT" 14 in 255, 71, 4
    std::shared_ptr<TextStyle> tradeBlackText();
    std::shared_ptr<TextStyle> tradeBlackPriceText();
    std::shared_ptr<TextStyle> tradeBlackPriceLittleText();
};
