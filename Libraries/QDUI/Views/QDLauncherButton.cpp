/*
 * Measures and draws a styled button whose current style carries an "image" part. That part is
 * measured by adding it to a zero size in a context built from the bounds, and its first box style
 * supplies the margins around it. When vertical, the image part sits at the top and the title's
 * style gets the bounds below it. sizeThatFits stacks the image part's height and margins over the
 * height of the next style. drawRect draws the whole style into the shrunk content frame first,
 * then draws the image part over it in its own rect.
 */
#include "Libraries/QDUI/Views/QDLauncherButton.h"

#include "Platform/TableFramework/Style/BoxStyle.h"
#include "Platform/TableFramework/Style/ImageStyle.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

QD_IMPLEMENT_CLASS(QDLauncherButton)

QDLauncherButton::QDLauncherButton(const CGRect& frame) : StyledButton(frame) { setIsVertical(true); }

// Builds a context with no graphics context, only bounds, font and delegate, so styles can report
// sizes without drawing; the const_cast is needed because the delegate slot takes a non-const
// button.
StyleContext QDLauncherButton::measuringContext() const {
    StyleContext context;
    context.frame = context.contentFrame = bounds();
    context.font = currentFont();
    context.delegate = const_cast<QDLauncherButton*>(this);
    return context;
}

QDLauncherButton::ImagePart QDLauncherButton::imagePart(const Style& style) const {
    ImagePart part;
    part.style = style.styleForPart(kImagePartName);
    if (!part.style) return part;
    StyleContext context = measuringContext();
    part.size = part.style->addToSize(CGSizeZero, context);
    // Size comes from the part, but margin stays zero when the part has no box style.
    part.box = part.style->firstStyle<BoxStyle>();
    if (part.box) part.margin = part.box->margin();
    return part;
}

CGSize QDLauncherButton::sizeThatFits(CGSize size) const {
    auto style = currentStyle();
    if (!style) return size;
    StyleContext context = measuringContext();
    if (!isVertical()) return style->addToSize(CGSizeZero, context);
    // When vertical, the width is the image part plus its left and right margins, and the title's
    // width is not counted. For example, a 40 by 40 image with margins of 5 and a next style 16
    // high gives 50 by 66.
    const ImagePart part = imagePart(*style);
    const double rest = style->next() ? style->next()->addToSize(CGSizeZero, context).height : 0;
    return CGSizeMake(part.size.width + part.margin.left + part.margin.right,
                      part.size.height + part.margin.top + part.margin.bottom + rest);
}

CGRect QDLauncherButton::rectForImage() {
    auto style = currentStyle();
    if (!style) return CGRectZero;
    const ImagePart part = imagePart(*style);
    auto image = currentImage();
    if (!part.style || !image) return CGRectZero;
    auto imageStyle = part.style->firstStyle<ImageStyle>();
    const UIViewContentMode mode = imageStyle ? imageStyle->contentMode() : UIViewContentModeScaleToFill;
    // The image part's place starts at its left and top margins; with no image style the image is
    // stretched to fill it.
    return UIImageView::imageRectForSizeInBoundsWithContentMode(
        image->size(), CGRectMake(part.margin.left, part.margin.top, part.size.width, part.size.height), mode);
}

void QDLauncherButton::drawRect(const CGRect&) {
    auto style = currentStyle();
    CGContext* ctx = UIGraphicsGetCurrentContext();
    if (!style || !ctx) return;
    const ImagePart part = imagePart(*style);
    CGRect content = bounds();
    if (part.style) {
        if (isVertical()) {
            // For example, an 80 high button with a 40 high image and margins of 5 above and below
            // gives the title a content frame from y 50, 30 high.
            const double taken = part.size.height + part.margin.top + part.margin.bottom;
            content.origin.y += taken;
            content.size.height -= taken;
        } else {
            const double taken = part.size.width + part.margin.right;
            content.origin.x += taken;
            content.size.width -= taken;
        }
    }
    StyleContext context;
    context.ctx = ctx;
    context.frame = bounds();
    context.contentFrame = content;
    context.font = currentFont();
    context.delegate = this;
    // The whole style draws first, so the image part drawn after it lands on top.
    style->draw(context);
    if (!part.style) return;

    const CGRect imageRect = isVertical() ? rectForImage()
                                          : CGRectMake(content.origin.x + part.margin.left,
                                                       content.origin.y + part.margin.top, part.size.width,
                                                       part.size.height);
    StyleContext imageContext;
    imageContext.ctx = ctx;
    imageContext.frame = imageContext.contentFrame = imageRect;
    imageContext.font = currentFont();
    imageContext.delegate = this;
    part.style->draw(imageContext);
}
