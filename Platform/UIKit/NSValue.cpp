/*
 * Boxes one geometry value as an object. Each factory stamps a kind and fills only that kind's
 * field, leaving the rest zero. Equality compares the kind first and then only that field. The
 * static readers answer zero when a Value holds no NSValue.
 */
#include "Platform/UIKit/NSValue.h"

QD_IMPLEMENT_CLASS(NSValue)

std::shared_ptr<NSValue> NSValue::valueWithCGRect(const CGRect& r) {
    // A default-made value is of kind Rect until the factory sets its own kind.
    auto v = std::make_shared<NSValue>();
    v->kind_ = Kind::Rect;
    v->rect_ = r;
    return v;
}

std::shared_ptr<NSValue> NSValue::valueWithCGPoint(CGPoint p) {
    auto v = std::make_shared<NSValue>();
    v->kind_ = Kind::Point;
    v->point_ = p;
    return v;
}

std::shared_ptr<NSValue> NSValue::valueWithCGSize(CGSize s) {
    auto v = std::make_shared<NSValue>();
    v->kind_ = Kind::Size;
    v->size_ = s;
    return v;
}

std::shared_ptr<NSValue> NSValue::valueWithCGAffineTransform(const CGAffineTransform& t) {
    auto v = std::make_shared<NSValue>();
    v->kind_ = Kind::AffineTransform;
    v->transform_ = t;
    return v;
}

std::shared_ptr<NSValue> NSValue::valueWithUIEdgeInsets(const UIEdgeInsets& i) {
    auto v = std::make_shared<NSValue>();
    v->kind_ = Kind::EdgeInsets;
    v->insets_ = i;
    return v;
}

CGRect NSValue::rectFromValue(const Value& v) {
    auto n = v.objectAs<NSValue>();
    // A Value holding no NSValue gives zero. A point or size value gives its rect_, which was
    // never set and so stays zero.
    return n ? n->CGRectValue() : CGRectZero;
}

CGPoint NSValue::pointFromValue(const Value& v) {
    auto n = v.objectAs<NSValue>();
    // A rectangle value answers its origin here, because CGPointValue checks for the Rect kind.
    return n ? n->CGPointValue() : CGPointZero;
}

CGSize NSValue::sizeFromValue(const Value& v) {
    auto n = v.objectAs<NSValue>();
    return n ? n->CGSizeValue() : CGSizeZero;
}

bool NSValue::isEqual(const std::shared_ptr<NSObject>& other) const {
    auto o = std::dynamic_pointer_cast<NSValue>(other);
    // Values of different kinds are never equal, even when both are zero. A zero point and a zero
    // size, for example, compare unequal.
    if (!o || o->kind_ != kind_) return false;
    switch (kind_) {
        case Kind::Rect: return rect_ == o->rect_;
        case Kind::Point: return point_ == o->point_;
        case Kind::Size: return size_ == o->size_;
        case Kind::AffineTransform: return transform_ == o->transform_;
        case Kind::EdgeInsets: return insets_ == o->insets_;
    }
    // Reached only by a kind outside the enum's listed values.
    return false;
}

std::string NSValue::description() const {
    switch (kind_) {
        case Kind::Rect: return "NSRect: " + NSStringFromCGRect(rect_);
        case Kind::Point: return "NSPoint: " + NSStringFromCGPoint(point_);
        case Kind::Size: return "NSSize: " + NSStringFromCGSize(size_);
        // Transforms and insets describe only their kind, not their numbers.
        case Kind::AffineTransform: return "CGAffineTransform";
        case Kind::EdgeInsets: return "UIEdgeInsets";
    }
    return {};
}
