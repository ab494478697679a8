/*
 * The base outline is the rectangle itself, added to the current path.
 */
#include "Platform/TableFramework/Style/Shape.h"

#include "Platform/CoreGraphics/CGContext.h"

QD_IMPLEMENT_CLASS(Shape)

void Shape::addToPath(CGContext& ctx, const CGRect& rect) const { ctx.addRect(rect); }
