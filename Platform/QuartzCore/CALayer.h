// A layer: geometry (bounds, position, anchor point, 3-D transform), look
// (background, border, corner radius, opacity, contents, shadow) and sublayers.
// Views own one layer each and keep their geometry in it; other layers can be
// added to any layer. The renderer draws the layer tree.
//
// Geometry: a point p of the layer's own space maps into its superlayer as
//   position + transform(p - bounds.origin - anchorPoint * bounds.size)
// where the transform maps the plane z = 0 with perspective (see CAPlaneMapping).
// A layer without superlayer (a window's) maps into screen space.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/CoreGraphics/CGColor.h"
#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/QuartzCore/CAAnimation.h"
#include "Platform/QuartzCore/CATransform3D.h"
#include "Platform/QuartzCore/CAValue.h"
#include "Platform/Runtime/NSObject.h"

class CALayer;

// What a layer asks of the object that owns it (a view).
class CALayerDelegate {
public:
    virtual ~CALayerDelegate() = default;
    // Draws the layer's content (a view's drawRect:).
    virtual void drawLayerInContext(CALayer& layer, CGContext& ctx) {}
    // Lays out the layer's sublayers (a view's layoutSubviews).
    virtual void layoutSublayersOfLayer(CALayer& layer) {}
};

inline constexpr const char* kCAGravityResize = "resize";
inline constexpr const char* kCAGravityResizeAspect = "resizeAspect";
inline constexpr const char* kCAGravityResizeAspectFill = "resizeAspectFill";
inline constexpr const char* kCAGravityCenter = "center";
inline constexpr const char* kCAGravityTopLeft = "topLeft";

class CALayer : public NSObject {
    QD_CLASS(CALayer, NSObject)
public:
    CALayer() = default;
    ~CALayer() override;
    static std::shared_ptr<CALayer> layer() { return std::make_shared<CALayer>(); }

    // ---- geometry
    const CGRect& bounds() const { return bounds_; }
    void setBounds(const CGRect& b);
    CGPoint position() const { return position_; }
    void setPosition(CGPoint p) { position_ = p; noteChange(); }
    CGPoint anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(CGPoint p) { anchorPoint_ = p; noteChange(); }
    CGFloat zPosition() const { return zPosition_; }
    void setZPosition(CGFloat z) { zPosition_ = z; noteChange(); }
    const CATransform3D& transform() const { return transform_; }
    void setTransform(const CATransform3D& t) { transform_ = t; noteChange(); }
    CGAffineTransform affineTransform() const { return CATransform3DGetAffineTransform(transform_); }
    void setAffineTransform(const CGAffineTransform& t) { transform_ = CATransform3DMakeAffineTransform(t); noteChange(); }
    // The smallest rectangle of the superlayer's space that holds the transformed bounds.
    CGRect frame() const;
    // Moves and resizes the layer so that its frame becomes r (with a transform, the
    // position follows the rectangle's centre and the size is solved through it).
    void setFrame(const CGRect& r);

