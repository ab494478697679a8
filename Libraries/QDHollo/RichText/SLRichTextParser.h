// Turns a chat message into attributed text: plain stretches in the parser's font,
// and every static emoticon symbol whose picture exists replaced by a one-character
// placeholder (".") that reserves 32 x 32 points for the picture (ascent 25,
// descent 7) and is drawn clear; the pictures and where they go are listed in
// imageInfos for the attributed label.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Runtime/NSObject.h"

class NSAttributedString;
class NSMutableAttributedString;
class UIFont;
class UIImage;

// One emoticon placed in a parsed text: its picture ("image"), the index of its
// placeholder in the text ("location") and the placeholder's length ("textFlagLen").
struct SLRichTextImageInfo {
    std::shared_ptr<UIImage> image;
    size_t location = 0;
    size_t textFlagLen = 1;
};

class SLRichTextParser : public NSObject {
    QD_CLASS(SLRichTextParser, NSObject)
public:
    static constexpr double kEmoticonAscent = 25;
    static constexpr double kEmoticonDescent = 7;
    static constexpr double kEmoticonWidth = 32;
    static constexpr int kDefaultFontSize = 20;

    SLRichTextParser();

    // Font of the plain text (the system font's name by default).
    const std::string& fontName() const { return fontName_; }
    void setFontName(const std::string& name) { fontName_ = name; }
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size; }
    // The pictures placed by the last parse that found a symbol.
    const std::vector<SLRichTextImageInfo>& imageInfos() const { return imageInfos_; }

    // A text without symbols leaves imageInfos as it was; otherwise imageInfos is
    // replaced by the pictures of this text.
    std::shared_ptr<NSMutableAttributedString> mutableAttributedStringFromString(const std::string& text);

    // A new placeholder: "." with its own run delegate and the clear colour, no font.
    static std::shared_ptr<NSAttributedString> emoticonPlaceholder();

private:
    std::shared_ptr<UIFont> textFont() const;

    std::string fontName_;
    int fontSize_ = kDefaultFontSize;
    std::vector<SLRichTextImageInfo> imageInfos_;
};
