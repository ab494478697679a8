// An on/off switch, 94 x 27 points. A tap toggles it and sends value-changed.
#pragma once

#include "Platform/UIKit/UIControl.h"

class UISwitch : public UIControl {
    QD_CLASS(UISwitch, UIControl)
public:
    // The size never varies: setFrame keeps only the origin, and sizeThatFits ignores its
    // argument.
    static constexpr double kWidth = 94, kHeight = 27;
    UISwitch() : UISwitch(CGRectZero) {}
    explicit UISwitch(const CGRect& frame);

    bool isOn() const { return on_; }
    // Never animates; setting the same value does nothing, and a change redraws.
    void setOn(bool on) { setOnAnimated(on, false); }
    void setOnAnimated(bool on, bool animated);
    void setFrame(const CGRect& frame) override;
    CGSize sizeThatFits(CGSize) const override { return {kWidth, kHeight}; }
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    // Flipped only by setOn or by an enabled touch that ends near the bounds.
    bool on_ = false;
};
