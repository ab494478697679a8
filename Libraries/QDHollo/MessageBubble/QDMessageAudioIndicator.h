// The speaker of a voice bubble (23 x 36, takes no touches): a still mark, or while
// the voice plays the four pictures of its side, once a second, over and over.
//
//   style 0: "qdmessage_bubble_audio_left_mark.png";  playing "qdmessage_bubble_audio_null.png",
//            "qdmessage_bubble_audio_left_1.png" ... "_left_3.png"
//   style 1: the same with "right"
#pragma once

#include <memory>

#include "Platform/UIKit/UIView.h"

class UIImageView;

class QDMessageAudioIndicator : public UIView {
    QD_CLASS(QDMessageAudioIndicator, UIView)
public:
    static constexpr double kWidth = 23;
    static constexpr double kHeight = 36;
    static constexpr double kAnimationDuration = 1.0;

    // initWithStyle:
    explicit QDMessageAudioIndicator(int style = 0);

    int style() const { return style_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    void startAnimating();
    // The still mark shows again.
    void stopAnimating();
    bool isAnimating() const { return isAnimating_; }

private:
    int style_;
    std::shared_ptr<UIImageView> imageView_;
    bool isAnimating_ = false;
};
