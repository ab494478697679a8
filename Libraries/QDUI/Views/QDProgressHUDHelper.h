// The app's one shared progress HUD (ProgressHUD): a loading spinner with a text while
// a request runs, then a text or a 37 x 37 picture with a text that hides after a
// delay; or a short text (with or without a picture) on its own.
//
//   auto helper = QDProgressHUDHelper::sharedHUDHelper();
//   helper->showLoadingInViewWithText(view(), "提交中...");
//   ...
//   helper->hideWithImageTextAfterDelay(UIImage::imageNamed("hud_checkmark.png"), "清除成功", 0.5);
//
// Every show removes the HUD shown before from its view at once and makes a new one;
// the hide calls act on the HUD shown last (nothing before the first show) and hide it
// animated once the delay (on the run loop's clock) has passed, at once for 0. For the
// two calls that end a HUD with a message (hideWith...) the delay is the time the message
// stands fully shown: while the HUD is still coming in (0.3 s after its show), the rest
// of that animation is added. A
// hidden HUD stays in its view, invisible, until the next show removes it. Texts and
// delays are the callers'. Main thread only; the shared helper is made on first use.
//
// A loading box laid over a window is a screen's: showLoadingInWindowOfScreenWithText
// takes the screen that raises it, and the box ends (hidden at once) when that screen's
// view leaves its window or the screen goes (a lapse, a logout or another user takes the
// modules back to their roots; the person leaves) before the box was given its end by a
// hide call. So no box that takes the window's taps outlives the screen behind it; a
// late answer of the call then hides nothing that shows. A box over a screen's own view
// goes with that view.
#pragma once

#include <memory>
#include <string>

#include "Platform/Packages/ProgressHUD/ProgressHUD.h"
#include "Platform/Runtime/NSObject.h"

class QDProgressHUDScreenWatch;
class UIImage;
class UIView;
class UIViewController;

class QDProgressHUDHelper : public NSObject {
    QD_CLASS(QDProgressHUDHelper, NSObject)
public:
    // The side of the picture the image HUDs show.
    static constexpr double kHUDImageSide = 37;

    static const std::shared_ptr<QDProgressHUDHelper>& sharedHUDHelper();

    // The HUD shown last (nil before the first show); its superview is where it shows.
    const std::shared_ptr<ProgressHUD>& hud() const { return hud_; }
    void setHud(std::shared_ptr<ProgressHUD> hud) { hud_ = std::move(hud); }

    // A spinner with the text, zooming in; it keeps the view's width when that changes.
    void showLoadingInViewWithText(const std::shared_ptr<UIView>& view, const std::string& text);
    // The same over the screen's window (over its view while it has none; nothing before its
    // view is loaded), ended when the screen's view leaves the window or goes.
    void showLoadingInWindowOfScreenWithText(UIViewController& screen, const std::string& text);
    // The text only, zooming in, hidden after the delay.
    void showTextInViewHideAfterDelay(const std::string& text, const std::shared_ptr<UIView>& view, double delay);
    // The picture and the text, fading in, hidden after the delay.
    void showTextWithImageInViewHideAfterDelay(const std::string& text, const std::shared_ptr<UIImage>& image,
                                               const std::shared_ptr<UIView>& view, double delay);

    // The HUD shown last takes the text, then hides after the delay.
    void hideWithTextAfterDelay(const std::string& text, double delay);
    // The HUD shown last shows the picture with the text, then hides after the delay.
    void hideWithImageTextAfterDelay(const std::shared_ptr<UIImage>& image, const std::string& text, double delay);
    void hideAfterDelay(double delay);

private:
    // Takes the previous HUD away and puts a new one over the view.
    std::shared_ptr<ProgressHUD> replaceHUD(const std::shared_ptr<UIView>& view, ProgressHUDAnimation animation,
                                            ProgressHUDMode mode, const std::string& text);
    void hideMessageAfterDelay(double delay);
    static std::shared_ptr<UIView> imageViewForHUD(const std::shared_ptr<UIImage>& image);
    // The box is given its end (or a new one takes its place): its screen is watched no more.
    void stopWatchingScreen();
    friend class QDProgressHUDScreenWatch;
    // The watched screen's view has left its window or gone: its box, while still loading, ends.
    void screenLeft(const ProgressHUD* hud);

    std::shared_ptr<ProgressHUD> hud_;
    std::weak_ptr<QDProgressHUDScreenWatch> screenWatch_;  // in the view of the screen whose box shows
    double fullyShownAt_ = 0;  // run-loop clock time at which the last show's animation ends
};
