// The bubble of a voice message (type 2), 114 x 55 on either side: the duration in
// whole seconds followed by a double quote ("7\"") and the speaker, which animates
// while the voice plays (the message cell starts and stops it).
#pragma once

#include <memory>

#include "Libraries/QDHollo/MessageBubble/QDMessageBubble.h"

class QDMessageAudioIndicator;
class UILabel;

class QDMessageAudioBubble : public QDMessageBubble {
    QD_CLASS(QDMessageAudioBubble, QDMessageBubble)
public:
    static constexpr double kWidth = 114;
    static constexpr double kHeight = 55;

    explicit QDMessageAudioBubble(int style = kIncomingStyle);

    const std::shared_ptr<UILabel>& durationLabel() const { return durationLabel_; }
    const std::shared_ptr<QDMessageAudioIndicator>& audioIndicator() const { return indicator_; }
    // The label shows the message's "duration" (0 without one).
    void setQvMessage(std::shared_ptr<NSManagedObject> message) override;

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;

private:
    std::shared_ptr<UILabel> durationLabel_;
    std::shared_ptr<QDMessageAudioIndicator> indicator_;
};
