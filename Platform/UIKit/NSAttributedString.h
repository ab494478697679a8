// A text with attributes over ranges (UTF-16 units, as texts count characters).
// Attribute values are Values: the text layout reads a UIFont under
// kCTFontAttributeName, a UIColor under kCTForegroundColorAttributeName, an
// integer under kCTUnderlineStyleAttributeName, a CTParagraphStyle under
// kCTParagraphStyleAttributeName and a CTRunDelegate under
// kCTRunDelegateAttributeName; any other name is kept and handed back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/FoundationTypes.h"
#include "Platform/Runtime/NSObject.h"

class NSMutableAttributedString;

inline constexpr const char* kCTFontAttributeName = "NSFont";
inline constexpr const char* kCTForegroundColorAttributeName = "CTForegroundColor";
inline constexpr const char* kCTUnderlineStyleAttributeName = "NSUnderline";
inline constexpr const char* kCTParagraphStyleAttributeName = "NSParagraphStyle";
inline constexpr const char* kCTRunDelegateAttributeName = "CTRunDelegate";

enum CTUnderlineStyle { kCTUnderlineStyleNone = 0, kCTUnderlineStyleSingle = 1, kCTUnderlineStyleThick = 2, kCTUnderlineStyleDouble = 9 };

class NSAttributedString : public NSObject {
    QD_CLASS(NSAttributedString, NSObject)
public:
    // One stretch of the text whose attributes are all the same.
    struct Run {
        NSRange range;
        Dictionary attributes;
    };

    NSAttributedString() = default;
    explicit NSAttributedString(const std::string& text, Dictionary attributes = {});

    // UTF-8.
    const std::string& string() const { return text_; }
    // UTF-16 units.
    size_t length() const { return units_.size(); }
    const std::u16string& utf16() const { return units_; }

    // The attributes at an index and the range over which they hold; empty past the end.
    Dictionary attributesAtIndexEffectiveRange(size_t index, NSRange* effectiveRange = nullptr) const;
    Value attributeAtIndexEffectiveRange(const std::string& name, size_t index, NSRange* effectiveRange = nullptr) const;
    // The stretches of equal attributes that make up the range, in order.
    std::vector<Run> runsInRange(NSRange range) const;
    std::vector<Run> runs() const { return runsInRange(NSMakeRange(0, length())); }

    std::shared_ptr<NSAttributedString> attributedSubstringFromRange(NSRange range) const;
    std::shared_ptr<NSMutableAttributedString> mutableCopy() const;
    bool isEqualToAttributedString(const NSAttributedString& other) const;
    bool isEqual(const std::shared_ptr<NSObject>& other) const override;
    std::string description() const override { return text_; }

protected:
    struct Piece {
        size_t length = 0;
        Dictionary attributes;
    };
    NSRange clamp(NSRange r) const;
    // Makes a piece boundary at the index; answers the piece that starts there.
    size_t split(size_t index);
    void merge();
    void textChanged();

    std::u16string units_;
    std::string text_;
    std::vector<Piece> pieces_;
};
