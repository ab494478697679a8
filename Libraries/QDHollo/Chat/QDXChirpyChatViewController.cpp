/*
 * Shows the chat with one partner, named by a hollo id. A header shows the partner's avatar and
 * nick, the message table sits under it and the input bar runs along the bottom of a 768 by 1004
 * root. The session is looked up or inserted on first use, and a fetched results controller on the
 * partner's QVPerson row refreshes the header. Its callbacks are told apart from the message
 * list's by identity and kept out of the base class. Pictures come from an action sheet that
 * offers the camera (shown modally, only when available) and the album (a popover anchored to the
 * image button). An item title and URL, when both are set before the view loads, add a header
 * button that sends them as one text.
 */
#include "Libraries/QDHollo/Chat/QDXChirpyChatViewController.h"

#include <cmath>

#include "Libraries/QDHollo/Chat/QDXChirpyChatHeaderView.h"
#include "Libraries/QDHollo/MessageBubble/QDMessageImageBubble.h"
#include "Libraries/QDHollo/EmoticonPicker/QDEmoticonSelectionViewController.h"
#include "Libraries/QDHollo/Helper/QDHolloHelper.h"
#include "Libraries/QDHollo/HolloImages.h"
#include "Libraries/QDHollo/QDHolloNotifications.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/ObjectStore/KeyPath.h"
#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextXQInterface.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizHelper.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"

// The selector names used as button actions in viewDidLoad, sendItemInfo: and
// showImageActionSheet:, are among those registered here.
QD_REGISTER_CLASS(QDXChirpyChatViewController, b) {
    b.initializer("initWithTargetHolloId:", &QDXChirpyChatViewController::initWithTargetHolloId);
    b.readonlyProperty("targetHolloId", &QDXChirpyChatViewController::targetHolloId);
    b.property("itemTitle", &QDXChirpyChatViewController::itemTitle, &QDXChirpyChatViewController::setItemTitle);
    b.property("itemURLPath", &QDXChirpyChatViewController::itemURLPath, &QDXChirpyChatViewController::setItemURLPath);
    b.selector("setItemTitle:", &QDXChirpyChatViewController::setItemTitle);
    b.selector("setItemURLPath:", &QDXChirpyChatViewController::setItemURLPath);
    b.selector("sendItemInfo:", &QDXChirpyChatViewController::sendItemInfo);
    b.selector("showImageActionSheet:", &QDXChirpyChatViewController::showImageActionSheet);
}

namespace {

constexpr double kChirpyChatSendItemFontSize = 12;
const char* const kChirpySendItemBackground = "chat_header_send_item_button_bkg.png";

// Used for the root, and copied from the root to the header and the table, so the three match.
std::shared_ptr<UIColor> chirpyChatBackgroundColor() {
    return UIColor::colorWithRedGreenBlueAlpha(65.0 / 255, 68.0 / 255, 69.0 / 255, 1);
}

}  // namespace

// Only the page size and the partner id are stored here. The session is resolved later, by
// session().
QDXChirpyChatViewController::QDXChirpyChatViewController(std::string targetHolloId)
    : QDChatMessageListViewController(kMessagesPerPage), targetHolloId_(std::move(targetHolloId)) {}

std::shared_ptr<QDXChirpyChatViewController> QDXChirpyChatViewController::initWithTargetHolloId(
    const std::string& targetHolloId) {
    // Record offset and notification observers are set up after construction, once the controller
    // is held by a shared pointer, and before it is returned.
    auto screen = std::make_shared<QDXChirpyChatViewController>(targetHolloId);
    screen->recomputeRecordOffset();
    screen->observeNotifications();
    return screen;
}

// The controller leaves the current chat and removes itself as delegate of the person fetch, the
// album popover and the action sheet, so none of them calls back into a destroyed object.
QDXChirpyChatViewController::~QDXChirpyChatViewController() {
    resignCurrentChat();
    stopFollowingPerson();
    if (popoverController_) popoverController_->setDelegate({});
    if (imageActionSheet_) imageActionSheet_->setDelegate({});
}

std::shared_ptr<NSManagedObject> QDXChirpyChatViewController::session() {
    // Cached after the first lookup. didLogin resets it so the next call looks again.
    if (session_) return session_;
    auto messenger = Messenger::sharedMessenger();
    session_ = messenger->getHolloSessionById(targetHolloId_);
    // When there is no stored session for this id, one is inserted with an empty name.
    if (!session_) session_ = messenger->insertHolloSessionWithIdWithNameWithTX(0, targetHolloId_, "", true);
    return session_;
}

// ---- Views

