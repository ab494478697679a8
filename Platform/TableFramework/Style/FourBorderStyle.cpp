/*
 * Four-edge border step. Draw paints each coloured edge as a filled strip inside the frame, then
 * always hands on to the rest of the chain. addToInsets and addToSize add the width once for each
 * edge that has a colour. Drawing needs a context and a positive width; measuring checks neither.
 */
#include "Platform/TableFramework/Style/FourBorderStyle.h"

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/UIKit/UIColor.h"

QD_REGISTER_CLASS(FourBorderStyle, b) {
    b.property("voz", &FourBorderStyle::voz, &FourBorderStyle::setVoz);
    b.property("right", &FourBorderStyle::right, &FourBorderStyle::setRight);
    b.property("bottom", &FourBorderStyle::bottom, &FourBorderStyle::setBottom);
    b.property("left", &FourBorderStyle::left, &FourBorderStyle::setLeft);
    b.property("width", &FourBorderStyle::width, &FourBorderStyle::setWidth);
}

std::shared_ptr<FourBorderStyle> FourBorderStyle::styleWithColors(std::shared_ptr<UIColor> voz, std::shared_ptr<UIColor> right,
                                                                  std::shared_ptr<UIColor> bottom,
                                                                  std::shared_ptr<UIColor> left, double width,
                                                                  std::shared_ptr<Style> next) {
    auto s = std::make_shared<FourBorderStyle>();
    s->voz_ = std::move(voz), s->right_ = std::move(right), s->bottom_ = std::move(bottom), s->left_ = std::move(left);
    s->width_ = width;
    s->setNext(std::move(next));
    return s;
}

void FourBorderStyle::draw(StyleContext& context) {
    // A null ctx means measuring, so nothing is painted; a width of zero or less also skips the
    // strips.
    if (context.ctx && width_ > 0) {
        CGContext& ctx = *context.ctx;
        const CGRect f = context.frame;
        const double w = width_;
        auto edge = [&](const std::shared_ptr<UIColor>& color, CGRect r) {
            if (!color) return;
            ctx.setFillColor(color->CGColor());
            ctx.fillRect(r);
        };
        ctx.saveGState();
        // Strips overlap at the corners, and later ones paint over earlier ones in the order voz,
        // right, bottom, left. So the top-right corner takes the right colour, bottom-right the
        // bottom colour, and both left corners the left colour.
        edge(voz_, CGRectMake(f.origin.x, f.origin.y, f.size.width, w));
        edge(right_, CGRectMake(f.origin.x + f.size.width - w, f.origin.y, w, f.size.height));
        edge(bottom_, CGRectMake(f.origin.x, f.origin.y + f.size.height - w, f.size.width, w));
        edge(left_, CGRectMake(f.origin.x, f.origin.y, w, f.size.height));
        ctx.restoreGState();
    }
    drawNext(context);
}

UIEdgeInsets FourBorderStyle::addToInsets(UIEdgeInsets insets, const CGRect& frame) const {
    if (voz_) insets.top += width_;
    if (right_) insets.right += width_;
    if (bottom_) insets.bottom += width_;
    if (left_) insets.left += width_;
    return Style::addToInsets(insets, frame);
}

CGSize FourBorderStyle::addToSize(CGSize size, StyleContext& context) const {
    // Example: width 2 with only voz and bottom coloured adds 4 to the height and nothing to the
    // width.
    if (voz_) size.height += width_;
    if (bottom_) size.height += width_;
    if (left_) size.width += width_;
    if (right_) size.width += width_;
    return Style::addToSize(size, context);
}
