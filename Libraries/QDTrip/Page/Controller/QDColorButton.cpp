/*
 * A button whose background colour is its only state display, switched between two stored colours.
 */
#include "Libraries/QDTrip/Page/Controller/QDColorButton.h"

#include "Platform/UIKit/UIColor.h"

QD_IMPLEMENT_CLASS(QDColorButton)

QDColorButton::QDColorButton(const CGRect& frame, std::shared_ptr<UIColor> normalColor,
                             std::shared_ptr<UIColor> selectColor)
    : UIButton(frame), normalColor_(std::move(normalColor)), selectColor_(std::move(selectColor)) {
    setBackgroundColor(normalColor_);
}

void QDColorButton::setHighlighted(bool highlighted) {
    // Pressed or platform-selected shows selectColor_, otherwise normalColor_, whichever colours
    // the last swap left there.
    setBackgroundColor(highlighted || isSelected() ? selectColor_ : normalColor_);
}

void QDColorButton::setSelected(bool) {
    std::swap(normalColor_, selectColor_);
    setBackgroundColor(normalColor_);
}
