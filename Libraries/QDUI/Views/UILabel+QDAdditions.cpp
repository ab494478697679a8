/*
 * Creates labels in one call, each starting from clearLabel; the two shorter variants forward to
 * the aligned maker, fixing left alignment or an empty text, while the others set font and colour
 * themselves.
 */
#include "Libraries/QDUI/Views/UILabel+QDAdditions.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/UIKit/UIColor.h"

namespace UILabelQDAdditions {

namespace {

// Shared first step of every maker: a label of the frame with a clear background so the parent
// view shows through.
std::shared_ptr<UILabel> clearLabel(const CGRect& frame) {
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

}  // namespace

std::shared_ptr<UILabel> initWithFrameText(const CGRect& frame, const std::string& text) {
    auto label = clearLabel(frame);
    label->setText(text);
    // The font is read from the style sheet by key, so changing the sheet's normalFont changes
    // every label made here; text colour and alignment stay at the label's defaults.
    label->setFont(QDXStyleSheet::globalFont("normalFont"));
    return label;
}

std::shared_ptr<UILabel> initWithFrameTextFontTextColor(const CGRect& frame, const std::string& text,
                                                        std::shared_ptr<UIFont> font, std::shared_ptr<UIColor> textColor) {
    return initWithFrameTextFontTextColorTextAligment(frame, text, std::move(font), std::move(textColor),
                                                      UITextAlignmentLeft);
}

std::shared_ptr<UILabel> initWithFrameTextFontTextColorTextAligment(const CGRect& frame, const std::string& text,
                                                                    std::shared_ptr<UIFont> font,
                                                                    std::shared_ptr<UIColor> textColor,
                                                                    UITextAlignment textAligment) {
    auto label = clearLabel(frame);
    label->setText(text);
    label->setFont(std::move(font));
    label->setTextColor(std::move(textColor));
    label->setTextAlignment(textAligment);
    return label;
}

std::shared_ptr<UILabel> initWithFrameTextFontMinimumFontSizeTextColor(const CGRect& frame, const std::string& text,
                                                                       std::shared_ptr<UIFont> font,
                                                                       double minimumFontSize,
                                                                       std::shared_ptr<UIColor> textColor) {
    auto label = clearLabel(frame);
    label->setText(text);
    label->setFont(std::move(font));
    // Shrinking to fit works with the minimum size and the single line set next: 17-point text
    // with a minimum of 12 may draw as small as 12 to fit the width, but no smaller.
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumFontSize(minimumFontSize);
    label->setNumberOfLines(1);
    label->setTextColor(std::move(textColor));
    return label;
}

std::shared_ptr<UILabel> initWithFrameFontTextAligmentTextColor(const CGRect& frame, std::shared_ptr<UIFont> font,
                                                                UITextAlignment textAligment,
                                                                std::shared_ptr<UIColor> textColor) {
    // An empty text is passed so the label starts blank with its font, colour and alignment
    // already set; callers fill in the text later.
    return initWithFrameTextFontTextColorTextAligment(frame, "", std::move(font), std::move(textColor), textAligment);
}

}  // namespace UILabelQDAdditions
