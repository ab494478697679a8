/*
 * Shows a content controller in a rounded box with an arrow, inside a window-wide host view that
 * catches taps outside. Presenting puts the host in the anchor view's window, converts the anchor
 * rectangle into host space, adds the content view to the box and places box and arrow; dismissing
 * removes the host and runs the content's disappearance. A shared list of shown popovers lets
 * placeVisiblePopovers place each one again after the interface turns.
 */
#include "Platform/UIKit/UIPopoverController.h"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIWindow.h"

QD_IMPLEMENT_CLASS(UIPopoverController)

namespace {

// Covers the interface above everything in the window; a touch on it (outside the
// box and the pass-through views) is a tap outside.
class PopoverHost : public UIView {
public:
    explicit PopoverHost(UIPopoverController* popover) : popover_(popover) { setBackgroundColor(UIColor::clearColor()); }
    std::shared_ptr<UIView> hitTest(CGPoint p, UIEvent* e) override {
        auto v = UIView::hitTest(p, e);
        // Hits on the box, arrow or content go to them; a hit on the host itself returns null when
        // it falls inside a pass-through view in a window, so the host does not take it.
        if (v.get() != this) return v;
        if (auto* pop = popover_.get())
            for (auto& through : pop->passthroughViews())
                if (through && through->window() &&
                    CGRectContainsPoint(through->bounds(), convertPointToView(p, through.get())))
                    return nullptr;
        return v;
    }
    void touchesBegan(const UITouchSet& touches, UIEvent*) override {
        // Touches of the content that nobody took come up the responder chain too.
        if (touches.empty() || touches.front()->view().get() != this) return;
        if (auto* pop = popover_.get()) pop->tappedOutside();
    }
    void touchesMoved(const UITouchSet&, UIEvent*) override {}
    void touchesEnded(const UITouchSet&, UIEvent*) override {}
    void touchesCancelled(const UITouchSet&, UIEvent*) override {}

private:
    WeakRef<UIPopoverController> popover_;
};

// The box's arrow: a triangle in the box's colour, its tip towards the rectangle.
class PopoverArrow : public UIView {
public:
    PopoverArrow() {
        setBackgroundColor(UIColor::clearColor());
        setUserInteractionEnabled(false);
    }
    void setDirection(UIPopoverArrowDirection direction) {
        direction_ = direction;
        setNeedsDisplay();
    }
    void drawRect(const CGRect&) override {
        CGContext* context = UIGraphicsGetCurrentContext();
        if (!context) return;
        const CGRect b = bounds();
        const double w = b.size.width, h = b.size.height;
        context->beginPath();
        switch (direction_) {
            case UIPopoverArrowDirectionUp:  // the tip on top
                // Each case fills the bounds with a triangle whose tip is the middle of the side
                // facing the rectangle; the default case points right.
                context->moveToPoint(0, h), context->addLineToPoint(w / 2, 0), context->addLineToPoint(w, h);
                break;
            case UIPopoverArrowDirectionDown:
                context->moveToPoint(0, 0), context->addLineToPoint(w / 2, h), context->addLineToPoint(w, 0);
                break;
            case UIPopoverArrowDirectionLeft:
                context->moveToPoint(w, 0), context->addLineToPoint(0, h / 2), context->addLineToPoint(w, h);
                break;
            default:
                context->moveToPoint(0, 0), context->addLineToPoint(w, h / 2), context->addLineToPoint(0, h);
                break;
        }
        context->closePath();
        context->setFillColor(UIPopoverController::boxColor()->CGColor());
        context->fillPath();
    }

private:
    UIPopoverArrowDirection direction_ = UIPopoverArrowDirectionUp;
};

// The popovers on show, for turning them with the interface.
std::vector<std::weak_ptr<UIPopoverController>>& shownPopovers() {
    // Weak entries, so a popover released elsewhere does not stay alive through this list;
    // dismissal prunes expired ones.
    static std::vector<std::weak_ptr<UIPopoverController>> shown;
    return shown;
}

}  // namespace

