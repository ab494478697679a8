/*
 * Shows a recording's level as a dark rounded panel with a fixed microphone icon and a level
 * picture beside it. The class registers powerLevel as a named property, and setPowerLevel swaps
 * the level picture by building the picture's file name from the clamped level.
 */
#include "Libraries/QDHollo/MessageInput/QDSpeakerPowerInfoView.h"

#include <algorithm>

#include "Libraries/QDHollo/HolloImages.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

// Setting powerLevel by name runs setPowerLevel, so it gets the same change check and clamp.
QD_REGISTER_CLASS(QDSpeakerPowerInfoView, b) {
    b.property("powerLevel", &QDSpeakerPowerInfoView::powerLevel, &QDSpeakerPowerInfoView::setPowerLevel);
}

namespace {

constexpr CGRect kPowerInfoFrame{{88, 140}, {144, 128}};
constexpr double kPowerInfoCornerRadius = 18;
constexpr CGRect kPowerInfoIconFrame{{36, 35}, {28, 53}};
constexpr CGRect kPowerInfoLevelFrame{{77, 33}, {20, 56}};

// Level 3 gives "qdmessage_speaker_power_3.png".
std::shared_ptr<UIImage> powerLevelImage(int level) {
    return holloImage(NSString::stringWithFormat("qdmessage_speaker_power_%d.png", level));
}

}  // namespace

QDSpeakerPowerInfoView::QDSpeakerPowerInfoView() : UIView(kPowerInfoFrame) {
    layer()->setCornerRadius(kPowerInfoCornerRadius);
    setBackgroundColor(UIColor::colorWithWhiteAlpha(0, 0.5));
    iconView_ = std::make_shared<UIImageView>(kPowerInfoIconFrame);
    iconView_->setImage(holloImage("qdmessage_speaker_icon.png"));
    addSubview(iconView_);
    powerView_ = std::make_shared<UIImageView>(kPowerInfoLevelFrame);
    // powerLevel_ starts at 0, so a new panel shows the empty level picture.
    powerView_->setImage(powerLevelImage(powerLevel_));
    addSubview(powerView_);
}

void QDSpeakerPowerInfoView::setPowerLevel(int level) {
    // powerLevel_ keeps the unclamped value: after setPowerLevel(7), powerLevel() returns 7, and
    // going from 5 to 7 passes this check and loads the same level-5 picture again.
    if (level == powerLevel_) return;
    powerLevel_ = level;
    powerView_->setImage(powerLevelImage(std::clamp(level, 0, kMaximumPowerLevel)));
}
