// What the two chat screens share: the conversation of one QVSession as a table
// of message cells that grows upwards page by page (the rows on screen keep their
// place), kept current by a fetched-results controller over the client's main
// context; sending text and voice from the input bar; the bubble menu, deleting,
// the voice-bubble display; the session on screen and the recorder's delegate
// while the screen shows. Each screen gives its page size, its views and its own
// part of the row height (`bubbleHeightForMessage`, `extraHeightForRow`).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDHollo/MessageCell/QDMessageViewCell.h"
#include "Libraries/QDHollo/MessageInput/QDMessageInputView.h"
#include "Platform/ObjectStore/NSFetchedResultsController.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"

class HUDActivityView;
class NSManagedObject;
class NSNotification;
class NSTimer;
class QDMessageAudioBubble;
class QDWapItem;
class UILongPressGestureRecognizer;
class UITapGestureRecognizer;

class QDChatMessageListViewController : public UIViewController,
                                        public UITableViewDataSource,
                                        public UITableViewDelegate,
                                        public NSFetchedResultsControllerDelegate,
                                        public QDMessageInputViewDelegate,
                                        public QDMessageViewCellDelegate,
                                        public UIGestureRecognizerDelegate {
    QD_CLASS(QDChatMessageListViewController, UIViewController)
public:
    static constexpr const char* kMessageCellIdentifier = "MessageCell";
    static constexpr const char* kMessageCacheName = "QVChatMsgCache";
    // A row shows its time when its message is more than this after the previous row's.
    static constexpr double kTimeBandGapSeconds = 300;
    static constexpr double kLoadMoreDelaySeconds = 0.2;
    static constexpr double kVoiceBubbleHeight = 55;
    static constexpr const char* kLoginText = "正在登录...";
    // Message types of the store.
    static constexpr int kTypeText = 0, kTypeImage = 1, kTypeVoice = 2, kTypeGif = 4, kTypeRichText = 5,
                         kTypeImage2 = 6;
    // The bands over a row's bubble: the time, the loading line, the no-more-history line.
    static constexpr double kBandTimeHeight = 41;
    static constexpr double kBandNoTimeHeight = 6;
    static constexpr double kBandLoadingHeight = 24;
    static constexpr double kBandNoMoreHistoryHeight = 35;
    struct MessageBands {
        bool time = false;
        bool loading = false;
        bool noMoreHistory = false;
    };
    // The part of a row's height the bands take: 41 with the time, else 6; + 24 with
    // the loading line; + 35 with the no-more-history line.
    static double bandsHeight(const MessageBands& bands);

    ~QDChatMessageListViewController() override;

    // The session whose messages show (looked up or made on first use by the screen).
    virtual std::shared_ptr<NSManagedObject> session() = 0;

    int64_t recordOffset() const { return recordOffset_; }
    int64_t recordsOnPage() const { return recordsOnPage_; }
    bool readyToLoadMore() const { return readyToLoadMore_; }
    // The controller over the session's messages, made on first use; nullptr without a store.
    std::shared_ptr<NSFetchedResultsController> messageFetchedResultsController();
    const std::shared_ptr<UITableView>& messageTableView() const { return messageTableView_; }
    const std::shared_ptr<QDMessageInputView>& messageInputView() const { return messageInputView_; }
    const std::shared_ptr<QDMessageAudioBubble>& currentAnimatedAudioBubble() const { return currentAnimatedAudioBubble_; }
    const std::shared_ptr<HUDActivityView>& loginActivityView() const { return loginActivityView_; }
    const std::shared_ptr<UITapGestureRecognizer>& messageTableViewTapRecognizer() const { return tapRecognizer_; }
    const std::shared_ptr<UILongPressGestureRecognizer>& messageTableViewLongPressRecognizer() const {
        return longPressRecognizer_;
    }

    // The messages of the session in the store (0 without a store).
    int64_t totalMessageCount();
    // recordOffset = total − recordsOnPage, at least 0.
    void recomputeRecordOffset();
    // The next page: recordsOnPage grows by one page and the table reloads with the
    // messages that were on screen where they were.
    void loadMoreMessages();
    // The last row into view; a negative offset becomes 0; ready to load more.
    void scrollToBottom();
    // The bands of a row, as the table shows them.
    MessageBands bandsForRow(int64_t row);

    // QDMessageViewCellDelegate (the image tap is the screen's).
    void messageViewCellDeleteQVMessage(QDMessageViewCell* cell, const std::shared_ptr<NSManagedObject>& message) override;
    void messageViewCellAudioBubbleDidStartAniamtion(QDMessageViewCell* cell,
                                                     const std::shared_ptr<QDMessageAudioBubble>& bubble) override;
    void messageViewCellAudioBubbleDidStoptAniamtion(QDMessageViewCell* cell,
                                                     const std::shared_ptr<QDMessageAudioBubble>& bubble) override;

    // Recognizer actions.
    void handleTableTap(const std::shared_ptr<NSObject>& recognizer);
    void handleTableLongPress(const std::shared_ptr<NSObject>& recognizer);
    // "NOTIFICATION_HOLLO_DID_STOP_PLAYING_AUDIO".
    void stopCurrentAudioBubble();

    // UITableViewDataSource / UITableViewDelegate
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                    const NSIndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                                   const NSIndexPath& indexPath) override;

    // NSFetchedResultsControllerDelegate
    void controllerWillChangeContent(NSFetchedResultsController& controller) override;
    void controllerDidChangeObjectAtIndexPathForChangeTypeNewIndexPath(
        NSFetchedResultsController& controller, const std::shared_ptr<NSManagedObject>& object,
        const std::optional<NSIndexPath>& indexPath, NSFetchedResultsChangeType type,
        const std::optional<NSIndexPath>& newIndexPath) override;
    void controllerDidChangeContent(NSFetchedResultsController& controller) override;

    // QDMessageInputViewDelegate (the table's height follows the bar: screen's layout)
    void messageInputViewTextToSend(QDMessageInputView* view, const std::string& text) override;
    void messageInputViewRecorderToSend(QDMessageInputView* view,
                                        const std::shared_ptr<QDAudioRecorder>& recorder) override;

    // UIGestureRecognizerDelegate: the tap only while the keyboard area is open.
    bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer* recognizer, UITouch* touch) override;

    // A voice recording of this many seconds is sent with this duration: whole seconds, at least 1.
    static int32_t voiceDurationForRecordingTime(double seconds);

