/*
 * Loads images from raw data, from files and from named resources, makes cap-inset and recoloured
 * variants, and draws them, splitting a capped image into a 3x3 grid whose corners keep their
 * size. imageNamed and imageWithContentsOfFile both go through load, which reads the whole file
 * and passes it to imageWithData. The folder list and the named-image cache are function-local
 * statics that every call shares, and replacing the folders empties the cache. The draw methods
 * without a context argument use UIGraphicsGetCurrentContext and do nothing when no context has
 * been pushed.
 */
#include "Platform/UIKit/UIImage.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreGraphics/CGImageDestination.h"
#include "Platform/CoreGraphics/CGImageSource.h"
#include "Platform/Device/PhotoAlbum.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIScreen.h"

// The resizing operations answer by name too: code that must also run where an image
// lacks cap-inset resizing asks respondsToSelector first.
QD_REGISTER_CLASS(UIImage, b) {
    b.selector("resizableImageWithCapInsets:", &UIImage::resizableImageWithCapInsets);
    b.selector("stretchableImageWithLeftCapWidth:topCapHeight:", &UIImage::stretchableImageWithLeftCapWidthTopCapHeight);
}

namespace {

// The ordered folders that imageNamed searches; the first folder that holds the file wins.
std::vector<std::string>& directories() {
    static std::vector<std::string> dirs;
    return dirs;
}

// Named-image cache whose key is the name plus "@scale2" on a scale-2 screen, so one name keeps a
// separate entry for each screen scale. Only hits are stored, so a missing name is looked up on
// disk again on every call.
std::map<std::string, std::shared_ptr<UIImage>>& cache() {
    static std::map<std::string, std::shared_ptr<UIImage>> c;
    return c;
}

// Files larger than this are not read as images.
constexpr size_t kMaxImageFileSize = 64 * 1024 * 1024;

// Reads the whole file into memory after measuring it by seeking to the end. A file that cannot be
// opened, cannot be measured, is over the limit or reads short gives nullopt.
std::optional<Bytes> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    if (size < 0 || size_t(size) > kMaxImageFileSize) return std::nullopt;
    in.seekg(0);
    Bytes data(static_cast<size_t>(size));
    if (size > 0) in.read(reinterpret_cast<char*>(data.data()), size);
    if (!in) return std::nullopt;
    return data;
}

// "dir/name.png" -> "dir/name@2x.png"
std::string retinaVariant(const std::string& path) {
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    // A dot counts as an extension only after the last slash: "a.b/name" has none, so "@2x" is
    // appended to give "a.b/name@2x".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "@2x";
    return path.substr(0, dot) + "@2x" + path.substr(dot);
}

bool hasRetinaSuffix(const std::string& path) {
    auto dot = path.find_last_of('.');
    std::string stem = path.substr(0, dot == std::string::npos ? path.size() : dot);
    return stem.size() >= 3 && stem.compare(stem.size() - 3, 3, "@2x") == 0;
}

// Gives nullptr when the file cannot be read or decoded; the caller picks the scale from the file
// name, not from the data.
std::shared_ptr<UIImage> load(const std::string& path, double scale) {
    auto data = readFile(path);
    if (!data) return nullptr;
    return UIImage::imageWithData(*data, scale);
}

}  // namespace

// A scale of zero or below becomes 1, so size() never divides by zero.
UIImage::UIImage(CGImageRef image, double scale) : image_(std::move(image)), scale_(scale > 0 ? scale : 1) {}

std::shared_ptr<UIImage> UIImage::imageWithData(const Bytes& data, double scale) {
    auto src = CGImageSource::createWithData(data);
    // Only the first image of the source is kept; a source that fails or holds no images gives
    // nullptr.
    if (!src.ok() || (*src)->count() == 0) return nullptr;
    return std::make_shared<UIImage>((*src)->imageAtIndex(0), scale);
}

std::shared_ptr<UIImage> UIImage::imageWithCGImage(CGImageRef image, double scale) {
    if (!image) return nullptr;
    return std::make_shared<UIImage>(std::move(image), scale);
}

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::string& path) {
    if (path.empty()) return nullptr;
    if (UIScreen::mainScreen()->scale() >= 2 && !hasRetinaSuffix(path))
        if (auto img = load(retinaVariant(path), 2)) return img;
    return load(path, hasRetinaSuffix(path) ? 2 : 1);
}

std::shared_ptr<UIImage> UIImage::imageNamed(const std::string& name) {
    // Names never leave the resource folders.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return nullptr;
    double screenScale = UIScreen::mainScreen()->scale();
    // Because the key follows the screen scale, an image cached at scale 1 is not returned once
    // the screen reports scale 2.
    std::string key = name + (screenScale >= 2 ? "@scale2" : "");
    if (auto it = cache().find(key); it != cache().end()) return it->second;
    std::string file = name;
    auto slash = file.find_last_of('/');
    auto dot = file.find_last_of('.');
    // Uses the same extension test as retinaVariant: "bg" and "a.b/bg" become "bg.png" and
    // "a.b/bg.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) file += ".png";
    for (auto& dir : directories()) {
        std::string path = dir + "/" + file;
        std::shared_ptr<UIImage> img;
        if (screenScale >= 2 && !hasRetinaSuffix(path)) img = load(retinaVariant(path), 2);
        if (!img) img = load(path, hasRetinaSuffix(path) ? 2 : 1);
        if (img) {
            // The cached pointer is shared with every later caller that asks for the same name and
            // scale.
            cache()[key] = img;
            return img;
        }
    }
    return nullptr;
}

