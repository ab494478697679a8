/*
 * Builds the web toolbar's three buttons and lays them out right to left along the bottom edge of
 * a view. make creates each button through webToolbarButton, which sizes it to its cached picture
 * and wires it to its action. placeInView then places refresh, forward and back in that order,
 * stepping left by each width plus the spacing, and adds any button that has no superview yet.
 */
#include "Libraries/QDShell/Web/QDWebToolbarButtons.h"

#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"

namespace {

std::shared_ptr<UIButton> webToolbarButton(const char* imageURL, NSObject* target, const std::string& action) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    auto image = URLImageResponse::cachedImageForURL(imageURL);
    button->setImageForState(image, UIControlStateNormal);
    // With no cached picture the frame is zero-sized, so placeInView leaves only kButtonSpacing
    // for that button.
    button->setFrame(CGRectMake(0, 0, image ? image->size().width : 0, image ? image->size().height : 0));
    button->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleTopMargin);
    button->addTargetActionForControlEvents(target, action, UIControlEventTouchUpInside);
    return button;
}

}  // namespace

QDWebToolbarButtons QDWebToolbarButtons::make(NSObject* target, const std::string& backAction,
                                              const std::string& forwardAction, const std::string& refreshAction) {
    QDWebToolbarButtons buttons;
    buttons.refresh = webToolbarButton(kRefreshImageURL, target, refreshAction);
    buttons.forward = webToolbarButton(kForwardImageURL, target, forwardAction);
    buttons.back = webToolbarButton(kBackImageURL, target, backAction);
    return buttons;
}

void QDWebToolbarButtons::placeInView(UIView& view) const {
    const CGRect bounds = view.bounds();
    double right = bounds.size.width - kEdgeMargin;
    const double bottom = bounds.size.height - kEdgeMargin;
    // The order sets the positions: refresh goes at the right edge. Example: bounds 320 wide and
    // three buttons 30 wide give refresh x = 270, forward x = 230 and back x = 190.
    for (const auto& button : {refresh, forward, back}) {
        if (!button) continue;
        CGSize size = button->frame().size;
        button->setFrame(CGRectMake(right - size.width, bottom - size.height, size.width, size.height));
        right -= size.width + kButtonSpacing;
        // A button that is already in some view is only moved, so calling this again after a
        // resize re-places the buttons without adding them again.
        if (!button->superview()) view.addSubview(button);
    }
}
