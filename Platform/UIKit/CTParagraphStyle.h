// The paragraph settings a text layout reads: the alignment of its lines and how
// its lines break (word wrap and character wrap break lines; the clipping and
// truncating modes keep each paragraph on one line).
#pragma once

#include <memory>

#include "Platform/Runtime/NSObject.h"

enum CTTextAlignment {
    kCTLeftTextAlignment = 0,
    kCTRightTextAlignment = 1,
    kCTCenterTextAlignment = 2,
    kCTJustifiedTextAlignment = 3,
    kCTNaturalTextAlignment = 4,
};

enum CTLineBreakMode {
    kCTLineBreakByWordWrapping = 0,
    kCTLineBreakByCharWrapping = 1,
    kCTLineBreakByClipping = 2,
    kCTLineBreakByTruncatingHead = 3,
    kCTLineBreakByTruncatingTail = 4,
    kCTLineBreakByTruncatingMiddle = 5,
};

class CTParagraphStyle : public NSObject {
    QD_CLASS(CTParagraphStyle, NSObject)
public:
    CTParagraphStyle() = default;
    CTParagraphStyle(CTTextAlignment alignment, CTLineBreakMode lineBreakMode)
        : alignment_(alignment), lineBreakMode_(lineBreakMode) {}
    static std::shared_ptr<CTParagraphStyle> create(CTTextAlignment alignment, CTLineBreakMode lineBreakMode) {
        return std::make_shared<CTParagraphStyle>(alignment, lineBreakMode);
    }

    CTTextAlignment alignment() const { return alignment_; }
    CTLineBreakMode lineBreakMode() const { return lineBreakMode_; }
    bool wraps() const { return lineBreakMode_ == kCTLineBreakByWordWrapping || lineBreakMode_ == kCTLineBreakByCharWrapping; }
    bool isEqual(const std::shared_ptr<NSObject>& other) const override;

private:
    CTTextAlignment alignment_ = kCTNaturalTextAlignment;
    CTLineBreakMode lineBreakMode_ = kCTLineBreakByWordWrapping;
};
