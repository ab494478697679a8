/*
 * Holds one step panel's two widths, insets and mask colour, and picks the width for the current
 * root orientation.
 */
#include "Libraries/QDUI/Controllers/QDStepNavigationContentInfo.h"

#include "Libraries/QDCore/QDOrientation.h"
#include "Platform/UIKit/UIColor.h"

QD_IMPLEMENT_CLASS(QDStepNavigationContentInfo)

QDStepNavigationContentInfo::QDStepNavigationContentInfo(float widthForLandscape, float widthForPortrait,
                                                         const UIEdgeInsets& contentInsets)
    : widthForLandscape_(widthForLandscape), widthForPortrait_(widthForPortrait), contentInsets_(contentInsets) {}

// Each call returns a new object, so a push that changes its insets does not affect any other
// panel.
std::shared_ptr<QDStepNavigationContentInfo> QDStepNavigationContentInfo::defaultContentInfo() {
    return std::make_shared<QDStepNavigationContentInfo>();
}

float QDStepNavigationContentInfo::width() const {
    return QDOrientation::rootOrientationIsLandscape() ? widthForLandscape_ : widthForPortrait_;
}
