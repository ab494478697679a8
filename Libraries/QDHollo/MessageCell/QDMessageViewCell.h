// One message of a chat as a table row: the sender's avatar on the sender's side
// (incoming on the left at x 20, own messages on the right 20 points from the edge),
// the bubble of the message's kind 8 points beside it, and, as the chat screen asks,
// bands above them (a spinner while older messages load, "无更多历史消息记录", the
// message's time). An own message shows a spinner while it is being sent (status 0)
// and "失败" when sending failed (status 4 and up). With an item the card of the
// item sits at the bottom of the row.
//
// Taps on the bubble play or stop a voice message and hand a picture's address to
// the delegate; the menu actions copy the text or ask the delegate to delete the
// message. The hosts compute the row height from the same numbers: 6, plus 24 with
// the loading band, plus 35 for each tip band, plus the bubble, plus 158 with the
// item card. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Audio/AVAudioPlayerDelegate.h"
#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/WeakDelegate.h"

class NSError;
class NSManagedObject;
class QDMessageAudioBubble;
class QDMessageAvatarView;
class QDMessageBubble;
class QDMessageCurrentItemView;
class QDMessageViewCell;
class QDMessageViewCellTip;
class QDWapItem;
class UIActivityIndicatorView;
class UILabel;

// The chat screen. Every call is made only while the delegate is set.
class QDMessageViewCellDelegate {
public:
    virtual ~QDMessageViewCellDelegate() = default;
    virtual void messageViewCellDeleteQVMessage(QDMessageViewCell* cell,
                                                const std::shared_ptr<NSManagedObject>& message) = 0;
    virtual void messageViewCellAudioBubbleDidStartAniamtion(QDMessageViewCell* cell,
                                                             const std::shared_ptr<QDMessageAudioBubble>& bubble) = 0;
    virtual void messageViewCellAudioBubbleDidStoptAniamtion(QDMessageViewCell* cell,
                                                             const std::shared_ptr<QDMessageAudioBubble>& bubble) = 0;
    // A picture bubble was tapped: the message's "content" (the picture's address).
    virtual void messageViewCellImageDidTapped(QDMessageViewCell* cell, const std::optional<std::string>& content) = 0;
};

class QDMessageViewCell : public UITableViewCell, public AVAudioPlayerDelegate {
    QD_CLASS(QDMessageViewCell, UITableViewCell)
public:
    static constexpr double kAvatarSideMargin = 20;
    static constexpr double kBubbleGap = 8;
    static constexpr double kTopMargin = 6;
    static constexpr double kLoadingBandBottom = 30;
    static constexpr double kLoadingCentreY = 18;
    static constexpr double kTipBandHeight = 35;
    static constexpr double kStatusLabelGap = 8;
    static constexpr double kSendingIndicatorGap = 6;
    static constexpr double kStatusFontSize = 10;
    static constexpr const char* kNoMoreHistoryText = "无更多历史消息记录";
    static constexpr const char* kFailedText = "失败";
    // The format of a time of another day ("yyyy-MM-dd HH:mm"); today's is the
    // locale's form of kTodayTimeTemplate.
    static constexpr const char* kOtherDayTimeFormat = "yyyy-MM-dd HH:mm";
    static constexpr const char* kTodayTimeTemplate = "hh:mm  a";

    QDMessageViewCell();
    // initWithStyle:reuseIdentifier:
    QDMessageViewCell(UITableViewCellStyle style, std::string reuseIdentifier);
    ~QDMessageViewCell() override;

    // A "QVMessage" row: the avatar of its sender, a new bubble of its type (none for
    // type 3 and types 7 and up), laid out at once.
    const std::shared_ptr<NSManagedObject>& qvMessage() const { return qvMessage_; }
    void setQvMessage(std::shared_ptr<NSManagedObject> message);
    // 1 for an own message, 0 otherwise.
    int aligment() const { return aligment_; }

    const std::shared_ptr<QDWapItem>& currentItem() const { return currentItem_; }
    void setCurrentItem(std::shared_ptr<QDWapItem> item);
    QDMessageViewCellDelegate* delegate() const { return delegate_.get(); }
    // The item card's button tells the same object when it is also a
    // QDMessageCurrentItemViewDelegate.
    void setDelegate(WeakDelegate<QDMessageViewCellDelegate> delegate);

    bool shouldShowTime() const { return shouldShowTime_; }
    void setShouldShowTime(bool show);
    bool shouldShowLoading() const { return shouldShowLoading_; }
    void setShouldShowLoading(bool show);
    bool shouldShowNoMoreHistory() const { return shouldShowNoMoreHistory_; }
    void setShouldShowNoMoreHistory(bool show);

    const std::shared_ptr<QDMessageBubble>& messageBubble() const { return messageBubble_; }
    const std::shared_ptr<QDMessageAvatarView>& avatarView() const { return avatarView_; }
    // The band and status views while they show (nullptr otherwise).
    const std::shared_ptr<UIActivityIndicatorView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<QDMessageViewCellTip>& noMoreHistoryView() const { return noMoreHistoryView_; }
    const std::shared_ptr<QDMessageViewCellTip>& timeView() const { return timeView_; }
    // Made once; in the cell only while the message's status asks for it.
    const std::shared_ptr<UILabel>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<UIActivityIndicatorView>& sendingView() const { return sendingView_; }
    const std::shared_ptr<QDMessageCurrentItemView>& itemView() const { return itemView_; }

    // The time text of a message: the locale's "hh:mm  a" form for a time of today,
    // else "yyyy-MM-dd HH:mm".
    static std::string getDateFormatString(Date date);

    bool canBecomeFirstResponder() const override { return true; }
    // Only "copyMessage:" and "deleteMessage:".
    bool canPerformActionWithSender(const std::string& action, NSObject* sender) override;
    // The message's text to the general pasteboard (nothing without one).
    void copyMessage(const std::shared_ptr<NSObject>& sender);
    void deleteMessage(const std::shared_ptr<NSObject>& sender);

    // The end of a voice message, or one that could not be decoded: the voice
    // bubble stops animating; the delegate is not told.
    void audioPlayerDidFinishPlayingSuccessfully(const std::shared_ptr<AVAudioPlayer>& player, bool flag) override;
    void audioPlayerDecodeErrorDidOccurError(const std::shared_ptr<AVAudioPlayer>& player,
                                             const std::shared_ptr<NSError>& error);

    // The bubble's touch-up-inside.
    void bubbleTapped(const std::shared_ptr<NSObject>& sender);

    void layoutSubviews() override;

private:
    void setUpMessageCell();
    void layOutNow();
    void stopAudioBubbleAnimation();

    std::shared_ptr<NSManagedObject> qvMessage_;
    std::shared_ptr<QDWapItem> currentItem_;
    WeakDelegate<QDMessageViewCellDelegate> delegate_;
    bool shouldShowTime_ = false, shouldShowLoading_ = false, shouldShowNoMoreHistory_ = false;
    std::shared_ptr<QDMessageBubble> messageBubble_;
    int aligment_ = 0;
    std::shared_ptr<QDMessageAvatarView> avatarView_;
    std::shared_ptr<QDMessageViewCellTip> timeView_, noMoreHistoryView_;
    std::shared_ptr<UIActivityIndicatorView> loadingView_;
    std::shared_ptr<UILabel> statusLabel_;
    std::shared_ptr<UIActivityIndicatorView> sendingView_;
    std::shared_ptr<QDMessageCurrentItemView> itemView_;
};
