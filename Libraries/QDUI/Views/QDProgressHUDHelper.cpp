#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"

#include <algorithm>

#include "Platform/RunLoop/Clock.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"

QD_IMPLEMENT_CLASS(QDProgressHUDHelper)

// A hidden, empty view laid into the view of the screen whose loading box is over the
// window: it hears that view leave its window, or go (with its screen), and tells the
// helper once. Forgotten once the box is given its end.
class QDProgressHUDScreenWatch : public UIView {
public:
    QDProgressHUDScreenWatch(std::weak_ptr<QDProgressHUDHelper> helper, const ProgressHUD* hud)
        : UIView(CGRectZero), helper_(std::move(helper)), hud_(hud) {
        setHidden(true);
        setUserInteractionEnabled(false);
    }
    ~QDProgressHUDScreenWatch() override { tell(); }

    void willMoveToWindow(UIWindow* newWindow) override {
        if (!newWindow && window()) tell();
    }
    void forget() { hud_ = nullptr; }

private:
    void tell() {
        const ProgressHUD* hud = std::exchange(hud_, nullptr);
        if (!hud) return;
        if (auto helper = helper_.lock()) helper->screenLeft(hud);
    }

    std::weak_ptr<QDProgressHUDHelper> helper_;
    const ProgressHUD* hud_;
};

const std::shared_ptr<QDProgressHUDHelper>& QDProgressHUDHelper::sharedHUDHelper() {
    static const std::shared_ptr<QDProgressHUDHelper> shared = std::make_shared<QDProgressHUDHelper>();
    return shared;
}

std::shared_ptr<UIView> QDProgressHUDHelper::imageViewForHUD(const std::shared_ptr<UIImage>& image) {
    auto imageView = std::make_shared<UIImageView>(image);
    imageView->setFrame(CGRectMake(0, 0, kHUDImageSide, kHUDImageSide));
    return imageView;
}

std::shared_ptr<ProgressHUD> QDProgressHUDHelper::replaceHUD(const std::shared_ptr<UIView>& view,
                                                             ProgressHUDAnimation animation, ProgressHUDMode mode,
                                                             const std::string& text) {
    stopWatchingScreen();
    if (hud_) hud_->removeFromSuperview();
    hud_ = std::make_shared<ProgressHUD>(view);
    hud_->setAnimationType(animation);
    hud_->setMode(mode);
    hud_->setLabelText(text);
    // Every show here is animated: the HUD stands fully in once its fade (or zoom) is over.
    fullyShownAt_ = Clock::currentTime() + ProgressHUD::kAnimationDuration;
    return hud_;
}

void QDProgressHUDHelper::showLoadingInViewWithText(const std::shared_ptr<UIView>& view, const std::string& text) {
    auto hud = replaceHUD(view, ProgressHUDAnimationZoom, ProgressHUDModeIndeterminate, text);
    hud->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    if (view) view->addSubview(hud);
    hud->show(true);
}

void QDProgressHUDHelper::showLoadingInWindowOfScreenWithText(UIViewController& screen, const std::string& text) {
    if (!screen.isViewLoaded()) return;
    auto view = screen.view();
    std::shared_ptr<UIView> over = view->window();
    showLoadingInViewWithText(over ? over : view, text);
    auto watch = std::make_shared<QDProgressHUDScreenWatch>(weakSelf<QDProgressHUDHelper>(), hud_.get());
    view->addSubview(watch);
    screenWatch_ = watch;
}

void QDProgressHUDHelper::stopWatchingScreen() {
    auto watch = std::exchange(screenWatch_, {}).lock();
    if (!watch) return;
    watch->forget();
    watch->removeFromSuperview();
}

void QDProgressHUDHelper::screenLeft(const ProgressHUD* hud) {
    // The watch stays in the screen's view (it may be going) until the next show or hide takes it.
    if (!hud_ || hud_.get() != hud) return;
    hud_->hide(false);
}

void QDProgressHUDHelper::showTextInViewHideAfterDelay(const std::string& text, const std::shared_ptr<UIView>& view,
                                                       double delay) {
    auto hud = replaceHUD(view, ProgressHUDAnimationZoom, ProgressHUDModeText, text);
    if (view) view->addSubview(hud);
    hud->show(true);
    hideAfterDelay(delay);
}

void QDProgressHUDHelper::showTextWithImageInViewHideAfterDelay(const std::string& text,
                                                                const std::shared_ptr<UIImage>& image,
                                                                const std::shared_ptr<UIView>& view, double delay) {
    auto hud = replaceHUD(view, ProgressHUDAnimationFade, ProgressHUDModeCustomView, text);
    hud->setCustomView(imageViewForHUD(image));
    if (view) view->addSubview(hud);
    hud->show(true);
    hideAfterDelay(delay);
}

void QDProgressHUDHelper::hideWithTextAfterDelay(const std::string& text, double delay) {
    stopWatchingScreen();
    if (!hud_) return;
    hud_->setLabelText(text);
    hideMessageAfterDelay(delay);
}

void QDProgressHUDHelper::hideWithImageTextAfterDelay(const std::shared_ptr<UIImage>& image, const std::string& text,
                                                      double delay) {
    stopWatchingScreen();
    if (!hud_) return;
    hud_->setCustomView(imageViewForHUD(image));
    hud_->setMode(ProgressHUDModeCustomView);
    hud_->setLabelText(text);
    hideMessageAfterDelay(delay);
}

void QDProgressHUDHelper::hideMessageAfterDelay(double delay) {
    // The delay is the time the message stands fully shown: a result that comes while the
    // loading HUD is still coming in (a quick request) waits for the rest of that animation.
    if (delay > 0) delay += std::max(0.0, fullyShownAt_ - Clock::currentTime());
    hideAfterDelay(delay);
}

void QDProgressHUDHelper::hideAfterDelay(double delay) {
    stopWatchingScreen();
    if (!hud_) return;
    if (delay <= 0) hud_->hide(true);
    else hud_->hideAfterDelay(true, delay);
}
