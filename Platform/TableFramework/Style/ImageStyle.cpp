/*
 * Image step. imageForContext picks one image from a fixed order of sources. Draw places it in the
 * content frame by the content mode and clips it to the context's shape. addToSize measures with
 * the explicit size, or else with that image. Drawing sets didDrawContent, and the rest of the
 * chain is drawn whether or not an image was found.
 */
#include "Platform/TableFramework/Style/ImageStyle.h"

#include <cmath>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Style/Shape.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIGeometryStrings.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

QD_REGISTER_CLASS(ImageStyle, b) {
    b.property("imageURL", &ImageStyle::imageURL, &ImageStyle::setImageURL);
    b.property("image", &ImageStyle::image, &ImageStyle::setImage);
    b.property("defaultImage", &ImageStyle::defaultImage, &ImageStyle::setDefaultImage);
    b.property("contentMode", &ImageStyle::contentModeValue, &ImageStyle::setContentModeValue);
    b.property("size", &ImageStyle::sizeValue, &ImageStyle::setSizeValue);
}

std::shared_ptr<ImageStyle> ImageStyle::styleWithImage(std::shared_ptr<UIImage> image, std::shared_ptr<Style> next) {
    auto s = std::make_shared<ImageStyle>();
    s->setImage(std::move(image));
    s->setNext(std::move(next));
    return s;
}

std::shared_ptr<ImageStyle> ImageStyle::styleWithImageURL(std::string imageURL, std::shared_ptr<UIImage> defaultImage,
                                                          UIViewContentMode contentMode, CGSize size,
                                                          std::shared_ptr<Style> next) {
    auto s = std::make_shared<ImageStyle>();
    s->imageURL_ = std::move(imageURL);
    s->defaultImage_ = std::move(defaultImage);
    s->contentMode_ = contentMode;
    s->size_ = size;
    s->setNext(std::move(next));
    return s;
}

Value ImageStyle::sizeValue() const { return Value(std::static_pointer_cast<NSObject>(NSValue::valueWithCGSize(size_))); }

void ImageStyle::setSizeValue(const Value& value) {
    // A string goes through CGSizeFromString; every other value is handed to
    // NSValue::sizeFromValue.
    if (value.isString()) size_ = CGSizeFromString(value.stringValue());
    else size_ = NSValue::sizeFromValue(value);
}

std::shared_ptr<UIImage> ImageStyle::imageForContext(StyleContext& context) const {
    if (image_) return image_;
    // Images in memory and "bundle://" or "documents://" files; remote images are
    // loaded by the owner (a styled button) and then found in memory.
    if (auto image = URLImageResponse::cachedImageForURL(imageURL_)) return image;
    // The delegate is asked only when neither the style's own image nor the URL cache gave one.
    // With a null delegate the default image is returned directly.
    if (context.delegate)
        if (auto image = context.delegate->imageForLayerWithStyle(*this)) return image;
    return defaultImage_;
}

void ImageStyle::draw(StyleContext& context) {
    if (context.ctx) {
        if (auto image = imageForContext(context)) {
            // An explicit size counts here only when both sides are positive; a size of (20,0)
            // draws at the image's own size.
            const CGSize imageSize = (size_.width > 0 && size_.height > 0) ? size_ : image->size();
            CGRect frame = context.contentFrame;
            // An image of a given size in the content mode's place; scale modes fill the content frame.
            if (size_.width > 0 && size_.height > 0 && contentMode_ == UIViewContentModeScaleToFill)
                frame = CGRectMake(frame.origin.x, frame.origin.y, size_.width, size_.height);
            const CGRect rect = UIImageView::imageRectForSizeInBoundsWithContentMode(imageSize, frame, contentMode_);
            CGContext& ctx = *context.ctx;
            ctx.saveGState();
            // The clip follows the shape around context.frame, not the content frame.
            if (context.shape) {
                ctx.beginPath();
                context.shape->addToPath(ctx, context.frame);
                ctx.clip();
            }
            UIGraphicsPushContext(&ctx);
            image->drawInRect(rect);
            UIGraphicsPopContext();
            ctx.restoreGState();
            context.didDrawContent = true;
        }
    }
    drawNext(context);
}

CGSize ImageStyle::addToSize(CGSize size, StyleContext& context) const {
    // Here one positive side is enough, unlike in draw. A size of (20,0) adds 20 to the width and
    // nothing to the height, and no image is consulted.
    if (size_.width > 0 || size_.height > 0) {
        size.width += size_.width;
        size.height += size_.height;
    } else if (auto image = imageForContext(context)) {
        size.width += image->size().width;
        size.height += image->size().height;
    }
    return Style::addToSize(size, context);
}
