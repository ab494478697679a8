/*
 * Runs one shared on-screen keyboard. It places an input view, or the built-in keys, and an
 * accessory view in a window above the application's, and posts will- and did- show and hide
 * notifications that carry begin and end frames. Text inputs call beginEditing and endEditing,
 * which reach show and hide through inputDidBecomeFirstResponder and inputDidResignFirstResponder;
 * handover_ keeps the keyboard up while one input replaces another. show computes the screen frame
 * and lays the views out through placeViews. announce posts the will- notification at once and
 * schedules the did- one after duration_, dropping it if generation_ has moved on.
 */
#include "Platform/UIKit/UIKeyboard.h"

#include <cmath>

#include "Platform/Foundation/NSString.h"
#include "Platform/QuartzCore/CAClock.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIKeyboardKeysView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

QD_IMPLEMENT_CLASS(UIKeyboard)

namespace {

constexpr double kWindowLevel = 10;

// The keyboard's window covers the screen but takes touches only on its views.
class KeyboardWindow : public UIWindow {
public:
    std::shared_ptr<UIView> container;
    // Returns null when the hit lands on the window itself or on the full-screen container, so the
    // window takes no touch outside the keyboard's views.
    std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent* event) override {
        auto v = UIWindow::hitTest(point, event);
        return v.get() == this || v == container ? nullptr : v;
    }
};

}  // namespace

std::shared_ptr<UIKeyboard> UIKeyboard::sharedKeyboard() {
    // Built once on first use. container_ and window_ are set only here, and the other methods
    // dereference them without checks.
    static auto keyboard = [] {
        auto k = std::make_shared<UIKeyboard>();
        auto w = std::make_shared<KeyboardWindow>();
        w->setWindowLevel(kWindowLevel);
        w->setBackgroundColor(UIColor::clearColor());
        w->container = std::make_shared<UIView>();
        w->container->setBackgroundColor(UIColor::clearColor());
        w->addSubview(w->container);
        k->container_ = w->container;
        k->window_ = w;
        k->keys_ = std::make_shared<UIKeyboardKeysView>();
        return k;
    }();
    return keyboard;
}

void UIKeyboard::setHeights(double portrait, double landscape) {
    // Each argument is checked on its own: NaN, infinite or negative values are ignored, so
    // setHeights(NAN, 300) changes only the landscape height. reloadInputViews then re-lays a
    // keyboard that is up.
    if (std::isfinite(portrait) && portrait >= 0) portraitHeight_ = portrait;
    if (std::isfinite(landscape) && landscape >= 0) landscapeHeight_ = landscape;
    reloadInputViews();
}

void UIKeyboard::setAnimationDuration(double d) {
    // A zero duration is accepted and schedules the did- notification for the current time.
    if (std::isfinite(d) && d >= 0) duration_ = d;
}

std::shared_ptr<UIResponder> UIKeyboard::activeInput() const {
    auto r = UIResponder::currentFirstResponder();
    // Null unless the first responder implements UIKeyInput, and then every key method returns
    // false.
    return dynamic_cast<UIKeyInput*>(r.get()) ? r : nullptr;
}

// ---------------------------------------------------------------- frames

CGRect UIKeyboard::interfaceRect(const UIResponder* responder, CGSize size) const {
    // The input view's own height replaces the configured one, and an accessory adds its height.
    // Example: portrait 264 plus a 44-high accessory in a 1024-high interface gives y = 716 and h
    // = 308.
    bool landscape = UIInterfaceOrientationIsLandscape(UIApplication::sharedApplication()->statusBarOrientation());
    auto input = responder ? responder->inputView() : nullptr;
    auto accessory = accessoryViewFor(responder);
    double h = input ? input->frame().size.height : (landscape ? landscapeHeight_ : portraitHeight_);
    if (accessory) h += accessory->frame().size.height;
    return CGRectMake(0, size.height - h, size.width, h);
}

