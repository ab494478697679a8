/*
 * Shows the module's emblem image centred on a dark root view. The emblem's frame is worked out
 * again after loading, before each appearance and after each rotation, and it always lands on
 * whole points.
 */
#include "Libraries/QDHollo/Contacts/QDXChirpyDefaultViewController.h"

#include <cmath>

#include "Libraries/QDHollo/HolloImages.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

QD_IMPLEMENT_CLASS(QDXChirpyDefaultViewController)

namespace {
constexpr const char* kChirpyDefaultEmblem = "qdxhollo_icon_107.png";
}

void QDXChirpyDefaultViewController::loadView() {
    // A fixed starting size; the flexible autoresizing mask lets the container resize the view to
    // the pane.
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 768, 1004));
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(52 / 255.0, 54 / 255.0, 56 / 255.0, 1));
    emblemView_ = std::make_shared<UIImageView>(holloImage(kChirpyDefaultEmblem));
    emblemView_->setContentMode(UIViewContentModeCenter);
    // Stays in the middle when the pane resizes between layouts.
    emblemView_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                     UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    root->addSubview(emblemView_);
    setView(root);
    layoutEmblem();
}

// Gives the emblem its image size and places it at the floored centre. For example, a 300-wide
// view and a 101-wide image give x = floor(150 − 50.5) = 99. Without an image, the size is zero at
// the centre point.
void QDXChirpyDefaultViewController::layoutEmblem() {
    // Does nothing before loadView has created the image view.
    if (!emblemView_) return;
    const CGSize size = emblemView_->image() ? emblemView_->image()->size() : CGSizeZero;
    const CGRect bounds = view()->bounds();
    emblemView_->setFrame(CGRectMake(std::floor(bounds.size.width / 2 - size.width / 2),
                                     std::floor(bounds.size.height / 2 - size.height / 2), size.width, size.height));
}

void QDXChirpyDefaultViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    layoutEmblem();
}

void QDXChirpyDefaultViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    UIViewController::didRotateFromInterfaceOrientation(fromOrientation);
    layoutEmblem();
}
