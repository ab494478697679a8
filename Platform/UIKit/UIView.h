// A view: a rectangle of the screen with its own layer, a place in the view tree,
// autoresizing, layout, drawing, hit testing and touch handling. Geometry lives in
// the layer (frame, bounds, center and transform are views of the layer's bounds,
// position and transform).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIResponder.h"

class UIColor;
class UIWindow;
class UIViewController;
class UIGestureRecognizer;

enum UIViewAutoresizing : unsigned {
    UIViewAutoresizingNone = 0,
    UIViewAutoresizingFlexibleLeftMargin = 1 << 0,
    UIViewAutoresizingFlexibleWidth = 1 << 1,
    UIViewAutoresizingFlexibleRightMargin = 1 << 2,
    UIViewAutoresizingFlexibleTopMargin = 1 << 3,
    UIViewAutoresizingFlexibleHeight = 1 << 4,
    UIViewAutoresizingFlexibleBottomMargin = 1 << 5,
};

enum UIViewContentMode {
    UIViewContentModeScaleToFill = 0,
    UIViewContentModeScaleAspectFit = 1,
    UIViewContentModeScaleAspectFill = 2,
    UIViewContentModeRedraw = 3,
    UIViewContentModeCenter = 4,
    UIViewContentModeTop = 5,
    UIViewContentModeBottom = 6,
    UIViewContentModeLeft = 7,
    UIViewContentModeRight = 8,
    UIViewContentModeTopLeft = 9,
    UIViewContentModeTopRight = 10,
    UIViewContentModeBottomLeft = 11,
    UIViewContentModeBottomRight = 12,
};

enum UIViewAnimationCurve {
    UIViewAnimationCurveEaseInOut = 0,
    UIViewAnimationCurveEaseIn = 1,
    UIViewAnimationCurveEaseOut = 2,
    UIViewAnimationCurveLinear = 3,
};

enum UIViewAnimationOptions : unsigned {
    UIViewAnimationOptionLayoutSubviews = 1 << 0,
    UIViewAnimationOptionAllowUserInteraction = 1 << 1,
    UIViewAnimationOptionBeginFromCurrentState = 1 << 2,
    UIViewAnimationOptionRepeat = 1 << 3,
    UIViewAnimationOptionAutoreverse = 1 << 4,
    UIViewAnimationOptionOverrideInheritedDuration = 1 << 5,
    UIViewAnimationOptionOverrideInheritedCurve = 1 << 6,
    UIViewAnimationOptionAllowAnimatedContent = 1 << 7,
    UIViewAnimationOptionShowHideTransitionViews = 1 << 8,
    UIViewAnimationOptionCurveEaseInOut = 0 << 16,
    UIViewAnimationOptionCurveEaseIn = 1 << 16,
    UIViewAnimationOptionCurveEaseOut = 2 << 16,
    UIViewAnimationOptionCurveLinear = 3 << 16,
    UIViewAnimationOptionTransitionNone = 0 << 20,
    UIViewAnimationOptionTransitionFlipFromLeft = 1 << 20,
    UIViewAnimationOptionTransitionFlipFromRight = 2 << 20,
    UIViewAnimationOptionTransitionCurlUp = 3 << 20,
    UIViewAnimationOptionTransitionCurlDown = 4 << 20,
    UIViewAnimationOptionTransitionCrossDissolve = 5 << 20,
};

class UIView : public UIResponder, public CALayerDelegate {
    QD_CLASS(UIView, UIResponder)
public:
    UIView();
    explicit UIView(const CGRect& frame);
    ~UIView() override;

    const std::shared_ptr<CALayer>& layer() const { return layer_; }

    // ---- geometry
    CGRect frame() const { return layer_->frame(); }
    virtual void setFrame(const CGRect& frame);
    CGRect bounds() const { return layer_->bounds(); }
    virtual void setBounds(const CGRect& bounds);
    CGPoint center() const { return layer_->position(); }
    virtual void setCenter(CGPoint center);
    CGAffineTransform transform() const { return layer_->affineTransform(); }
    virtual void setTransform(const CGAffineTransform& t);

    // ---- look
    double alpha() const { return layer_->opacity(); }
    virtual void setAlpha(double alpha);
    bool isHidden() const { return layer_->isHidden(); }
    virtual void setHidden(bool hidden);
    bool isOpaque() const { return layer_->isOpaque(); }
    void setOpaque(bool o) { layer_->setOpaque(o); }
    bool clipsToBounds() const { return layer_->masksToBounds(); }
    void setClipsToBounds(bool c) { layer_->setMasksToBounds(c); }
    const std::shared_ptr<UIColor>& backgroundColor() const { return backgroundColor_; }
    virtual void setBackgroundColor(std::shared_ptr<UIColor> colour);
    UIViewContentMode contentMode() const { return contentMode_; }
    virtual void setContentMode(UIViewContentMode m) { contentMode_ = m; }
    int64_t tag() const { return tag_; }
    void setTag(int64_t t) { tag_ = t; }

