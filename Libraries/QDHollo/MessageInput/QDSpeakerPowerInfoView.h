// The level display of a running voice recording: a dark rounded panel with the
// microphone icon and a level picture of 0 to 5 bars.
#pragma once

#include <memory>

#include "Platform/UIKit/UIView.h"

class UIImageView;

class QDSpeakerPowerInfoView : public UIView {
    QD_CLASS(QDSpeakerPowerInfoView, UIView)
public:
    static constexpr int kMaximumPowerLevel = 5;

    QDSpeakerPowerInfoView();

    int powerLevel() const { return powerLevel_; }
    // Shows the level clamped to 0...5; the picture changes only when the level does.
    void setPowerLevel(int level);

    const std::shared_ptr<UIImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<UIImageView>& powerView() const { return powerView_; }

private:
    int powerLevel_ = 0;
    std::shared_ptr<UIImageView> iconView_, powerView_;
};
