// A spinner with one line of text: "loading" overlays of the screens.
//
// Styles (the framework's numbering): 0 white text on clear, 1 grey text and a
// grey spinner on clear (the usual loading overlay), 2 black box, 3 black bezel,
// 4 black banner, 5 white bezel, 6 white box (a white rounded box with grey text in
// the middle of the view). The box styles draw a box around spinner and text; the
// others put them centred in the view over its background colour.
#pragma once

#include <string>

#include "Platform/UIKit/UIView.h"

class UIActivityIndicatorView;
class UIFont;
class UILabel;

enum ActivityLabelStyle {
    ActivityLabelStyleWhite = 0,
    ActivityLabelStyleGray = 1,
    ActivityLabelStyleBlackBox = 2,
    ActivityLabelStyleBlackBezel = 3,
    ActivityLabelStyleBlackBanner = 4,
    ActivityLabelStyleWhiteBezel = 5,
    ActivityLabelStyleWhiteBox = 6,
};

class ActivityLabel : public UIView {
    QD_CLASS(ActivityLabel, UIView)
public:
    static constexpr double kSpacing = 6;
    static constexpr double kBoxPadding = 10;

    ActivityLabel() : ActivityLabel(CGRectZero, ActivityLabelStyleGray, {}) {}
    ActivityLabel(const CGRect& frame, ActivityLabelStyle style, std::string text = {});
    static std::shared_ptr<ActivityLabel> labelWithStyleText(ActivityLabelStyle style, std::string text);

    ActivityLabelStyle style() const { return style_; }
    std::string text() const;
    void setText(const std::string& text);
    std::shared_ptr<UIFont> font() const;
    void setFont(std::shared_ptr<UIFont> font);
    bool isAnimating() const;
    void setIsAnimating(bool animating);

    const std::shared_ptr<UILabel>& textLabel() const { return label_; }
    const std::shared_ptr<UIActivityIndicatorView>& activityIndicator() const { return spinner_; }
    // The box around spinner and text (box and bezel styles), else null.
    const std::shared_ptr<UIView>& boxView() const { return box_; }

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override;

private:
    CGSize contentSize() const;

    ActivityLabelStyle style_;
    std::shared_ptr<UIView> box_;
    std::shared_ptr<UILabel> label_;
    std::shared_ptr<UIActivityIndicatorView> spinner_;
};
