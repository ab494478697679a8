/*
 * Shows one friend in the contacts list as a row: a 36-point head picture, then the nick and,
 * below it, the personal signature. The constructor builds the views once; setContact fills them
 * for each reuse of the cell. As the head picture's delegate, the cell turns the loaded picture
 * grey when the friend's status is offline.
 */
#include "Libraries/QDHollo/Tab/QDXQVContactsListCell.h"

#include "Libraries/QDHollo/HolloImages.h"
#include "Libraries/QDHollo/Contacts/QDChirpyListStyle.h"
#include "Libraries/QDShell/QDKapiQVContact.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

QD_REGISTER_CLASS(QDXQVContactsListCell, b) {}

namespace {

// The clear background lets the cell's clear ground, and through it the list colour, show behind
// the text.
std::shared_ptr<UILabel> contactsCellLabel(const CGRect& frame, std::shared_ptr<UIFont> font,
                                           std::shared_ptr<UIColor> colour) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(std::move(font));
    label->setTextColor(std::move(colour));
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

}  // namespace

QDXQVContactsListCell::QDXQVContactsListCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    // The list's ground shows through.
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    // The avatar sits at x 20, 36 wide. The labels start at x 66, which leaves a 10-point gap, and
    // stack as nick at y 6 to 30 and signature at y 30 to 50.
    headImageView_ = std::make_shared<RemoteImageView>(CGRectMake(20, 10, 36, 36));
    headImageView_->setDefaultImage(holloImage("qdcontact_default_avatar.png"));
    headImageView_->setDelegate(this);
    contentView()->addSubview(headImageView_);
    nickLabel_ = contactsCellLabel(CGRectMake(66, 6, 180, 24), chirpyFont("smallFont", 14), UIColor::whiteColor());
    contentView()->addSubview(nickLabel_);
    signatureLabel_ = contactsCellLabel(CGRectMake(66, 30, 180, 20), chirpyFont("littleFont", 12),
                                        UIColor::colorWithWhiteAlpha(136 / 255.0, 1));
    contentView()->addSubview(signatureLabel_);
}

void QDXQVContactsListCell::setContact(std::shared_ptr<QDKapiQVContact> contact) {
    contact_ = std::move(contact);
    // A null contact or a missing field gives empty text, so a reused cell never keeps the
    // previous friend's details.
    nickLabel_->setText(contact_ ? contact_->nickName.value_or("") : "");
    signatureLabel_->setText(contact_ ? contact_->personalSign.value_or("") : "");
    headImageView_->setUrlPath(contact_ ? contact_->headImageURL.value_or("") : "");
}

void QDXQVContactsListCell::imageViewDidLoadImage(RemoteImageView* view, const std::shared_ptr<UIImage>& image) {
    // Only this cell's own avatar, a loaded picture and an offline contact lead to a change.
    // Online friends keep the picture as loaded.
    if (view != headImageView_.get() || !image || !contact_ || contact_->status != kOfflineStatus) return;
    headImageView_->setImage(image->grayscaleImage());
}
