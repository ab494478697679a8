/*
 * Makes the speaker view from bundle pictures: a still mark set as the image and up to four frames
 * set as the animation. Starting and stopping drive the image view's animation and record the
 * state in isAnimating_.
 */
#include "Libraries/QDHollo/MessageBubble/QDMessageAudioIndicator.h"

#include <string>
#include <vector>

#include "Libraries/QDHollo/HolloImages.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

QD_IMPLEMENT_CLASS(QDMessageAudioIndicator)

QDMessageAudioIndicator::QDMessageAudioIndicator(int style)
    : UIView(CGRectMake(0, 0, kWidth, kHeight)), style_(style) {
    setUserInteractionEnabled(false);
    // Style 1 picks the right-side pictures; any other value, not only 0, picks the left ones.
    const std::string side = style == 1 ? "right" : "left";
    imageView_ = std::make_shared<UIImageView>(bounds());
    imageView_->setImage(holloImage("qdmessage_bubble_audio_" + side + "_mark.png"));
    std::vector<std::shared_ptr<UIImage>> frames;
    for (const std::string& name :
         {std::string("qdmessage_bubble_audio_null.png"), "qdmessage_bubble_audio_" + side + "_1.png",
          "qdmessage_bubble_audio_" + side + "_2.png", "qdmessage_bubble_audio_" + side + "_3.png"}) {
        // A picture the bundle lacks is skipped, so the animation can hold fewer than four frames.
        if (auto frame = holloImage(name)) frames.push_back(std::move(frame));
    }
    imageView_->setAnimationImages(std::move(frames));
    imageView_->setAnimationDuration(kAnimationDuration);
    addSubview(imageView_);
}

void QDMessageAudioIndicator::startAnimating() {
    imageView_->startAnimating();
    isAnimating_ = true;
}

void QDMessageAudioIndicator::stopAnimating() {
    imageView_->stopAnimating();
    isAnimating_ = false;
}
