/*
 * Builds UIColor values as shared pointers. The RGB and white factories wrap a CGColor. The
 * pattern factory stores the image's CGImage in the colour's pattern field and keeps the UIImage
 * as well. Every named colour is a fixed call to one of the first two factories. A pattern colour
 * reports no RGB channels and its description names none. set, setFill and setStroke push the
 * wrapped CGColor into the context returned by UIGraphicsGetCurrentContext and do nothing when
 * there is none, so they only take effect while a graphics context is current.
 */
#include "Platform/UIKit/UIColor.h"

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"

QD_IMPLEMENT_CLASS(UIColor)

std::shared_ptr<UIColor> UIColor::colorWithRedGreenBlueAlpha(double r, double g, double b, double a) {
    return std::make_shared<UIColor>(::CGColor::rgba(r, g, b, a));
}
std::shared_ptr<UIColor> UIColor::colorWithWhiteAlpha(double w, double a) {
    return std::make_shared<UIColor>(::CGColor::white(w, a));
}
std::shared_ptr<UIColor> UIColor::colorWithPatternImage(const std::shared_ptr<UIImage>& image) {
    // Returns null both for a missing image and for one without a CGImage, so callers must check
    // the result before using it.
    if (!image || !image->CGImage()) return nullptr;
    // Starts from a default CGColor and sets only its pattern field, so the RGB fields keep
    // whatever CGColor's defaults are.
    auto c = std::make_shared<UIColor>();
    c->color_.pattern = image->CGImage();
    // Holding the UIImage keeps it alive as long as the colour and lets patternImage() return it.
    c->patternImage_ = image;
    return c;
}

std::shared_ptr<UIColor> UIColor::blackColor() { return colorWithWhiteAlpha(0, 1); }
std::shared_ptr<UIColor> UIColor::darkGrayColor() { return colorWithWhiteAlpha(1.0 / 3, 1); }
std::shared_ptr<UIColor> UIColor::lightGrayColor() { return colorWithWhiteAlpha(2.0 / 3, 1); }
std::shared_ptr<UIColor> UIColor::whiteColor() { return colorWithWhiteAlpha(1, 1); }
std::shared_ptr<UIColor> UIColor::grayColor() { return colorWithWhiteAlpha(0.5, 1); }
std::shared_ptr<UIColor> UIColor::redColor() { return colorWithRedGreenBlueAlpha(1, 0, 0, 1); }
std::shared_ptr<UIColor> UIColor::greenColor() { return colorWithRedGreenBlueAlpha(0, 1, 0, 1); }
std::shared_ptr<UIColor> UIColor::blueColor() { return colorWithRedGreenBlueAlpha(0, 0, 1, 1); }
std::shared_ptr<UIColor> UIColor::cyanColor() { return colorWithRedGreenBlueAlpha(0, 1, 1, 1); }
std::shared_ptr<UIColor> UIColor::yellowColor() { return colorWithRedGreenBlueAlpha(1, 1, 0, 1); }
std::shared_ptr<UIColor> UIColor::magentaColor() { return colorWithRedGreenBlueAlpha(1, 0, 1, 1); }
std::shared_ptr<UIColor> UIColor::orangeColor() { return colorWithRedGreenBlueAlpha(1, 0.5, 0, 1); }
std::shared_ptr<UIColor> UIColor::purpleColor() { return colorWithRedGreenBlueAlpha(0.5, 0, 0.5, 1); }
std::shared_ptr<UIColor> UIColor::brownColor() { return colorWithRedGreenBlueAlpha(0.6, 0.4, 0.2, 1); }
// Clear is black at zero alpha.
std::shared_ptr<UIColor> UIColor::clearColor() { return colorWithWhiteAlpha(0, 0); }
// Light text is white at 60% alpha. Dark text is the same value as blackColor.
std::shared_ptr<UIColor> UIColor::lightTextColor() { return colorWithWhiteAlpha(1, 0.6); }
std::shared_ptr<UIColor> UIColor::darkTextColor() { return colorWithWhiteAlpha(0, 1); }
std::shared_ptr<UIColor> UIColor::groupTableViewBackgroundColor() {
    // Channels are given as 8-bit values over 255, e.g. 197/255 ≈ 0.773 red.
    return colorWithRedGreenBlueAlpha(197.0 / 255, 204.0 / 255, 212.0 / 255, 1);
}

std::shared_ptr<UIColor> UIColor::colorWithAlphaComponent(double alpha) const {
    auto c = std::make_shared<UIColor>(color_.withAlpha(alpha));
    // The new colour shares patternImage_ rather than copying the image. This colour is left
    // unchanged.
    c->patternImage_ = patternImage_;
    return c;
}

bool UIColor::getRedGreenBlueAlpha(double* r, double* g, double* b, double* a) const {
    // Pattern colours return false and leave the outputs untouched. A null output pointer is
    // skipped, so callers may ask for only some channels.
    if (color_.pattern) return false;
    if (r) *r = color_.red;
    if (g) *g = color_.green;
    if (b) *b = color_.blue;
    if (a) *a = color_.alpha;
    return true;
}

void UIColor::set() const {
    // Fill is set before stroke. Each looks up the current context on its own.
    setFill();
    setStroke();
}
void UIColor::setFill() const {
    if (auto* ctx = UIGraphicsGetCurrentContext()) ctx->setFillColor(color_);
}
void UIColor::setStroke() const {
    if (auto* ctx = UIGraphicsGetCurrentContext()) ctx->setStrokeColor(color_);
}

bool UIColor::isEqual(const std::shared_ptr<NSObject>& other) const {
    // Anything that is not a UIColor, including null, compares unequal. Only color_ is compared;
    // patternImage_ takes no part.
    auto c = std::dynamic_pointer_cast<UIColor>(other);
    return c && c->color_ == color_;
}

std::string UIColor::description() const {
    if (color_.pattern) return "UIPatternColor";
    // Gives the space name followed by red, green, blue and alpha, each through
    // text::formatDouble.
    return "UIDeviceRGBColorSpace " + text::formatDouble(color_.red) + " " + text::formatDouble(color_.green) + " " +
           text::formatDouble(color_.blue) + " " + text::formatDouble(color_.alpha);
}
