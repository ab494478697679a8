/*
 * Shows one chat session's messages as a table paged from the newest end. A fetched results
 * controller reads the session's QVMessage rows from recordOffset_ onwards, sorted by index, and
 * supplies the table's rows, heights and cells. When the top row comes into view, a timer widens
 * the page by pageSize_ and rebuilds the fetch, keeping the same content in view. Store changes
 * come through the fetched results controller's delegate calls and are replayed as table updates,
 * with a scroll to the bottom after inserts. Between becomeCurrentChat and resignCurrentChat the
 * screen is the messenger's current chat and the recorder's delegate.
 */
#include "Libraries/QDHollo/Chat/QDChatMessageListViewController.h"

#include <cmath>

#include "Libraries/QDHollo/HUD/HUDActivityView.h"
#include "Libraries/QDHollo/MessageBubble/QDMessageAudioBubble.h"
#include "Libraries/QDHollo/MessageBubble/QDMessageRichTextBubble.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDHollo/QDHolloNotifications.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/ObjectStore/KeyPath.h"
#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/ObjectStore/NSManagedObjectContext.h"
#include "Platform/RunLoop/NSTimer.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIMenuItem.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "XQMessengerKit/DataService/Audio/AudioRecordManager.h"
#include "XQMessengerKit/DataService/Audio/GlobalSoundPlayer.h"
#include "XQMessengerKit/DataService/Audio/QDAudioRecorder.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextException.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextXQInterface.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"

// Maps selector texts to members, so recognizers made with a target and a selector text, such as
// "handleTableTap:", reach these methods.
QD_REGISTER_CLASS(QDChatMessageListViewController, b) {
    b.selector("handleTableTap:", &QDChatMessageListViewController::handleTableTap);
    b.selector("handleTableLongPress:", &QDChatMessageListViewController::handleTableLongPress);
    b.selector("loadMoreMessages", &QDChatMessageListViewController::loadMoreMessages);
    b.selector("scrollToBottom", &QDChatMessageListViewController::scrollToBottom);
}

namespace {

// Titles of the long-press menu items bound to "copyMessage:" and "deleteMessage:".
constexpr const char* kChatMenuCopy = "复制";
constexpr const char* kChatMenuDelete = "删除";

// A missing session or sessionId gives empty text, which then goes into the fetch predicates as it
// is.
std::string chatSessionIdOf(const std::shared_ptr<NSManagedObject>& session) {
    return session ? session->valueForKey("sessionId").asString().value_or("") : std::string();
}

// -1 stands for no message.
int chatMessageTypeOf(const std::shared_ptr<NSManagedObject>& message) {
    return message ? message->valueForKey("type").intValue() : -1;
}

// Seconds since 1970, or 0 without a message, so a missing neighbour makes the gap equal to the
// other message's whole time value.
double chatMessageTimeOf(const std::shared_ptr<NSManagedObject>& message) {
    return message ? message->valueForKey("time").dateValue().timeIntervalSince1970 : 0;
}

}  // namespace

// recordsOnPage_ starts at one page, so the first fetch covers the newest pageSize_ messages.
QDChatMessageListViewController::QDChatMessageListViewController(int64_t pageSize)
    : pageSize_(pageSize), recordsOnPage_(pageSize) {}

QDChatMessageListViewController::~QDChatMessageListViewController() {
    // The timer is stopped first so that no load fires for a screen being destroyed.
    if (loadMoreTimer_) loadMoreTimer_->invalidate();
    auto center = NSNotificationCenter::defaultCenter();
    // Every block observer added in observeNotifications is removed, along with any registration
    // made for the input view.
    for (auto& token : observers_) center->removeObserver(token);
    if (messageInputView_) center->removeObserver(messageInputView_.get());
}