void QDXChirpyChatViewController::loadView() {
    // Fixed starting size. viewDidLoad takes the header, table and input bar frames from these
    // bounds, and the flexible mask lets the container resize the root.
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 768, 1004));
    root->setBackgroundColor(chirpyChatBackgroundColor());
    root->setClipsToBounds(true);
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(root);
}

void QDXChirpyChatViewController::viewDidLoad() {
    auto root = view();
    const CGRect bounds = root->bounds();
    // Full width at a fixed height. The flexible bottom margin keeps it pinned to the top as the
    // root resizes.
    headerView_ = std::make_shared<QDXChirpyChatHeaderView>(CGRectMake(0, 0, bounds.size.width, kHeaderHeight));
    headerView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
    headerView_->setBackgroundColor(root->backgroundColor());
    showPersonInHeader(true);
    followPerson();
    // The button is made only when both title and URL are set at load time. Setting them later
    // does not add it.
    if (itemTitle_ && itemURLPath_) {
        sendItemButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        // Right-aligned with its margin, centred vertically in the header by ceil((header -
        // button) / 2) and then raised 6 points.
        sendItemButton_->setFrame(CGRectMake(bounds.size.width - kSendItemButtonWidth - kSendItemButtonRightMargin,
                                             std::ceil((kHeaderHeight - kSendItemButtonHeight) / 2) - 6,
                                             kSendItemButtonWidth, kSendItemButtonHeight));
        sendItemButton_->setTitleForState(kSendItemTitle, UIControlStateNormal);
        sendItemButton_->titleLabel()->setFont(UIFont::systemFontOfSize(kChirpyChatSendItemFontSize));
        sendItemButton_->setBackgroundImageForState(holloImage(kChirpySendItemBackground), UIControlStateNormal);
        sendItemButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleTopMargin |
                                             UIViewAutoresizingFlexibleBottomMargin);
        sendItemButton_->addTargetActionForControlEvents(this, "sendItemInfo:", UIControlEventTouchUpInside);
        headerView_->addSubview(sendItemButton_);
    }
    root->addSubview(headerView_);

    // The table fills the space between the header and the bar. layoutMessageTableView later
    // refits it to the bar's actual position.
    makeMessageTableView(CGRectMake(0, kHeaderHeight, bounds.size.width, bounds.size.height - kHeaderHeight -
                                                                             kInputBarHeight));
    messageTableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    messageTableView_->setBackgroundColor(root->backgroundColor());
    root->addSubview(messageTableView_);

    makeMessageInputView();
    messageInputView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleRightMargin |
                                           UIViewAutoresizingFlexibleTopMargin);
    messageInputView_->imageButton()->addTargetActionForControlEvents(this, "showImageActionSheet:",
                                                                      UIControlEventTouchUpInside);
    root->addSubview(messageInputView_);
    // The bar is moved down by the root height minus the bar height. A bar made at y 0 in a
    // 1004-point root lands at 1004 - kInputBarHeight, on the bottom edge.
    CGRect barFrame = messageInputView_->frame();
    barFrame.origin.y += bounds.size.height - kInputBarHeight;
    barFrame.size.width = bounds.size.width;
    messageInputView_->setFrame(barFrame);

    // The keyboard notifications are delivered to the input bar itself, not to this controller.
    auto center = NSNotificationCenter::defaultCenter();
    center->addObserverSelectorNameObject(messageInputView_, "keyboardWillShow:", UIKeyboardWillShowNotification);
    center->addObserverSelectorNameObject(messageInputView_, "keyboardWillHide:", UIKeyboardWillHideNotification);
}

// Releases what viewDidLoad built. The person fetch is dropped as well, and the next viewDidLoad
// follows the partner again.
void QDXChirpyChatViewController::viewDidUnload() {
    resignCurrentChat();
    dropMessageViews();
    stopFollowingPerson();
    headerView_.reset();
    sendItemButton_.reset();
}

void QDXChirpyChatViewController::showPersonInHeader(bool nickToo) {
    // Does nothing without a header, before viewDidLoad or after viewDidUnload. A missing person
    // row clears the nick and leaves the avatar on its default image. With nickToo false only the
    // avatar changes.
    if (!headerView_) return;
    auto person = BuddyBizHelper::getHolloPersonById(targetHolloId_);
    if (nickToo) headerView_->setNickName(person ? person->valueForKey("qd_nick").asString() : std::nullopt);
    headerView_->setAvatarImageURL(person ? person->valueForKey("avatar").asString() : std::nullopt);
}

