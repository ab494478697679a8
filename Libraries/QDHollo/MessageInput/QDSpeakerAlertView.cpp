/*
 * Builds the recording notice as a fixed 150-point square with a half-transparent black
 * background, the mark picture in its upper part and a centred white label across its bottom. The
 * constructor leaves the label empty, so the caller sets the message afterwards with setAlert,
 * which only changes the label's text.
 */
#include "Libraries/QDHollo/MessageInput/QDSpeakerAlertView.h"

#include "Libraries/QDHollo/HolloImages.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDSpeakerAlertView)

namespace {

// The frame is fixed in the superview's coordinates; the view never positions itself again.
constexpr CGRect kSpeakerAlertFrame{{89, 149}, {150, 150}};
constexpr double kSpeakerAlertCornerRadius = 15;
constexpr CGPoint kSpeakerAlertMarkCenter{75, 60};
constexpr CGRect kSpeakerAlertLabelFrame{{0, 106}, {150, 44}};
constexpr double kSpeakerAlertFontSize = 16;

}  // namespace

QDSpeakerAlertView::QDSpeakerAlertView() : UIView(kSpeakerAlertFrame) {
    layer()->setCornerRadius(kSpeakerAlertCornerRadius);
    setBackgroundColor(UIColor::colorWithWhiteAlpha(0, 0.5));
    markView_ = std::make_shared<UIImageView>(holloImage("qdmessage_alert_mark.png"));
    // Sizing to the picture first means the centring at (75, 60) puts the middle of the whole
    // picture on the square's middle column, 75 being half of 150.
    markView_->sizeToFit();
    markView_->setCenter(kSpeakerAlertMarkCenter);
    addSubview(markView_);
    // The label spans y 106 to 150, the bottom 44 points of the square.
    alertLabel_ = std::make_shared<UILabel>(kSpeakerAlertLabelFrame);
    alertLabel_->setTextAlignment(UITextAlignmentCenter);
    alertLabel_->setFont(UIFont::systemFontOfSize(kSpeakerAlertFontSize));
    alertLabel_->setTextColor(UIColor::whiteColor());
    // A clear label lets the dark rounded background show behind the text.
    alertLabel_->setBackgroundColor(UIColor::clearColor());
    addSubview(alertLabel_);
}

void QDSpeakerAlertView::setAlert(const std::string& text) { alertLabel_->setText(text); }