void QDChatMessageListViewController::observeNotifications() {
    // Handlers capture only a weak pointer, so the notification center never keeps the screen
    // alive.
    std::weak_ptr<QDChatMessageListViewController> weak = weakSelf<QDChatMessageListViewController>();
    auto center = NSNotificationCenter::defaultCenter();
    auto on = [&](const char* name, void (QDChatMessageListViewController::*handler)()) {
        observers_.push_back(center->addObserverForNameObjectUsingBlock(
            name, Value(), [weak, handler](const std::shared_ptr<NSNotification>&) {
                // A notification arriving after the screen is gone does nothing.
                if (auto self = weak.lock()) ((*self).*handler)();
            }));
    };
    on(NOTIFICATION_HOLLO_DID_START_LOGIN, &QDChatMessageListViewController::didStartLogin);
    on(NOTIFICATION_HOLLO_DID_LOGIN_FAILED, &QDChatMessageListViewController::didFailLogin);
    on(NOTIFICATION_HOLLO_DID_LOGIN_SUCCESSFULLY, &QDChatMessageListViewController::didLogin);
    on(NOTIFICATION_HOLLO_DID_STOP_PLAYING_AUDIO, &QDChatMessageListViewController::stopCurrentAudioBubble);
}

void QDChatMessageListViewController::showLoginActivity() {
    // Nothing is shown before the view exists.
    if (!isViewLoaded()) return;
    if (!loginActivityView_) {
        // Built once, over the view's bounds at the first show; later shows reuse the same view.
        loginActivityView_ = HUDActivityView::initWithFrameShowTip(view()->bounds(), true);
        loginActivityView_->textLabel()->setText(kLoginText);
    }
    loginActivityView_->animateShowInView(view());
}

void QDChatMessageListViewController::hideLoginActivity() {
    if (loginActivityView_) loginActivityView_->animateToHide();
}

double QDChatMessageListViewController::bubbleHeightForMessage(const std::shared_ptr<NSManagedObject>& message) {
    // Text and rich text are measured from their content, images and gifs by their own helpers,
    // and voice has a fixed height; any other type, or no message (-1), adds 0.
    switch (chatMessageTypeOf(message)) {
    case kTypeText:
    case kTypeRichText:
        return QDMessageRichTextBubble::bubbleSizeWithText(message->valueForKey("content").asString().value_or(""))
            .height;
    case kTypeImage:
    case kTypeImage2:
        return imageBubbleHeight(message);
    case kTypeVoice:
        return kVoiceBubbleHeight;
    case kTypeGif:
        return gifBubbleHeight();
    default:
        return 0;
    }
}

int64_t QDChatMessageListViewController::totalMessageCount() {
    auto context = Messenger::sharedMessenger()->managedObjectContext();
    if (!context) return 0;
    // Counts all of the session's messages in the store, not only those fetched.
    int64_t count = NSManagedObjectContextXQInterface::getCountWithEntityName(
        context, "QVMessage", KeyPath("session.sessionId") == Value(chatSessionIdOf(session())));
    // The interface's not-found count is reported as 0 messages.
    return count == NSManagedObjectContextException::kNotFoundCount ? 0 : count;
}

void QDChatMessageListViewController::recomputeRecordOffset() {
    // For example, 45 messages with 20 on the page gives an offset of 25; a page of 40 gives 5; a
    // page of 60 would give -15, which is clamped to 0.
    const int64_t offset = totalMessageCount() - recordsOnPage_;
    recordOffset_ = offset > 0 ? offset : 0;
}