std::shared_ptr<UIColor> UIPopoverController::boxColor() { return UIColor::colorWithWhiteAlpha(0.1, 0.95); }

UIPopoverController::UIPopoverController(std::shared_ptr<UIViewController> content) : content_(std::move(content)) {
    host_ = std::make_shared<PopoverHost>(this);
    box_ = std::make_shared<UIView>();
    box_->setBackgroundColor(boxColor());
    box_->layer()->setCornerRadius(8);
    host_->addSubview(box_);
    arrow_ = std::make_shared<PopoverArrow>();
    host_->addSubview(arrow_);
}

UIPopoverController::~UIPopoverController() {
    // Detaches the host so it is not left covering the window.
    if (host_) host_->removeFromSuperview();
}

CGSize UIPopoverController::popoverContentSize() const {
    // An explicitly set size wins; otherwise the content controller's preferred size is read on
    // each call.
    if (sizeSet_ || !content_) return size_;
    return content_->contentSizeForViewInPopover();
}

void UIPopoverController::setPopoverContentSizeAnimated(CGSize size, bool) {
    // Non-finite or negative sizes are ignored.
    if (!std::isfinite(size.width) || !std::isfinite(size.height) || size.width < 0 || size.height < 0) return;
    size_ = size;
    sizeSet_ = true;
    if (visible_) placeBox();
}

void UIPopoverController::setContentViewControllerAnimated(std::shared_ptr<UIViewController> content, bool) {
    // While hidden a swap only stores the controller; while shown, the old content runs its
    // disappearance and leaves the box (if it is there) before the new content appears and the box
    // is placed.
    if (content == content_) return;
    auto old = content_;
    content_ = std::move(content);
    if (!visible_) return;
    if (old) {
        old->beginAppearanceTransition(false, false);
        if (auto v = old->viewIfLoaded(); v && v->superviewPointer() == box_.get()) v->removeFromSuperview();
        old->endAppearanceTransition();
    }
    if (content_) {
        content_->beginAppearanceTransition(true, false);
        box_->addSubview(content_->view());
        placeBox();
        content_->endAppearanceTransition();
    }
}

CGRect UIPopoverController::placementArea() const {
    // The screen below the status bar and above the keyboard, in the host's space.
    CGRect area = host_->convertRectFromView(UIScreen::mainScreen()->applicationFrame(), nullptr);
    CGRect keyboard = UIKeyboard::sharedKeyboard()->frame();
    if (!CGRectIsEmpty(keyboard)) {
        keyboard = host_->convertRectFromView(keyboard, nullptr);
        // The keyboard cuts the area only when its top lies inside it, e.g. an area from y 20 to
        // 480 with a keyboard at y 264 keeps height 244; the margin then comes off every side.
        if (CGRectGetMinY(keyboard) > CGRectGetMinY(area) && CGRectGetMinY(keyboard) < CGRectGetMaxY(area))
            area.size.height = CGRectGetMinY(keyboard) - CGRectGetMinY(area);
    }
    return CGRectInset(area, kScreenMargin, kScreenMargin);
}

