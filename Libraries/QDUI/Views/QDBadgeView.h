// A plain badge that holds a text with its colours, a background image and edge
// insets. It takes no part in the badge notifications (QDNotificationCountView is the
// badge the screens use) and nothing in the app shows one: it keeps what it is given
// and draws nothing of its own (no text label is made, the background colour is only
// kept, not painted). Made with 2-point insets, white text and an orange background
// colour.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIGeometry.h"
#include "Platform/UIKit/UIImageView.h"

class UIColor;
class UILabel;

class QDBadgeView : public UIImageView {
    QD_CLASS(QDBadgeView, UIImageView)
public:
    QDBadgeView() : QDBadgeView(CGRectZero) {}
    explicit QDBadgeView(const CGRect& frame);

    const std::string& text() const { return text_; }
    void setText(const std::string& text) { text_ = text; }
    const std::shared_ptr<UIColor>& textColor() const { return textColor_; }
    void setTextColor(std::shared_ptr<UIColor> colour) { textColor_ = std::move(colour); }
    const std::shared_ptr<UIImage>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<UIImage> image) { backgroundImage_ = std::move(image); }
    // The badge's own colour property: kept here, never painted as the view's background.
    const std::shared_ptr<UIColor>& backgroundColor() const { return badgeBackgroundColor_; }
    void setBackgroundColor(std::shared_ptr<UIColor> colour) override { badgeBackgroundColor_ = std::move(colour); }
    const UIEdgeInsets& edgeInsets() const { return edgeInsets_; }
    void setEdgeInsets(const UIEdgeInsets& insets) { edgeInsets_ = insets; }
    // Never made: nil.
    const std::shared_ptr<UILabel>& textLabel() const { return textLabel_; }

    // Zero (the label it would ask does not exist).
    CGSize sizeThatFits(CGSize size) const override;
    void layoutSubviews() override;

private:
    void setup();

    std::string text_;
    std::shared_ptr<UIColor> textColor_;
    std::shared_ptr<UIImage> backgroundImage_;
    std::shared_ptr<UIColor> badgeBackgroundColor_;
    UIEdgeInsets edgeInsets_{};
    std::shared_ptr<UILabel> textLabel_;
};