CGRect UIKeyboard::frameForResponder(const UIResponder* responder) const {
    // A view placed as the interface is placed maps interface points to the screen.
    UIView probe;
    // The probe is placed as the interface is, so its bounds have the interface's size and its
    // conversion reaches screen coordinates.
    window_->placeRootLevelView(probe, true);
    return probe.convertRectToView(interfaceRect(responder, probe.bounds().size), nullptr);
}

std::shared_ptr<UIView> UIKeyboard::accessoryViewFor(const UIResponder* responder) const {
    if (!responder) return nullptr;
    if (auto own = responder->inputAccessoryView()) return own;
    // An input that lies in the accessory view on show keeps that view up while it edits.
    auto* view = dynamic_cast<const UIView*>(responder);
    // This holds only while the keyboard is up, because shownAccessoryView_ is the accessory
    // placed by the last show.
    if (visible_ && view && shownAccessoryView_ && view->isDescendantOfView(shownAccessoryView_.get()))
        return shownAccessoryView_;
    return nullptr;
}

// ---------------------------------------------------------------- showing and hiding

void UIKeyboard::placeViews(UIResponder* input) {
    // The container is placed first so that its bounds reflect the current orientation before the
    // area is computed.
    window_->placeRootLevelView(*container_, true);
    CGSize size = container_->bounds().size;
    CGRect area = interfaceRect(input, size);
    auto inputView = input ? input->inputView() : nullptr;
    auto accessory = accessoryViewFor(input);
    // Views from the last show that are neither the new input view nor the new accessory are
    // removed, but only if they still sit in the container.
    for (auto* shown : {&shownInputView_, &shownAccessoryView_})
        if (*shown && *shown != inputView && *shown != accessory && (*shown)->superviewPointer() == container_.get())
            (*shown)->removeFromSuperview();
    // The accessory takes the top of the area, and the keys or input view fill the space below it.
    double y = area.origin.y;
    if (accessory) {
        double h = accessory->frame().size.height;
        accessory->setFrame(CGRectMake(0, y, size.width, h));
        if (accessory->superviewPointer() != container_.get()) container_->addSubview(accessory);
        y += h;
    }
    auto keys = inputView ? inputView : std::static_pointer_cast<UIView>(keys_);
    if (!inputView) {
        // visible_ still holds its value from before this show, because show sets it only after
        // placeViews. restart is therefore true when the keyboard was down.
        keys_->setFrame(CGRectMake(0, y, size.width, CGRectGetMaxY(area) - y));
        // The keys start over for a new input or after the keyboard was down.
        keys_->prepareForInput(input, !visible_);
    }
    else inputView->setFrame(CGRectMake(0, y, size.width, inputView->frame().size.height));
    if (keys->superviewPointer() != container_.get()) container_->addSubview(keys);
    // The built-in keys leave the container when an input view takes their place.
    if (inputView && keys_->superviewPointer() == container_.get()) keys_->removeFromSuperview();
    shownInputView_ = inputView;
    shownAccessoryView_ = accessory;
}

void UIKeyboard::post(const char* name, const CGRect& begin, const CGRect& end) {
    Dictionary info;
    info.set(UIKeyboardFrameBeginUserInfoKey, Value(NSValue::valueWithCGRect(begin)));
    info.set(UIKeyboardFrameEndUserInfoKey, Value(NSValue::valueWithCGRect(end)));
    info.set(UIKeyboardAnimationDurationUserInfoKey, Value(duration_));
    info.set(UIKeyboardAnimationCurveUserInfoKey, Value(int(curve_)));
    // The bounds are the keyboard's own, in the interface's orientation (the frames are the screen's).
    UIView probe;
    window_->placeRootLevelView(probe, true);
    // Converting the end frame back into interface coordinates gives its size in the interface's
    // orientation. The bounds use only that size, with origin zero.
    const CGSize own = probe.convertRectFromView(end, nullptr).size;
    info.set(UIKeyboardBoundsUserInfoKey, Value(NSValue::valueWithCGRect(CGRectMake(0, 0, own.width, own.height))));
    info.set(UIKeyboardCenterBeginUserInfoKey,
             Value(NSValue::valueWithCGPoint({CGRectGetMidX(begin), CGRectGetMidY(begin)})));
    info.set(UIKeyboardCenterEndUserInfoKey, Value(NSValue::valueWithCGPoint({CGRectGetMidX(end), CGRectGetMidY(end)})));
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(name, {}, Value(std::move(info)));
}

