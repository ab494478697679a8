// The magnified emoticon shown above a finger resting on the grid: a background
// picture (its own image, 76 x 110) with the emoticon's picture at (18, 15, 42, 42).
#pragma once

#include <memory>

#include "Platform/UIKit/UIImageView.h"

class QDEmoticonPreviewView : public UIImageView {
    QD_CLASS(QDEmoticonPreviewView, UIImageView)
public:
    static constexpr double kWidth = 76, kHeight = 110;

    explicit QDEmoticonPreviewView(const CGRect& frame);

    void setBackgroundImage(std::shared_ptr<UIImage> image) { setImage(std::move(image)); }
    void setEmoticonImage(std::shared_ptr<UIImage> image);
    const std::shared_ptr<UIImageView>& emoticonImageView() const { return emoticonImageView_; }

private:
    std::shared_ptr<UIImageView> emoticonImageView_;
};
