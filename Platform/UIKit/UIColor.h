// Colours: RGB with alpha in 0...1, grey levels, and pattern images.
#pragma once

#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGColor.h"
#include "Platform/Runtime/NSObject.h"

// The header holds UIImage only through shared_ptr, so a declaration is enough here.
class UIImage;

// Holds one CGColor value plus, for pattern colours, the UIImage behind it. The static factories
// hand it out as shared_ptr.
class UIColor : public NSObject {
    QD_CLASS(UIColor, NSObject)
public:
    UIColor() = default;
    // Explicit, so a CGColor never turns into a UIColor implicitly. patternImage_ stays null.
    explicit UIColor(const ::CGColor& c) : color_(c) {}

    static std::shared_ptr<UIColor> colorWithRedGreenBlueAlpha(double r, double g, double b, double a);
    // white is the grey level, from 0 for black to 1 for white.
    static std::shared_ptr<UIColor> colorWithWhiteAlpha(double white, double a);
    // The image tiled; nullptr without an image.
    static std::shared_ptr<UIColor> colorWithPatternImage(const std::shared_ptr<UIImage>& image);

    static std::shared_ptr<UIColor> blackColor();
    static std::shared_ptr<UIColor> darkGrayColor();
    static std::shared_ptr<UIColor> lightGrayColor();
    static std::shared_ptr<UIColor> whiteColor();
    static std::shared_ptr<UIColor> grayColor();
    static std::shared_ptr<UIColor> redColor();
    static std::shared_ptr<UIColor> greenColor();
    static std::shared_ptr<UIColor> blueColor();
    static std::shared_ptr<UIColor> cyanColor();
    static std::shared_ptr<UIColor> yellowColor();
    static std::shared_ptr<UIColor> magentaColor();
    static std::shared_ptr<UIColor> orangeColor();
    static std::shared_ptr<UIColor> purpleColor();
    static std::shared_ptr<UIColor> brownColor();
    static std::shared_ptr<UIColor> clearColor();
    static std::shared_ptr<UIColor> lightTextColor();
    static std::shared_ptr<UIColor> darkTextColor();
    static std::shared_ptr<UIColor> groupTableViewBackgroundColor();

    std::shared_ptr<UIColor> colorWithAlphaComponent(double alpha) const;
    // Returns a reference into this object, valid only while the UIColor lives.
    const ::CGColor& CGColor() const { return color_; }
    const std::shared_ptr<UIImage>& patternImage() const { return patternImage_; }
    // False for a pattern colour.
    bool getRedGreenBlueAlpha(double* r, double* g, double* b, double* a) const;
    // Read straight from color_, so it also answers for pattern colours, unlike
    // getRedGreenBlueAlpha.
    double alpha() const { return color_.alpha; }

    // Makes this colour the fill (set also the stroke) colour of the current context.
    void set() const;
    void setFill() const;
    void setStroke() const;

    bool isEqual(const std::shared_ptr<NSObject>& other) const override;
    std::string description() const override;

private:
    ::CGColor color_;
    // Non-null only for pattern colours and for colours derived from them by
    // colorWithAlphaComponent.
    std::shared_ptr<UIImage> patternImage_;
};