void UIImage::setResourceDirectories(std::vector<std::string> dirs) {
    directories() = std::move(dirs);
    // The cached images came from the old folders, so they are dropped.
    clearCache();
}
const std::vector<std::string>& UIImage::resourceDirectories() { return directories(); }
void UIImage::clearCache() { cache().clear(); }

CGSize UIImage::size() const {
    if (!image_) return CGSizeZero;
    // Pixels divided by scale: a 640x480 bitmap at scale 2 is 320x240 points.
    return {image_->width() / scale_, image_->height() / scale_};
}

std::shared_ptr<UIImage> UIImage::stretchableImageWithLeftCapWidthTopCapHeight(int left, int top) const {
    // The copy shares this image's bitmap and scale; only the cap fields are set, and they replace
    // any earlier caps.
    auto img = std::make_shared<UIImage>(image_, scale_);
    CGSize s = size();
    left = std::clamp(left, 0, int(s.width));
    top = std::clamp(top, 0, int(s.height));
    img->leftCapWidth_ = left;
    img->topCapHeight_ = top;
    // Each far cap is the size less the near cap less one point: a 30x20-point image with caps 10
    // and 5 gives right 19 and bottom 14, which leaves a one-point middle. A zero cap sets both
    // insets in that direction to 0.
    CGFloat right = left > 0 ? std::max<CGFloat>(0, s.width - left - 1) : 0;
    CGFloat bottom = top > 0 ? std::max<CGFloat>(0, s.height - top - 1) : 0;
    img->capInsets_ = {CGFloat(top), CGFloat(left), bottom, right};
    img->resizingMode_ = UIImageResizingModeStretch;
    return img;
}

std::shared_ptr<UIImage> UIImage::resizableImageWithCapInsets(const UIEdgeInsets& insets) const {
    auto img = std::make_shared<UIImage>(image_, scale_);
    CGSize s = size();
    // Negative insets become 0, and a pair wider than the image shrinks in proportion: left 30 and
    // right 20 on a 40-point image scale by 0.8 to 24 and 16.
    auto clampPair = [](CGFloat& a, CGFloat& b, CGFloat total) {
        a = std::max<CGFloat>(0, a), b = std::max<CGFloat>(0, b);
        if (a + b > total && a + b > 0) {
            CGFloat k = total / (a + b);
            a *= k, b *= k;
        }
    };
    UIEdgeInsets i = insets;
    clampPair(i.left, i.right, s.width);
    clampPair(i.top, i.bottom, s.height);
    img->capInsets_ = i;
    // The integer cap accessors hold the clamped insets truncated toward zero.
    img->leftCapWidth_ = int(i.left);
    img->topCapHeight_ = int(i.top);
    // Unlike the stretchable form, this mode tiles the middle parts when the image is drawn.
    img->resizingMode_ = UIImageResizingModeTile;
    return img;
}

std::shared_ptr<UIImage> UIImage::withBitmap(::CGImageRef bitmap) const {
    // The new image keeps this image's scale and all of its cap settings, whatever size the new
    // bitmap has.
    auto img = std::make_shared<UIImage>(std::move(bitmap), scale_);
    img->capInsets_ = capInsets_;
    img->leftCapWidth_ = leftCapWidth_;
    img->topCapHeight_ = topCapHeight_;
    img->resizingMode_ = resizingMode_;
    return img;
}

std::shared_ptr<UIImage> UIImage::grayscaleImage() const {
    return image_ ? withBitmap(image_->createGrayscaleCopy()) : nullptr;
}

std::shared_ptr<UIImage> UIImage::shadedImage(double keep) const {
    return image_ ? withBitmap(image_->createShadedCopy(keep)) : nullptr;
}

