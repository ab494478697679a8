/*
 * A section header built on UIImageView, with its frame left at zero for the caller to set. The
 * constructor sets the grey background and the title label. setBackgroundImage shows an image as
 * the view's own picture, and layoutSubviews sizes the title and places it.
 */
#include "Libraries/QDUI/Views/QDXMyQuendaListSectionHeaderView.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXMyQuendaListSectionHeaderView)

namespace {

// Takes channels from 0 to 255 and builds an opaque colour.
std::shared_ptr<UIColor> sectionHeaderRGB(int r, int g, int b) {
    return UIColor::colorWithRedGreenBlueAlpha(r / 255.0, g / 255.0, b / 255.0, 1);
}

}  // namespace

QDXMyQuendaListSectionHeaderView::QDXMyQuendaListSectionHeaderView(const std::string& title,
                                                                   const std::shared_ptr<UIImage>&)
    : UIImageView(CGRectZero) {
    setBackgroundColor(sectionHeaderRGB(244, 244, 244));
    titleLabel_ = std::make_shared<UILabel>(CGRectZero);
    titleLabel_->setBackgroundColor(UIColor::clearColor());
    titleLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin);
    titleLabel_->setTextColor(sectionHeaderRGB(139, 143, 157));
    titleLabel_->setFont(QDXStyleSheet::globalFont("smallFont"));
    titleLabel_->setText(title);
    addSubview(titleLabel_);
}

void QDXMyQuendaListSectionHeaderView::setBackgroundImage(std::shared_ptr<UIImage> image) {
    // A pointer comparison. The same image object is skipped, while a different object is set even
    // if it draws the same.
    if (image == backgroundImage_) return;
    backgroundImage_ = std::move(image);
    setImage(backgroundImage_);
}

void QDXMyQuendaListSectionHeaderView::layoutSubviews() {
    UIImageView::layoutSubviews();
    // Sized on every layout pass, so a title changed through titleLabel() takes its new width at
    // the next layout.
    titleLabel_->sizeToFit();
    CGRect frame = titleLabel_->frame();
    frame.origin = CGPointMake(kTitleX, kTitleY);
    titleLabel_->setFrame(frame);
}
