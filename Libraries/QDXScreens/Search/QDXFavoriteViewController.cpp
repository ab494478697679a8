/*
 * Shows one kind of favourites list under a custom header, with edit mode and server deletions
 * sent one at a time. The constructor builds the data source for the type and subscribes to the
 * badge notification, which only sets a reload flag. viewWillAppear installs the data source, runs
 * any pending reload and then places the table under the header. A selected row's index path is
 * remembered, and restorePosition scrolls back to it after each load of the list model. A deleted
 * row queues a (collect id, kind) pair; sendNextDeletion hands the pairs to the delete model one
 * by one, and each success or failure report posts the next send to the main run loop.
 */
#include "Libraries/QDXScreens/Search/QDXFavoriteViewController.h"

#include "Libraries/QDSDK/Classes/VOXRequest.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDNavigationController.h"
#include "Libraries/QDUI/Views/QDUserRefreshButton.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/Search/QDFavoriteDeleteItemModel.h"
#include "Libraries/QDXScreens/Search/QDShopSplitViewController.h"
#include "Libraries/QDXScreens/Search/QDXFavoriteDelegate.h"
#include "Platform/Foundation/NSDecimalNumber.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

// These names are what the button targets ("editButtonTouched:", "reload") and the delete model's
// selectors set in modelDidDeleteObjectAtIndexPath resolve to, so a renamed method must be renamed
// here too.
QD_REGISTER_CLASS(QDXFavoriteViewController, b) {
    b.initializer("initWithFavoriteType:", &QDXFavoriteViewController::initWithFavoriteType);
    b.selector("reloadData:", &QDXFavoriteViewController::reloadData);
    b.selector("reload", &QDXFavoriteViewController::reload);
    b.selector("editButtonTouched:", &QDXFavoriteViewController::editButtonTouched);
    b.selector("deleteItemSucceed:", &QDXFavoriteViewController::deleteItemSucceed);
    b.selector("deleteItemFailed:", &QDXFavoriteViewController::deleteItemFailed);
}

QDXFavoriteViewController::QDXFavoriteViewController(int32_t type)
    : favType_(type), favDataSource_(std::make_shared<QDFavoriteDataSource>(type)) {
    setVariableHeightRows(true);
    // The block holds only a weak reference, so the notification center never keeps the controller
    // alive; the returned token is kept so the destructor can remove exactly this observer.
    badgeObserver_ = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        kBadgeNotification, Value(), [weak = WeakRef<QDXFavoriteViewController>(this)](const std::shared_ptr<NSNotification>& note) {
            if (auto self = weak.lock()) self->reloadData(note);
        });
}

std::shared_ptr<QDXFavoriteViewController> QDXFavoriteViewController::initWithFavoriteType(int64_t type) {
    // The by-name initializer receives a 64-bit value and narrows it to the 32-bit type the
    // constructor stores.
    return std::make_shared<QDXFavoriteViewController>(int32_t(type));
}

QDXFavoriteViewController::~QDXFavoriteViewController() {
    // Each cleanup runs only when the object exists; clearing the action delegate leaves the
    // delete model with no delegate pointing at this controller once it is gone.
    if (badgeObserver_) NSNotificationCenter::defaultCenter()->removeObserver(badgeObserver_);
    if (favDeleteModel_) favDeleteModel_->setActionDelegate(nullptr);
}

const std::shared_ptr<QDXFavoriteDelegate>& QDXFavoriteViewController::favDelegate() {
    // Built on the first call and reused, so createDelegate hands the table the same delegate
    // every time.
    if (!favDelegate_) favDelegate_ = std::make_shared<QDXFavoriteDelegate>(this);
    return favDelegate_;
}

std::shared_ptr<UITableViewDelegate> QDXFavoriteViewController::createDelegate() { return favDelegate(); }

Value QDXFavoriteViewController::dataForUserTrack() const {
    // Type 1 is tracked as items; any other type value is tracked as shops.
    return Value(Dictionary{{"favorite_type", Value(favType_ == 1 ? "item_favorite" : "shop_favorite")}});
}

// Nothing reloads here; viewWillAppear reads and clears the flag, so several notifications while
// hidden cause a single reload.
void QDXFavoriteViewController::reloadData(const std::shared_ptr<NSObject>&) { isNeedReloadForUpdate_ = true; }

void QDXFavoriteViewController::reload() {
    // The list model is reset before the base reload so loading starts over from its first page.
    favDataSource_->favListModel()->reset();
    QDTableViewController::reload();
    // The spinner runs until modelDidFinishLoad or modelDidFailLoadWithError stops it for the list
    // model.
    if (refreshButton_) refreshButton_->startActivity();
}