    // ---- look
    bool isHidden() const { return hidden_; }
    void setHidden(bool h) { hidden_ = h; noteChange(); }
    float opacity() const { return opacity_; }
    void setOpacity(float o) { opacity_ = o; noteChange(); }
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool m) { masksToBounds_ = m; noteChange(); }
    CGFloat cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(CGFloat r) { cornerRadius_ = r; noteChange(); }
    CGFloat borderWidth() const { return borderWidth_; }
    void setBorderWidth(CGFloat w) { borderWidth_ = w; noteChange(); }
    // Opaque black unless set.
    const std::optional<CGColor>& borderColor() const { return borderColor_; }
    void setBorderColor(std::optional<CGColor> c) { borderColor_ = std::move(c); noteChange(); }
    const std::optional<CGColor>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<CGColor> c) { backgroundColor_ = std::move(c); noteChange(); }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool o) { opaque_ = o; noteChange(); }
    const CGImageRef& contents() const { return contents_; }
    void setContents(CGImageRef image) { contents_ = std::move(image); noteChange(); }
    const std::string& contentsGravity() const { return contentsGravity_; }
    void setContentsGravity(std::string g) { contentsGravity_ = std::move(g); noteChange(); }
    // Where contents of a size (points) go in the bounds for a gravity.
    static CGRect contentsRectForGravity(const std::string& gravity, const CGRect& bounds, CGSize contentSize);
    CGFloat contentsScale() const { return contentsScale_; }
    void setContentsScale(CGFloat s) { contentsScale_ = s > 0 ? s : 1; noteChange(); }
    const std::optional<CGColor>& shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<CGColor> c) { shadowColor_ = std::move(c); noteChange(); }
    float shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(float o) { shadowOpacity_ = o; noteChange(); }
    CGSize shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(CGSize s) { shadowOffset_ = s; noteChange(); }
    CGFloat shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(CGFloat r) { shadowRadius_ = r; noteChange(); }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); noteChange(); }

    // ---- tree
    // Null while the superlayer is still being constructed.
    std::shared_ptr<CALayer> superlayer() const;
    CALayer* superlayerPointer() const { return superlayer_.get(); }
    const std::vector<std::shared_ptr<CALayer>>& sublayers() const { return sublayers_; }
    void addSublayer(const std::shared_ptr<CALayer>& layer);
    // index is clamped to the number of sublayers.
    void insertSublayerAtIndex(const std::shared_ptr<CALayer>& layer, size_t index);
    // Without a sibling (or with one that is not a sublayer) these add on top.
    void insertSublayerBelow(const std::shared_ptr<CALayer>& layer, const std::shared_ptr<CALayer>& sibling);
    void insertSublayerAbove(const std::shared_ptr<CALayer>& layer, const std::shared_ptr<CALayer>& sibling);
    void replaceSublayerWith(const std::shared_ptr<CALayer>& old, const std::shared_ptr<CALayer>& replacement);
    void removeFromSuperlayer();
    // The topmost ancestor (this layer when it has no superlayer).
    std::shared_ptr<CALayer> rootLayer();
    bool isDescendantOf(const CALayer* other) const;

    CALayerDelegate* delegate() const { return delegate_; }
    void setDelegate(CALayerDelegate* d) { delegate_ = d; noteChange(); }

    // ---- coordinates
    CGPoint convertPointToLayer(CGPoint p, const CALayer* layer) const;
    CGPoint convertPointFromLayer(CGPoint p, const CALayer* layer) const;
    CGRect convertRectToLayer(const CGRect& r, const CALayer* layer) const;
    CGRect convertRectFromLayer(const CGRect& r, const CALayer* layer) const;
    bool containsPoint(CGPoint p) const { return CGRectContainsPoint(bounds_, p); }
    // One step: from this layer's space into its superlayer's space and back.
    CGPoint mapToSuperlayer(CGPoint p) const;
    // False when the layer is seen edge-on and the point has no preimage.
    bool mapFromSuperlayer(CGPoint p, CGPoint& out) const;

    // ---- layout and display
    // Counts every change that may alter what any layer shows: its values, its tree,
    // its animations, a request for layout or display. A frame that was drawn when the
    // count had some value needs no new drawing while the count keeps it (layers live
    // on the main thread, so one counter serves all).
    static uint64_t changeCount() { return changes_; }
    static void noteChange() { ++changes_; }
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out this layer when it asked for it, then its sublayers.
    void layoutIfNeeded();
    // Default: the delegate's layoutSublayersOfLayer.
    virtual void layoutSublayers();
    // Lays out every layer that asked for it (CATransaction::flush).
    static void layoutPendingLayers();
    void setNeedsDisplay() { needsDisplay_ = true; noteChange(); }
    bool needsDisplay() const { return needsDisplay_; }
    // Marks the content as drawn (the renderer calls it after drawInContext).
    void clearNeedsDisplay() { needsDisplay_ = false; }
    // Draws the layer's own content; default: the delegate's drawLayerInContext.
    virtual void drawInContext(CGContext& ctx);
    // Draws the layer and its sublayers into a context, in the layer's own space.
    // Uses the installed renderer (see setRenderer); without one, a plain drawing of
    // backgrounds, borders, contents and delegate drawing with affine transforms.
    void renderInContext(CGContext& ctx);
    using Renderer = void (*)(CALayer& layer, CGContext& ctx);
    static void setRenderer(Renderer r);

    // ---- animatable values by key path ("position", "position.x", "bounds",
    // "bounds.size", "opacity", "transform", "transform.rotation.x", "transform.scale",
    // "transform.translation.x", "anchorPoint", "cornerRadius", "borderWidth",
    // "backgroundColor", "borderColor", "shadowOpacity", "zPosition", ...). A
    // transform sub-path replaces that part of the model transform (scale, rotation
    // about one axis, translation) and keeps its perspective.
    CAValue animatableValue(const std::string& keyPath) const;
    // False for an unknown key path or a value of the wrong kind.
    bool setAnimatableValue(const std::string& keyPath, const CAValue& value);

    // ---- animations
    // Adds a copy. Without duration or timing function the current transaction's are
    // used; without begin time it starts now. The same key replaces (and stops) the
    // animation it named; an empty key keeps the animation without a name.
    void addAnimation(const std::shared_ptr<CAAnimation>& animation, const std::string& key = "");
    std::shared_ptr<CAAnimation> animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    // Every animation on the layer with its key, in the order they were added.
    const std::vector<std::pair<std::string, std::shared_ptr<CAAnimation>>>& animations() const { return animations_; }
    // A copy of the layer's own properties (no sublayers) with the animations applied at
    // the clock's current time: what is seen now.
    std::shared_ptr<CALayer> presentationLayer() const;
    // The same at a given clock time.
    std::shared_ptr<CALayer> presentationLayerAtTime(double time) const;
    // The presentation value of one key path now.
    CAValue presentationValue(const std::string& keyPath) const;

