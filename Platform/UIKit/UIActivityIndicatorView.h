// A spinner: white-large (37 points), white or grey (20 points); hidden while
// stopped unless told otherwise.
#pragma once

#include "Platform/UIKit/UIView.h"

// Only WhiteLarge changes the size (37 points in sizeThatFits); White and Gray both measure 20.
enum UIActivityIndicatorViewStyle {
    UIActivityIndicatorViewStyleWhiteLarge = 0,
    UIActivityIndicatorViewStyleWhite = 1,
    UIActivityIndicatorViewStyleGray = 2,
};

class UIActivityIndicatorView : public UIView {
    QD_CLASS(UIActivityIndicatorView, UIView)
public:
    // Delegates to the style constructor with White, so the view gets a 20x20 frame.
    UIActivityIndicatorView() : UIActivityIndicatorView(UIActivityIndicatorViewStyleWhite) {}
    explicit UIActivityIndicatorView(UIActivityIndicatorViewStyle style);
    // Keeps the frame it is given and the default White style, without resizing to the style.
    explicit UIActivityIndicatorView(const CGRect& frame);

    UIActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
    void setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle s);
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool h);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    CGSize sizeThatFits(CGSize) const override;

private:
    UIActivityIndicatorViewStyle style_ = UIActivityIndicatorViewStyleWhite;
    // Defaults to true, so stopAnimating hides the view unless it is set false.
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
};
