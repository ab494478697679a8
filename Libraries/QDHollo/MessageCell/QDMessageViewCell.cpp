/*
 * Lays out one chat row. setQvMessage picks the side from "isOutgoing" and loads the avatar: the
 * own user's from DataEnvironment, otherwise the sender's from BuddyBizHelper. It then replaces
 * the bubble with a new one for the message's type. The flag and item setters store their value
 * and call layOutNow, and layoutSubviews creates or removes the bands, the status view and the
 * item card, stacking them top to bottom. Bubble taps, menu actions and audio player callbacks
 * come back into the cell and go on to the delegate or to GlobalSoundPlayer.
 */
#include "Libraries/QDHollo/MessageCell/QDMessageViewCell.h"

#include <cmath>

#include "Libraries/QDHollo/MessageBubble/QDMessageAudioBubble.h"
#include "Libraries/QDHollo/MessageBubble/QDMessageGifBubble.h"
#include "Libraries/QDHollo/MessageBubble/QDMessageImageBubble.h"
#include "Libraries/QDHollo/MessageBubble/QDMessageRichTextBubble.h"
#include "Libraries/QDHollo/MessageCell/QDMessageAvatarView.h"
#include "Libraries/QDHollo/MessageCell/QDMessageCurrentItemView.h"
#include "Libraries/QDHollo/MessageCell/QDMessageViewCellTip.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Platform/Foundation/NSCalendar.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/Device/UIPasteboard.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "XQMessengerKit/DataService/Audio/GlobalSoundPlayer.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizHelper.h"

// The selector names used by the edit menu (see canPerformActionWithSender) and by the bubble's
// target-action.
QD_REGISTER_CLASS(QDMessageViewCell, b) {
    b.selector("copyMessage:", &QDMessageViewCell::copyMessage);
    b.selector("deleteMessage:", &QDMessageViewCell::deleteMessage);
    b.selector("_bubbleTapped:", &QDMessageViewCell::bubbleTapped);
}

namespace {

// The message types (as stored) and their bubbles.
std::shared_ptr<QDMessageBubble> makeMessageBubbleForType(int type, int style) {
    // Types without a bubble (3, 7 and up, and negatives) return nullptr, and the row then shows
    // only the avatar and the bands.
    switch (type) {
        case 0:
        case 5: return std::make_shared<QDMessageRichTextBubble>(style);
        case 1:
        case 6: return std::make_shared<QDMessageImageBubble>(style);
        case 2: return std::make_shared<QDMessageAudioBubble>(style);
        case 4: return std::make_shared<QDMessageGifBubble>(style);
        default: return nullptr;
    }
}

constexpr int kCellStatusSending = 0;
// Statuses 1 to kCellStatusLastQuiet show nothing; any status below 0 or above 3 is drawn as
// failed.
constexpr int kCellStatusLastQuiet = 3;  // 1 to 3: sent, delivered, read

// All four flexible margins keep a band view centred if the content view changes size.
const unsigned kFlexibleCellMargins = UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                      UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin;

// Centres a view at (x, y) with its origin on whole points.
void centreCellBandView(UIView& view, double x, double y) {
    CGRect f = view.frame();
    // For example, a 75-wide view centred at x 160 goes to x floor(122.5) = 122.
    f.origin = CGPointMake(std::floor(x - f.size.width / 2), std::floor(y - f.size.height / 2));
    view.setFrame(f);
}

std::optional<std::string> cellMessageText(const std::shared_ptr<NSManagedObject>& m, const char* key) {
    // Gives nullopt without a message; otherwise whatever asString yields for the key.
    return m ? m->valueForKey(key).asString() : std::nullopt;
}

}  // namespace

QDMessageViewCell::QDMessageViewCell() : UITableViewCell() { setUpMessageCell(); }

QDMessageViewCell::QDMessageViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    setUpMessageCell();
}

QDMessageViewCell::~QDMessageViewCell() = default;

void QDMessageViewCell::setUpMessageCell() {
    // Only the avatar is made up front; the bubble, bands, status views and card are made when
    // needed.
    avatarView_ = std::make_shared<QDMessageAvatarView>();
    contentView()->addSubview(avatarView_);
}

