/*
 * Shows the full-screen chat of one session, optionally with a shop item whose card rides on one
 * message row. The factories build the screen, then set the page offset and start the observers.
 * loadView lays out the table above the input bar and sets the navigation buttons. On the first
 * fetch the card attaches to the last fetched message, or becomes the table header when there are
 * none; deleting that message moves the card one row up, or to the header. Appearing makes this
 * the current chat and hooks the input bar to the keyboard; disappearing stops voice, stores the
 * bar buttons and undoes both.
 */
#include "Libraries/QDHollo/Chat/QDChatViewController.h"

#include "Libraries/QDHollo/Helper/QDHolloHelper.h"
#include "Libraries/QDHollo/HolloImages.h"
#include "Libraries/QDHollo/QDHolloNotifications.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "XQMessengerKit/DataService/MessageStore/ContactDisplayNames.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"

QD_REGISTER_CLASS(QDChatViewController, b) {
    b.initializer("initWithQVSession:", &QDChatViewController::initWithQVSession);
    b.initializer("initWithQVSession:qdItem:", &QDChatViewController::initWithQVSessionQdItem);
    b.property("shouldShowSellerShop", &QDChatViewController::shouldShowSellerShop,
               &QDChatViewController::setShouldShowSellerShop);
    b.selector("setShouldShowSellerShop:", &QDChatViewController::setShouldShowSellerShop);
    b.selector("cancel:", &QDChatViewController::cancel);
    b.selector("visitSellerShop:", &QDChatViewController::visitSellerShop);
}

namespace {

const char* const kFullChatBackground = "qdmessage_chat_background.png";
const char* const kFullChatCancelImage = "qdmessage_chat_cancel.png";

}  // namespace

// The page size is kMessagesPerPage. The item may be null, and then no card is shown anywhere,
// because every card path returns early without item_.
QDChatViewController::QDChatViewController(std::shared_ptr<NSManagedObject> session, std::shared_ptr<QDWapItem> item)
    : QDChatMessageListViewController(kMessagesPerPage), session_(std::move(session)), item_(std::move(item)) {}

std::shared_ptr<QDChatViewController> QDChatViewController::initWithQVSession(
    const std::shared_ptr<NSManagedObject>& session) {
    return initWithQVSessionQdItem(session, nullptr);
}

std::shared_ptr<QDChatViewController> QDChatViewController::initWithQVSessionQdItem(
    const std::shared_ptr<NSManagedObject>& session, const std::shared_ptr<QDWapItem>& item) {
    // The offset is the total minus the messages on the page, at least 0, so the first page shows
    // the last messages: e.g. 73 stored with 20 on the page gives 53.
    auto screen = std::make_shared<QDChatViewController>(session, item);
    screen->recomputeRecordOffset();
    screen->observeNotifications();
    return screen;
}

// Resigns here as well as on disappearing, so a screen freed while shown does not stay the current
// chat or the recorder's delegate.
QDChatViewController::~QDChatViewController() { resignCurrentChat(); }

int64_t QDChatViewController::messageIdOf(const std::shared_ptr<NSManagedObject>& message) {
    // A null message gives kItemNotPlaced, so ids of missing rows can be compared without a
    // separate check.
    return message ? message->valueForKey("messageId").longLongValue() : kItemNotPlaced;
}

std::optional<std::string> QDChatViewController::sellerNick() const {
    // Returns the first member, in the members' order, whose qd_nick is non-empty. It returns
    // nullopt without a session, or when no member has a nick.
    if (!session_) return std::nullopt;
    const Value members = session_->valueForKey("members");
    for (size_t i = 0; i < members.count(); ++i) {
        auto person = members[i].objectAs<NSManagedObject>();
        if (!person) continue;
        auto nick = person->valueForKey("qd_nick").asString();
        if (nick && !nick->empty()) return nick;
    }
    return std::nullopt;
}

// ---- Views