void QDXFavoriteViewController::editButtonTouched(const std::shared_ptr<NSObject>&) {
    // Returns before touching the table when the view is not loaded.
    if (!isViewLoaded()) return;
    auto table = tableView();
    table->setEditingAnimated(!table->isEditing(), true);
    // The title is chosen after the toggle: entering edit mode shows the done title, leaving it
    // shows the localized edit title.
    if (editButton_) editButton_->setTitleForState(table->isEditing() ? kDoneTitle : NSLocalizedString(kEditTitle),
                                                   UIControlStateNormal);
}

// ---------------------------------------------------------------- view

void QDXFavoriteViewController::viewDidLoad() {
    // Base setup first, so tableView() exists before it is styled.
    QDTableViewController::viewDidLoad();
    setHeaderViewForFavType(favType_);
    auto table = tableView();
    // The page picture is a tile: the background view repeats it rather than stretching it.
    auto background = std::make_shared<UIImageView>(CGRectZero);
    // When the image is missing, the background view keeps its default colour.
    if (auto tile = UIImage::imageNamed(kPageBackgroundImageName))
        background->setBackgroundColor(UIColor::colorWithPatternImage(tile));
    table->setBackgroundView(background);
    // The table itself is clear, so the tiled background view shows through.
    table->setBackgroundColor(UIColor::clearColor());
}

void QDXFavoriteViewController::viewDidUnload() {
    QDTableViewController::viewDidUnload();
    // The header buttons go with the view; the null checks elsewhere cover the time until
    // viewDidLoad builds them again.
    refreshButton_.reset();
    editButton_.reset();
    // The action delegate is cleared while the view is gone; modelDidDeleteObjectAtIndexPath sets
    // it again before the next deletion.
    if (favDeleteModel_) favDeleteModel_->setActionDelegate(nullptr);
}

void QDXFavoriteViewController::setHeaderViewForFavType(int32_t type) {
    // The header is added to the root view, not used as the table's header, so placeTable has to
    // move the table below it.
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, kHeaderWidth, kHeaderHeight));
    if (auto tile = UIImage::imageNamed(kPageBackgroundImageName)) header->setBackgroundColor(UIColor::colorWithPatternImage(tile));
    header->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);

    auto title = std::make_shared<UILabel>(kHeaderTitleFrame);
    title->setBackgroundColor(UIColor::clearColor());
    title->setTextColor(QDXStyleSheet::globalColor("light136GrayColor"));
    title->setFont(QDXStyleSheet::globalFont("size24Font"));
    title->setTextAlignment(UITextAlignmentLeft);
    // Type 1 shows the items title; any other value shows the shops title.
    title->setText(type == 1 ? kItemsHeaderTitle : kShopsHeaderTitle);
    header->addSubview(title);

    auto lineImage = UIImage::imageNamed(kHeaderSeparatorImageName);
    // A missing separator image gives height 0, so the line sits at the header's bottom edge with
    // no height.
    const double lineHeight = lineImage ? lineImage->size().height : 0;
    auto line = std::make_shared<UIImageView>(lineImage);
    line->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    // With width 768 and inset 20 the line runs from x 20 and is 728 wide, starting at y = 64
    // minus its height.
    line->setFrame(CGRectMake(kHeaderSeparatorInset, kHeaderHeight - lineHeight, kHeaderWidth - 2 * kHeaderSeparatorInset,
                              lineHeight));
    header->addSubview(line);

    editButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    auto editImage = UIImage::imageNamed(kEditButtonImageName);
    editButton_->setBackgroundImageForState(editImage, UIControlStateNormal);
    editButton_->setBackgroundImageForState(UIImage::imageNamed(kEditButtonHighlightedImageName), UIControlStateHighlighted);
    const CGSize editSize = editImage ? editImage->size() : CGSizeZero;
    // Centred vertically: a 40-point-high image gives y = (64 - 40) / 2 = 12; a missing image
    // gives a zero-size frame.
    editButton_->setFrame(CGRectMake(kEditButtonX, (kHeaderHeight - editSize.height) / 2, editSize.width, editSize.height));
    editButton_->setTitleForState(NSLocalizedString(kEditTitle), UIControlStateNormal);
    // The 0–255 components are divided by 255 to get the 0–1 range the colour call takes.
    editButton_->setTitleColorForState(UIColor::colorWithRedGreenBlueAlpha(kEditTitleRed / 255.0, kEditTitleGreen / 255.0,
                                                                           kEditTitleBlue / 255.0, 1),
                                       UIControlStateNormal);
    editButton_->titleLabel()->setFont(UIFont::systemFontOfSize(kEditButtonFontSize));
    editButton_->addTargetActionForControlEvents(this, "editButtonTouched:", UIControlEventTouchUpInside);
    header->addSubview(editButton_);

    refreshButton_ = std::make_shared<QDUserRefreshButton>(kRefreshButtonFrame);
    refreshButton_->addTargetActionForControlEvents(this, "reload", UIControlEventTouchUpInside);
    header->addSubview(refreshButton_);
    // The header is rebuilt on every viewDidLoad, replacing both button fields.
    view()->addSubview(header);
}

