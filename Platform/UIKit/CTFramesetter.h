// Lays an attributed text out into lines: each character measures with its font
// through the installed text measurer (or with its run delegate), lines break at
// the line-break opportunities of the Unicode rules (between any two characters
// in character wrap; a word longer than the line breaks between characters),
// blanks at a line's end hang outside it, line feeds always break, and a
// paragraph whose style clips or truncates stays on one line. A character
// without a font measures in Helvetica 12.
#pragma once

#include <memory>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/FoundationTypes.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/CTFrame.h"
#include "Platform/UIKit/CTLine.h"

class NSAttributedString;

class CTFramesetter : public NSObject {
    QD_CLASS(CTFramesetter, NSObject)
public:
    // The framesetter keeps a copy of the text.
    static std::shared_ptr<CTFramesetter> createWithAttributedString(const NSAttributedString& text);
    explicit CTFramesetter(std::shared_ptr<const NSAttributedString> text);

    // The lines of the range (length 0: to the end) broken for the width (not
    // finite or not positive: only line feeds break).
    std::vector<std::shared_ptr<CTLine>> linesForWidth(NSRange range, double width) const;
    // The lines that fit in the rectangle, from its top.
    std::shared_ptr<CTFrame> createFrame(NSRange range, const CGRect& path) const;
    // The size the range needs within the constraints: the widest line (blanks at
    // line ends not counted) by the lines that fit the height (a height that is not
    // finite or not positive does not limit). fitRange receives what fits.
    CGSize suggestFrameSizeWithConstraints(NSRange range, CGSize constraints, NSRange* fitRange) const;

    const NSAttributedString& attributedString() const { return *text_; }

private:
    NSRange resolve(NSRange range) const;

    std::shared_ptr<const NSAttributedString> text_;
};
