// A short notice over the chat during voice recording ("对讲时间太短"): a dark
// rounded square with the warning mark and one line of text.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

class UIImageView;
class UILabel;

class QDSpeakerAlertView : public UIView {
    QD_CLASS(QDSpeakerAlertView, UIView)
public:
    QDSpeakerAlertView();

    void setAlert(const std::string& text);

    const std::shared_ptr<UIImageView>& markView() const { return markView_; }
    const std::shared_ptr<UILabel>& alertLabel() const { return alertLabel_; }

private:
    std::shared_ptr<UIImageView> markView_;
    std::shared_ptr<UILabel> alertLabel_;
};
