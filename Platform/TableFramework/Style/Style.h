// Styles: a chain of small drawing steps (fill, border, shape, image, text, box
// margins, blending) that styled views and buttons draw in order. Each style does
// its part and hands the context to `next`.
//
//   auto s = ShapeStyle::styleWithShape(RoundedRectangleShape::shapeWithRadius(6),
//            SolidFillStyle::styleWithColor(UIColor::whiteColor(),
//            TextStyle::styleWithFont(font)));
//
// Measuring goes along the same chain: addToSize adds what each style needs (box
// margins, image sizes, text sizes) to a content size.
//
// Every style class is registered with its properties, so that page documents can
// build styles by class name and key ("next", "color", "shape", ...).
#pragma once

#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/UIGeometry.h"

class CGContext;
class Shape;
class Style;
class UIFont;
class UIImage;

// What a style draws for its owner: the text of a text style, the image of an
// image style without one of its own, and the content of the owner after its styles.
class StyleDelegate {
public:
    virtual ~StyleDelegate() = default;
    virtual std::string textForLayerWithStyle(const Style& style) { return {}; }
    virtual std::shared_ptr<UIImage> imageForLayerWithStyle(const Style& style) { return nullptr; }
};

// The state passed along a style chain.
struct StyleContext {
    CGContext* ctx = nullptr;       // null while measuring
    CGRect frame{};                 // where the style draws
    CGRect contentFrame{};          // where content (text, image) goes
    std::shared_ptr<Shape> shape;   // the outline fills and borders follow; a rectangle when null
    std::shared_ptr<UIFont> font;   // the owner's font, for text styles without one
    StyleDelegate* delegate = nullptr;
    bool didDrawContent = false;
};

class Style : public NSObject {
    QD_CLASS(Style, NSObject)
public:
    Style() = default;
    explicit Style(std::shared_ptr<Style> next) : next_(std::move(next)) {}

    const std::shared_ptr<Style>& next() const { return next_; }
    void setNext(std::shared_ptr<Style> next) { next_ = std::move(next); }

    // Draws this step, then the rest of the chain.
    virtual void draw(StyleContext& context);
    // The room this step takes around the content (box margins, borders), plus the rest.
    virtual UIEdgeInsets addToInsets(UIEdgeInsets insets, const CGRect& frame) const;
    // The content size plus what this step and the rest of the chain need.
    virtual CGSize addToSize(CGSize size, StyleContext& context) const;

    // The first style of the chain (this one included) of the class or a subclass.
    std::shared_ptr<Style> firstStyleOfClass(Class cls) const;
    template <class T>
    std::shared_ptr<T> firstStyle() const {
        return std::static_pointer_cast<T>(firstStyleOfClass(T::staticClass()));
    }
    // The style of the part with that name (PartStyle) in the chain.
    std::shared_ptr<Style> styleForPart(const std::string& name) const;

protected:
    void drawNext(StyleContext& context) {
        if (next_) next_->draw(context);
    }

private:
    std::shared_ptr<Style> next_;
};
