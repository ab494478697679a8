#include "Platform/UIKit/UIPopoverController.h"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIColor.h"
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

}  // namespace

UIPopoverController::UIPopoverController(std::shared_ptr<UIViewController> content) : content_(std::move(content)) {
    host_ = std::make_shared<PopoverHost>(this);
    box_ = std::make_shared<UIView>();
    box_->setBackgroundColor(UIColor::colorWithWhiteAlpha(0.1, 0.95));
    box_->layer()->setCornerRadius(8);
    host_->addSubview(box_);
}

UIPopoverController::~UIPopoverController() {
    if (host_) host_->removeFromSuperview();
}

CGSize UIPopoverController::popoverContentSize() const {
    if (sizeSet_ || !content_) return size_;
    return content_->contentSizeForViewInPopover();
}

void UIPopoverController::setPopoverContentSizeAnimated(CGSize size, bool) {
    if (!std::isfinite(size.width) || !std::isfinite(size.height) || size.width < 0 || size.height < 0) return;
    size_ = size;
    sizeSet_ = true;
    if (visible_) placeBox();
}

void UIPopoverController::setContentViewControllerAnimated(std::shared_ptr<UIViewController> content, bool) {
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

void UIPopoverController::placeBox() {
    CGSize s = popoverContentSize();
    CGSize area = host_->bounds().size;
    const double a = kArrowLength, m = kScreenMargin;
    struct Option {
        UIPopoverArrowDirection dir;
        CGRect frame;
        double room;
    };
    CGRect r = anchor_;
    auto clampX = [&](double x) { return std::clamp(x, m, std::max(m, area.width - s.width - m)); };
    auto clampY = [&](double y) { return std::clamp(y, m, std::max(m, area.height - s.height - m)); };
    std::vector<Option> options{
        {UIPopoverArrowDirectionUp, CGRectMake(clampX(CGRectGetMidX(r) - s.width / 2), CGRectGetMaxY(r) + a, s.width, s.height),
         area.height - m - CGRectGetMaxY(r) - a - s.height},
        {UIPopoverArrowDirectionDown, CGRectMake(clampX(CGRectGetMidX(r) - s.width / 2), CGRectGetMinY(r) - a - s.height, s.width, s.height),
         CGRectGetMinY(r) - a - s.height - m},
        {UIPopoverArrowDirectionLeft, CGRectMake(CGRectGetMaxX(r) + a, clampY(CGRectGetMidY(r) - s.height / 2), s.width, s.height),
         area.width - m - CGRectGetMaxX(r) - a - s.width},
        {UIPopoverArrowDirectionRight, CGRectMake(CGRectGetMinX(r) - a - s.width, clampY(CGRectGetMidY(r) - s.height / 2), s.width, s.height),
         CGRectGetMinX(r) - a - s.width - m},
    };
    const Option* chosen = nullptr;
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
    f.origin.x = clampX(f.origin.x);
    f.origin.y = clampY(f.origin.y);
    direction_ = chosen->dir;
    box_->setFrame(f);
    if (content_)
        if (auto v = content_->viewIfLoaded()) v->setFrame(box_->bounds());
}

void UIPopoverController::presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(
    const CGRect& rect, const std::shared_ptr<UIView>& view, unsigned directions, bool animated) {
    auto window = view ? view->window() : nullptr;
    if (!window || !content_) return;
    auto keep = weak_from_this().lock();
    window->placeRootLevelView(*host_, true);
    if (host_->superviewPointer() != window.get()) window->addSubview(host_);
    else window->bringSubviewToFront(host_);
    anchor_ = view->convertRectToView(rect, host_.get());
    permitted_ = directions & UIPopoverArrowDirectionAny ? directions : UIPopoverArrowDirectionAny;
    bool wasVisible = visible_;
    auto v = content_->view();
    if (!wasVisible) content_->beginAppearanceTransition(true, animated);
    if (v->superviewPointer() != box_.get()) box_->addSubview(v);
    placeBox();
    visible_ = true;
    if (!wasVisible) {
        content_->endAppearanceTransition();
        retainSelf();
    }
}

void UIPopoverController::presentPopoverFromBarButtonItemPermittedArrowDirectionsAnimated(
    const std::shared_ptr<UIBarButtonItem>& item, unsigned directions, bool animated) {
    auto v = item ? item->itemView() : nullptr;
    if (v) presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(v->bounds(), v, directions, animated);
}

void UIPopoverController::dismissPopoverAnimated(bool animated) {
    if (!visible_) return;
    auto keep = weak_from_this().lock();
    visible_ = false;
    if (content_) content_->beginAppearanceTransition(false, animated);
    host_->removeFromSuperview();
    if (content_) content_->endAppearanceTransition();
    direction_ = UIPopoverArrowDirectionUnknown;
    auto done = releaseSelf();
}

void UIPopoverController::tappedOutside() {
    if (!visible_) return;
    auto keep = weak_from_this().lock();
    if (auto* d = delegate_.get(); d && !d->popoverControllerShouldDismissPopover(this)) return;
    dismissPopoverAnimated(true);
    if (auto* d = delegate_.get()) d->popoverControllerDidDismissPopover(this);
}