void QDChatViewController::loadView() {
    const CGRect frame = UIScreen::mainScreen()->applicationFrame();
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, frame.size.width, frame.size.height));
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    if (auto pattern = holloImage(kFullChatBackground)) {
        root->setBackgroundColor(UIColor::colorWithPatternImage(pattern));
    }
    setView(root);
    const CGRect bounds = root->bounds();

    // The table fills the height above the bar. The bar's flexible top margin keeps it on the
    // bottom edge when the root resizes.
    makeMessageTableView(CGRectMake(0, 0, bounds.size.width, bounds.size.height - kInputBarHeight));
    messageTableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    messageTableView_->setBackgroundColor(UIColor::clearColor());
    root->addSubview(messageTableView_);

    makeMessageInputView();
    messageInputView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
    root->addSubview(messageInputView_);
    CGRect barFrame = messageInputView_->frame();
    barFrame.origin.y = bounds.size.height - kInputBarHeight;
    barFrame.size.width = bounds.size.width;
    messageInputView_->setFrame(barFrame);

    auto item = navigationItem();
    item->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(holloImage(kFullChatCancelImage),
                                                                 UIBarButtonItemStyleBordered, this, "cancel:"));
    auto nick = sellerNick();
    // The shop button needs the flag and a nick, and the nick must not be kOperatorNick.
    if (shouldShowSellerShop_ && nick && *nick != kOperatorNick) {
        item->setRightBarButtonItem(
            std::make_shared<UIBarButtonItem>(kSellerShopTitle, UIBarButtonItemStyleBordered, this, "visitSellerShop:"));
    }
    // Without a session the title is looked up for the empty id.
    const std::string sessionId = session_ ? session_->valueForKey("sessionId").asString().value_or("") : "";
    setTitle(ContactDisplayNames::getHolloUserDisplayNameById(sessionId));
}

void QDChatViewController::messageInputViewWillChangeToFrame(QDMessageInputView*, const CGRect& frame) {
    if (!messageTableView_) return;
    CGRect tableFrame = messageTableView_->frame();
    // The table ends where the bar begins. A bar moving up to y = 200 for the keyboard leaves a
    // table 200 high, then the last row is scrolled into view.
    tableFrame.size.height = frame.origin.y;
    messageTableView_->setFrame(tableFrame);
    scrollToBottom();
}

void QDChatViewController::viewWillAppear(bool animated) {
    auto item = navigationItem();
    item->setHidesBackButton(true);
    if (auto navigation = navigationController()) {
        QDHolloHelper::defaultHelper()->customNavigationBarWhenComeInToHollo(navigation->navigationBar());
    }
    // Buttons stored by viewWillDisappear are put back, then forgotten.
    if (savedLeftItem_) item->setLeftBarButtonItem(savedLeftItem_);
    if (savedRightItem_) item->setRightBarButtonItem(savedRightItem_);
    savedLeftItem_.reset();
    savedRightItem_.reset();
    becomeCurrentChat();
    if (messageInputView_) {
        auto center = NSNotificationCenter::defaultCenter();
        // Removing first keeps repeated appearances from registering the input view twice for the
        // keyboard notifications.
        center->removeObserver(messageInputView_.get());
        center->addObserverSelectorNameObject(messageInputView_, "keyboardWillShow:", UIKeyboardWillShowNotification);
        center->addObserverSelectorNameObject(messageInputView_, "keyboardWillHide:", UIKeyboardWillHideNotification);
    }
}

void QDChatViewController::viewWillDisappear(bool animated) {
    stopVoiceAndBubble();
    auto item = navigationItem();
    // The bar buttons come off while the screen is hidden and are kept for viewWillAppear.
    savedLeftItem_ = item->leftBarButtonItem();
    savedRightItem_ = item->rightBarButtonItem();
    item->setLeftBarButtonItem(nullptr);
    item->setRightBarButtonItem(nullptr);
    resignCurrentChat();
    if (messageInputView_) NSNotificationCenter::defaultCenter()->removeObserver(messageInputView_.get());
}

void QDChatViewController::stopVoiceAndBubble() {
    stopVoicePlayback();
    stopCurrentAudioBubble();
}

