// Images: a bitmap with a scale (points = pixels / scale), optional caps that stay
// unscaled when the image is drawn larger (stretchable and resizable images), and
// named resource lookup with "@2x" variants on a scale-2 screen.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/UIGeometry.h"

enum UIImageResizingMode { UIImageResizingModeTile = 0, UIImageResizingModeStretch = 1 };

class UIImage : public NSObject {
    QD_CLASS(UIImage, NSObject)
public:
    UIImage() = default;
    explicit UIImage(CGImageRef image, double scale = 1);

    // A resource image by name (".png" when the name has no extension), searched in
    // the resource directories; "name@2x.ext" first on a scale-2 screen. Kept in a
    // cache until a memory warning. nullptr when missing or not an image.
    static std::shared_ptr<UIImage> imageNamed(const std::string& name);
    // An image file; on a scale-2 screen "name@2x.ext" is preferred when it exists.
    static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::string& path);
    // The first image of PNG, JPEG or GIF data; nullptr for anything else.
    static std::shared_ptr<UIImage> imageWithData(const Bytes& data, double scale = 1);
    static std::shared_ptr<UIImage> imageWithCGImage(CGImageRef image, double scale = 1);

    // Where imageNamed looks (the application's resource folders).
    static void setResourceDirectories(std::vector<std::string> dirs);
    static const std::vector<std::string>& resourceDirectories();
    // Empties the named-image cache (memory warnings do).
    static void clearCache();

    const ::CGImageRef& CGImage() const { return image_; }
    // In points.
    CGSize size() const;
    double scale() const { return scale_; }

    // Caps of left x top points; the right and bottom caps are what remains less one
    // point (a cap of 0 stretches the whole image in that direction).
    std::shared_ptr<UIImage> stretchableImageWithLeftCapWidthTopCapHeight(int leftCapWidth, int topCapHeight) const;
    int leftCapWidth() const { return leftCapWidth_; }
    int topCapHeight() const { return topCapHeight_; }
    // Caps given as insets; the middle is tiled when drawn larger.
    std::shared_ptr<UIImage> resizableImageWithCapInsets(const UIEdgeInsets& insets) const;
    const UIEdgeInsets& capInsets() const { return capInsets_; }
    UIImageResizingMode resizingMode() const { return resizingMode_; }
    bool hasCaps() const { return capInsets_ != UIEdgeInsetsZero; }

    // A copy with every pixel turned to its grey level.
    std::shared_ptr<UIImage> grayscaleImage() const;
    // A copy with every colour scaled by keep (0 to 1), alpha, scale and caps kept; nullptr
    // without a bitmap.
    std::shared_ptr<UIImage> shadedImage(double keep) const;

    // Into the current context: the image scaled to the rectangle with its caps kept
    // at their size (scaled down together when the rectangle is smaller than the caps).
    void drawInRect(const CGRect& rect) const;
    void drawInRectAlpha(const CGRect& rect, double alpha) const;
    void drawAtPoint(CGPoint point) const;
    // The same into a given context (the renderer uses it).
    void drawInContext(class CGContext& ctx, const CGRect& rect) const;

private:
    // Another bitmap of the same size with this image's scale and caps.
    std::shared_ptr<UIImage> withBitmap(::CGImageRef bitmap) const;

    ::CGImageRef image_;
    double scale_ = 1;
    UIEdgeInsets capInsets_;
    int leftCapWidth_ = 0, topCapHeight_ = 0;
    UIImageResizingMode resizingMode_ = UIImageResizingModeStretch;
};

// PNG data of the image; nothing when it cannot be encoded.
std::optional<Bytes> UIImagePNGRepresentation(const UIImage* image);
// JPEG data at a quality from 0 to 1; nothing when it cannot be encoded.
std::optional<Bytes> UIImageJPEGRepresentation(const UIImage* image, double quality);
// Adds the picture to the saved-photos album (the device's PhotoAlbum stand-in); the
// answer says whether the album took it.
Status UIImageWriteToSavedPhotosAlbum(const UIImage* image);
