// The message above the confirm-order form's button: the prompt icon and the text as one
// group centred in the view, the text wrapping over as many lines as it needs.
#pragma once

#include "Libraries/QDUI/Views/QDUserPromptView.h"

class QDCreateOrderTipView : public QDUserPromptView {
    QD_CLASS(QDCreateOrderTipView, QDUserPromptView)
public:
    static constexpr double kPictureTextGap = 8;
    static constexpr double kUnlimitedHeight = 1e7;

    QDCreateOrderTipView() : QDCreateOrderTipView(CGRectZero) {}
    // initWithFrame: — the whole frame (the base keeps only its origin).
    explicit QDCreateOrderTipView(const CGRect& frame);

    // Sets the text (nil hides the icon) and centres the icon and the measured text.
    void setPromptViewString(const std::optional<std::string>& text);
};