void QDChatViewController::scrollViewWillBeginDragging(UIScrollView*) { stopVoiceAndBubble(); }

void QDChatViewController::cancel(const std::shared_ptr<NSObject>&) { dismissModalViewControllerAnimated(true); }

void QDChatViewController::visitSellerShop(const std::shared_ptr<NSObject>&) {
    QDHolloHelper::defaultHelper()->visitShopWithSellerNickContainerController(
        sellerNick(), std::static_pointer_cast<UIViewController>(shared_from_this()));
}

// ---- Rows and the item card

double QDChatViewController::extraHeightForRow(int64_t row) {
    // Only the row carrying the item card grows, by the card's height.
    return itemForRow(row) ? QDMessageCurrentItemView::kHeight : 0;
}

std::shared_ptr<QDWapItem> QDChatViewController::itemForRow(int64_t row) {
    // Any negative attached id puts the card on no row.
    if (!item_ || itemAttachedMessageId_ < 0) return nullptr;
    return messageIdOf(messageAtRow(row)) == itemAttachedMessageId_ ? item_ : nullptr;
}

void QDChatViewController::showItemCardAsHeader() {
    if (!messageTableView_ || !item_) return;
    auto card = std::make_shared<QDMessageCurrentItemView>();
    card->setItem(*item_);
    card->setDelegate(static_cast<QDMessageCurrentItemViewDelegate*>(this));
    messageTableView_->setTableHeaderView(card);
}

void QDChatViewController::didFetchMessages() {
    // Only the first fetch places the card; later fetches leave its place alone.
    if (itemAttachedMessageId_ != kItemNotPlaced) return;
    const auto& objects = fetchedResultsController_->fetchedObjects();
    if (!objects.empty()) {
        // The card goes with the last fetched message, the bottom row.
        itemAttachedMessageId_ = messageIdOf(objects.back());
        return;
    }
    itemAttachedMessageId_ = kItemInHeader;
    showItemCardAsHeader();
}

void QDChatViewController::willDeleteMessageAtRow(int64_t row, const std::shared_ptr<NSManagedObject>& message) {
    // Cleared on every deletion, so a stale scroll request never carries over to the next reload.
    scrollAfterDelete_ = false;
    if (!item_ || row < 0 || messageIdOf(message) != itemAttachedMessageId_) return;
    // With the card's message at row 0 there is no row above it, so the card moves to the header.
    // Otherwise it moves to the row above: deleting row 5 attaches it to row 4's message. If row 5
    // was the last row, the table scrolls to the bottom after the reload.
    if (row == 0) {
        itemAttachedMessageId_ = kItemInHeader;
        showItemCardAsHeader();
        return;
    }
    itemAttachedMessageId_ = messageIdOf(messageAtRow(row - 1));
    scrollAfterDelete_ = row == tableViewNumberOfRowsInSection(messageTableView_.get(), 0) - 1;
}

void QDChatViewController::didReloadAfterDelete() {
    // Scrolls only when the deleted row held the card and was the last row, then clears the flag.
    if (scrollAfterDelete_) scrollToBottom();
    scrollAfterDelete_ = false;
}

// ---- Cell and card delegates

void QDChatViewController::messageViewCellImageDidTapped(QDMessageViewCell*, const std::optional<std::string>& imageURL) {
    // The image viewer is shown from the navigation controller when there is one, otherwise from
    // this screen.
    std::shared_ptr<UIViewController> container = navigationController();
    if (!container) container = std::static_pointer_cast<UIViewController>(shared_from_this());
    QDHolloHelper::defaultHelper()->viewImageWithImageURLContainerController(imageURL, container);
}

void QDChatViewController::itemViewItemLinkToSend(QDMessageCurrentItemView*, const std::string& link) {
    // The card's link is sent as an ordinary text message of this session.
    Messenger::sharedMessenger()->sendHolloTextOfSession(link, session_);
}

// ---- Login

void QDChatViewController::didFailLogin() { setTitle(kLoginFailedTitle); }

