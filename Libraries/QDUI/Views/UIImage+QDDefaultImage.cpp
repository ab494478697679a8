/*
 * Builds images in a UIKit image context: a 1 x 1 image of one colour, and a placeholder of a
 * given size. The placeholder is filled with a background colour and has a picture drawn in its
 * middle at natural size. Both functions follow the same order: open the context, fill through
 * fillDefaultImageRect, take the image, then end the context.
 */
#include "Libraries/QDUI/Views/UIImage+QDDefaultImage.h"

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"

namespace UIImageQDDefaultImage {

namespace {

// Fills the current image context's rectangle with the colour (nothing for no colour).
void fillDefaultImageRect(const std::shared_ptr<UIColor>& color, const CGRect& rect) {
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context || !color) return;
    context->setFillColor(color->CGColor());
    context->fillRect(rect);
}

}  // namespace

std::shared_ptr<UIImage> imageWithColor(const std::shared_ptr<UIColor>& color) {
    const CGRect rect = CGRectMake(0, 0, 1, 1);
    // Scale 0 takes the screen's scale, so the 1-point image may span several pixels. Opaque is
    // false, so with no colour the image stays transparent.
    UIGraphicsBeginImageContextWithOptions(rect.size, false, 0);
    fillDefaultImageRect(color, rect);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    // Ending the context after taking the image restores whichever context was current before.
    UIGraphicsEndImageContext();
    return image;
}

std::shared_ptr<UIImage> imageWithPlaceHolderBackGroundColorSize(const std::shared_ptr<UIImage>& placeHolder,
                                                                 const std::shared_ptr<UIColor>& backGroundColor,
                                                                 CGSize size) {
    // An empty size opens no image context: drawing would land in an enclosing one.
    if (!(size.width > 0 && size.height > 0)) return nullptr;
    // Scale 1 gives one pixel per point, unlike imageWithColor.
    UIGraphicsBeginImageContextWithOptions(size, false, 1);
    fillDefaultImageRect(backGroundColor, CGRectMake(0, 0, size.width, size.height));
    if (placeHolder) {
        const CGSize own = placeHolder->size();
        // The picture is centred at natural size, not scaled. A 60 x 40 picture in 130 x 130 lands
        // at (35, 45). A picture 200 wide in a 130-wide placeholder starts at x -35 and is cut off
        // on both sides.
        placeHolder->drawInRect(
            CGRectMake((size.width - own.width) / 2, (size.height - own.height) / 2, own.width, own.height));
    }
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

}  // namespace UIImageQDDefaultImage
