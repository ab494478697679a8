/*
 * Fills and lays out one contact-list row from a "QVSession" managed object.
 * setHolloSessionShortVersion reads the session's first member, latest message and unread count,
 * sets the avatar, nick, message, time and badge texts, and then asks for layout. layoutSubviews
 * places the views and hides each label whose text is empty. The two methods share the
 * shortVersion_ flag: the setter uses it to blank the three lower labels, and layout uses it to
 * centre the nick vertically.
 */
#include "Libraries/QDHollo/Contacts/QDChirpyContactCell.h"

#include <algorithm>
#include <cmath>

#include "Libraries/QDHollo/HolloImages.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/TableFramework/NSDate+TableFramework.h"
#include "Platform/TableFramework/Style/BoxStyle.h"
#include "Platform/TableFramework/Style/RoundedRectangleShape.h"
#include "Platform/TableFramework/Style/ShapeStyle.h"
#include "Platform/TableFramework/Style/SolidFillStyle.h"
#include "Platform/TableFramework/Style/TextStyle.h"
#include "Platform/TableFramework/Views/Label.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"

// The registry exposes the setter under the selector "setHolloSession:shortVersion:" and the flag
// as a read-only property, so code that works by name can drive the cell.
QD_REGISTER_CLASS(QDChirpyContactCell, b) {
    b.selector("setHolloSession:shortVersion:", &QDChirpyContactCell::setHolloSessionShortVersion);
    b.readonlyProperty("shortVersion", &QDChirpyContactCell::shortVersion);
}

namespace {

constexpr const char* kContactCellDefaultAvatar = "qdxhollo_default_avatar.png";
constexpr const char* kContactCellPictureText = "[图片]";
constexpr const char* kContactCellVoiceText = "[语音]";
constexpr const char* kContactCellGifText = "[Gif表情]";
constexpr const char* kContactCellFullWidthColon = "：";
constexpr double kContactCellMargin = 10;
constexpr double kContactCellAvatarSide = 40;
// Fraction of the text width given to the nick and message labels; the rest is left for the unread
// badge.
constexpr double kContactCellNickShare = 0.8;

// Message types of the store whose rows show a word instead of their content.
constexpr int kContactCellImageType = 1;
constexpr int kContactCellVoiceType = 2;
constexpr int kContactCellGifType = 4;
constexpr int kContactCellImageUrlType = 6;
constexpr int kContactCellImageThumbType = 7;

// Turns a 0–255 grey level into an opaque white value; 136 gives about 0.53.
std::shared_ptr<UIColor> contactCellGrey(double level) { return UIColor::colorWithWhiteAlpha(level / 255.0, 1); }

}  // namespace

// Uses the default style and the class name as the reuse identifier.
QDChirpyContactCell::QDChirpyContactCell() : QDChirpyContactCell(UITableViewCellStyleDefault, "QDChirpyContactCell") {}

