// A label with inner margins: the text is drawn inside the bounds less the insets, and
// the fitting size grows by them (the promotion tags of the item summary).
//
//   auto tag = std::make_shared<QDInsetsLabel>(UIEdgeInsetsMake(2, 2, 2, 2));
//   tag->setText("满减");
//   tag->sizeToFit();   // the plain label's size + 4 in both directions
#pragma once

#include "Platform/UIKit/UIGeometry.h"
#include "Platform/UIKit/UILabel.h"

class QDInsetsLabel : public UILabel {
    QD_CLASS(QDInsetsLabel, UILabel)
public:
    QDInsetsLabel() = default;
    // initWithFrame:andInsets:
    QDInsetsLabel(const CGRect& frame, const UIEdgeInsets& insets) : UILabel(frame), insets_(insets) {}
    // initWithInsets:
    explicit QDInsetsLabel(const UIEdgeInsets& insets) : insets_(insets) {}

    const UIEdgeInsets& insets() const { return insets_; }
    void setInsets(const UIEdgeInsets& insets);

    void drawTextInRect(const CGRect& rect) override;
    CGSize sizeThatFits(CGSize size) const override;

private:
    UIEdgeInsets insets_{};
};