void QDMessageViewCell::setQvMessage(std::shared_ptr<NSManagedObject> message) {
    qvMessage_ = std::move(message);
    const auto& m = qvMessage_;
    // A missing message counts as incoming (0). The value also serves as the bubble's style.
    aligment_ = m && m->valueForKey("isOutgoing").boolValue() ? 1 : 0;

    std::optional<std::string> avatar;
    // Own messages use the logged-in user's "avatarQV". Without user info, or without a known
    // sender, avatar stays empty and the default picture shows.
    if (aligment_ == 1) {
        if (auto userInfo = DataEnvironment::sharedDataEnvironment()->getUserInfo())
            avatar = userInfo->valueForKey("avatarQV").asString();
    } else if (auto sender = cellMessageText(m, "senderId")) {
        if (auto person = BuddyBizHelper::getHolloPersonById(*sender)) avatar = person->valueForKey("avatar").asString();
    }
    // Always called, so a reused cell whose new message has no avatar is reset to the default.
    avatarView_->setAvatarURLPath(avatar);

    if (messageBubble_) {
        // The old bubble is unhooked and removed before a new one is made, so a reused cell never
        // keeps the old target or view. The bubble is rebuilt even when the type has not changed.
        messageBubble_->removeTargetActionForControlEvents(this, "", UIControlEventAllEvents);
        messageBubble_->removeFromSuperview();
        messageBubble_.reset();
    }
    if (m) messageBubble_ = makeMessageBubbleForType(m->valueForKey("type").intValue(), aligment_);
    if (messageBubble_) {
        // The message is set before the bubble is added, so the bubble's size is known when
        // layOutNow places it.
        messageBubble_->setQvMessage(m);
        messageBubble_->addTargetActionForControlEvents(this, "_bubbleTapped:", UIControlEventTouchUpInside);
        contentView()->addSubview(messageBubble_);
    }

    // Runs layoutSubviews immediately so the frames match the new message. A gif starts animating
    // only after it has been placed.
    layOutNow();
    if (auto gif = std::dynamic_pointer_cast<QDMessageGifBubble>(messageBubble_))
        if (const auto& view = gif->gifImageView()) view->startAnimating();
}

void QDMessageViewCell::setCurrentItem(std::shared_ptr<QDWapItem> item) {
    // The card is filled from the item only when it is created. A different item therefore drops
    // the old card so that layoutSubviews builds a new one, while the same item keeps its card.
    if (item != currentItem_ && itemView_) {
        itemView_->removeFromSuperview();
        itemView_.reset();
    }
    currentItem_ = std::move(item);
    layOutNow();
}

void QDMessageViewCell::setDelegate(WeakDelegate<QDMessageViewCellDelegate> delegate) {
    delegate_ = std::move(delegate);
    // The card gets the delegate only if the same object also implements
    // QDMessageCurrentItemViewDelegate. Otherwise the cast gives nullptr and the card's button
    // does nothing.
    if (itemView_) itemView_->setDelegate(dynamic_cast<QDMessageCurrentItemViewDelegate*>(delegate_.get()));
}

void QDMessageViewCell::setShouldShowTime(bool show) {
    shouldShowTime_ = show;
    layOutNow();
}

void QDMessageViewCell::setShouldShowLoading(bool show) {
    shouldShowLoading_ = show;
    layOutNow();
}

void QDMessageViewCell::setShouldShowNoMoreHistory(bool show) {
    shouldShowNoMoreHistory_ = show;
    layOutNow();
}

void QDMessageViewCell::layOutNow() {
    // Forces layoutSubviews now rather than at the next layout pass.
    setNeedsLayout();
    layoutIfNeeded();
}

void QDMessageViewCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const auto& content = contentView();
    const CGSize size = content->bounds().size;
    const double midX = size.width / 2;

    // Bands above the message, top to bottom.
    double y = kTopMargin;
    // The loading band covers y 6 to 30, with its spinner centred at 18. The spinner is made once
    // and kept for as long as the band shows.
    if (shouldShowLoading_) {
        if (!loadingView_) {
            loadingView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyleGray);
            loadingView_->setAutoresizingMask(kFlexibleCellMargins);
            loadingView_->startAnimating();
        }
        centreCellBandView(*loadingView_, midX, kLoadingCentreY);
        content->addSubview(loadingView_);
        y = kLoadingBandBottom;
    } else if (loadingView_) {
        loadingView_->removeFromSuperview();
        loadingView_.reset();
    }

    if (shouldShowNoMoreHistory_) {
        if (!noMoreHistoryView_) {
            noMoreHistoryView_ = std::make_shared<QDMessageViewCellTip>(kNoMoreHistoryText);
            noMoreHistoryView_->setAutoresizingMask(kFlexibleCellMargins);
        }
        // Each tip band takes 35 points and centres its tip halfway down. After the loading band,
        // the no-more-history tip is centred at 30 + 17.5 = 47.5 and the band ends at 65.
        y += kTipBandHeight;
        centreCellBandView(*noMoreHistoryView_, midX, y - kTipBandHeight / 2);
        content->addSubview(noMoreHistoryView_);
    } else if (noMoreHistoryView_) {
        noMoreHistoryView_->removeFromSuperview();
        noMoreHistoryView_.reset();
    }

    // The time tip is rebuilt on every layout because its text depends on the message and on
    // today's date.
    if (timeView_) timeView_->removeFromSuperview();
    timeView_.reset();
    if (shouldShowTime_) {
        // Without a message, the current time is shown.
        const Date time = qvMessage_ ? qvMessage_->valueForKey("time").dateValue() : NSDateNow();
        timeView_ = std::make_shared<QDMessageViewCellTip>(getDateFormatString(time));
        timeView_->setAutoresizingMask(kFlexibleCellMargins);
        y += kTipBandHeight;
        centreCellBandView(*timeView_, midX, y - kTipBandHeight / 2);
        content->addSubview(timeView_);
    }

    // The sending state of an own message.
    if (statusLabel_) statusLabel_->removeFromSuperview();
    // Both status views are taken out first; only the one the status calls for is added back
    // below.
    if (sendingView_) sendingView_->removeFromSuperview();
    std::shared_ptr<UIView> statusView;
    double statusGap = 0;
    // Only own messages show a status. Status 0 uses the spinner with a 6-point gap; a failed
    // status uses the kFailedText label with an 8-point gap.
    if (aligment_ == 1 && qvMessage_) {
        const int status = qvMessage_->valueForKey("status").intValue();
        if (status == kCellStatusSending) {
            if (!sendingView_) {
                sendingView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyleWhite);
                sendingView_->setBackgroundColor(UIColor::clearColor());
                sendingView_->startAnimating();
            }
            statusView = sendingView_;
            statusGap = kSendingIndicatorGap;
        } else if (status < 0 || status > kCellStatusLastQuiet) {
            if (!statusLabel_) {
                statusLabel_ = std::make_shared<UILabel>();
                statusLabel_->setFont(UIFont::systemFontOfSize(kStatusFontSize));
                statusLabel_->setTextColor(UIColor::grayColor());
                statusLabel_->setBackgroundColor(UIColor::clearColor());
            }
            statusLabel_->setText(kFailedText);
            // Sizing to the text gives the frame whose width and height the placement below
            // subtracts.
            statusLabel_->sizeToFit();
            statusView = statusLabel_;
            statusGap = kStatusLabelGap;
        }
    }

    CGRect avatar = avatarView_->frame();
    CGRect bubble = messageBubble_ ? messageBubble_->frame() : CGRectZero;
    // The avatar and bubble share the y left by the bands. A row with the loading band and both
    // tips puts them at 30 + 35 + 35 = 100.
    avatar.origin.y = y;
    bubble.origin.y = y;
    if (aligment_ == 1) {
        // On a 320-wide content view, the 32-point avatar sits at x 268, and a 150-wide bubble at
        // 268 - 8 - 150 = 110.
        avatar.origin.x = size.width - kAvatarSideMargin - avatar.size.width;
        bubble.origin.x = avatar.origin.x - kBubbleGap - bubble.size.width;
    } else {
        // Incoming: the avatar is at x 20 and the bubble at 20 + 32 + 8 = 60.
        avatar.origin.x = kAvatarSideMargin;
        bubble.origin.x = kAvatarSideMargin + avatar.size.width + kBubbleGap;
    }
    avatarView_->setFrame(avatar);
    if (messageBubble_) messageBubble_->setFrame(bubble);
    if (statusView) {
        CGRect f = statusView->frame();
        // The status view goes left of the bubble, with its bottom statusGap above the bubble's
        // bottom. For a bubble at x 110 with bottom 150, a 20 x 20 spinner lands at x 84, y 124.
        f.origin.x = bubble.origin.x - f.size.width - statusGap;
        f.origin.y = CGRectGetMaxY(bubble) - statusGap - f.size.height;
        statusView->setFrame(f);
        content->addSubview(statusView);
    }

    // The card of the chat's item, at the bottom.
    if (currentItem_) {
        // setItem and the delegate are applied only when the card is created.
        if (!itemView_) {
            itemView_ = std::make_shared<QDMessageCurrentItemView>();
            itemView_->setItem(*currentItem_);
            itemView_->setDelegate(dynamic_cast<QDMessageCurrentItemViewDelegate*>(delegate_.get()));
            itemView_->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
        }
        // The card is pinned to the content view's bottom-left at 320 x 158, whatever the width.
        // Its flexible top margin keeps it at the bottom when the row's height changes.
        itemView_->setFrame(CGRectMake(0, size.height - QDMessageCurrentItemView::kHeight,
                                       QDMessageCurrentItemView::kWidth, QDMessageCurrentItemView::kHeight));
        content->addSubview(itemView_);
    } else if (itemView_) {
        itemView_->removeFromSuperview();
        itemView_.reset();
    }
}

