// Draws an image in the content frame, laid out by a content mode: the style's own
// image, else the image the URL cache holds for imageURL ("bundle://" images among
// them), else the owner's image (StyleDelegate), else the default image. With a
// size the image is drawn at that size; the size (or the image's) is what the
// style adds when measuring. The image is clipped to the context's shape.
#pragma once

#include "Platform/TableFramework/Style/Style.h"
#include "Platform/UIKit/UIView.h"

class ImageStyle : public Style {
    QD_CLASS(ImageStyle, Style)
public:
    ImageStyle() = default;
    static std::shared_ptr<ImageStyle> styleWithImage(std::shared_ptr<UIImage> image, std::shared_ptr<Style> next = nullptr);
    static std::shared_ptr<ImageStyle> styleWithImageURL(std::string imageURL, std::shared_ptr<UIImage> defaultImage,
                                                         UIViewContentMode contentMode, CGSize size,
                                                         std::shared_ptr<Style> next = nullptr);

    const std::string& imageURL() const { return imageURL_; }
    void setImageURL(std::string url) { imageURL_ = std::move(url); }
    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }
    const std::shared_ptr<UIImage>& defaultImage() const { return defaultImage_; }
    void setDefaultImage(std::shared_ptr<UIImage> image) { defaultImage_ = std::move(image); }
    UIViewContentMode contentMode() const { return contentMode_; }
    void setContentMode(UIViewContentMode mode) { contentMode_ = mode; }
    int contentModeValue() const { return int(contentMode_); }
    // Values outside the platform's content modes are ignored.
    void setContentModeValue(int mode) {
        if (mode >= 0 && mode <= UIViewContentModeBottomRight) contentMode_ = UIViewContentMode(mode);
    }
    // Zero: the image's own size.
    CGSize size() const { return size_; }
    void setSize(CGSize size) { size_ = size; }
    // By name: an NSValue size or a text "{width,height}" (anything else gives zero).
    Value sizeValue() const;
    void setSizeValue(const Value& value);

    // The image drawn now (see above).
    std::shared_ptr<UIImage> imageForContext(StyleContext& context) const;

    void draw(StyleContext& context) override;
    CGSize addToSize(CGSize size, StyleContext& context) const override;

private:
    std::string imageURL_;
    std::shared_ptr<UIImage> image_, defaultImage_;
    UIViewContentMode contentMode_ = UIViewContentModeScaleToFill;
    CGSize size_{};
};
