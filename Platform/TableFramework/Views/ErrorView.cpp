/*
 * Stacks an optional image, title and subtitle as one block centred in the bounds. layoutSubviews
 * measures each part, counts gaps only between parts with height, and places the parts top to
 * bottom. Each setter changes one part and marks layout dirty.
 */
#include "Platform/TableFramework/Views/ErrorView.h"

#include <cmath>

#include "Platform/TableFramework/Style/DefaultStyleSheet.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(ErrorView)

ErrorView::ErrorView(std::string title, std::string subtitle, std::shared_ptr<UIImage> image) {
    auto sheet = DefaultStyleSheet::current();
    imageView_ = std::make_shared<UIImageView>(std::move(image));
    imageView_->setContentMode(UIViewContentModeCenter);
    addSubview(imageView_);
    auto makeLabel = [&](std::shared_ptr<UIFont> font) {
        auto label = std::make_shared<UILabel>();
        label->setFont(std::move(font));
        label->setTextColor(sheet->tableErrorTextColor());
        label->setBackgroundColor(UIColor::clearColor());
        label->setTextAlignment(UITextAlignmentCenter);
        // Zero lines lets both labels wrap as far as the width needs.
        label->setNumberOfLines(0);
        addSubview(label);
        return label;
    };
    titleLabel_ = makeLabel(sheet->errorTitleFont());
    subtitleLabel_ = makeLabel(sheet->errorSubtitleFont());
    titleLabel_->setText(title);
    subtitleLabel_->setText(subtitle);
}

std::string ErrorView::title() const { return titleLabel_->text(); }
void ErrorView::setTitle(const std::string& title) {
    titleLabel_->setText(title);
    setNeedsLayout();
}
std::string ErrorView::subtitle() const { return subtitleLabel_->text(); }
void ErrorView::setSubtitle(const std::string& subtitle) {
    subtitleLabel_->setText(subtitle);
    setNeedsLayout();
}
std::shared_ptr<UIImage> ErrorView::image() const { return imageView_->image(); }
void ErrorView::setImage(std::shared_ptr<UIImage> image) {
    imageView_->setImage(std::move(image));
    setNeedsLayout();
}

void ErrorView::layoutSubviews() {
    const CGRect b = bounds();
    const double w = b.size.width;
    CGSize imageSize = imageView_->image() ? imageView_->image()->size() : CGSizeZero;
    // Empty text measures as zero height, so that part takes no space and no gap.
    CGSize title = titleLabel_->text().empty() ? CGSizeZero : titleLabel_->sizeThatFits(CGSizeMake(w, 10000));
    CGSize subtitle = subtitleLabel_->text().empty() ? CGSizeZero : subtitleLabel_->sizeThatFits(CGSizeMake(w, 10000));
    double total = imageSize.height + title.height + subtitle.height;
    // All three parts give 2 gaps and one part gives 0. None gives -1, which the check below
    // skips.
    int gaps = (imageSize.height > 0) + (title.height > 0) + (subtitle.height > 0) - 1;
    if (gaps > 0) total += gaps * kSpacing;
    // Example: bounds 400 high, an image of 64, a title of 20, a subtitle of 36 and two 10-point
    // gaps total 140, so the block starts at 130.
    double y = std::floor((b.size.height - total) / 2);
    // The image view keeps the image's own size, centred horizontally.
    imageView_->setFrame(CGRectMake(std::floor((w - imageSize.width) / 2), y, imageSize.width, imageSize.height));
    // Each step adds the gap only after a part with height, so a missing part leaves no hole.
    if (imageSize.height > 0) y += imageSize.height + kSpacing;
    titleLabel_->setFrame(CGRectMake(0, y, w, title.height));
    if (title.height > 0) y += title.height + kSpacing;
    subtitleLabel_->setFrame(CGRectMake(0, y, w, subtitle.height));
}