std::string QDMessageViewCell::getDateFormatString(Date date) {
    // A date counts as today when its year, month and day match the current date's in the current
    // calendar.
    auto calendar = NSCalendar::currentCalendar();
    const NSDateComponents day = calendar->components(date);
    const NSDateComponents today = calendar->components(NSDateNow());
    NSDateFormatter formatter;
    if (day.year == today.year && day.month == today.month && day.day == today.day) {
        // The locale's form of the template is used, or the template itself when none is returned.
        formatter.setDateFormat(NSDateFormatter::dateFormatFromTemplateOptionsLocale(kTodayTimeTemplate, 0,
                                                                                    NSLocale::currentLocale())
                                    .value_or(kTodayTimeTemplate));
    } else {
        formatter.setDateFormat(kOtherDayTimeFormat);
    }
    return formatter.stringFromDate(date);
}

bool QDMessageViewCell::canPerformActionWithSender(const std::string& action, NSObject*) {
    // Every other action is refused, so the menu offers only copy and delete.
    return action == "copyMessage:" || action == "deleteMessage:";
}

void QDMessageViewCell::copyMessage(const std::shared_ptr<NSObject>&) {
    // Nothing is copied when there is no message or no string content.
    if (auto content = cellMessageText(qvMessage_, "content")) UIPasteboard::generalPasteboard()->setString(content);
}

void QDMessageViewCell::deleteMessage(const std::shared_ptr<NSObject>&) {
    // The delegate receives the message and does the deleting; the cell itself removes nothing.
    if (auto* d = delegate_.get()) d->messageViewCellDeleteQVMessage(this, qvMessage_);
}

void QDMessageViewCell::stopAudioBubbleAnimation() {
    // Only a voice bubble has an animation to stop; any other bubble is left unchanged.
    if (auto audio = std::dynamic_pointer_cast<QDMessageAudioBubble>(messageBubble_)) audio->stopAnimating();
}

void QDMessageViewCell::audioPlayerDidFinishPlayingSuccessfully(const std::shared_ptr<AVAudioPlayer>&, bool) {
    stopAudioBubbleAnimation();
}

void QDMessageViewCell::audioPlayerDecodeErrorDidOccurError(const std::shared_ptr<AVAudioPlayer>&,
                                                            const std::shared_ptr<NSError>&) {
    stopAudioBubbleAnimation();
}

void QDMessageViewCell::bubbleTapped(const std::shared_ptr<NSObject>& sender) {
    // The sender is the bubble that fired touch-up-inside; the cell's own message supplies the
    // content.
    if (auto audio = std::dynamic_pointer_cast<QDMessageAudioBubble>(sender)) {
        // A running animation stands for playback, so the tap stops both the animation and the
        // shared player before telling the delegate.
        if (audio->isAnimating()) {
            audio->stopAnimating();
            GlobalSoundPlayer::sharedSoundPlayer()->stopPlaySound();
            if (auto* d = delegate_.get()) d->messageViewCellAudioBubbleDidStoptAniamtion(this, audio);
        } else {
            audio->startAnimating();
            // The cell passes itself as a weak player delegate, so the finish and decode-error
            // callbacks can stop this bubble. The message's "content" is the sound key.
            // shared_from_this needs the cell to be owned by a shared_ptr.
            auto self = std::dynamic_pointer_cast<QDMessageViewCell>(shared_from_this());
            GlobalSoundPlayer::sharedSoundPlayer()->playerSoundWithKeyAndDelegate(
                cellMessageText(qvMessage_, "content").value_or(""), std::weak_ptr<AVAudioPlayerDelegate>(self));
            if (auto* d = delegate_.get()) d->messageViewCellAudioBubbleDidStartAniamtion(this, audio);
        }
    } else if (std::dynamic_pointer_cast<QDMessageImageBubble>(sender)) {
        // The delegate receives the content, which may be nullopt. Taps on text and gif bubbles do
        // nothing here.
        if (auto* d = delegate_.get()) d->messageViewCellImageDidTapped(this, cellMessageText(qvMessage_, "content"));
    }
}
