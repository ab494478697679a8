// The floating error tip of a text field: a bubble with the message in white
// 12-point text, over the right end of the field, and an error icon inside the
// field 10 points from its right edge. Style 0 hangs the bubble below the field,
// style 1 puts it above; the tip's frame spans bubble and field (the field's height
// plus kBubbleHeight), its right edge on the field's right edge.
//
// Making a tip sets the given picture (the error twin of the field's background),
// stretched both ways, as the field's background. The caller adds the tip to the
// field's superview.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIImageView.h"

class SPLabel;
class UITextField;

class SPErrorImageView : public UIImageView {
    QD_CLASS(SPErrorImageView, UIImageView)
public:
    static constexpr double kBubbleHeight = 26;
    static constexpr double kIconSize = 16;
    static constexpr double kIconInset = 10;
    static constexpr double kMessageFontSize = 12;
    static constexpr double kMessagePadding = 10;

    enum Style { kStyleBelow = 0, kStyleAbove = 1 };

    SPErrorImageView() = default;
    // initWithSPTextField:andStyle:msg:aImage:.
    SPErrorImageView(const std::shared_ptr<UITextField>& field, int style, const std::string& message,
                     const std::string& fieldBackground);
    // The tip of a control that is no text field (a switch row): the same bubble
    // at the control's frame, without the icon, and no background to change.
    SPErrorImageView(const CGRect& controlFrame, int style, const std::string& message);

    // Puts the tip back on a field that moved to the frame (after a rotation): its
    // right edge on the field's, its top on the field's top (style 0) or
    // kBubbleHeight above it (style 1), its size kept. Other styles stay.
    void setLayoutSubviews(const CGRect& fieldFrame);
    // Builds the bubble background, the message label and the icon at the rectangles.
    void drawRectLabRectIconRectAndStyle(const CGRect& backgroundRect, const CGRect& labelRect, const CGRect& iconRect,
                                         int style);

    int style() const { return style_; }
    const std::string& message() const { return message_; }
    const std::shared_ptr<UIImageView>& backgroundView() const { return background_; }
    const std::shared_ptr<UIImageView>& iconView() const { return icon_; }
    const std::shared_ptr<SPLabel>& messageLabel() const { return label_; }

private:
    // Frame, bubble, label and icon for a field or control at that frame.
    void layOutAt(const CGRect& fieldFrame);

    std::string message_;
    std::shared_ptr<UIImageView> icon_, background_;
    std::shared_ptr<SPLabel> label_;
    int style_ = kStyleBelow;
};
