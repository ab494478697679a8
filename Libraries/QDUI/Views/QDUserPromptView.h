// The one-line red prompt banner of form screens: an icon and a text. It is always
// 360 x 20 at the origin it is made with (a later frame wins).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIView.h"

class UIImageView;
class UILabel;

class QDUserPromptView : public UIView {
    QD_CLASS(QDUserPromptView, UIView)
public:
    static constexpr double kWidth = 360, kHeight = 20;

    QDUserPromptView() : QDUserPromptView(CGRectZero) {}
    // Only the frame's origin is used.
    explicit QDUserPromptView(const CGRect& frame);

    // The prompt icon, hidden until a text is shown.
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& label() const { return label_; }

    // A text (an empty one too) shows the icon and the text; nil hides the icon and
    // empties the label. The banner keeps its text until it gets another or nil.
    void setPromptViewString(const std::optional<std::string>& text);

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> label_;
};
