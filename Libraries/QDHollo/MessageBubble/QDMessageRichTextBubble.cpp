/*
 * Builds the text bubble around an SLAttributedLabel. The static bubbleSizeWithText measures a
 * throwaway label set up with the same font, and setQvMessage measures the bubble's own label, so
 * both give the same size for the same text. A tapped link comes back through the label's delegate
 * method, which sends web links to QDHolloHelper.
 */
#include "Libraries/QDHollo/MessageBubble/QDMessageRichTextBubble.h"

#include <cfloat>

#include "Libraries/QDHollo/Helper/QDHolloHelper.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"

QD_IMPLEMENT_CLASS(QDMessageRichTextBubble)

namespace {

// Only the label's first frame; setQvMessage replaces it with the measured size.
constexpr double kRichTextLabelInitialWidth = 40;
constexpr double kRichTextLabelInitialHeight = 10;

CGSize richTextLabelSize(const SLAttributedLabel& label) {
    // The width is fixed at kTextWidth (170) and the height is unbounded (FLT_MAX), so the text
    // wraps at 170 and grows downward. For example, a measure of 150 x 36 gives a bubble of 182 x
    // 64 in bubbleSizeWithText.
    return label.sizeThatFits(CGSizeMake(QDMessageRichTextBubble::kTextWidth, FLT_MAX));
}

}  // namespace

QDMessageRichTextBubble::QDMessageRichTextBubble(int style) : QDMessageBubble(style) {
    label_ = std::make_shared<SLAttributedLabel>(
        CGRectMake(0, 0, kRichTextLabelInitialWidth, kRichTextLabelInitialHeight));
    // Setting this bubble as the delegate is what makes the label ask
    // attributedLabelShouldFollowLink for each tapped link.
    label_->setDelegate(static_cast<SLAttributedLabelDelegate*>(this));
    label_->setFont(UIFont::fontWithNameSize(kTextFontName, kTextFontSize));
    label_->setBackgroundColor(UIColor::clearColor());
    addSubview(label_);
}

CGSize QDMessageRichTextBubble::bubbleSizeWithText(const std::string& text) {
    // A fresh label with label_'s font, used only for measuring, so the static size matches what
    // setQvMessage lays out.
    SLAttributedLabel label;
    label.setFont(UIFont::fontWithNameSize(kTextFontName, kTextFontSize));
    label.setText(text);
    const CGSize s = richTextLabelSize(label);
    return CGSizeMake(s.width + kHorizontalInsets, s.height + kVerticalInsets);
}

void QDMessageRichTextBubble::setQvMessage(std::shared_ptr<NSManagedObject> message) {
    QDMessageBubble::setQvMessage(std::move(message));
    const auto& m = qvMessage();
    // A missing message, or a "content" that is not a string, shows an empty text instead of
    // keeping a reused bubble's old text.
    label_->setText(m ? m->valueForKey("content").asString().value_or("") : std::string());
    const CGSize s = richTextLabelSize(*label_);
    // The label sits at the bubble's left and vertical insets, and the bubble then takes its size
    // around the measured label.
    label_->setFrame(CGRectMake(leftInset(), vozInset(), s.width, s.height));
    setSizeAroundContent(s);
}

bool QDMessageRichTextBubble::attributedLabelShouldFollowLink(SLAttributedLabel*, const NSTextCheckingResult& link) {
    // Any result that is not a web link returns true, so the label handles it itself.
    if (link.resultType != NSTextCheckingTypeLink) return true;
    // The helper receives the bubble itself as the message view. Returning false keeps the label
    // from also opening the link.
    QDHolloHelper::defaultHelper()->handleLinkURLInMessageContentMessageView(
        NSURL::URLWithString(link.URL), std::static_pointer_cast<UIView>(shared_from_this()));
    return false;
}
