/*
 * Builds and places the shared edit menu. sharedMenuController makes one controller with a clear
 * host view that holds a rounded dark bar. build fills shown_ with the standard items and then the
 * custom ones a responder can perform, lays one button per entry from left to right, and puts the
 * host over the other views in the target view's window. setMenuVisibleAnimated wraps build in
 * will/did notifications and records the menu in shownMenu, so a change of responder can hide it.
 * A tap goes through performItemAtIndex, which hides the menu before it sends the action.
 */
#include "Platform/UIKit/UIMenuController.h"

#include <algorithm>

#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIMenuItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

QD_IMPLEMENT_CLASS(UIMenuController)

namespace {

// The title and action of each standard item, in the order they appear in the bar.
const std::pair<const char*, const char*> kStandardItems[] = {
    {"剪切", "cut:"}, {"拷贝", "copy:"}, {"粘贴", "paste:"}, {"选择", "select:"}, {"全选", "selectAll:"}, {"删除", "delete:"},
};

// Lies over the interface, placed and turned as the window's root view is, above
// everything else in the window; only the bar on it takes touches.
class MenuHost : public UIView {
public:
    MenuHost() { setBackgroundColor(UIColor::clearColor()); }
    // A hit on the host itself gives null, so touches on its empty area reach the views below it.
    std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent* event) override {
        auto v = UIView::hitTest(point, event);
        return v.get() == this ? nullptr : v;
    }
};

// The menu while it shows (the shared one lives as long as the process).
UIMenuController* shownMenu = nullptr;

void post(const char* name) {
    // Every notification carries the shared controller as its object.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(name, Value(UIMenuController::sharedMenuController()));
}

}  // namespace

std::shared_ptr<UIMenuController> UIMenuController::sharedMenuController() {
    // Made once, on the first call. The host and the bar live for the process, while the buttons
    // are made anew by each build.
    static auto menu = [] {
        auto m = std::make_shared<UIMenuController>();
        m->host_ = std::make_shared<MenuHost>();
        m->bar_ = std::make_shared<UIView>();
        m->bar_->setBackgroundColor(UIColor::colorWithWhiteAlpha(0.1, 0.9));
        m->bar_->layer()->setCornerRadius(6);
        m->host_->addSubview(m->bar_);
        return m;
    }();
    return menu;
}

void UIMenuController::setTargetRectInView(const CGRect& rect, const std::shared_ptr<UIView>& view) {
    targetRect_ = rect;
    // The view is kept weak. If it goes away, build finds no window and takes the host out.
    targetView_ = view;
}

std::shared_ptr<NSObject> UIMenuController::targetFor(const std::string& action) const {
    // Walks from the first responder along nextResponder, and the first responder that accepts the
    // action wins. Null means no responder can perform it, and then the item is left out.
    for (auto r = UIResponder::currentFirstResponder(); r; r = r->nextResponder())
        if (r->canPerformActionWithSender(action, const_cast<UIMenuController*>(this))) return r;
    return nullptr;
}

void UIMenuController::build() {
    // The list is rebuilt on each call, because which items show depends on the responders at that
    // moment.
    shown_.clear();
    for (auto& [title, action] : kStandardItems)
        if (targetFor(action)) shown_.push_back({title, action});
    // Null items are skipped. Two items with the same action both show.
    for (auto& item : items_)
        if (item && targetFor(item->action())) shown_.push_back({item->title(), item->action()});
    // The previous build's buttons leave the bar before the new ones are made.
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    double x = 0;
    for (size_t i = 0; i < shown_.size(); ++i) {
        auto b = UIButton::buttonWithType(UIButtonTypeCustom);
        b->setTitleForState(shown_[i].title, UIControlStateNormal);
        b->setTitleColorForState(UIColor::whiteColor(), UIControlStateNormal);
        // The width is the title width plus 20, at least 44: a 30-point title gives 50, a 10-point
        // one gives 44. The buttons sit edge to edge, so x ends as the bar's width.
        double w = std::max(44.0, b->sizeThatFits({1000, kHeight}).width + 20);
        b->setFrame(CGRectMake(x, 0, w, kHeight));
        // The closure holds the index, not the button, and reaches the shared controller, so a tap
        // acts on shown_ as it stands at tap time.
        b->addActionForControlEvents([i](UIControl*, UIEvent*) { sharedMenuController()->performItemAtIndex(i); },
                                     UIControlEventTouchUpInside);
        bar_->addSubview(b);
        buttons_.push_back(b);
        x += w;
    }
    auto view = targetView_.lock();
    auto window = view ? view->window() : nullptr;
    if (!window) {
        host_->removeFromSuperview();
        return;
    }
    // Where the target is drawn: pending layout first.
    window->layoutIfNeeded();
    // The host takes the root view's place and turn, so the bar stays upright in the interface.
    window->placeRootLevelView(*host_, true);
    // The host is added once and brought to the front on later builds, so it stays above every
    // other subview.
    if (host_->superviewPointer() != window.get()) window->addSubview(host_);
    else window->bringSubviewToFront(host_);
    // Above the target (below it when there is no room), in the interface below the status bar.
    CGRect target = view->convertRectToView(targetRect_, host_.get());
    // The application frame, in the host's coordinates, is the area below the status bar.
    CGRect area = host_->convertRectFromView(UIScreen::mainScreen()->applicationFrame(), nullptr);
    const double minX = CGRectGetMinX(area), minY = CGRectGetMinY(area);
    // The bar sits 10 points above the target by default.
    double y = target.origin.y - kHeight - 10;
    // Up always puts the bar below the target. Down always puts it above, even off the area before
    // clamping. Default puts it below only when there is no room above.
    bool below = arrow_ == UIMenuControllerArrowUp || (arrow_ == UIMenuControllerArrowDefault && y < minY);
    if (below) y = CGRectGetMaxY(target) + 10;
    // The bar is centred on the target and clamped to the area. For example, with an area from 0
    // to 768, a 300-wide bar and a target centre at 700, left = 550, clamped to 468. When the bar
    // is wider than the area, the max keeps it at the left edge.
    double left = std::clamp(CGRectGetMidX(target) - x / 2, minX, std::max(minX, CGRectGetMaxX(area) - x));
    bar_->setFrame(CGRectMake(left, std::clamp(y, minY, std::max(minY, CGRectGetMaxY(area) - kHeight)), x, kHeight));
}

