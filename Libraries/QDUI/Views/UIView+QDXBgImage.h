// A stretched picture behind a view's content.
#pragma once

#include <string>

class UIView;

namespace UIViewQDXBgImage {

// An image view of the view's bounds, resizing with it, shows the named resource
// picture made resizable with zero cap insets, behind every other subview; the view's
// own content mode becomes scale-to-fill.
void addBgImageWithImageName(UIView& view, const std::string& imageName);

}  // namespace UIViewQDXBgImage
