/*
 * Lays out alerts and shows them through one shared host: an alert-level window with a dimming
 * view, a stack of the alerts up now and a list of every alert shown. show pushes the alert onto
 * both, then calls showTop. showTop detaches every alert but the top one, centres the top one over
 * the dimming view, and shows the window, or hides it when the stack is empty. removePresentation
 * takes the alert off the stack and calls showTop again, so the alert beneath returns. Each
 * delegate message goes through the weak delegate.
 */
#include "Platform/UIKit/UIAlertView.h"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"

QD_REGISTER_CLASS(UIAlertView, b) {
    b.property("title", &UIAlertView::title, &UIAlertView::setTitle);
    b.property("message", &UIAlertView::message, &UIAlertView::setMessage);
}

namespace {

constexpr double kAlertMargin = 12, kAlertButtonHeight = 44;

// window and dimming are created once. stack holds the alerts up now, with the top one last; shown
// keeps every alert shown until reset.
struct AlertHost {
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIView> dimming;
    std::vector<std::shared_ptr<UIAlertView>> stack, shown;
};

AlertHost& host() {
    // The lambda runs once, on the first call to host().
    static AlertHost h = [] {
        AlertHost a;
        a.window = std::make_shared<UIWindow>();
        a.window->setWindowLevel(UIWindowLevelAlert);
        a.window->setBackgroundColor(UIColor::clearColor());
        a.dimming = std::make_shared<UIView>();
        // Black at 40% opacity behind the alert.
        a.dimming->setBackgroundColor(UIColor::colorWithWhiteAlpha(0, 0.4));
        a.window->addSubview(a.dimming);
        return a;
    }();
    return h;
}

void showTop() {
    auto& h = host();
    // Alerts below the top stay in the stack but are detached until they are on top again.
    for (auto& a : h.stack)
        if (a != h.stack.back() && a->superviewPointer()) a->removeFromSuperview();
    if (h.stack.empty()) {
        h.window->setHidden(true);
        return;
    }
    h.window->placeRootLevelView(*h.dimming, true);
    auto& top = h.stack.back();
    // Laying out first gives the frame its computed height before centring.
    top->layoutIfNeeded();
    CGSize s = top->frame().size;
    CGSize area = h.dimming->bounds().size;
    // Centres the alert and rounds down to whole points. Example: an area of 768x1024 and an alert
    // of 284x200 give origin (242, 412).
    top->setFrame(CGRectMake(std::floor((area.width - s.width) / 2), std::floor((area.height - s.height) / 2), s.width,
                             s.height));
    // The alert is added only when it is not already under the dimming view.
    if (top->superviewPointer() != h.dimming.get()) h.dimming->addSubview(top);
    h.window->setHidden(false);
}

}  // namespace

UIAlertView::UIAlertView(const std::string& title, const std::string& message, WeakDelegate<UIAlertViewDelegate> delegate,
                         const std::optional<std::string>& cancelButtonTitle,
                         const std::vector<std::string>& otherButtonTitles)
    : delegate_(std::move(delegate)) {
    setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.1, 0.2, 0.4, 0.9));
    setTitle(title);
    titleLabel()->setFont(UIFont::boldSystemFontOfSize(18));
    titleLabel()->setTextColor(UIColor::whiteColor());
    messageLabel_ = std::make_shared<UILabel>(CGRectZero);
    messageLabel_->setTextAlignment(UITextAlignmentCenter);
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setFont(UIFont::systemFontOfSize(16));
    messageLabel_->setTextColor(UIColor::whiteColor());
    messageLabel_->setBackgroundColor(UIColor::clearColor());
    addSubview(messageLabel_);
    setMessage(message);
    // Cancel is added first, so it is index 0 when given; the others follow in order.
    if (cancelButtonTitle) setCancelButtonIndex(addButtonWithTitle(*cancelButtonTitle));
    for (auto& t : otherButtonTitles) addButtonWithTitle(t);
}

void UIAlertView::setMessage(const std::string& m) {
    message_ = m;
    if (messageLabel_) messageLabel_->setText(m);
    setNeedsLayout();
}

