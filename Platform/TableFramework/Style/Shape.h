// The outline that fills and borders follow: the base shape is the plain rectangle.
#pragma once

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Runtime/NSObject.h"

class CGContext;

class Shape : public NSObject {
    QD_CLASS(Shape, NSObject)
public:
    Shape() = default;
    // Adds the outline of the rectangle to the context's current path.
    virtual void addToPath(CGContext& ctx, const CGRect& rect) const;
};