std::shared_ptr<NSFetchedResultsController> QDChatMessageListViewController::messageFetchedResultsController() {
    // Built lazily and kept until dropFetchedResultsController, so every row query between
    // rebuilds sees the same fetch.
    if (fetchedResultsController_) return fetchedResultsController_;
    auto context = Messenger::sharedMessenger()->managedObjectContext();
    auto owned = session();
    // With no store context or no session there is no controller, and the table shows no rows.
    if (!context || !owned) return nullptr;
    auto request = NSManagedObjectContextXQInterface::fetchRequestWithEntityName(
        context, "QVMessage", KeyPath("session.sessionId") == Value(chatSessionIdOf(owned)),
        NSSortDescriptor("index", true), static_cast<size_t>(recordOffset_));
    // The named cache is cleared before each build, since the offset may have changed since the
    // last one.
    NSFetchedResultsController::deleteCacheWithName(kMessageCacheName);
    fetchedResultsController_ = NSManagedObjectContextXQInterface::fetchedResultsControllerWithFetcheRequet(
        context, request, {}, kMessageCacheName);
    if (!fetchedResultsController_) return nullptr;
    // The screen becomes the delegate, so store changes reach the controllerWill/DidChange methods
    // below.
    fetchedResultsController_->setDelegate(
        std::static_pointer_cast<NSFetchedResultsControllerDelegate>(weakSelf<QDChatMessageListViewController>().lock()));
    didFetchMessages();
    return fetchedResultsController_;
}

void QDChatMessageListViewController::dropFetchedResultsController() {
    // The old controller's delegate is cleared first, so it can no longer drive table updates
    // after it is released.
    if (fetchedResultsController_) fetchedResultsController_->setDelegate({});
    fetchedResultsController_.reset();
}

std::shared_ptr<NSManagedObject> QDChatMessageListViewController::messageAtRow(int64_t row) {
    // Any row query may build the controller, so the first table call triggers the first fetch.
    auto controller = messageFetchedResultsController();
    return controller ? controller->objectAtIndexPath(NSIndexPath(0, row)) : nullptr;
}

// ---- Views

void QDChatMessageListViewController::makeMessageTableView(const CGRect& frame) {
    messageTableView_ = std::make_shared<UITableView>(frame, UITableViewStylePlain);
    messageTableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    messageTableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(
        weakSelf<QDChatMessageListViewController>().lock()));
    messageTableView_->setDelegate(
        std::static_pointer_cast<UITableViewDelegate>(weakSelf<QDChatMessageListViewController>().lock()));
    longPressRecognizer_ = std::make_shared<UILongPressGestureRecognizer>(this, "handleTableLongPress:");
    messageTableView_->addGestureRecognizer(longPressRecognizer_);
    // The tap closes the keyboard area; gestureRecognizerShouldReceiveTouch lets it see touches
    // only while that area is open.
    tapRecognizer_ = std::make_shared<UITapGestureRecognizer>(this, "handleTableTap:");
    tapRecognizer_->setDelegate(
        std::static_pointer_cast<UIGestureRecognizerDelegate>(weakSelf<QDChatMessageListViewController>().lock()));
    messageTableView_->addGestureRecognizer(tapRecognizer_);
}

void QDChatMessageListViewController::makeMessageInputView() {
    messageInputView_ = std::make_shared<QDMessageInputView>();
    messageInputView_->setDelegate(
        std::static_pointer_cast<QDMessageInputViewDelegate>(weakSelf<QDChatMessageListViewController>().lock()));
}

void QDChatMessageListViewController::dropMessageViews() {
    // The input view's notification registration is removed before the screen lets the view go.
    if (messageInputView_) NSNotificationCenter::defaultCenter()->removeObserver(messageInputView_.get());
    messageInputView_.reset();
    messageTableView_.reset();
    tapRecognizer_.reset();
    longPressRecognizer_.reset();
}

void QDChatMessageListViewController::becomeCurrentChat() {
    isCurrentChat_ = true;
    auto messenger = Messenger::sharedMessenger();
    // The messenger now treats this screen's session as the open chat.
    messenger->setCurrentHolloSession(session());
    if (messageInputView_) {
        // The recorder reports to the input view only while this chat is current;
        // resignCurrentChat undoes this.
        AudioRecordManager::shareAudioRecordManager()->setDelegate(
            std::static_pointer_cast<AudioRecordManagerDelegate>(messageInputView_));
    }
}

