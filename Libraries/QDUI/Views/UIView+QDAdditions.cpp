/*
 * Snapshots a view's layer into a bitmap and makes plain views filled with a colour.
 */
#include "Libraries/QDUI/Views/UIView+QDAdditions.h"

#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"

namespace UIViewQDAdditions {

std::shared_ptr<UIImage> capturedImage(UIView& view) {
    // The false opaque flag keeps transparency in the snapshot, and scale 1 makes a 100 x 40 frame
    // give a 100 x 40 pixel image whatever the screen's scale.
    UIGraphicsBeginImageContextWithOptions(view.frame().size, false, 1);
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context) return nullptr;  // an empty size opens no context
    view.layer()->renderInContext(*context);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

std::shared_ptr<UIView> initWithFrameColor(const CGRect& frame, std::shared_ptr<UIColor> color) {
    auto view = std::make_shared<UIView>(frame);
    view->setBackgroundColor(std::move(color));
    return view;
}

}  // namespace UIViewQDAdditions