void UIPopoverController::placeBox() {
    const CGRect area = placementArea();
    const double a = kArrowLength;
    // A box larger than the room there is is cut to it (its content scrolls).
    CGSize s = popoverContentSize();
    s.width = std::max(0.0, std::min(s.width, area.size.width));
    s.height = std::max(0.0, std::min(s.height, area.size.height));
    struct Option {
        UIPopoverArrowDirection dir;
        CGRect frame;
        double room;
    };
    CGRect r = anchor_;
    const double minX = CGRectGetMinX(area), maxX = CGRectGetMaxX(area);
    const double minY = CGRectGetMinY(area), maxY = CGRectGetMaxY(area);
    // Keeps a box inside the area; a box wider or taller than the area sticks to the left or top
    // edge.
    auto clampX = [&](double x, double w) { return std::clamp(x, minX, std::max(minX, maxX - w)); };
    auto clampY = [&](double y, double h) { return std::clamp(y, minY, std::max(minY, maxY - h)); };
    // Each option centres the box along one side of the rectangle, an arrow length away; room is
    // the space left on that side beyond the box, negative when it does not fit.
    std::vector<Option> options{
        {UIPopoverArrowDirectionUp, CGRectMake(CGRectGetMidX(r) - s.width / 2, CGRectGetMaxY(r) + a, s.width, s.height),
         maxY - CGRectGetMaxY(r) - a - s.height},
        {UIPopoverArrowDirectionDown, CGRectMake(CGRectGetMidX(r) - s.width / 2, CGRectGetMinY(r) - a - s.height, s.width, s.height),
         CGRectGetMinY(r) - a - s.height - minY},
        {UIPopoverArrowDirectionLeft, CGRectMake(CGRectGetMaxX(r) + a, CGRectGetMidY(r) - s.height / 2, s.width, s.height),
         maxX - CGRectGetMaxX(r) - a - s.width},
        {UIPopoverArrowDirectionRight, CGRectMake(CGRectGetMinX(r) - a - s.width, CGRectGetMidY(r) - s.height / 2, s.width, s.height),
         CGRectGetMinX(r) - a - s.width - minX},
    };
    const Option* chosen = nullptr;
    // The first permitted direction with room wins, in the order up, down, left, right; else the
    // permitted one with the most room, and with none permitted, up.
    for (auto& o : options)
        if ((permitted_ & o.dir) && o.room >= 0) {
            chosen = &o;
            break;
        }
    if (!chosen)
        for (auto& o : options)
            if ((permitted_ & o.dir) && (!chosen || o.room > chosen->room)) chosen = &o;
    if (!chosen) chosen = &options.front();
    CGRect f = chosen->frame;
    // Above or below the rectangle a box too tall for the room there is shortened to it.
    if (chosen->room < 0 && (chosen->dir == UIPopoverArrowDirectionUp || chosen->dir == UIPopoverArrowDirectionDown)) {
        // E.g. room -30 cuts 30 points off the height; above the rectangle the top also moves down
        // 30, so the bottom stays an arrow length above it.
        f.size.height = std::max(0.0, f.size.height + chosen->room);
        if (chosen->dir == UIPopoverArrowDirectionDown) f.origin.y -= chosen->room;
    }
    f.origin.x = clampX(f.origin.x, f.size.width);
    f.origin.y = clampY(f.origin.y, f.size.height);
    direction_ = chosen->dir;
    box_->setFrame(f);
    if (content_)
        if (auto v = content_->viewIfLoaded()) v->setFrame(box_->bounds());
    // The arrow between the box and the rectangle, its tip on the rectangle's middle as far as the
    // box's rounded corners allow.
    const double half = a, corner = box_->layer()->cornerRadius();
    auto along = [&](double centre, double lo, double hi) {
        // Keeps the arrow's centre at least the corner radius plus half its width inside the box,
        // e.g. a box from x 0 to 300 with corner 8 holds it between 8 + half and 292 - half.
        return std::clamp(centre, lo + corner + half, std::max(lo + corner + half, hi - corner - half));
    };
    CGRect arrow;
    switch (direction_) {
        case UIPopoverArrowDirectionUp:
            arrow = CGRectMake(along(CGRectGetMidX(r), f.origin.x, CGRectGetMaxX(f)) - half, f.origin.y - a, 2 * half, a);
            break;
        case UIPopoverArrowDirectionDown:
            arrow = CGRectMake(along(CGRectGetMidX(r), f.origin.x, CGRectGetMaxX(f)) - half, CGRectGetMaxY(f), 2 * half, a);
            break;
        case UIPopoverArrowDirectionLeft:
            arrow = CGRectMake(f.origin.x - a, along(CGRectGetMidY(r), f.origin.y, CGRectGetMaxY(f)) - half, a, 2 * half);
            break;
        default:
            arrow = CGRectMake(CGRectGetMaxX(f), along(CGRectGetMidY(r), f.origin.y, CGRectGetMaxY(f)) - half, a, 2 * half);
            break;
    }
    arrow_->setFrame(arrow);
    // arrow_ is created as a PopoverArrow in the constructor, which this cast relies on.
    static_cast<PopoverArrow&>(*arrow_).setDirection(direction_);
}