void QDChatMessageListViewController::resignCurrentChat() {
    // Only what this screen set can still be its own (and a screen that never showed
    // must not bring the client up while it goes).
    if (!isCurrentChat_) return;
    isCurrentChat_ = false;
    auto messenger = Messenger::sharedMessenger();
    auto current = messenger->currentHolloSession();
    // Cleared only when the messenger still holds this session, so a chat that became current
    // meanwhile is left alone.
    if (current && current == session()) messenger->setCurrentHolloSession(nullptr);
    auto recorder = AudioRecordManager::shareAudioRecordManager();
    auto delegate = recorder->delegate();
    // The recorder's delegate is cleared only if it is still this screen's input view.
    if (delegate && messageInputView_ &&
        delegate.get() == static_cast<AudioRecordManagerDelegate*>(messageInputView_.get())) {
        recorder->setDelegate({});
    }
}

// ---- Rows

double QDChatMessageListViewController::bandsHeight(const MessageBands& bands) {
    // The same summing rule as ChatMessageCells::bandsHeight, using this class's constants.
    double height = bands.time ? kBandTimeHeight : kBandNoTimeHeight;
    if (bands.loading) height += kBandLoadingHeight;
    if (bands.noMoreHistory) height += kBandNoMoreHistoryHeight;
    return height;
}

QDChatMessageListViewController::MessageBands QDChatMessageListViewController::bandsForRow(int64_t row) {
    MessageBands bands;
    // The top row always shows the time. It shows the loading band while older messages lie beyond
    // the page (offset not 0), and the no-more-history band once the page reaches the first
    // message.
    if (row == 0) {
        bands.time = true;
        bands.loading = recordOffset_ != 0;
        bands.noMoreHistory = recordOffset_ <= 0;
    } else {
        // Later rows show the time only when more than kTimeBandGapSeconds separate them from the
        // row above.
        bands.time = chatMessageTimeOf(messageAtRow(row)) - chatMessageTimeOf(messageAtRow(row - 1)) >
                     kTimeBandGapSeconds;
    }
    return bands;
}

int64_t QDChatMessageListViewController::tableViewNumberOfRowsInSection(UITableView*, int64_t) {
    auto controller = messageFetchedResultsController();
    // One section, with as many rows as the fetch returned.
    return controller ? static_cast<int64_t>(controller->fetchedObjects().size()) : 0;
}

std::shared_ptr<UITableViewCell> QDChatMessageListViewController::tableViewCellForRowAtIndexPath(
    UITableView* tableView, const NSIndexPath& indexPath) {
    auto cell =
        std::dynamic_pointer_cast<QDMessageViewCell>(tableView->dequeueReusableCellWithIdentifier(kMessageCellIdentifier));
    // A new cell is made only when none can be reused; its one-time look is set here.
    if (!cell) {
        cell = std::make_shared<QDMessageViewCell>(UITableViewCellStyleDefault, kMessageCellIdentifier);
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
        // Rows lie on the table's ground (the screen's colour or pattern).
        cell->setBackgroundColor(UIColor::clearColor());
        cell->contentView()->setBackgroundColor(UIColor::clearColor());
    }
    const int64_t row = indexPath.row();
    const MessageBands bands = bandsForRow(row);
    // Every use is filled again, because a reused cell still carries another row's message and
    // bands.
    cell->setDelegate(static_cast<QDMessageViewCellDelegate*>(this));
    cell->setQvMessage(messageAtRow(row));
    cell->setShouldShowTime(bands.time);
    cell->setShouldShowLoading(bands.loading);
    cell->setShouldShowNoMoreHistory(bands.noMoreHistory);
    cell->setCurrentItem(itemForRow(row));
    return cell;
}

double QDChatMessageListViewController::tableViewHeightForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    // A row's height is its bands, plus the screen's extra height for the row, plus the bubble's
    // height.
    return bandsHeight(bandsForRow(indexPath.row())) + extraHeightForRow(indexPath.row()) +
           bubbleHeightForMessage(messageAtRow(indexPath.row()));
}

