// A geometry value as an object, so that rectangles, points, sizes, transforms and
// insets can travel in a notification's user info or any other dictionary of Values
// (the keyboard's frames, for example), and be set by name: properties and selector
// parameters of type CGRect, CGPoint, CGSize and UIEdgeInsets take an NSValue of their
// own kind; any other value (a text, a number, nil, another kind) leaves the property
// unchanged and gives a zero argument.
#pragma once

#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/UIGeometry.h"

class NSValue : public NSObject {
    QD_CLASS(NSValue, NSObject)
public:
    enum class Kind { Rect, Point, Size, AffineTransform, EdgeInsets };

    NSValue() = default;
    static std::shared_ptr<NSValue> valueWithCGRect(const CGRect& r);
    static std::shared_ptr<NSValue> valueWithCGPoint(CGPoint p);
    static std::shared_ptr<NSValue> valueWithCGSize(CGSize s);
    static std::shared_ptr<NSValue> valueWithCGAffineTransform(const CGAffineTransform& t);
    static std::shared_ptr<NSValue> valueWithUIEdgeInsets(const UIEdgeInsets& i);

    Kind kind() const { return kind_; }
    // Each answers its own kind; a rectangle also answers its origin and size.
    CGRect CGRectValue() const { return rect_; }
    CGPoint CGPointValue() const { return kind_ == Kind::Rect ? rect_.origin : point_; }
    CGSize CGSizeValue() const { return kind_ == Kind::Rect ? rect_.size : size_; }
    CGAffineTransform CGAffineTransformValue() const { return transform_; }
    UIEdgeInsets UIEdgeInsetsValue() const { return insets_; }

    // The rectangle (point, size) of a Value holding an NSValue; zero otherwise.
    static CGRect rectFromValue(const Value& v);
    static CGPoint pointFromValue(const Value& v);
    static CGSize sizeFromValue(const Value& v);

    bool isEqual(const std::shared_ptr<NSObject>& other) const override;
    std::string description() const override;

private:
    Kind kind_ = Kind::Rect;
    CGRect rect_{};
    CGPoint point_{};
    CGSize size_{};
    CGAffineTransform transform_{};
    UIEdgeInsets insets_{};
};

template <class T>
struct NSValuePropertyTraits {
    static constexpr PropertyType type = PropertyType::Struct;
    static Class elementClass() { return NSValue::staticClass(); }
    static Value toValue(const T& v) {
        if constexpr (std::is_same_v<T, CGRect>) return Value(NSValue::valueWithCGRect(v));
        else if constexpr (std::is_same_v<T, CGPoint>) return Value(NSValue::valueWithCGPoint(v));
        else if constexpr (std::is_same_v<T, CGSize>) return Value(NSValue::valueWithCGSize(v));
        else return Value(NSValue::valueWithUIEdgeInsets(v));
    }
    static std::optional<T> fromValue(const Value& v) {
        auto n = v.objectAs<NSValue>();
        if constexpr (std::is_same_v<T, CGRect>) {
            if (n && n->kind() == NSValue::Kind::Rect) return n->CGRectValue();
        } else if constexpr (std::is_same_v<T, CGPoint>) {
            if (n && n->kind() == NSValue::Kind::Point) return n->CGPointValue();
        } else if constexpr (std::is_same_v<T, CGSize>) {
            if (n && n->kind() == NSValue::Kind::Size) return n->CGSizeValue();
        } else {
            if (n && n->kind() == NSValue::Kind::EdgeInsets) return n->UIEdgeInsetsValue();
        }
        return std::nullopt;
    }
};
template <>
struct PropertyTraits<CGRect> : NSValuePropertyTraits<CGRect> {};
template <>
struct PropertyTraits<CGPoint> : NSValuePropertyTraits<CGPoint> {};
template <>
struct PropertyTraits<CGSize> : NSValuePropertyTraits<CGSize> {};
template <>
struct PropertyTraits<UIEdgeInsets> : NSValuePropertyTraits<UIEdgeInsets> {};