protected:
    // Copies the layer's own properties into another layer (for presentation copies).
    virtual std::shared_ptr<CALayer> makeCopy() const;
    void copyPropertiesInto(CALayer& other) const;

private:
    void detachFromSuper();
    void animationReachedEnd(const std::shared_ptr<CAAnimation>& animation);
    static void finishAnimation(const std::shared_ptr<CAAnimation>& animation, bool finished);
    std::vector<const CALayer*> ancestry() const;

    CGRect bounds_;
    CGPoint position_;
    CGPoint anchorPoint_{0.5, 0.5};
    CGFloat zPosition_ = 0;
    CATransform3D transform_;
    bool hidden_ = false;
    float opacity_ = 1;
    bool masksToBounds_ = false;
    CGFloat cornerRadius_ = 0;
    CGFloat borderWidth_ = 0;
    std::optional<CGColor> borderColor_ = CGColor::rgba(0, 0, 0, 1);
    std::optional<CGColor> backgroundColor_;
    bool opaque_ = false;
    CGImageRef contents_;
    std::string contentsGravity_ = kCAGravityResize;
    CGFloat contentsScale_ = 1;
    std::optional<CGColor> shadowColor_ = CGColor::rgba(0, 0, 0, 1);
    float shadowOpacity_ = 0;
    CGSize shadowOffset_{0, -3};
    CGFloat shadowRadius_ = 3;
    std::string name_;

    WeakRef<CALayer> superlayer_;  // the superlayer owns this layer; reads null once it is gone
    std::vector<std::shared_ptr<CALayer>> sublayers_;
    CALayerDelegate* delegate_ = nullptr;
    bool needsLayout_ = false;
    bool needsDisplay_ = false;
    std::vector<std::pair<std::string, std::shared_ptr<CAAnimation>>> animations_;
    static uint64_t changes_;
};