void QDXChirpyChatViewController::followPerson() {
    // Any earlier fetch is dropped first, so calling this again, as didLogin does, leaves only one
    // person fetch reporting here.
    stopFollowingPerson();
    auto context = Messenger::sharedMessenger()->managedObjectContext();
    if (!context) return;
    // Fetches the QVPerson rows whose qd_id equals the partner id. The sort on the same key is
    // there only because the request takes one.
    auto request = NSManagedObjectContextXQInterface::fetchRequestWithEntityName(
        context, "QVPerson", KeyPath("qd_id") == Value(targetHolloId_), NSSortDescriptor("qd_id", true));
    personFetchedResultsController_ =
        NSManagedObjectContextXQInterface::fetchedResultsControllerWithFetcheRequet(context, request);
    if (personFetchedResultsController_) {
        // This controller is also the message list's fetch delegate, so the callbacks below
        // compare the controller they receive with this one.
        personFetchedResultsController_->setDelegate(std::static_pointer_cast<NSFetchedResultsControllerDelegate>(
            weakSelf<QDXChirpyChatViewController>().lock()));
    }
}

void QDXChirpyChatViewController::stopFollowingPerson() {
    if (personFetchedResultsController_) personFetchedResultsController_->setDelegate({});
    personFetchedResultsController_.reset();
}

void QDXChirpyChatViewController::controllerWillChangeContent(NSFetchedResultsController& controller) {
    // Person changes skip the message list's begin and change steps. Only the end step, in
    // controllerDidChangeContent, acts on them.
    if (&controller != personFetchedResultsController_.get())
        QDChatMessageListViewController::controllerWillChangeContent(controller);
}

void QDXChirpyChatViewController::controllerDidChangeObjectAtIndexPathForChangeTypeNewIndexPath(
    NSFetchedResultsController& controller, const std::shared_ptr<NSManagedObject>& object,
    const std::optional<NSIndexPath>& indexPath, NSFetchedResultsChangeType type,
    const std::optional<NSIndexPath>& newIndexPath) {
    if (&controller == personFetchedResultsController_.get()) return;
    QDChatMessageListViewController::controllerDidChangeObjectAtIndexPathForChangeTypeNewIndexPath(
        controller, object, indexPath, type, newIndexPath);
}

void QDXChirpyChatViewController::controllerDidChangeContent(NSFetchedResultsController& controller) {
    // The partner's row was made or filled (a profile answer): nick and avatar as they now are.
    if (&controller == personFetchedResultsController_.get()) {
        showPersonInHeader(true);
        return;
    }
    QDChatMessageListViewController::controllerDidChangeContent(controller);
}

// The table spans from the header's bottom to the bar's current top. For a bar at y 944 its height
// is 944 - kHeaderHeight.
void QDXChirpyChatViewController::layoutMessageTableView() {
    if (!messageTableView_ || !messageInputView_) return;
    CGRect frame = messageTableView_->frame();
    frame.origin.y = kHeaderHeight;
    frame.size.height = messageInputView_->frame().origin.y - kHeaderHeight;
    messageTableView_->setFrame(frame);
}

// The bar's coming frame is used, not its present one, so the table resizes along with the bar. It
// then scrolls so the newest message stays in view.
void QDXChirpyChatViewController::messageInputViewWillChangeToFrame(QDMessageInputView*, const CGRect& frame) {
    if (!messageTableView_) return;
    CGRect tableFrame = messageTableView_->frame();
    tableFrame.size.height = frame.origin.y - kHeaderHeight;
    messageTableView_->setFrame(tableFrame);
    scrollToBottom();
}

void QDXChirpyChatViewController::viewWillAppear(bool animated) {
    if (messageInputView_) {
        if (auto picker = messageInputView_->emoticonSelectionViewController()) picker->viewWillAppear(animated);
        // Keeps the table under the input bar in z-order, so the bar is drawn over it.
        view()->insertSubviewBelowSubview(messageTableView_, messageInputView_);
    }
    // Paired with resignCurrentChat in viewWillDisappear, viewDidUnload and the destructor.
    becomeCurrentChat();
    layoutMessageTableView();
}

void QDXChirpyChatViewController::viewWillDisappear(bool animated) {
    if (messageInputView_) {
        if (auto picker = messageInputView_->emoticonSelectionViewController()) picker->viewWillDisappear(animated);
    }
    resignCurrentChat();
}

// ---- Rows

double QDXChirpyChatViewController::imageBubbleHeight(const std::shared_ptr<NSManagedObject>& message) {
    // An image row is the preview bubble's height for the message's stored preview URL (empty when
    // there is none) plus a fixed extra.
    return QDMessageImageBubble::bubbleSizeWithImagePreviewURLPath(
               message->valueForKey("imagePreviewURL").asString().value_or(""))
               .height +
           kImageBubbleExtraHeight;
}

