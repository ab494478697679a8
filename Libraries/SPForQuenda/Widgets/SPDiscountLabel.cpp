/*
 * Keeps an ordered list of coloured text pieces and draws them as one centred line.
 * pieceRectsInRect measures every piece in the 14-point system font, and drawRect draws each piece
 * in its colour at the rectangle with the same index. The list grows only through
 * addDiscountTextSetBaseText and empties only through reSetArray.
 */
#include "SPDiscountLabel.h"

#include <cfloat>

#include "Libraries/SPForQuenda/Utilities/SPPub.h"
#include "Libraries/SPForQuenda/Widgets/SPDiscountLabelElement.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_IMPLEMENT_CLASS(SPDiscountLabel)

SPDiscountLabel::SPDiscountLabel(const CGRect& frame) : UIView(frame) { setBackgroundColor(UIColor::clearColor()); }

std::shared_ptr<SPDiscountLabelElement> SPDiscountLabel::createElementSetColor(const std::string& text,
                                                                               std::shared_ptr<UIColor> color) {
    return std::make_shared<SPDiscountLabelElement>(text, std::move(color));
}

void SPDiscountLabel::addDiscountTextSetBaseText(const std::string& text, const std::optional<std::string>& baseText) {
    // Every call adds the grey piece; the orange-red one follows only when a base text is given,
    // so the pieces need not come in pairs.
    arrayList_.push_back(createElementSetColor(text, SPPub::colorWithGrey(102)));
    if (baseText) arrayList_.push_back(createElementSetColor(*baseText, SPPub::colorWithRedGreenBlue(255, 71, 4)));
}

std::vector<std::string> SPDiscountLabel::texts() const {
    std::vector<std::string> out;
    for (const auto& piece : arrayList_) out.push_back(piece->text());
    return out;
}

std::vector<CGRect> SPDiscountLabel::pieceRectsInRect(const CGRect& rect) const {
    auto font = UIFont::systemFontOfSize(kFontSize);
    std::vector<double> widths;
    double total = 0;
    for (const auto& piece : arrayList_) {
        // The measured width is truncated to whole points, so a measured 40.7 becomes 40.
        double width = int(sizeWithFontConstrainedToSize(piece->text(), *font, CGSizeMake(FLT_MAX, kLineHeight)).width);
        widths.push_back(width);
        total += width;
    }
    std::vector<CGRect> rects;
    // The start x centres the summed width: pieces 40 and 30 wide in a 100-wide rect at x 0 start
    // at 15 and 55. A total wider than the rect starts to the left of it.
    double x = rect.origin.x + (rect.size.width - total) / 2;
    for (double width : widths) {
        rects.push_back(CGRectMake(x, rect.origin.y, width, kLineHeight));
        x += width;
    }
    return rects;
}

void SPDiscountLabel::drawRect(const CGRect& rect) {
    auto font = UIFont::systemFontOfSize(kFontSize);
    auto rects = pieceRectsInRect(rect);
    for (size_t i = 0; i < rects.size(); ++i) {
        // A piece with no colour is drawn in whatever colour was set last.
        if (const auto& color = arrayList_[i]->color()) color->set();
        drawAtPointWithFont(arrayList_[i]->text(), rects[i].origin, *font);
    }
}
