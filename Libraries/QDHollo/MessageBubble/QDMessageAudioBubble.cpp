/*
 * Builds the voice bubble at its fixed size with a duration label and a speaker indicator. The
 * indicator's side and the label's grey follow the bubble's style. The label is filled from the
 * message, and animation calls are forwarded to the indicator.
 */
#include "Libraries/QDHollo/MessageBubble/QDMessageAudioBubble.h"

#include "Libraries/QDHollo/MessageBubble/QDMessageAudioIndicator.h"
#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDMessageAudioBubble)

namespace {

constexpr CGRect kAudioDurationLabelFrame{{24, 15}, {29, 10}};
constexpr CGPoint kAudioIndicatorOrigin{60, 10};
constexpr double kOutgoingDurationGrey = 184.0 / 255.0;

}  // namespace

QDMessageAudioBubble::QDMessageAudioBubble(int style) : QDMessageBubble(style) {
    setFrame(CGRectMake(0, 0, kWidth, kHeight));
    durationLabel_ = std::make_shared<UILabel>(kAudioDurationLabelFrame);
    durationLabel_->setBackgroundColor(UIColor::clearColor());
    // Outgoing bubbles take the right-facing speaker (indicator style 1) and a light grey of
    // 184/255 on all three channels. Every other style gets the left speaker and the system grey.
    if (style == kOutgoingStyle) {
        indicator_ = std::make_shared<QDMessageAudioIndicator>(1);
        durationLabel_->setTextColor(
            UIColor::colorWithRedGreenBlueAlpha(kOutgoingDurationGrey, kOutgoingDurationGrey, kOutgoingDurationGrey, 1));
    } else {
        indicator_ = std::make_shared<QDMessageAudioIndicator>(0);
        durationLabel_->setTextColor(UIColor::grayColor());
    }
    // Only the origin moves to (60, 10); the indicator keeps its own 23 x 36 size.
    CGRect f = indicator_->frame();
    f.origin = kAudioIndicatorOrigin;
    indicator_->setFrame(f);
    addSubview(durationLabel_);
    addSubview(indicator_);
}

void QDMessageAudioBubble::setQvMessage(std::shared_ptr<NSManagedObject> message) {
    QDMessageBubble::setQvMessage(std::move(message));
    const auto& m = qvMessage();
    const long long seconds = m ? m->valueForKey("duration").longLongValue() : 0;
    // A duration of 7 gives 7"; sizeToFit then fits the label to that text.
    durationLabel_->setText(std::to_string(seconds) + "\"");
    durationLabel_->sizeToFit();
}

void QDMessageAudioBubble::startAnimating() { indicator_->startAnimating(); }
void QDMessageAudioBubble::stopAnimating() { indicator_->stopAnimating(); }
bool QDMessageAudioBubble::isAnimating() const { return indicator_->isAnimating(); }
