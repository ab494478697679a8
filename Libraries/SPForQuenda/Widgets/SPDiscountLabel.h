// One line of text pieces, each in its own colour, drawn centred in the label
// (the offer texts of a card face): a piece pair is a grey (102) text followed by
// an orange-red (255, 71, 4) one. Pieces are 14-point system text; each takes the
// width of its text, truncated to whole points. An empty label draws nothing.
// The owner asks the label to redraw (setNeedsDisplay) after changing it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIView.h"

class SPDiscountLabelElement;
class UIColor;

class SPDiscountLabel : public UIView {
    QD_CLASS(SPDiscountLabel, UIView)
public:
    static constexpr double kFontSize = 14;
    static constexpr double kLineHeight = 16;

    SPDiscountLabel() : SPDiscountLabel(CGRectZero) {}
    explicit SPDiscountLabel(const CGRect& frame);

    // createElement:setColor:.
    static std::shared_ptr<SPDiscountLabelElement> createElementSetColor(const std::string& text,
                                                                         std::shared_ptr<UIColor> color);
    // addDiscountText:setBaseText: the text in grey, then the base text (when
    // given) in orange-red.
    void addDiscountTextSetBaseText(const std::string& text, const std::optional<std::string>& baseText);
    void reSetArray() { arrayList_.clear(); }
    const std::vector<std::shared_ptr<SPDiscountLabelElement>>& arrayList() const { return arrayList_; }
    // The pieces' texts, in order.
    std::vector<std::string> texts() const;

    // Where each piece is drawn in the rectangle (its origin; its width).
    std::vector<CGRect> pieceRectsInRect(const CGRect& rect) const;
    void drawRect(const CGRect& rect) override;

private:
    std::vector<std::shared_ptr<SPDiscountLabelElement>> arrayList_;
};