void UIAlertView::layoutSubviews() {
    double width = kWidth - 2 * kAlertMargin;
    double y = kAlertMargin;
    // Title, then message. A missing label or an empty text takes no space.
    for (auto* label : {titleLabel().get(), messageLabel_.get()}) {
        if (!label || label->text().empty()) continue;
        CGSize s = label->sizeThatFits({width, 10000});
        label->setFrame(CGRectMake(kAlertMargin, y, width, s.height));
        y += s.height + 8;
    }
    auto& buttons = buttonViews();
    // Exactly two buttons share one row. With a width of 260, each is (260-8)/2 = 126 points wide.
    if (buttons.size() == 2) {
        double w = (width - 8) / 2;
        // The cancel button sits at the left.
        buttons[0]->setFrame(CGRectMake(kAlertMargin, y, w, kAlertButtonHeight));
        buttons[1]->setFrame(CGRectMake(kAlertMargin + w + 8, y, w, kAlertButtonHeight));
        y += kAlertButtonHeight + 8;
    } else {
        for (auto& b : buttons) {
            b->setFrame(CGRectMake(kAlertMargin, y, width, kAlertButtonHeight));
            y += kAlertButtonHeight + 8;
        }
    }
    CGRect f = frame();
    // The height uses the same rule as the action sheet: the bottom margin replaces the trailing
    // 8-point gap.
    if (f.size.width != kWidth || f.size.height != y + kAlertMargin - 8)
        setFrame(CGRectMake(f.origin.x, f.origin.y, kWidth, y + kAlertMargin - 8));
}

void UIAlertView::show() {
    // Does nothing if the alert is already visible, so it is never pushed twice.
    if (isVisible()) return;
    auto& h = host();
    // The strong references in stack and shown keep the alert alive while it is up.
    auto self = std::static_pointer_cast<UIAlertView>(shared_from_this());
    h.stack.push_back(self);
    h.shown.push_back(self);
    // Marking layout as needed lets showTop's layoutIfNeeded compute the size before centring.
    setNeedsLayout();
    showTop();
    presented();
}

void UIAlertView::cancel() {
    if (!isVisible()) return;
    // Keeps the alert alive through the delegate callback and the dismissal.
    auto keep = weak_from_this().lock();
    if (auto* d = delegate_.get()) d->alertViewCancel(this);
    dismissWithClickedButtonIndexAnimated(cancelButtonIndex(), false);
}

void UIAlertView::removePresentation() {
    auto& h = host();
    // Removes every entry for this alert, wherever it sits in the stack.
    h.stack.erase(std::remove_if(h.stack.begin(), h.stack.end(), [this](auto& a) { return a.get() == this; }),
                  h.stack.end());
    removeFromSuperview();
    showTop();
}

void UIAlertView::placeForInterfaceOrientation() {
    // Does nothing when no alert is up.
    if (!host().stack.empty()) showTop();
}

// Returns a copy, so later showing or dismissing does not change the caller's vector.
std::vector<std::shared_ptr<UIAlertView>> UIAlertView::visibleAlerts() { return host().stack; }
const std::vector<std::shared_ptr<UIAlertView>>& UIAlertView::shownAlerts() { return host().shown; }

void UIAlertView::resetForTesting() {
    auto& h = host();
    // Iterates a copy because each dismissal erases from h.stack through removePresentation.
    auto stack = h.stack;
    for (auto& a : stack) a->dismissWithClickedButtonIndexAnimated(a->cancelButtonIndex(), false);
    h.stack.clear();
    h.shown.clear();
    h.window->setHidden(true);
}

void UIAlertView::sendClicked(int64_t i) {
    if (auto* d = delegate_.get()) d->alertViewClickedButtonAtIndex(this, i);
}
void UIAlertView::sendWillPresent() {
    if (auto* d = delegate_.get()) d->willPresentAlertView(this);
}
void UIAlertView::sendDidPresent() {
    if (auto* d = delegate_.get()) d->didPresentAlertView(this);
}
void UIAlertView::sendWillDismiss(int64_t i) {
    if (auto* d = delegate_.get()) d->alertViewWillDismissWithButtonIndex(this, i);
}
void UIAlertView::sendDidDismiss(int64_t i) {
    if (auto* d = delegate_.get()) d->alertViewDidDismissWithButtonIndex(this, i);
}
