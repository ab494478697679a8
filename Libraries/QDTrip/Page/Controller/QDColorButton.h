// A button that shows its state only by its background colour: the normal colour at
// rest, the select colour while pressed (or while the platform's selected flag is set).
//
// setSelected exchanges the two colours and shows the new normal one, whatever its
// argument, and leaves the platform's selected flag alone: a day button of the calendar
// marked once with setSelected(true) rests in its former select colour and shows its
// former normal colour while pressed. Highlighting is not passed on to the platform
// button either (isHighlighted stays NO).
#pragma once

#include <memory>

#include "Platform/UIKit/UIButton.h"

class UIColor;

class QDColorButton : public UIButton {
    QD_CLASS(QDColorButton, UIButton)
public:
    QDColorButton() = default;
    // initWithFrame:NormalColor:SelectColor:
    QDColorButton(const CGRect& frame, std::shared_ptr<UIColor> normalColor, std::shared_ptr<UIColor> selectColor);

    const std::shared_ptr<UIColor>& normalColor() const { return normalColor_; }
    const std::shared_ptr<UIColor>& selectColor() const { return selectColor_; }

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;

private:
    std::shared_ptr<UIColor> normalColor_;
    std::shared_ptr<UIColor> selectColor_;
};