void QDChatMessageListViewController::tableViewWillDisplayCellForRowAtIndexPath(UITableView*, UITableViewCell*,
                                                                                const NSIndexPath& indexPath) {
    // Only the first row of section 0 can start a load, and only while older messages exist and
    // loading is allowed.
    if (indexPath.section() != 0 || indexPath.row() != 0 || recordOffset_ == 0 || !readyToLoadMore_) return;
    // At most one load timer is pending at a time.
    if (loadMoreTimer_ && loadMoreTimer_->isValid()) return;
    std::weak_ptr<QDChatMessageListViewController> weak = weakSelf<QDChatMessageListViewController>();
    loadMoreTimer_ = NSTimer::scheduledTimerWithTimeInterval(kLoadMoreDelaySeconds, false, [weak](const std::shared_ptr<NSTimer>&) {
        // The weak capture keeps the timer from holding the screen; a fire after the screen is
        // gone does nothing.
        if (auto self = weak.lock()) self->loadMoreMessages();
    });
}

void QDChatMessageListViewController::loadMoreMessages() {
    // The page grows by one pageSize_, and the offset moves that much towards the oldest message,
    // stopping at 0.
    recordsOnPage_ += pageSize_;
    recomputeRecordOffset();
    // The next row query rebuilds the fetch with the new offset.
    dropFetchedResultsController();
    // Turned off during the reload, so row 0 coming into view here does not schedule another load.
    readyToLoadMore_ = false;
    // Without a table, loading stays off until scrollToBottom or a later load turns it on.
    if (!messageTableView_) return;
    const double oldHeight = messageTableView_->contentSize().height;
    const double oldOffset = messageTableView_->contentOffset().y;
    const double rate = messageTableView_->decelerationRate();
    messageTableView_->reloadData();
    messageTableView_->layoutIfNeeded();
    const double newHeight = messageTableView_->contentSize().height;
    // The distance from the bottom is kept: old height 1000, old offset 0 and new height 1600 give
    // offset 600, so the rows seen before stay where they were.
    messageTableView_->setContentOffset(CGPointMake(0, newHeight - (oldHeight - oldOffset)));
    // The deceleration rate read before the reload is set back after the offset jump.
    messageTableView_->setDecelerationRate(rate);
    readyToLoadMore_ = true;
}

void QDChatMessageListViewController::scrollToBottom() {
    if (!messageTableView_) return;
    const int64_t rows = messageTableView_->numberOfRowsInSection(0);
    if (rows > 0) {
        // Jumps without animation to the last row.
        messageTableView_->scrollToRowAtIndexPathAtScrollPositionAnimated(NSIndexPath(0, rows - 1),
                                                                         UITableViewScrollPositionNone, false);
    }
    // A negative offset is pulled back to 0.
    if (messageTableView_->contentOffset().y < 0) messageTableView_->setContentOffset(CGPointMake(0, 0));
    // From here on, row 0 coming into view may load older messages.
    readyToLoadMore_ = true;
}

// ---- Store changes

void QDChatMessageListViewController::controllerWillChangeContent(NSFetchedResultsController&) {
    // Paired with endUpdates in controllerDidChangeContent, so every row change in between is
    // applied as one batch.
    if (messageTableView_) messageTableView_->beginUpdates();
}

void QDChatMessageListViewController::controllerDidChangeObjectAtIndexPathForChangeTypeNewIndexPath(
    NSFetchedResultsController&, const std::shared_ptr<NSManagedObject>&, const std::optional<NSIndexPath>& indexPath,
    NSFetchedResultsChangeType type, const std::optional<NSIndexPath>& newIndexPath) {
    if (!messageTableView_) return;
    switch (type) {
    case NSFetchedResultsChangeInsert:
        if (newIndexPath) messageTableView_->insertRowsAtIndexPathsWithRowAnimation({*newIndexPath}, UITableViewRowAnimationFade);
        // Noted so that the bottom is scrolled to once the whole batch has been applied.
        dataInsert_ = true;
        break;
    case NSFetchedResultsChangeDelete:
        if (indexPath) messageTableView_->deleteRowsAtIndexPathsWithRowAnimation({*indexPath}, UITableViewRowAnimationFade);
        break;
    case NSFetchedResultsChangeMove:
        // A move is shown as a delete at the old row plus an insert at the new one.
        if (indexPath) messageTableView_->deleteRowsAtIndexPathsWithRowAnimation({*indexPath}, UITableViewRowAnimationFade);
        if (newIndexPath) messageTableView_->insertRowsAtIndexPathsWithRowAnimation({*newIndexPath}, UITableViewRowAnimationFade);
        break;
    case NSFetchedResultsChangeUpdate:
        if (indexPath) messageTableView_->reloadRowsAtIndexPathsWithRowAnimation({*indexPath}, UITableViewRowAnimationNone);
        break;
    }
}

