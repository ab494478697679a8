// A snapshot of a view, and a view made with its background colour.
#pragma once

#include <memory>

#include "Platform/UIKit/UIView.h"

class UIColor;
class UIImage;

namespace UIViewQDAdditions {

// The view's layer drawn into a new bitmap of the view's frame size at scale 1 (what
// the badges and the unfold animation show while they move); nil for an empty size.
// Drawn in full once the renderer is installed (LayerRenderer::install).
std::shared_ptr<UIImage> capturedImage(UIView& view);
std::shared_ptr<UIView> initWithFrameColor(const CGRect& frame, std::shared_ptr<UIColor> color);

}  // namespace UIViewQDAdditions
