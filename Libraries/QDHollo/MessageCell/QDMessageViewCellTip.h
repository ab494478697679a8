// A band text of the message cell ("无更多历史消息记录", the time of a message): a
// small grey centred label in a tip at least 60 x 21, wider when the text needs it
// (the text's width plus 22).
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIImageView.h"

class UILabel;

class QDMessageViewCellTip : public UIImageView {
    QD_CLASS(QDMessageViewCellTip, UIImageView)
public:
    static constexpr double kMinimumWidth = 60;
    static constexpr double kHeight = 21;
    static constexpr double kTextMargins = 22;
    static constexpr double kFontSize = 11;

    // initWithTip:
    explicit QDMessageViewCellTip(const std::string& tip = "");

    const std::shared_ptr<UILabel>& tipLabel() const { return label_; }

private:
    std::shared_ptr<UILabel> label_;
};
