/*
 * Keeps one sublayer, the shadow mask, at the layer's bounds: its content is a black rectangle
 * drawn for the insets and its opacity is the shade.
 */
#include "Libraries/QDUI/Views/LUFoldSegmentLayer.h"

#include "Platform/CoreGraphics/CGContext.h"

QD_IMPLEMENT_CLASS(LUFoldSegmentLayer)

LUFoldSegmentLayer::LUFoldSegmentLayer() : shadowMaskLayer_(std::make_shared<CALayer>()) {
    // The mask starts at whatever bounds the new layer has; layoutSublayers and
    // setShadowMaskInsets resize it later.
    shadowMaskLayer_->setFrame(bounds());
    shadowMaskLayer_->setOpacity(0);
    addSublayer(shadowMaskLayer_);
}

void LUFoldSegmentLayer::setShadowMaskInsets(const UIEdgeInsets& insets) {
    shadowMaskInsets_ = insets;
    // The picture is drawn for the bounds at this call, and layoutSublayers only moves the frame
    // without redrawing, so the insets should be set after the size.
    shadowMaskLayer_->setFrame(bounds());
    // Without a bitmap (an empty layer) the mask keeps no content.
    auto context = CGContext::createBitmap(bounds().size);
    if (!context) {
        shadowMaskLayer_->setContents(nullptr);
        return;
    }
    context->setFillColor(CGColor::rgba(0, 0, 0, 1));
    // For example, bounds 102 x 40 with left and right insets of 1 fill x 1 to 101, leaving a
    // clear 1-point column on each side.
    context->fillRect(CGRectMake(insets.left, insets.top, bounds().size.width - insets.left - insets.right,
                                 bounds().size.height - insets.top - insets.bottom));
    shadowMaskLayer_->setContents(context->makeImage());
}

void LUFoldSegmentLayer::setShadowMaskOpacity(float opacity) {
    shadowMaskOpacity_ = opacity;
    shadowMaskLayer_->setOpacity(opacity);
}

void LUFoldSegmentLayer::layoutSublayers() {
    CALayer::layoutSublayers();
    shadowMaskLayer_->setFrame(bounds());
}