void QDChatMessageListViewController::controllerDidChangeContent(NSFetchedResultsController&) {
    if (messageTableView_) messageTableView_->endUpdates();
    // The scroll waits until after endUpdates, when the new rows exist in the table.
    if (dataInsert_) {
        scrollToBottom();
        dataInsert_ = false;
    }
    didApplyStoreChanges();
}

// ---- Sending

void QDChatMessageListViewController::messageInputViewTextToSend(QDMessageInputView*, const std::string& text) {
    // The hook runs before the messenger sends, with 0 for text and 1 for voice.
    willSendMessageOfKind(0);
    Messenger::sharedMessenger()->sendHolloTextOfSession(text, session());
}

int32_t QDChatMessageListViewController::voiceDurationForRecordingTime(double seconds) {
    // Less than a second counts as 1; otherwise the seconds are cut down, so 0.4 gives 1 and 2.9
    // gives 2.
    return seconds < 1.0 ? 1 : static_cast<int32_t>(std::trunc(seconds));
}

void QDChatMessageListViewController::messageInputViewRecorderToSend(
    QDMessageInputView*, const std::shared_ptr<QDAudioRecorder>& recorder) {
    if (!recorder) return;
    willSendMessageOfKind(1);
    // Sends the recorded data as "amr" with the WAV copy, or empty bytes when there is none, and
    // with no progress delegate.
    Messenger::sharedMessenger()->sendHolloAudioOfSessionAndDurationWithMimeWavDataAndProgressDelegate(
        recorder->getRecordingData(), session(), voiceDurationForRecordingTime(recorder->recordTime()), "amr",
        recorder->getRecordingWavData().value_or(Bytes()), nullptr);
}

// ---- Gestures and the bubble menu

bool QDChatMessageListViewController::gestureRecognizerShouldReceiveTouch(UIGestureRecognizer* recognizer, UITouch*) {
    // The tap recognizer takes touches only while the keyboard area is open; otherwise taps go
    // straight to the cells.
    if (recognizer == tapRecognizer_.get()) return messageInputView_ && messageInputView_->isKeyboardAreaOpened();
    return true;
}

void QDChatMessageListViewController::handleTableTap(const std::shared_ptr<NSObject>&) {
    // Acts only on a completed tap.
    if (tapRecognizer_ && tapRecognizer_->state() == UIGestureRecognizerStateEnded && messageInputView_) {
        messageInputView_->closeKeyboardArea();
    }
}

void QDChatMessageListViewController::handleTableLongPress(const std::shared_ptr<NSObject>&) {
    // Acts once per press, when it begins.
    if (!longPressRecognizer_ || longPressRecognizer_->state() != UIGestureRecognizerStateBegan || !messageTableView_) {
        return;
    }
    auto indexPath =
        messageTableView_->indexPathForRowAtPoint(longPressRecognizer_->locationInView(messageTableView_.get()));
    if (!indexPath) return;
    auto cell = messageTableView_->cellForRowAtIndexPath(*indexPath);
    if (!cell) return;
    if (messageInputView_) messageInputView_->closeKeyboardArea();
    // The cell becomes first responder before the menu is shown, so the menu's actions go to the
    // cell.
    cell->becomeFirstResponder();
    std::vector<std::shared_ptr<UIMenuItem>> items;
    // Copy is offered only for plain text messages; every message can be deleted.
    if (chatMessageTypeOf(messageAtRow(indexPath->row())) == kTypeText) {
        items.push_back(std::make_shared<UIMenuItem>(kChatMenuCopy, "copyMessage:"));
    }
    items.push_back(std::make_shared<UIMenuItem>(kChatMenuDelete, "deleteMessage:"));
    auto menu = UIMenuController::sharedMenuController();
    menu->setMenuItems(std::move(items));
    auto messageCell = std::dynamic_pointer_cast<QDMessageViewCell>(cell);
    auto bubble = messageCell ? messageCell->messageBubble() : nullptr;
    // The menu points at the bubble when the cell has one, otherwise at the whole cell.
    menu->setTargetRectInView(bubble ? bubble->frame() : cell->bounds(), cell);
    menu->setMenuVisibleAnimated(true, true);
}

