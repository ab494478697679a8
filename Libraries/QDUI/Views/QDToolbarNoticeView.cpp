/*
 * A 60% transparent black strip with a wrapping white label and a square close button at its top
 * right. setNotice sets the text and asks for layout. layoutSubviews measures the text, then
 * resizes the label and the strip's own height to fit it.
 */
#include "Libraries/QDUI/Views/QDToolbarNoticeView.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_IMPLEMENT_CLASS(QDToolbarNoticeView)

namespace {

constexpr double kNoticeLabelX = 10, kNoticeLabelY = 6;
constexpr double kNoticeWidthLess = 40;   // the label is this much narrower than the strip
constexpr double kNoticeHeightLess = 12;  // the strip is this much higher than the text
constexpr double kNoticeMaxTextHeight = 600;
constexpr double kNoticeBackgroundAlpha = 0.6;

}  // namespace

QDToolbarNoticeView::QDToolbarNoticeView(const CGRect& frame) : UIView(frame) {
    setBackgroundColor(UIColor::colorWithWhiteAlpha(0, kNoticeBackgroundAlpha));
    // For example, a 320×50 frame gives a label at (10, 6) that is 280×38.
    noticeLabel_ = std::make_shared<UILabel>(CGRectMake(kNoticeLabelX, kNoticeLabelY,
                                                        frame.size.width - kNoticeWidthLess,
                                                        frame.size.height - kNoticeHeightLess));
    noticeLabel_->setNumberOfLines(0);
    // Only the width follows the strip; the height is set from the measured text in
    // layoutSubviews.
    noticeLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    noticeLabel_->setBackgroundColor(UIColor::clearColor());
    noticeLabel_->setTextColor(UIColor::whiteColor());
    noticeLabel_->setFont(QDXStyleSheet::globalFont("size14Font"));
    addSubview(noticeLabel_);

    closeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    closeButton_->setImageForState(URLImageResponse::cachedImageForURL(kCloseImageURL), UIControlStateNormal);
    // A square in the top-right corner; the flexible left and bottom margins keep it pinned there
    // when the strip resizes.
    closeButton_->setFrame(
        CGRectMake(frame.size.width - kCloseButtonSide, 0, kCloseButtonSide, kCloseButtonSide));
    closeButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleBottomMargin);
    addSubview(closeButton_);
}

void QDToolbarNoticeView::setNotice(const std::string& notice) {
    notice_ = notice;
    noticeLabel_->setText(notice);
    setNeedsLayout();
}

void QDToolbarNoticeView::layoutSubviews() {
    UIView::layoutSubviews();
    const std::string& text = noticeLabel_->text();
    // With no text, the label and the strip keep their frames.
    if (text.empty()) return;
    // The text is measured at the strip's width minus 40, with its height capped at 600.
    CGSize measured = sizeWithFontConstrainedToSize(
        text, *noticeLabel_->font(), CGSizeMake(bounds().size.width - kNoticeWidthLess, kNoticeMaxTextHeight));
    CGRect labelFrame = noticeLabel_->frame();
    labelFrame.size = measured;
    noticeLabel_->setFrame(labelFrame);
    CGRect frame = this->frame();
    // For example, text measured at 34 high gives a strip 46 high, with 6 points above and below
    // the label.
    frame.size.height = measured.height + kNoticeHeightLess;
    // Only the height changes and the origin stays, so the strip grows or shrinks at its bottom
    // edge.
    setFrame(frame);
}
