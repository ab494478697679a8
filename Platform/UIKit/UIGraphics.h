// The current drawing context (a stack) and image contexts.
#pragma once

#include <memory>

#include "Platform/CoreGraphics/CGContext.h"

class UIImage;

CGContext* UIGraphicsGetCurrentContext();
// The context is not owned; pop it before it goes away.
void UIGraphicsPushContext(CGContext* ctx);
void UIGraphicsPopContext();
void UIGraphicsBeginImageContext(CGSize size);
// A scale of 0 means the main screen's scale. An empty size pushes no context.
void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, double scale);
// What was drawn in the current image context, at its scale; nullptr without one.
std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext();
void UIGraphicsEndImageContext();