CGRect UIKeyboard::screenRectBelowInterface(CGRect area) const {
    UIView probe;
    window_->placeRootLevelView(probe, true);
    // Moves the rectangle's top to the interface's bottom edge before converting. Example: an area
    // at y 716 in a 1024-high interface starts at y 1024.
    area.origin.y = probe.bounds().size.height;
    return probe.convertRectToView(area, nullptr);
}

void UIKeyboard::announce(const char* will, const char* did, const CGRect& begin, const CGRect& end) {
    // Each announcement bumps generation_. The delayed did- post fires only if no later announce
    // or resetForTesting has bumped it again, and it does nothing once the keyboard is gone.
    uint64_t gen = ++generation_;
    post(will, begin, end);
    std::weak_ptr<NSObject> weak = weak_from_this();
    CAScheduleAtTime(CACurrentMediaTime() + duration_, [weak, gen, did, begin, end] {
        auto k = std::static_pointer_cast<UIKeyboard>(weak.lock());
        if (k && k->generation_ == gen) k->post(did, begin, end);
    });
}

void UIKeyboard::show(UIResponder* input) {
    // Holds the keyboard alive while observers of the notifications run.
    auto keep = weak_from_this().lock();
    // The end frame is computed before placeViews replaces shownAccessoryView_, so
    // accessoryViewFor still sees the accessory from the last show.
    CGRect end = frameForResponder(input);
    placeViews(input);
    window_->setHidden(false);
    // The keyboard is already up at the same frame: the views are re-laid, but nothing is posted.
    if (visible_ && end == frame_) return;
    // The container has just been placed as the interface is.
    CGRect area = interfaceRect(input, container_->bounds().size);
    // It rises from below the interface's bottom edge.
    CGRect begin = visible_ ? frame_ : screenRectBelowInterface(area);
    visible_ = true;
    frame_ = end;
    interfaceFrame_ = area;
    announce(UIKeyboardWillShowNotification, UIKeyboardDidShowNotification, begin, end);
}

void UIKeyboard::hide() {
    // Returns early when the keyboard is down, so a second hide posts no duplicate will-hide.
    if (!visible_) return;
    auto keep = weak_from_this().lock();
    CGRect begin = frame_;
    // It sinks below the interface's bottom edge.
    CGRect end = screenRectBelowInterface(interfaceFrame_);
    visible_ = false;
    window_->setHidden(true);
    for (auto* shown : {&shownInputView_, &shownAccessoryView_})
        if (*shown) {
            if ((*shown)->superviewPointer() == container_.get()) (*shown)->removeFromSuperview();
            shown->reset();
        }
    announce(UIKeyboardWillHideNotification, UIKeyboardDidHideNotification, begin, end);
}

bool UIKeyboard::beginEditing(UIResponder* input, const EditingSteps& steps) {
    if (!input) return false;
    // An input that is already first responder succeeds without running any step.
    if (input->isFirstResponder()) return true;
    auto keep = input->weak_from_this().lock();
    if (steps.should && !steps.should()) return false;
    // Set before the responder change so that an inputDidResignFirstResponder reached during the
    // change returns early and does not hide the keyboard.
    handover_ = true;
    if (!steps.responder()) {
        handover_ = false;
        return false;
    }
    if (steps.changed) steps.changed();
    // Clears handover_ and shows the keyboard before tell runs, so will-show precedes the input's
    // did-begin.
    inputDidBecomeFirstResponder(input);
    if (steps.tell) steps.tell();
    return true;
}