// ---- Deleting

void QDChatMessageListViewController::stopVoicePlayback() {
    auto player = GlobalSoundPlayer::sharedSoundPlayer();
    // Stops whatever sound is playing, not only this message's.
    if (player->isPlaying()) player->stopPlaySound();
}

void QDChatMessageListViewController::messageViewCellDeleteQVMessage(QDMessageViewCell*,
                                                                     const std::shared_ptr<NSManagedObject>& message) {
    if (!message) return;
    auto messenger = Messenger::sharedMessenger();
    // The message is removed from the messenger's resend list first.
    messenger->deleteResendMsg(message);
    if (chatMessageTypeOf(message) == kTypeVoice) stopVoicePlayback();
    auto controller = messageFetchedResultsController();
    // The row is looked up before the delete, since the object will no longer be found afterwards;
    // -1 means it was not in the fetch.
    std::optional<NSIndexPath> indexPath = controller ? controller->indexPathForObject(message) : std::nullopt;
    willDeleteMessageAtRow(indexPath ? indexPath->row() : -1, message);
    // The fetch's own context is used when there is one, so the delete reaches the objects the
    // table shows.
    auto context = controller ? controller->managedObjectContext() : messenger->managedObjectContext();
    if (!context) return;
    auto owned = session();
    context->deleteObject(message);
    // When the deleted message was the session's latest, the session's latestMessage is set to
    // what getLastHolloMessage now answers.
    if (owned && owned->valueForKey("latestMessage").objectAs<NSManagedObject>() == message) {
        owned->setValueForKey(Value(std::static_pointer_cast<NSObject>(messenger->getLastHolloMessage(owned))),
                              "latestMessage");
    }
    // When saveCoreData answers true, nothing more is done here; otherwise the table is reloaded
    // from the store and didReloadAfterDelete runs.
    if (DataEnvironment::sharedDataEnvironment()->saveCoreData()) return;
    if (messageTableView_) messageTableView_->reloadData();
    didReloadAfterDelete();
}

// ---- Voice display

void QDChatMessageListViewController::messageViewCellAudioBubbleDidStartAniamtion(
    QDMessageViewCell*, const std::shared_ptr<QDMessageAudioBubble>& bubble) {
    // Only one voice bubble animates at a time: a different one starting stops the previous one.
    if (currentAnimatedAudioBubble_ && currentAnimatedAudioBubble_ != bubble) currentAnimatedAudioBubble_->stopAnimating();
    currentAnimatedAudioBubble_ = bubble;
}

void QDChatMessageListViewController::messageViewCellAudioBubbleDidStoptAniamtion(
    QDMessageViewCell*, const std::shared_ptr<QDMessageAudioBubble>& bubble) {
    // A stop from a bubble that is no longer the tracked one changes nothing.
    if (currentAnimatedAudioBubble_ == bubble) currentAnimatedAudioBubble_.reset();
}

// Runs on the stopped-playing-audio notification and stops the tracked bubble's animation.
void QDChatMessageListViewController::stopCurrentAudioBubble() {
    if (!currentAnimatedAudioBubble_) return;
    currentAnimatedAudioBubble_->stopAnimating();
    currentAnimatedAudioBubble_.reset();
}
