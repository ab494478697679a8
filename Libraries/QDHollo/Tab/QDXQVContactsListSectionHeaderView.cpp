/*
 * Shows a contact group's section header as a button that the list controller targets for taps.
 * setQvGroup fills the name and the "online/all" counts and asks for layout. layoutSubviews sizes
 * the counts to their text and pins them to the right edge. setIsExpanded swaps the expand mark's
 * cached picture.
 */
#include "Libraries/QDHollo/Tab/QDXQVContactsListSectionHeaderView.h"

#include <cmath>

#include "Libraries/QDHollo/Contacts/QDChirpyListStyle.h"
#include "Libraries/QDShell/QDKapiQVGroup.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_REGISTER_CLASS(QDXQVContactsListSectionHeaderView, b) {}

QDXQVContactsListSectionHeaderView::QDXQVContactsListSectionHeaderView()
    : UIButton(CGRectMake(0, 0, kWidth, kHeight)) {
    setBackgroundColor(chirpyListBackground());
    auto grey = UIColor::colorWithWhiteAlpha(177 / 255.0, 1);
    expandImageView_ = std::make_shared<UIImageView>(CGRectMake(14, 11, 18, 18));
    addSubview(expandImageView_);
    groupNameLabel_ = std::make_shared<UILabel>(CGRectMake(40, 0, 160, kHeight));
    groupNameLabel_->setFont(chirpyFont("smallFont", 14));
    groupNameLabel_->setTextColor(grey);
    groupNameLabel_->setBackgroundColor(UIColor::clearColor());
    // With interaction turned off on the labels, a touch on them goes to the button and fires its
    // tap action.
    groupNameLabel_->setUserInteractionEnabled(false);
    addSubview(groupNameLabel_);
    // Starts with a zero frame; layoutSubviews gives it its size and place.
    countsLabel_ = std::make_shared<UILabel>(CGRectZero);
    countsLabel_->setFont(chirpyFont("littleFont", 12));
    countsLabel_->setTextColor(grey);
    countsLabel_->setBackgroundColor(UIColor::clearColor());
    countsLabel_->setUserInteractionEnabled(false);
    addSubview(countsLabel_);
    // Loads the collapsed mark so a new header is never blank; the list controller sets the real
    // state afterwards.
    setIsExpanded(false);
}

std::shared_ptr<QDXQVContactsListSectionHeaderView> QDXQVContactsListSectionHeaderView::initWithQVGroup(
    std::shared_ptr<QDKapiQVGroup> group) {
    auto header = std::make_shared<QDXQVContactsListSectionHeaderView>();
    header->setQvGroup(std::move(group));
    return header;
}

void QDXQVContactsListSectionHeaderView::setQvGroup(std::shared_ptr<QDKapiQVGroup> group) {
    qvGroup_ = std::move(group);
    groupNameLabel_->setText(qvGroup_ ? qvGroup_->name.value_or("") : "");
    // For example, 3 online of 12 gives "3/12". A missing count leaves its side empty, as in "3/",
    // and a null group gives "/".
    countsLabel_->setText(qvGroup_ ? qvGroup_->onlineUserCount.value_or("") + "/" + qvGroup_->allUserCount.value_or("")
                                   : "/");
    // The counts width changes with the text, so the right-aligned frame has to be worked out
    // again.
    setNeedsLayout();
}

void QDXQVContactsListSectionHeaderView::setIsExpanded(bool expanded) {
    isExpanded_ = expanded;
    // cachedImageForURL only reads the cache, so a picture that is not cached leaves the mark
    // empty.
    expandImageView_->setImage(URLImageResponse::cachedImageForURL(expanded ? kExpandedImageURL : kCollapsedImageURL));
}

void QDXQVContactsListSectionHeaderView::layoutSubviews() {
    UIButton::layoutSubviews();
    countsLabel_->sizeToFit();
    const CGSize size = countsLabel_->frame().size;
    const CGRect bounds = this->bounds();
    // Example: with bounds 256 x 40 and a counts size of 30 x 16, x = 256 − 30 − 14 = 212 and y =
    // floor((40 − 16) / 2) = 12. Flooring keeps the label on whole points.
    countsLabel_->setFrame(CGRectMake(bounds.size.width - size.width - kCountsRightMargin,
                                      std::floor((bounds.size.height - size.height) / 2), size.width, size.height));
}
