// The bubble of a text message (types 0 and 5): an attributed label (emoticons,
// links) in Helvetica 15, measured at a width of 170, inside the insets.
//
// A web link tapped in the text goes to the installed QDHolloHelper
// (handleLinkURLInMessageContentMessageView, with this bubble) and the label does
// not open it; other links (phone numbers) the label follows itself.
#pragma once

#include <memory>

#include "Libraries/QDHollo/MessageBubble/QDMessageBubble.h"
#include "Libraries/QDHollo/RichText/SLAttributedLabel.h"

class QDMessageRichTextBubble : public QDMessageBubble, public SLAttributedLabelDelegate {
    QD_CLASS(QDMessageRichTextBubble, QDMessageBubble)
public:
    static constexpr const char* kTextFontName = "Helvetica";
    static constexpr double kTextFontSize = 15;
    static constexpr double kTextWidth = 170;
    // Both sides' insets together (the hosts size rows without a bubble).
    static constexpr double kHorizontalInsets = 32;
    static constexpr double kVerticalInsets = 28;

    explicit QDMessageRichTextBubble(int style = kIncomingStyle);

    // The bubble's size for a text: the label's size at width 170 plus (32, 28).
    static CGSize bubbleSizeWithText(const std::string& text);

    const std::shared_ptr<SLAttributedLabel>& attributedLabel() const { return label_; }
    // The label shows the message's "content"; the bubble takes its size around it.
    void setQvMessage(std::shared_ptr<NSManagedObject> message) override;

    bool attributedLabelShouldFollowLink(SLAttributedLabel* label, const NSTextCheckingResult& link) override;

private:
    std::shared_ptr<SLAttributedLabel> label_;
};
