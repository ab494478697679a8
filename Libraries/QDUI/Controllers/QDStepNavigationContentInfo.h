// How one panel of a step navigation stack (QDStepNavigationController) is laid out:
// its width in landscape and in portrait (the outer box, insets included), the space
// between that box and the panel's view, and the colour of the mask it lays over the
// panel it covers (nil: the stack's default dark grey).
//
//   auto info = QDStepNavigationContentInfo::defaultContentInfo();  // 720 / 720, no insets
//   info->setWidthForLandscape(372);
//   info->setWidthForPortrait(372);
//   steps->pushViewControllerWithContentInfoAnimated(trace, info, true);
//
// width() asks QDOrientation each time, so the stack lays a panel out for whatever
// orientation the main screen shows when it lays out (rotation included).
#pragma once

#include <memory>

#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/UIGeometry.h"

class UIColor;

class QDStepNavigationContentInfo : public NSObject {
    QD_CLASS(QDStepNavigationContentInfo, NSObject)
public:
    static constexpr float kDefaultWidth = 720;

    // init: both widths 720, no insets, no mask colour.
    QDStepNavigationContentInfo() = default;
    // initWithWidthForLandscape:widthForPortrait:contentInsets: (no mask colour).
    QDStepNavigationContentInfo(float widthForLandscape, float widthForPortrait, const UIEdgeInsets& contentInsets);
    static std::shared_ptr<QDStepNavigationContentInfo> defaultContentInfo();

    float widthForLandscape() const { return widthForLandscape_; }
    void setWidthForLandscape(float width) { widthForLandscape_ = width; }
    float widthForPortrait() const { return widthForPortrait_; }
    void setWidthForPortrait(float width) { widthForPortrait_ = width; }
    const UIEdgeInsets& contentInsets() const { return contentInsets_; }
    void setContentInsets(const UIEdgeInsets& insets) { contentInsets_ = insets; }
    const std::shared_ptr<UIColor>& colorForPreviousContentMask() const { return colorForPreviousContentMask_; }
    void setColorForPreviousContentMask(std::shared_ptr<UIColor> color) {
        colorForPreviousContentMask_ = std::move(color);
    }

    // widthForLandscape while the root orientation is landscape, else widthForPortrait.
    float width() const;

private:
    float widthForLandscape_ = kDefaultWidth;
    float widthForPortrait_ = kDefaultWidth;
    UIEdgeInsets contentInsets_;
    std::shared_ptr<UIColor> colorForPreviousContentMask_;
};