void UIImage::drawInContext(CGContext& ctx, const CGRect& rect) const {
    if (!image_ || CGRectIsEmpty(rect)) return;
    CGRect r = CGRectStandardize(rect);
    // Without caps the whole bitmap is scaled into the rectangle in a single draw.
    if (!hasCaps()) return ctx.drawImage(r, *image_);
    CGSize s = size();
    UIEdgeInsets c = capInsets_;
    // Caps that meet leave no middle to stretch (caps of half the image, a common way to
    // stretch only the centre): the line of pixels where they meet becomes the middle.
    auto keepMiddleLine = [pixel = 1 / scale_](CGFloat& a, CGFloat& b, CGFloat extent) {
        // Acts only when the middle is under one pixel and the image is at least one pixel long.
        // Example: 20 points at scale 2 with caps of 10 and 10 leave no middle; the pixel is 0.5,
        // so left stays 10 and right becomes 9.5, leaving a half-point middle.
        if (extent - a - b >= pixel || extent < pixel) return;
        // Left snaps down to a pixel boundary and stays one pixel short of the extent, so a middle
        // line always remains.
        a = std::clamp(std::floor(a / pixel) * pixel, CGFloat(0), extent - pixel);
        b = extent - a - pixel;
    };
    keepMiddleLine(c.left, c.right, s.width);
    keepMiddleLine(c.top, c.bottom, s.height);
    // Caps larger than the target shrink together.
    auto fit = [](CGFloat& a, CGFloat& b, CGFloat total) {
        // Example: caps of 10 and 9.5 drawn into a 10-point-wide rectangle scale by 10/19.5, to
        // about 5.13 and 4.87, so the corners meet and no middle is drawn.
        if (a + b > total && a + b > 0) {
            CGFloat k = total / (a + b);
            a *= k, b *= k;
        }
    };
    UIEdgeInsets d = c;
    fit(d.left, d.right, r.size.width);
    fit(d.top, d.bottom, r.size.height);
    // Grid lines in source points and in destination points; the source lines are turned into
    // pixels when the parts are cut. In the 20-point example srcX is 0, 10, 10.5 and 20, so the
    // middle column is one pixel wide.
    const CGFloat srcX[4] = {0, c.left, s.width - c.right, s.width};
    const CGFloat srcY[4] = {0, c.top, s.height - c.bottom, s.height};
    const CGFloat dstX[4] = {r.origin.x, r.origin.x + d.left, CGRectGetMaxX(r) - d.right, CGRectGetMaxX(r)};
    const CGFloat dstY[4] = {r.origin.y, r.origin.y + d.top, CGRectGetMaxY(r) - d.bottom, CGRectGetMaxY(r)};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            CGRect src = CGRectMake(srcX[col] * scale_, srcY[row] * scale_, (srcX[col + 1] - srcX[col]) * scale_,
                                    (srcY[row + 1] - srcY[row]) * scale_);
            CGRect dst = CGRectMake(dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]);
            // Empty cells, such as those beside a zero cap or a middle squeezed out by fit, are
            // skipped.
            if (src.size.width <= 0 || src.size.height <= 0 || dst.size.width <= 0 || dst.size.height <= 0) continue;
            auto part = image_->createWithImageInRect(src);
            if (!part) continue;
            // Corners are never tiled; the edges and the centre are tiled only in tile mode.
            bool middle = row == 1 || col == 1;
            if (middle && resizingMode_ == UIImageResizingModeTile) {
                // Tiles start at the part's own corner (the context tiles from its origin).
                ctx.saveGState();
                ctx.translateCTM(dst.origin.x, dst.origin.y);
                // The tile size is the part's size in points, so the tiles keep the image's scale.
                ctx.drawTiledImage(CGRect{CGPointZero, dst.size}, {src.size.width / scale_, src.size.height / scale_},
                                   *part);
                ctx.restoreGState();
            } else
                ctx.drawImage(dst, *part);
        }
}

void UIImage::drawInRect(const CGRect& rect) const {
    if (auto* ctx = UIGraphicsGetCurrentContext()) drawInContext(*ctx, rect);
}

void UIImage::drawInRectAlpha(const CGRect& rect, double alpha) const {
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx) return;
    ctx->saveGState();
    // Multiplies the context's alpha instead of replacing it, and restoring the state undoes the
    // change for later drawing.
    ctx->setAlpha(ctx->alpha() * alpha);
    drawInContext(*ctx, rect);
    ctx->restoreGState();
}

// Draws the image at its natural size in points, with its origin at p.
void UIImage::drawAtPoint(CGPoint p) const { drawInRect(CGRect{p, size()}); }

std::optional<Bytes> UIImagePNGRepresentation(const UIImage* image) {
    // Gives nullopt for a null image, for an image without a bitmap, and when the encoder fails.
    if (!image || !image->CGImage()) return std::nullopt;
    auto r = CGImageEncodePNG(*image->CGImage());
    if (!r.ok()) return std::nullopt;
    return std::move(*r);
}

std::optional<Bytes> UIImageJPEGRepresentation(const UIImage* image, double quality) {
    if (!image || !image->CGImage()) return std::nullopt;
    auto r = CGImageEncodeJPEG(*image->CGImage(), quality);
    if (!r.ok()) return std::nullopt;
    return std::move(*r);
}

Status UIImageWriteToSavedPhotosAlbum(const UIImage* image) {
    auto png = UIImagePNGRepresentation(image);
    // An image that cannot be PNG-encoded is reported as a saving-refused error before the album
    // is asked.
    if (!png) return NSError::make(PhotoAlbum::kErrorDomain, PhotoAlbum::kSavingRefusedError, "The picture cannot be encoded.");
    auto saved = PhotoAlbum::savePNGData(*png);
    // The album's own error is passed on unchanged.
    if (!saved) return saved.error();
    return Ok{};
}