void UIPopoverController::presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(
    const CGRect& rect, const std::shared_ptr<UIView>& view, unsigned directions, bool animated) {
    auto window = view ? view->window() : nullptr;
    // Nothing shows without a view in a window or without content.
    if (!window || !content_) return;
    auto keep = weak_from_this().lock();
    window->placeRootLevelView(*host_, true);
    // The host is added to the window or brought to its front, so it lies above everything already
    // there.
    if (host_->superviewPointer() != window.get()) window->addSubview(host_);
    else window->bringSubviewToFront(host_);
    // The anchor is kept both in host space and as the view with its own rectangle, so
    // placeVisiblePopovers can convert it again later.
    anchor_ = view->convertRectToView(rect, host_.get());
    anchorView_ = view;
    anchorRect_ = rect;
    // Directions with none of the arrow bits fall back to any direction.
    permitted_ = directions & UIPopoverArrowDirectionAny ? directions : UIPopoverArrowDirectionAny;
    bool wasVisible = visible_;
    auto v = content_->view();
    // Presenting a popover already shown only moves it, without running the appearance calls again
    // or listing it twice.
    if (!wasVisible) content_->beginAppearanceTransition(true, animated);
    if (v->superviewPointer() != box_.get()) box_->addSubview(v);
    placeBox();
    visible_ = true;
    if (!wasVisible) {
        content_->endAppearanceTransition();
        retainSelf();
        // Listed so placeVisiblePopovers can place it again.
        shownPopovers().push_back(std::static_pointer_cast<UIPopoverController>(keep));
    }
}

void UIPopoverController::presentPopoverFromBarButtonItemPermittedArrowDirectionsAnimated(
    const std::shared_ptr<UIBarButtonItem>& item, unsigned directions, bool animated) {
    auto v = item ? item->itemView() : nullptr;
    // A bar button item anchors on its item view's bounds; an item with no view shows nothing.
    if (v) presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(v->bounds(), v, directions, animated);
}

void UIPopoverController::dismissPopoverAnimated(bool animated) {
    if (!visible_) return;
    auto keep = weak_from_this().lock();
    // Cleared first, so a dismissal re-entered from the content's callbacks returns at once.
    visible_ = false;
    if (content_) content_->beginAppearanceTransition(false, animated);
    host_->removeFromSuperview();
    if (content_) content_->endAppearanceTransition();
    direction_ = UIPopoverArrowDirectionUnknown;
    auto& shown = shownPopovers();
    // Removes this popover and any expired entries from the shown list.
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [this](auto& p) { return p.expired() || p.lock().get() == this; }),
                shown.end());
    auto done = releaseSelf();
}

void UIPopoverController::placeVisiblePopovers() {
    // Strong copies keep each popover alive while it is placed.
    std::vector<std::shared_ptr<UIPopoverController>> popovers;
    for (auto& p : shownPopovers())
        if (auto s = p.lock(); s && s->visible_) popovers.push_back(s);
    for (auto& p : popovers) {
        auto window = p->host_->window();
        if (!window) continue;
        window->placeRootLevelView(*p->host_, true);
        // The rectangle where its view is now; when the view has left the window the box
        // keeps to the rectangle's old place in the interface.
        auto view = p->anchorView_.lock();
        if (view && view->window() == window) p->anchor_ = view->convertRectToView(p->anchorRect_, p->host_.get());
        p->placeBox();
    }
}

void UIPopoverController::tappedOutside() {
    if (!visible_) return;
    auto keep = weak_from_this().lock();
    // A delegate can refuse the dismissal; with no delegate the popover dismisses and nobody is
    // told.
    if (auto* d = delegate_.get(); d && !d->popoverControllerShouldDismissPopover(this)) return;
    dismissPopoverAnimated(true);
    // The delegate hears of the dismissal only here, for a tap outside, after the host has been
    // removed.
    if (auto* d = delegate_.get()) d->popoverControllerDidDismissPopover(this);
}