void UIMenuController::setMenuVisibleAnimated(bool visible, bool) {
    // Showing an already shown menu rebuilds it for the current target and items. Hiding a hidden
    // one does nothing and posts nothing.
    if (visible == visible_) {
        if (visible) update();
        return;
    }
    // Keeps the controller alive while observers run.
    auto keep = weak_from_this().lock();
    if (visible) {
        post(UIMenuControllerWillShowMenuNotification);
        // Building after the will-show notification lets observers set items or a target that this
        // showing then uses.
        build();
        visible_ = true;
        shownMenu = this;
        post(UIMenuControllerDidShowMenuNotification);
    } else {
        post(UIMenuControllerWillHideMenuNotification);
        visible_ = false;
        shownMenu = nullptr;
        host_->removeFromSuperview();
        post(UIMenuControllerDidHideMenuNotification);
    }
}

void UIMenuController::update() {
    if (visible_) build();
}

CGRect UIMenuController::menuFrame() const {
    if (!visible_) return CGRectZero;
    auto window = host_->window();
    // Without a window, the bar's frame within the host is returned.
    return window ? bar_->convertRectToView(bar_->bounds(), window.get()) : bar_->frame();
}

void UIMenuController::touchBeganOnView(const UIView* view) {
    // A touch on the bar or one of its buttons keeps the menu. A null view hides it.
    if (!visible_ || (view && (view == bar_.get() || view->isDescendantOfView(bar_.get())))) return;
    setMenuVisibleAnimated(false, true);
}

void UIMenuController::firstResponderDidChange() {
    // Hides whichever menu is shown, if any.
    if (shownMenu) shownMenu->setMenuVisibleAnimated(false, true);
}

std::vector<std::string> UIMenuController::visibleItemTitles() const {
    std::vector<std::string> out;
    if (visible_)
        for (auto& s : shown_) out.push_back(s.title);
    return out;
}

std::vector<std::string> UIMenuController::visibleItemActions() const {
    std::vector<std::string> out;
    if (visible_)
        for (auto& s : shown_) out.push_back(s.action);
    return out;
}

bool UIMenuController::performItemAtIndex(size_t index) {
    // A hidden menu or an index past the end does nothing and returns false.
    if (!visible_ || index >= shown_.size()) return false;
    auto keep = weak_from_this().lock();
    // The action is copied and the target resolved before hiding, since hide observers may rebuild
    // shown_ or change the first responder.
    std::string action = shown_[index].action;
    auto target = targetFor(action);
    setMenuVisibleAnimated(false, true);
    if (!target) return false;
    // The action is sent by name, with the controller as its argument.
    target->performSelectorWithObject(action, Value(keep));
    return true;
}

bool UIMenuController::performItemWithTitle(const std::string& title) {
    // When titles repeat, the first match wins.
    for (size_t i = 0; i < shown_.size(); ++i)
        if (shown_[i].title == title) return performItemAtIndex(i);
    return false;
}

// Returns the controller to its starting state without posting notifications.
void UIMenuController::resetForTesting() {
    visible_ = false;
    shownMenu = nullptr;
    host_->removeFromSuperview();
    items_.clear();
    shown_.clear();
    targetView_.reset();
    arrow_ = UIMenuControllerArrowDefault;
}