QDChirpyContactCell::QDChirpyContactCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    // Starts with a zero frame; layoutSubviews sets the real one.
    iconImageView_ = std::make_shared<RemoteImageView>(CGRectZero);
    iconImageView_->setDefaultImage(holloImage(kContactCellDefaultAvatar));
    iconImageView_->setBackgroundColor(UIColor::clearColor());

    nickNameLabel_ = std::make_shared<UILabel>();
    nickNameLabel_->setFont(UIFont::boldSystemFontOfSize(16));
    nickNameLabel_->setTextColor(UIColor::whiteColor());

    latestMessageLabel_ = std::make_shared<UILabel>();
    latestMessageLabel_->setFont(UIFont::systemFontOfSize(14));
    latestMessageLabel_->setTextColor(contactCellGrey(136));

    latestMessageTimeLabel_ = std::make_shared<UILabel>();
    latestMessageTimeLabel_->setFont(UIFont::systemFontOfSize(14));
    latestMessageTimeLabel_->setTextColor(contactCellGrey(153));
    latestMessageTimeLabel_->setTextAlignment(UITextAlignmentRight);

    // The badge is a Label whose nested style chain gives it a square-cornered solid fill, padding
    // of 1 point vertically and 5 horizontally, and white bold text.
    unreadMessageCountLabel_ = std::make_shared<Label>();
    unreadMessageCountLabel_->setFont(UIFont::boldSystemFontOfSize(12));
    unreadMessageCountLabel_->setStyle(ShapeStyle::styleWithShape(
        RoundedRectangleShape::shapeWithRadius(0),
        SolidFillStyle::styleWithColor(
            UIColor::colorWithRedGreenBlueAlpha(221 / 255.0, 76 / 255.0, 13 / 255.0, 1),
            BoxStyle::styleWithMarginPadding(UIEdgeInsetsZero, UIEdgeInsetsMake(1, 5, 1, 5),
                                             TextStyle::styleWithFontColor(UIFont::boldSystemFontOfSize(12),
                                                                           UIColor::whiteColor())))));

    // Clear backgrounds on the cell, its content view and the labels let the table's own
    // background show through.
    for (const auto& label : {nickNameLabel_, latestMessageLabel_, latestMessageTimeLabel_})
        label->setBackgroundColor(UIColor::clearColor());
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(iconImageView_);
    contentView()->addSubview(nickNameLabel_);
    contentView()->addSubview(latestMessageLabel_);
    contentView()->addSubview(latestMessageTimeLabel_);
    contentView()->addSubview(unreadMessageCountLabel_);
}

std::string QDChirpyContactCell::timeTextForDisplay(std::string text) {
    const std::string colon = kContactCellFullWidthColon;
    // Replaces each full-width colon with ":". The next search starts one past the replaced
    // position, which now holds the single-byte colon, so nothing is skipped. For example, "12：30"
    // becomes "12:30".
    for (size_t at = text.find(colon); at != std::string::npos; at = text.find(colon, at + 1))
        text.replace(at, colon.size(), ":");
    return text;
}

std::string QDChirpyContactCell::latestMessageText(const NSManagedObject& message) {
    // Types 1, 6 and 7 all show the picture word, 2 the voice word and 4 the animated-emoticon
    // word; any other type shows the stored "content".
    switch (message.valueForKey("type").intValue()) {
        case kContactCellImageType:
        case kContactCellImageUrlType:
        case kContactCellImageThumbType: return kContactCellPictureText;
        case kContactCellVoiceType: return kContactCellVoiceText;
        case kContactCellGifType: return kContactCellGifText;
        default: return message.valueForKey("content").stringValue();
    }
}

void QDChirpyContactCell::setHolloSessionShortVersion(const std::shared_ptr<NSManagedObject>& session,
                                                      bool shortVersion) {
    shortVersion_ = shortVersion;
    std::shared_ptr<NSManagedObject> partner;
    std::shared_ptr<NSManagedObject> latest;
    int unread = 0;
    // A null session leaves partner and latest null and unread at 0, so the row shows the default
    // avatar and no texts.
    if (session) {
        auto members = session->relatedObjectsForKey("members");
        if (!members.empty()) partner = members.front();
        // The latest message and unread count are read only when the session has at least one
        // message. An empty session shows no message, time or badge, whatever its other fields
        // hold.
        if (!session->relatedObjectsForKey("messages").empty()) {
            latest = session->relatedObjectForKey("latestMessage");
            unread = session->valueForKey("unreadCount").intValue();
        }
    }

    const std::string avatar = partner ? partner->valueForKey("avatar").stringValue() : std::string();
    // An empty or missing avatar URL falls back to the bundled default avatar's URL.
    iconImageView_->setUrlPath(avatar.empty() ? holloImageURL(kContactCellDefaultAvatar) : avatar);
    nickNameLabel_->setText(partner ? partner->valueForKey("qd_nick").stringValue() : std::string());

    // In the short form the three lower labels get empty text, which makes layoutSubviews hide
    // them.
    if (shortVersion) {
        latestMessageLabel_->setText("");
        latestMessageTimeLabel_->setText("");
        unreadMessageCountLabel_->setText("");
    } else {
        latestMessageLabel_->setText(latest ? latestMessageText(*latest) : std::string());
        latestMessageTimeLabel_->setText(
            latest ? timeTextForDisplay(
                         NSDateTableFramework::formatShortTime(latest->valueForKey("time").dateValue()))
                   : std::string());
        // A count of 0 gives empty text, which hides the badge; 3 shows "3".
        unreadMessageCountLabel_->setText(unread != 0 ? NSString::stringWithFormat("%d", unread) : std::string());
    }
    // Layout must run again because hiding and sizes depend on the texts just set.
    setNeedsLayout();
}

void QDChirpyContactCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGRect bounds = contentView()->bounds();
    const double width = bounds.size.width;
    const double height = bounds.size.height;
    // The width left for text after two outer margins, the avatar and the two margins around the
    // text. With a width of 320 this is 320 − 20 − 40 − 20 = 240, and nickWidth is floor(240 ×
    // 0.8) = 192.
    const double available = width - 2 * kContactCellMargin - kContactCellAvatarSide - 2 * kContactCellMargin;
    const double nickWidth = std::floor(available * kContactCellNickShare);

    iconImageView_->setFrame(
        CGRectMake(kContactCellMargin, kContactCellMargin, kContactCellAvatarSide, kContactCellAvatarSide));
    // The text column starts at 10 + 40 + 10 = 60.
    const double textLeft = CGRectGetMaxX(iconImageView_->frame()) + kContactCellMargin;

    const double nickHeight = nickNameLabel_->font()->lineHeight();
    // The short form centres the nick vertically. With height 60 and a line height of 19, the top
    // is floor(30 − 9.5) = 20. Otherwise the nick sits at the top margin.
    const double nickTop = shortVersion_ ? std::floor(height / 2 - nickHeight / 2) : kContactCellMargin;
    nickNameLabel_->setFrame(CGRectMake(textLeft, nickTop, nickWidth, nickHeight));

    const bool hasUnread = !unreadMessageCountLabel_->text().empty();
    unreadMessageCountLabel_->setHidden(!hasUnread);
    if (hasUnread) {
        CGSize size = unreadMessageCountLabel_->sizeThatFits(CGSizeZero);
        // The badge takes its fitted size but is capped to the width the nick leaves free (48 in
        // the example above). It is right-aligned on the top margin.
        size.width = std::min(size.width, available - nickWidth);
        unreadMessageCountLabel_->setFrame(
            CGRectMake(width - kContactCellMargin - size.width, kContactCellMargin, size.width, size.height));
    }

    const double lineHeight = latestMessageLabel_->font()->lineHeight();
    // Bottom-anchors the message line inside the margin, then lowers it by 2 points.
    const double messageTop = height - kContactCellMargin - lineHeight + 2;
    latestMessageLabel_->setHidden(latestMessageLabel_->text().empty());
    latestMessageLabel_->setFrame(CGRectMake(textLeft, messageTop, nickWidth, lineHeight));

    const bool hasTime = !latestMessageTimeLabel_->text().empty();
    latestMessageTimeLabel_->setHidden(!hasTime);
    if (hasTime) {
        // The time is sized to its text and right-aligned on the message line. The message frame
        // is then narrowed to available − timeWidth, replacing the nickWidth frame set just above;
        // a 40-point time leaves the message 200.
        latestMessageTimeLabel_->sizeToFit();
        const double timeWidth = latestMessageTimeLabel_->frame().size.width;
        latestMessageTimeLabel_->setFrame(CGRectMake(width - kContactCellMargin - timeWidth, messageTop, timeWidth,
                                                     latestMessageTimeLabel_->frame().size.height));
        latestMessageLabel_->setFrame(CGRectMake(textLeft, messageTop, available - timeWidth, lineHeight));
    }
}
