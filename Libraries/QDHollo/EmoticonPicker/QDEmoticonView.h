// One cell of the emoticon grid: the emoticon's picture (32 x 32, centred in the
// upper 40 points) with its title below.
#pragma once

#include <memory>

#include "Libraries/QDHollo/EmoticonPicker/QDEmoticon.h"
#include "Platform/UIKit/UIView.h"

class UIImageView;
class UILabel;

class QDEmoticonView : public UIView {
    QD_CLASS(QDEmoticonView, UIView)
public:
    static constexpr double kWidth = 40, kHeight = 60;

    explicit QDEmoticonView(std::shared_ptr<QDEmoticon> emoticon);

    const std::shared_ptr<QDEmoticon>& emoticon() const { return emoticon_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }

private:
    std::shared_ptr<QDEmoticon> emoticon_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> titleLabel_;
};