    // ---- input
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool e) { userInteractionEnabled_ = e; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool e) { exclusiveTouch_ = e; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool e) { multipleTouchEnabled_ = e; }

    // ---- autoresizing and layout
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned m) { autoresizingMask_ = m; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool a) { autoresizesSubviews_ = a; }
    // Applies the autoresizing mask after the superview's size changed from oldSize.
    void resizeWithOldSuperviewSize(CGSize oldSize);
    void resizeSubviewsWithOldSize(CGSize oldSize);
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    // Default: the current size.
    virtual CGSize sizeThatFits(CGSize size) const;
    // Resizes to sizeThatFits(current size), keeping the origin.
    virtual void sizeToFit();

    // ---- tree
    // Null while the superview is still being constructed.
    std::shared_ptr<UIView> superview() const;
    UIView* superviewPointer() const { return superview_.get(); }
    const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
    // The window at the top of the view's tree, or nullptr.
    std::shared_ptr<UIWindow> window() const;
    void addSubview(const std::shared_ptr<UIView>& view);
    void insertSubviewAtIndex(const std::shared_ptr<UIView>& view, size_t index);
    void insertSubviewAboveSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling);
    void insertSubviewBelowSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling);
    void exchangeSubviewAtIndexWithSubviewAtIndex(size_t a, size_t b);
    void bringSubviewToFront(const std::shared_ptr<UIView>& view);
    void sendSubviewToBack(const std::shared_ptr<UIView>& view);
    void removeFromSuperview();
    bool isDescendantOfView(const UIView* view) const;
    // This view or the first view of its subtree (depth first, in subview order) with the tag.
    std::shared_ptr<UIView> viewWithTag(int64_t tag);

    virtual void willMoveToSuperview(UIView* newSuperview) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(UIWindow* newWindow) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(UIView* subview) {}
    virtual void willRemoveSubview(UIView* subview) {}

    // ---- drawing (the renderer calls drawRect with the current context set)
    virtual void drawRect(const CGRect& rect) {}
    // Views that cache what they draw override it to drop the cache.
    virtual void setNeedsDisplay() { layer_->setNeedsDisplay(); }
    void setNeedsDisplayInRect(const CGRect&) { setNeedsDisplay(); }

    // ---- coordinates; a null view means the window's (screen) space
    CGPoint convertPointToView(CGPoint p, const UIView* view) const;
    CGPoint convertPointFromView(CGPoint p, const UIView* view) const;
    CGRect convertRectToView(const CGRect& r, const UIView* view) const;
    CGRect convertRectFromView(const CGRect& r, const UIView* view) const;

    // ---- hit testing: the deepest visible, interactive view under the point (in this view's space)
    virtual std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent* event);
    virtual bool pointInside(CGPoint point, UIEvent* event) const;

    // ---- gestures
    void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return gestureRecognizers_; }

    // ---- editing
    // Makes the first responder resign when it is this view or lies inside it; with
    // force, it resigns even when its delegate would keep it. True when none is left.
    bool endEditing(bool force);
    // True while endEditing(true) makes a responder resign (text inputs then skip
    // their should-end question).
    static bool isEndingEditingByForce();

    // ---- responder chain: the owning controller, else the superview
    std::shared_ptr<UIResponder> nextResponder() const override;
    // The controller whose view this is (set by the controller).
    std::shared_ptr<UIViewController> viewController() const;
    UIViewController* viewControllerPointer() const { return viewController_.get(); }
    void setViewController(UIViewController* vc);

    // ---- animations (see UIViewAnimation.h for how they run)
    static void beginAnimationsContext(const std::string& animationID, const Value& context = {});
    static void commitAnimations();
    static void setAnimationDuration(double duration);
    static void setAnimationDelay(double delay);
    static void setAnimationCurve(UIViewAnimationCurve curve);
    static void setAnimationBeginsFromCurrentState(bool flag);
    // The delegate is not retained; the selectors are performed on it by name with
    // (animationID, finished, context) and (animationID, context).
    static void setAnimationDelegate(const std::shared_ptr<NSObject>& delegate);
    static void setAnimationWillStartSelector(const std::string& selector);
    static void setAnimationDidStopSelector(const std::string& selector);
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();
    static void animateWithDurationDelayOptionsAnimationsCompletion(double duration, double delay, unsigned options,
                                                                     const std::function<void()>& animations,
                                                                     std::function<void(bool)> completion);
    static void animateWithDurationAnimationsCompletion(double duration, const std::function<void()>& animations,
                                                        std::function<void(bool)> completion);
    static void animateWithDurationAnimations(double duration, const std::function<void()>& animations);
    // Runs the changes at once and records a transition animation of the options'
    // kind on the view's layer; the completion comes after the duration.
    static void transitionWithViewDurationOptionsAnimationsCompletion(const std::shared_ptr<UIView>& view, double duration,
                                                                      unsigned options,
                                                                      const std::function<void()>& animations,
                                                                      std::function<void(bool)> completion);

    // ---- CALayerDelegate
    void drawLayerInContext(CALayer& layer, CGContext& ctx) override;
    void layoutSublayersOfLayer(CALayer& layer) override;

protected:
    // For views with a layer of their own class.
    UIView(const CGRect& frame, std::shared_ptr<CALayer> layer);
    // Records an animated change of a layer key path when an animation is open.
    void animateLayerChange(const std::string& keyPath, const CAValue& from, const CAValue& to);

private:
    void attachSubview(const std::shared_ptr<UIView>& view, size_t index);
    static void notifyWindowChange(UIView& view, UIWindow* oldWindow, UIWindow* newWindow, bool after);
    void setGeometry(const CGRect& newBounds, CGPoint newCenter);

    std::shared_ptr<CALayer> layer_;
    WeakRef<UIView> superview_;  // the superview owns this view; reads null once it is gone
    std::vector<std::shared_ptr<UIView>> subviews_;
    WeakRef<UIViewController> viewController_;  // cleared by the controller when it lets the view go
    std::vector<std::shared_ptr<UIGestureRecognizer>> gestureRecognizers_;
    std::shared_ptr<UIColor> backgroundColor_;
    UIViewContentMode contentMode_ = UIViewContentModeScaleToFill;
    int64_t tag_ = 0;
    unsigned autoresizingMask_ = UIViewAutoresizingNone;
    bool autoresizesSubviews_ = true;
    bool userInteractionEnabled_ = true;
    bool exclusiveTouch_ = false;
    bool multipleTouchEnabled_ = false;
};