protected:
    explicit QDChatMessageListViewController(int64_t pageSize);

    // Observers that live as long as the screen (made by the screens' factories): the
    // login notifications (to the three handlers below) and the end of voice playback.
    void observeNotifications();
    virtual void didStartLogin() {}
    virtual void didFailLogin() {}
    virtual void didLogin() {}
    // The login activity view over the view's bounds with "正在登录...", made once, shown.
    void showLoginActivity();
    void hideLoginActivity();
    // The table and the input bar with their recognizers, added to the view by the screen.
    void makeMessageTableView(const CGRect& frame);
    void makeMessageInputView();
    void dropMessageViews();
    // Appearing / disappearing: the session on screen and the recorder's delegate.
    void becomeCurrentChat();
    void resignCurrentChat();
    // The controller is made again (after a page load or a login).
    void dropFetchedResultsController();

    // The bubble's part of the row height by message type: text bubbles as measured;
    // images, voice and gif emoticons as the screen says; other types nothing.
    double bubbleHeightForMessage(const std::shared_ptr<NSManagedObject>& message);
    virtual double imageBubbleHeight(const std::shared_ptr<NSManagedObject>& message) = 0;
    virtual double gifBubbleHeight() = 0;
    // Extras of a row (the item card).
    virtual double extraHeightForRow(int64_t row) { return 0; }
    // The item shown in a row's cell, or nil.
    virtual std::shared_ptr<QDWapItem> itemForRow(int64_t row) { return nullptr; }
    // Before each send from the input bar (usage tracking): 0 text, 1 voice, 2 image.
    virtual void willSendMessageOfKind(int kind) {}
    // After the controller's first fetch (the full-screen chat places its item card).
    virtual void didFetchMessages() {}
    // Deleting: before the row goes (the item card moves); after the reload.
    virtual void willDeleteMessageAtRow(int64_t row, const std::shared_ptr<NSManagedObject>& message) {}
    virtual void didReloadAfterDelete() {}
    // After the table's changes of one store save.
    virtual void didApplyStoreChanges() {}

    std::shared_ptr<NSManagedObject> messageAtRow(int64_t row);
    void stopVoicePlayback();

    int64_t pageSize_;
    int64_t recordOffset_ = 0;
    int64_t recordsOnPage_;
    bool readyToLoadMore_ = false;
    bool dataInsert_ = false;
    bool isCurrentChat_ = false;
    std::shared_ptr<NSFetchedResultsController> fetchedResultsController_;
    std::shared_ptr<UITableView> messageTableView_;
    std::shared_ptr<QDMessageInputView> messageInputView_;
    std::shared_ptr<UITapGestureRecognizer> tapRecognizer_;
    std::shared_ptr<UILongPressGestureRecognizer> longPressRecognizer_;
    std::shared_ptr<QDMessageAudioBubble> currentAnimatedAudioBubble_;
    std::shared_ptr<NSTimer> loadMoreTimer_;
    std::shared_ptr<HUDActivityView> loginActivityView_;
    std::vector<std::shared_ptr<NSObject>> observers_;
};
