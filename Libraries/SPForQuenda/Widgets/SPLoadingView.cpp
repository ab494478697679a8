/*
 * Builds the shared loading overlay lazily: share() makes it once, showLoading adds the picture
 * and spinner on first use and attaches the overlay to the application's first window, and
 * dismissLoading detaches it. Whether it is shown is read from its having a superview, so no
 * counter is kept and repeated shows or dismissals collapse into one state.
 */
#include "SPLoadingView.h"

#include "Libraries/SPForQuenda/Widgets/SPUIToolsFunction.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

QD_IMPLEMENT_CLASS(SPLoadingView)

namespace {

// The key window's bounds when there is one, else the main screen's, so the overlay can be made
// before any window has become key.
CGRect keyWindowBounds() {
    if (auto window = UIApplication::sharedApplication()->keyWindow()) return window->bounds();
    return UIScreen::mainScreen()->bounds();
}

}  // namespace

SPLoadingView::SPLoadingView() : UIView(keyWindowBounds()) {
    setBackgroundColor(UIColor::clearColor());
    // The flexible width and height keep the overlay covering its window when the window is
    // resized.
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
}

std::shared_ptr<SPLoadingView> SPLoadingView::share() {
    static const std::shared_ptr<SPLoadingView> overlay(new SPLoadingView());
    return overlay;
}

void SPLoadingView::showLoading() {
    CGPoint middle = CGPointMake(bounds().size.width / 2, bounds().size.height / 2);
    // The picture and spinner are made only once, centred on the middle of the overlay's bounds at
    // that first showing, e.g. (160, 240) for a 320 x 480 overlay.
    if (!background_) {
        background_ = std::make_shared<UIImageView>(CGRectMake(0, 0, kBackgroundSize, kBackgroundSize));
        background_->setCenter(middle);
        addSubview(background_);
        loadingActivityView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyleWhiteLarge);
        loadingActivityView_->setCenter(middle);
        addSubview(loadingActivityView_);
    }
    // A picture that could not be read is looked for again at the next showing.
    if (!background_->image()) background_->setImage(SPUIToolsFunction::loadimage("sp_loading_bg"));
    // Checked after the picture retry so a repeated show can still fill in the picture, while the
    // spinner is not started again.
    if (isShown()) return;
    // Without a window there is nothing to cover.
    auto windows = UIApplication::sharedApplication()->windows();
    if (windows.empty()) return;
    loadingActivityView_->startAnimating();
    // shared_from_this needs the overlay to be owned by a shared_ptr, which the private
    // constructor and share() ensure.
    windows.front()->addSubview(std::static_pointer_cast<UIView>(shared_from_this()));
}

void SPLoadingView::dismissLoading() {
    // Dismissing an overlay that is not shown does nothing.
    if (!isShown()) return;
    loadingActivityView_->stopAnimating();
    removeFromSuperview();
}