// After store changes only the avatar is refreshed. The nick is left as it stands.
void QDXChirpyChatViewController::didApplyStoreChanges() { showPersonInHeader(false); }

// ---- Sending

void QDXChirpyChatViewController::willSendMessageOfKind(int kind) { QDHolloHelper::defaultHelper()->trackHolloAction(kind); }

void QDXChirpyChatViewController::sendItemInfo(const std::shared_ptr<NSObject>&) {
    // Both parts are needed. For the title "Lamp" and the path "/item/7" the text sent is "Lamp
    // /item/7".
    if (!itemTitle_ || !itemURLPath_) return;
    Messenger::sharedMessenger()->sendHolloTextOfSession(*itemTitle_ + " " + *itemURLPath_, session());
}

void QDXChirpyChatViewController::messageViewCellImageDidTapped(QDMessageViewCell*,
                                                                const std::optional<std::string>& imageURL) {
    // The tapped image is shown with this controller as its container.
    QDHolloHelper::defaultHelper()->viewImageWithImageURLContainerController(
        imageURL, std::static_pointer_cast<UIViewController>(shared_from_this()));
}

// ---- Picture sources

void QDXChirpyChatViewController::showImageActionSheet(const std::shared_ptr<NSObject>&) {
    showImageActionSheetAnimated(true);
}

void QDXChirpyChatViewController::showImageActionSheetAnimated(bool animated) {
    if (!messageInputView_) return;
    // Checked afresh each time the sheet is shown, and kept, because
    // actionSheetClickedButtonAtIndex maps indices by it.
    cameraOffered_ = UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceTypeCamera);
    std::vector<std::string> titles;
    if (cameraOffered_) titles.push_back(kCameraTitle);
    titles.push_back(kAlbumTitle);
    // The old sheet's delegate is cleared before it is replaced, so its late callbacks never reach
    // this controller.
    if (imageActionSheet_) imageActionSheet_->setDelegate({});
    imageActionSheet_ = std::make_shared<UIActionSheet>(
        "", std::static_pointer_cast<UIActionSheetDelegate>(weakSelf<QDXChirpyChatViewController>().lock()),
        std::nullopt, std::nullopt, titles);
    auto button = messageInputView_->imageButton();
    imageActionSheet_->showFromRectInViewAnimated(button->bounds(), button, animated);
}

void QDXChirpyChatViewController::actionSheetClickedButtonAtIndex(UIActionSheet*, int64_t buttonIndex) {
    // With a camera, index 0 is the camera and 1 the album. Without one, 0 is the album. Any other
    // index does nothing.
    if (buttonIndex == 0 && cameraOffered_) {
        openCamera();
    } else if (buttonIndex == (cameraOffered_ ? 1 : 0)) {
        toggleAlbum();
    }
}

void QDXChirpyChatViewController::actionSheetDidDismissWithButtonIndex(UIActionSheet* actionSheet, int64_t) {
    // Only the current sheet's dismissal clears the reference. A sheet that has been replaced is
    // ignored.
    if (imageActionSheet_.get() == actionSheet) imageActionSheet_.reset();
}

void QDXChirpyChatViewController::openCamera() {
    // Checked again when opening, and nothing happens without a camera.
    if (!UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceTypeCamera)) return;
    auto picker = std::make_shared<UIImagePickerController>();
    picker->setSourceType(UIImagePickerControllerSourceTypeCamera);
    picker->setMediaTypes({kUTTypeImage});
    picker->setNavigationBarHidden(true);
    picker->setShowsCameraControls(true);
    picker->setAllowsEditing(false);
    picker->setDelegate(
        std::static_pointer_cast<UIImagePickerControllerDelegate>(weakSelf<QDXChirpyChatViewController>().lock()));
    // The camera is shown modally and the album in a popover. The picker callbacks tell the two
    // apart by the popover's content.
    presentModalViewControllerAnimated(picker, true);
}