bool UIKeyboard::endEditing(UIResponder* input, const EditingSteps& steps) {
    if (!input) return false;
    auto keep = input->weak_from_this().lock();
    // When editing ends by force, the should step is skipped.
    if (steps.should && !UIView::isEndingEditingByForce() && !steps.should()) return false;
    if (!steps.responder()) return false;
    if (steps.changed) steps.changed();
    inputDidResignFirstResponder(input);
    if (steps.tell) steps.tell();
    return true;
}

void UIKeyboard::inputDidBecomeFirstResponder(UIResponder* input) {
    handover_ = false;
    show(input);
}

void UIKeyboard::inputDidResignFirstResponder(UIResponder*) {
    if (handover_) return;
    hide();
}

void UIKeyboard::reloadInputViews() {
    // Does nothing while the keyboard is down; a later show will pick up the new views.
    if (!visible_) return;
    if (auto input = activeInput()) show(input.get());
}

void UIKeyboard::resetForTesting() {
    // Bumping the generation drops any pending did- notification, and no notification is posted
    // here.
    ++generation_;
    visible_ = false;
    handover_ = false;
    frame_ = CGRectZero;
    window_->setHidden(true);
    for (auto* shown : {&shownInputView_, &shownAccessoryView_})
        if (*shown) {
            (*shown)->removeFromSuperview();
            shown->reset();
        }
    portraitHeight_ = kPortraitHeight;
    landscapeHeight_ = kLandscapeHeight;
    duration_ = kAnimationDuration;
    curve_ = UIViewAnimationCurveEaseInOut;
}

// ---------------------------------------------------------------- keys

bool UIKeyboard::typeText(const std::string& text) {
    auto input = activeInput();
    if (!input) return false;
    auto* keys = dynamic_cast<UIKeyInput*>(input.get());
    std::u16string units = NSString::toUTF16(text);
    for (size_t i = 0; i < units.size(); ++i) {
        // A high surrogate is kept with the next unit, so a character outside the Basic
        // Multilingual Plane is sent as one key instead of two halves.
        size_t n = (units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size()) ? 2 : 1;
        std::string key = NSString::fromUTF16(units.substr(i, n));
        i += n - 1;
        // A newline goes through pressReturnKey, so while the return key is disabled the newline
        // is dropped and typing goes on with the next character.
        if (key == "\n") {
            if (!pressReturnKey()) continue;
        } else {
            keys->insertText(key);
        }
        // A key may have changed the first responder.
        if (activeInput() != input) break;
    }
    keys_->refreshKeys();
    return true;
}

bool UIKeyboard::pasteText(const std::string& text) {
    auto input = activeInput();
    if (!input) return false;
    // The whole string goes in one insertText, newlines included, without the return key's check.
    dynamic_cast<UIKeyInput*>(input.get())->insertText(text);
    keys_->refreshKeys();
    return true;
}

bool UIKeyboard::pressDeleteKey() {
    auto input = activeInput();
    if (!input) return false;
    dynamic_cast<UIKeyInput*>(input.get())->deleteBackward();
    keys_->refreshKeys();
    return true;
}

bool UIKeyboard::pressReturnKey() {
    auto input = activeInput();
    if (!input) return false;
    auto* keys = dynamic_cast<UIKeyInput*>(input.get());
    // The return key is disabled when the traits ask for automatic enabling and the input has no
    // text.
    if (keys->textInputTraits().enablesReturnKeyAutomatically && !keys->hasText()) return false;
    keys->insertText("\n");
    keys_->refreshKeys();
    return true;
}

bool UIKeyboard::pressDismissKey() {
    auto input = activeInput();
    // False when nothing takes key input or when the responder refuses to resign.
    return input && input->resignFirstResponder();
}
