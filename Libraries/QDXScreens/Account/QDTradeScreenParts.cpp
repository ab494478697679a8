/*
 * Builds the shared trade-screen pieces from the header's constants. Each call returns a new view
 * or colour and keeps no state between calls.
 */
#include "QDTradeScreenParts.h"

#include "Libraries/QDUI/Views/QDEmptyView.h"
#include "Libraries/QDUI/Views/QDUserRefreshButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"

namespace QDTradeScreenParts {

std::shared_ptr<UIColor> backgroundPattern() {
    auto tile = UIImage::imageNamed(kBackgroundPatternName);
    // The colour tiles the picture; a missing picture gives white instead.
    return tile ? UIColor::colorWithPatternImage(tile) : UIColor::whiteColor();
}

std::shared_ptr<QDUserRefreshButton> refreshButton(const CGRect& bounds, NSObject* target, const std::string& action) {
    // The origin is measured back from the far corner: bounds of 320 × 480 put the 50-point button
    // at (250, 411).
    auto button = std::make_shared<QDUserRefreshButton>(
        CGRectMake(bounds.size.width - kRefreshButtonRight, bounds.size.height - kRefreshButtonBottom,
                   kRefreshButtonSide, kRefreshButtonSide),
        kRefreshImageName);
    // Flexible left and top margins hold the button in the bottom-right corner when the bounds
    // resize.
    button->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleTopMargin);
    button->addTargetActionForControlEvents(target, action, UIControlEventTouchUpInside);
    return button;
}

void showRefreshActivity(QDUserRefreshButton* button, bool loading) {
    // A null button is ignored.
    if (!button) return;
    if (loading) button->startActivity();
    else button->stopActivity();
}

std::shared_ptr<QDEmptyView> emptyView(const CGRect& bounds, const std::string& message) {
    auto view = std::make_shared<QDEmptyView>(bounds);
    // The view stretches in both directions with the screen it covers.
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view->setEmptyMessage(message);
    return view;
}

}  // namespace QDTradeScreenParts
