// What a layout asks of each element it holds, a view item or another layout: the room
// it offers (contextSize), the element's margins, its outer size (margins included, set
// by sizeToFit or by the holder), its view and how to drop that view.
//
// The margins, sizes and context size are registered by name (registerLayoutElementProperties),
// so documents set them with "_marginVoz", "_marginLeft", "_marginBottom", "_marginRight",
// "_size" ("{w, h}") and "_contextSize".
#pragma once

#include <memory>
#include <utility>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/NSValue.h"

class UIView;

class QDLayoutElement {
public:
    virtual ~QDLayoutElement() = default;

    CGSize contextSize() const { return contextSize_; }
    void setContextSize(CGSize size) { contextSize_ = size; }
    CGFloat marginVoz() const { return marginVoz_; }
    void setMarginVoz(CGFloat margin) { changeMeasuring(marginVoz_, margin); }
    CGFloat marginLeft() const { return marginLeft_; }
    void setMarginLeft(CGFloat margin) { changeMeasuring(marginLeft_, margin); }
    CGFloat marginBottom() const { return marginBottom_; }
    void setMarginBottom(CGFloat margin) { changeMeasuring(marginBottom_, margin); }
    CGFloat marginRight() const { return marginRight_; }
    void setMarginRight(CGFloat margin) { changeMeasuring(marginRight_, margin); }
    CGSize size() const { return size_; }
    virtual void setSize(CGSize size) { size_ = size; }

    // Computes size from the declared size, the context size and the content.
    virtual void sizeToFit() = 0;
    // The element's view, made on first use; nullptr when it can make none.
    virtual std::shared_ptr<UIView> view() = 0;
    // Size back to zero and the view dropped: the next view measures and builds again.
    virtual void destroyView() = 0;

    // The frame of a view inside an outer size: the outer size less the margins.
    CGRect frameInsideMargins(CGSize outer) const {
        return CGRectMake(marginLeft_, marginVoz_, outer.width - marginLeft_ - marginRight_,
                          outer.height - marginVoz_ - marginBottom_);
    }

    // The element an object of a layout's children is, or nullptr.
    static QDLayoutElement* elementOf(const std::shared_ptr<NSObject>& object) {
        return dynamic_cast<QDLayoutElement*>(object.get());
    }

    template <class T>
    static void registerLayoutElementProperties(ClassBuilder<T>& b) {
        b.property("contextSize", &T::contextSize, &T::setContextSize);
        b.property("marginVoz", &T::marginVoz, &T::setMarginVoz);
        b.property("marginLeft", &T::marginLeft, &T::setMarginLeft);
        b.property("marginBottom", &T::marginBottom, &T::setMarginBottom);
        b.property("marginRight", &T::marginRight, &T::setMarginRight);
        b.property("size", &T::size, &T::setSize);
    }

protected:
    void clearMargins() { marginVoz_ = marginLeft_ = marginBottom_ = marginRight_ = 0; }
    // Something that decides the element's size changed: what was measured of it, and of
    // the layouts holding it, is measured again.
    virtual void measuringChanged() {}
    template <class T>
    void changeMeasuring(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        measuringChanged();
    }

private:
    CGSize contextSize_{};
    CGFloat marginVoz_ = 0, marginLeft_ = 0, marginBottom_ = 0, marginRight_ = 0;
    CGSize size_{};
};