void QDXFavoriteViewController::placeTable() {
    if (!isViewLoaded()) return;
    // Example: a view 1004 high puts the table at y 64 with height 940; the table's x and width
    // stay as they were.
    const double height = view()->bounds().size.height;
    CGRect frame = tableView()->frame();
    frame.origin.y = kHeaderHeight;
    frame.size.height = height - kHeaderHeight;
    tableView()->setFrame(frame);
}

void QDXFavoriteViewController::viewWillAppear(bool animated) {
    // The data source is set again on every appearance.
    setDataSource(favDataSource_);
    if (isNeedReloadForUpdate_) {
        // The flag is cleared before reload() so the reload runs once per batch of notifications.
        isNeedReloadForUpdate_ = false;
        reload();
    }
    QDTableViewController::viewWillAppear(animated);
    tableView()->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    // The table is placed last, after the base appearance handling.
    placeTable();
}

void QDXFavoriteViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    QDTableViewController::didRotateFromInterfaceOrientation(fromOrientation);
    // Rotation changes the view's height, so the table is placed under the header again.
    placeTable();
}

// ---------------------------------------------------------------- states

void QDXFavoriteViewController::overlayShown() {
    // A toggle while editing turns edit mode off and sets the button title back to the edit title.
    if (isViewLoaded() && tableView()->isEditing()) editButtonTouched(nullptr);
    // The button stays disabled until showModel(true) enables it again.
    if (editButton_) editButton_->setEnabled(false);
}

void QDXFavoriteViewController::showLoading(bool show) {
    QDTableViewController::showLoading(show);
    // Only showing an overlay changes the edit state; hiding it does nothing here.
    if (show) overlayShown();
}

void QDXFavoriteViewController::showEmpty(bool show) {
    QDTableViewController::showEmpty(show);
    if (show) overlayShown();
}

void QDXFavoriteViewController::showError(bool show) {
    QDTableViewController::showError(show);
    if (show) overlayShown();
}

void QDXFavoriteViewController::showModel(bool show) {
    QDTableViewController::showModel(show);
    // Only the list being shown enables editing again.
    if (show && editButton_) editButton_->setEnabled(true);
}

void QDXFavoriteViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    QDTableViewController::modelDidFinishLoad(model);
    // Loads of any other model skip restoring the position and stopping the spinner.
    if (model != favDataSource_->favListModel()) return;
    restorePosition();
    if (refreshButton_) refreshButton_->stopActivity();
}

void QDXFavoriteViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>& model,
                                                          const std::shared_ptr<NSError>& error) {
    QDTableViewController::modelDidFailLoadWithError(model, error);
    if (model == favDataSource_->favListModel() && refreshButton_) refreshButton_->stopActivity();
}

void QDXFavoriteViewController::restorePosition() {
    // Nothing to do unless a row was opened and the view is loaded.
    if (!selectedIndexPath_ || !isViewLoaded()) return;
    auto table = tableView();
    const int64_t rows = favDataSource_->tableViewNumberOfRowsInSection(table.get(), 0);
    if (rows <= 0) return;
    // Example: row 30 opened but only 21 rows loaded, so the else branch scrolls to row 20 at the
    // bottom and keeps the path; each later finished load tries again, and once row 30 exists it
    // is centred and the path cleared.
    if (selectedIndexPath_->row() < rows) {
        table->scrollToRowAtIndexPathAtScrollPositionAnimated(*selectedIndexPath_, UITableViewScrollPositionMiddle, false);
        selectedIndexPath_.reset();
    } else {
        table->scrollToRowAtIndexPathAtScrollPositionAnimated(NSIndexPath(0, rows - 1), UITableViewScrollPositionBottom,
                                                              true);
    }
}

// ---------------------------------------------------------------- opening

void QDXFavoriteViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                           const NSIndexPath& indexPath) {
    // Remembered for every selection, even when the object opens nothing.
    selectedIndexPath_ = indexPath;
    auto entry = std::dynamic_pointer_cast<QDFavoriteItem>(object);
    if (!entry) return;
    auto stack = UIViewControllerQDNavigationController::qdNavigationController(*this);
    if (!stack) return;
    // Items (type 1) open a detail screen whose class is looked up by name; when that class is
    // absent, nothing opens.
    if (entry->favoriteType() == 1) {
        Class home = NSClassFromString(kItemDetailHomeClass);
        if (!home) return;
        // The whole list model and the row are passed so the detail screen can page from this
        // entry.
        Value args[] = {Value(std::static_pointer_cast<NSObject>(favDataSource_->favListModel())), Value(indexPath.row())};
        // Pushed only when the selector returns a view controller.
        if (auto wrapped = performClassSelector(home, kWrappedDetailHomeSelector, args).objectAs<UIViewController>())
            stack->pushViewControllerWithTransitionStyle(wrapped, QDTransitionStyleSlideLeft);
        return;
    }
    // Every other type opens the shop screen for the entry's owner.
    auto shop = QDShopSplitViewController::init();
    shop->setSellerNick(entry->ownernick);
    shop->setSellerId(entry->ownerNumid);
    auto shopId = entry->num_iid();
    // A missing id leaves the shop id empty (nullopt) rather than a string.
    shop->setShopId(shopId ? std::optional<std::string>(shopId->stringValue()) : std::nullopt);
    stack->pushViewControllerWithTransitionStyle(shop, QDTransitionStyleSlideLeft);
    shop->setIsShopCollected(true);
}

// ---------------------------------------------------------------- deleting

void QDXFavoriteViewController::modelDidDeleteObjectAtIndexPath(const std::shared_ptr<Model>& model,
                                                                const std::shared_ptr<NSObject>& object,
                                                                const NSIndexPath& indexPath) {
    // Base handling first, so the row leaves the list before the server request is queued.
    QDTableViewController::modelDidDeleteObjectAtIndexPath(model, object, indexPath);
    auto entry = std::dynamic_pointer_cast<QDFavoriteItem>(object);
    if (!entry) return;
    // Built at the first deletion and reused after that.
    if (!favDeleteModel_) favDeleteModel_ = std::make_shared<QDFavoriteDeleteItemModel>();
    // Set on every deletion because viewDidUnload clears it.
    favDeleteModel_->setActionDelegate(self());
    favDeleteModel_->setActionFailedSelector("deleteItemFailed:");
    favDeleteModel_->setActionFinishedSelector("deleteItemSucceed:");
    // A missing collect id is queued as an empty string; the kind is "1" for items and "0" for any
    // other type.
    pendingDeletions_.emplace_back(entry->collectInfoId.value_or(""), favType_ == 1 ? "1" : "0");
    // While a request is on its way the pair only waits; the report of the current request starts
    // the next.
    if (!deletionOnItsWay_) sendNextDeletion();
}

void QDXFavoriteViewController::sendNextDeletion() {
    // An empty queue or a missing model ends the chain and clears the flag, so the next deletion
    // is sent at once.
    if (pendingDeletions_.empty() || !favDeleteModel_) {
        deletionOnItsWay_ = false;
        return;
    }
    // The pair is copied into the bindings, so pop_front below does not invalidate them.
    auto [infoId, type] = pendingDeletions_.front();
    pendingDeletions_.pop_front();
    // Set before sending, so a deletion made during the call is queued instead of sent twice.
    deletionOnItsWay_ = true;
    favDeleteModel_->deleteFavoriteItemType(infoId, type);
}

void QDXFavoriteViewController::deleteItemSucceed(const std::shared_ptr<VOXRequest>&) {
    if (isViewLoaded()) tableView()->setNeedsDisplay();
    // The delete model takes the next deletion once this report has ended.
    NSRunLoop::mainRunLoop()->post([weak = weakSelf<QDXFavoriteViewController>()] {
        if (auto self = weak.lock()) self->sendNextDeletion();
    });
}

void QDXFavoriteViewController::deleteItemFailed(const std::shared_ptr<VOXRequest>&) {
    NSRunLoop::mainRunLoop()->post([weak = weakSelf<QDXFavoriteViewController>()] {
        auto self = weak.lock();
        if (!self) return;
        // The queue keeps going after a failure, so later deletions are still sent.
        self->sendNextDeletion();
        // The entry is still a favourite: show the list as the server keeps it.
        self->reload();
    });
}
