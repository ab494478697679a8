// A heads-up display laid over a view while something runs: a dark rounded box in
// the middle with a spinner (or a view of the caller's, or nothing) and a label.
//
//   auto hud = std::make_shared<ProgressHUD>(view);   // covers the view's bounds
//   view->addSubview(hud);
//   hud->setLabelText("加载中...");
//   hud->show(true);
//   ...
//   hud->hideAfterDelay(true, 1.5);                  // on the run loop's clock
//
// Modes: spinner, custom view (customView in the box), text only. Shown animated, the
// HUD fades in (fade) or also zooms from 1.5 times its size (zoom) over 0.3 s; hidden
// animated it goes the opposite way. A hidden HUD stays in its view, invisible,
// unless removeFromSuperViewOnHide is set. The delegate hears hudWasHidden once
// the HUD is gone. While shown it takes the touches of the area it covers.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"

class NSTimer;
class ProgressHUD;
class UIActivityIndicatorView;
class UIFont;
class UILabel;

enum ProgressHUDMode {
    ProgressHUDModeIndeterminate = 0,  // spinner
    ProgressHUDModeCustomView = 1,
    ProgressHUDModeText = 2,
};

enum ProgressHUDAnimation {
    ProgressHUDAnimationFade = 0,
    ProgressHUDAnimationZoom = 1,
};

class ProgressHUDDelegate {
public:
    virtual ~ProgressHUDDelegate() = default;
    virtual void hudWasHidden(ProgressHUD* hud) {}
};

class ProgressHUD : public UIView {
    QD_CLASS(ProgressHUD, UIView)
public:
    static constexpr double kAnimationDuration = 0.3;
    static constexpr double kZoomFactor = 1.5;
    static constexpr double kMargin = 20;
    static constexpr double kPadding = 4;

    ProgressHUD() : ProgressHUD(CGRectZero) {}
    explicit ProgressHUD(const CGRect& frame);
    // Covers the view's bounds (not added).
    explicit ProgressHUD(const std::shared_ptr<UIView>& view);
    // Made over the view, added to it and shown.
    static std::shared_ptr<ProgressHUD> showHUDAddedToAnimated(const std::shared_ptr<UIView>& view, bool animated);
    ~ProgressHUD() override;

    ProgressHUDMode mode() const { return mode_; }
    void setMode(ProgressHUDMode mode);
    ProgressHUDAnimation animationType() const { return animationType_; }
    void setAnimationType(ProgressHUDAnimation type) { animationType_ = type; }
    const std::string& labelText() const { return labelText_; }
    void setLabelText(std::string text);
    const std::shared_ptr<UIFont>& labelFont() const { return labelFont_; }
    void setLabelFont(std::shared_ptr<UIFont> font);
    const std::shared_ptr<UIView>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<UIView> view);
    bool removeFromSuperViewOnHide() const { return removeOnHide_; }
    void setRemoveFromSuperViewOnHide(bool remove) { removeOnHide_ = remove; }
    ProgressHUDDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<ProgressHUDDelegate> d) { delegate_ = std::move(d); }

    // Shown: show() was called and no hide has ended it.
    bool isShown() const { return shown_; }
    void show(bool animated);
    void hide(bool animated);
    // Hides after the delay of the run loop's clock; a show or another hide in
    // between cancels it.
    void hideAfterDelay(bool animated, double delay);

    // The dark box in the middle, and its parts.
    CGRect boxFrame() const { return box_; }
    const std::shared_ptr<UILabel>& label() const { return label_; }
    const std::shared_ptr<UIActivityIndicatorView>& indicator() const { return spinner_; }

    void layoutSubviews() override;
    void drawRect(const CGRect& rect) override;
    void didMoveToSuperview() override;

private:
    // The turn the HUD rests at: none in a view; in a window (whose co-ordinates stay
    // portrait) the interface orientation's, as the root view has it.
    CGAffineTransform restingTransform() const;
    void updateIndicator();
    void cancelDelayedHide();
    void hidden();

    ProgressHUDMode mode_ = ProgressHUDModeIndeterminate;
    ProgressHUDAnimation animationType_ = ProgressHUDAnimationFade;
    std::string labelText_;
    std::shared_ptr<UIFont> labelFont_;
    std::shared_ptr<UIView> customView_;
    std::shared_ptr<UIActivityIndicatorView> spinner_;
    std::shared_ptr<UILabel> label_;
    bool removeOnHide_ = false;
    bool shown_ = false;
    uint64_t generation_ = 0;  // counts shows and hides, so a late animation end does nothing
    std::shared_ptr<NSTimer> hideTimer_;
    CGRect box_{};
    WeakDelegate<ProgressHUDDelegate> delegate_;
};