void QDXChirpyChatViewController::toggleAlbum() {
    // Tapping the album again while its popover shows closes it instead of opening a second one.
    if (popoverController_ && popoverController_->isPopoverVisible()) {
        popoverController_->dismissPopoverAnimated(true);
        popoverController_.reset();
        return;
    }
    if (!UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceTypePhotoLibrary) ||
        !messageInputView_) {
        return;
    }
    auto picker = std::make_shared<UIImagePickerController>();
    picker->setSourceType(UIImagePickerControllerSourceTypePhotoLibrary);
    picker->setMediaTypes({kUTTypeImage});
    picker->setAllowsEditing(false);
    picker->setDelegate(
        std::static_pointer_cast<UIImagePickerControllerDelegate>(weakSelf<QDXChirpyChatViewController>().lock()));
    popoverController_ = std::make_shared<UIPopoverController>(picker);
    popoverController_->setDelegate(
        std::static_pointer_cast<UIPopoverControllerDelegate>(weakSelf<QDXChirpyChatViewController>().lock()));
    auto button = messageInputView_->imageButton();
    popoverController_->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(button->bounds(), button,
                                                                                     UIPopoverArrowDirectionAny, true);
}

void QDXChirpyChatViewController::imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController* picker,
                                                                                     const Dictionary& info) {
    // Tracked as kind 2 before the image is read, so the action counts even when info holds no
    // original image.
    willSendMessageOfKind(2);
    auto image = info.get(UIImagePickerControllerOriginalImage).objectAs<UIImage>();
    if (image) Messenger::sharedMessenger()->sendHolloImageOfSessionAndProgressDelegate(image, session(), nullptr);
    // The album popover is closed if it holds this picker. Otherwise the picker was the modal
    // camera.
    if (popoverController_ && popoverController_->contentViewController().get() == picker) {
        popoverController_->dismissPopoverAnimated(false);
        popoverController_.reset();
    } else {
        dismissModalViewControllerAnimated(true);
    }
    // The table is refitted to the bar's current frame once the picker is gone.
    layoutMessageTableView();
}

void QDXChirpyChatViewController::imagePickerControllerDidCancel(UIImagePickerController* picker) {
    // The album's own cancel button closes its popover (it would otherwise do nothing).
    if (popoverController_ && popoverController_->contentViewController().get() == picker) {
        popoverController_->dismissPopoverAnimated(true);
        popoverController_.reset();
    } else {
        dismissModalViewControllerAnimated(true);
    }
    layoutMessageTableView();
}

void QDXChirpyChatViewController::popoverControllerDidDismissPopover(UIPopoverController* popover) {
    // A popover closed by a tap outside it is forgotten, so the next toggleAlbum opens a new one.
    if (popoverController_.get() == popover) popoverController_.reset();
}

// ---- Rotation

void QDXChirpyChatViewController::willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                          double duration) {
    // The rotation callbacks are passed on to the emoticon picker by hand.
    if (messageInputView_) {
        if (auto picker = messageInputView_->emoticonSelectionViewController()) {
            picker->willRotateToInterfaceOrientationDuration(orientation, duration);
        }
    }
}

void QDXChirpyChatViewController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                                   double duration) {
    if (!messageInputView_) return;
    if (auto picker = messageInputView_->emoticonSelectionViewController()) {
        picker->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    }
    // The bar is laid out first so its frame is settled before the table is fitted to it. The
    // table is fitted only while it is in a window.
    messageInputView_->setNeedsLayout();
    messageInputView_->layoutIfNeeded();
    if (messageTableView_ && messageTableView_->window()) layoutMessageTableView();
}

void QDXChirpyChatViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    if (!messageInputView_) return;
    if (auto picker = messageInputView_->emoticonSelectionViewController()) {
        picker->didRotateFromInterfaceOrientation(fromOrientation);
    }
    auto button = messageInputView_->imageButton();
    // A visible album popover is presented again from the button's new place, without animation.
    if (popoverController_ && popoverController_->isPopoverVisible()) {
        popoverController_->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(
            button->bounds(), button, UIPopoverArrowDirectionAny, false);
    }
    if (imageActionSheet_ && imageActionSheet_->isVisible()) {
        // The visible sheet's delegate is cleared before the sheet is dismissed, so the dismissal
        // reaches neither click handler. A new sheet is then shown unanimated at the button's new
        // place.
        auto sheet = imageActionSheet_;
        sheet->setDelegate({});
        sheet->dismissWithClickedButtonIndexAnimated(-1, false);
        imageActionSheet_.reset();
        showImageActionSheetAnimated(false);
    }
}

// ---- Login

void QDXChirpyChatViewController::didLogin() {
    hideLoginActivity();
    // The cached session is dropped, so session() looks it up again and the result becomes the
    // messenger's current hollo session. The message fetch is then dropped and the table reloaded.
    session_.reset();
    Messenger::sharedMessenger()->setCurrentHolloSession(session());
    dropFetchedResultsController();
    if (messageTableView_) messageTableView_->reloadData();
    // The store may be another one now: follow the partner's row there.
    if (headerView_) {
        showPersonInHeader(true);
        followPerson();
    }
}
