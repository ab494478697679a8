// One pleat of a LUFoldableView: a layer with a black shadow mask over it whose
// opacity darkens the pleat as it turns away. The mask covers the layer's bounds less
// the shadow mask insets (a transparent border of the insets' widths around a black
// rectangle), so the transparent border of a pleat's picture stays clear.
#pragma once

#include <memory>

#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIGeometry.h"

class LUFoldSegmentLayer : public CALayer {
    QD_CLASS(LUFoldSegmentLayer, CALayer)
public:
    // Adds the shadow mask (the layer's bounds, opacity 0), zero insets.
    LUFoldSegmentLayer();

    const std::shared_ptr<CALayer>& shadowMaskLayer() const { return shadowMaskLayer_; }
    const UIEdgeInsets& shadowMaskInsets() const { return shadowMaskInsets_; }
    // Stores the insets and draws the mask's black rectangle for the layer's size.
    void setShadowMaskInsets(const UIEdgeInsets& insets);
    float shadowMaskOpacity() const { return shadowMaskOpacity_; }
    void setShadowMaskOpacity(float opacity);

    // Keeps the shadow mask at the layer's bounds.
    void layoutSublayers() override;

private:
    std::shared_ptr<CALayer> shadowMaskLayer_;
    UIEdgeInsets shadowMaskInsets_;
    float shadowMaskOpacity_ = 0;
};
