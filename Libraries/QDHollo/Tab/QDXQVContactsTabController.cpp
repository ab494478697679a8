/*
 * Switches the area under two top buttons between the contacts list and the recent-contacts list,
 * each a child controller made on first use by its getter. showList swaps the shown list's view
 * into the container and sends it and the list it replaces their appearance calls by hand,
 * recording the list in shownList_ and the tab in currentTab_. Later appearance calls go only to
 * the list of currentTab_, while rotation calls go to every list that exists. viewDidUnload drops
 * the lists, so the next viewDidLoad makes them again.
 */
#include "Libraries/QDHollo/Tab/QDXQVContactsTabController.h"

#include <cmath>

#include "Libraries/QDHollo/Contacts/QDXChirpyRecentContactListViewController.h"
#include "Libraries/QDHollo/Contacts/QDChirpyListStyle.h"
#include "Libraries/QDHollo/Tab/QDXQVContactsListViewController.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDSplitViewController.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"

// The buttons call showContactsList and showRecentContactsList by these registered names, so a
// renamed selector here silently stops the taps.
QD_REGISTER_CLASS(QDXQVContactsTabController, b) {
    b.selector("showContactsList", &QDXQVContactsTabController::showContactsList);
    b.selector("showRecentContactsList", &QDXQVContactsTabController::showRecentContactsList);
    b.property("currentTab", &QDXQVContactsTabController::currentTab, &QDXQVContactsTabController::setCurrentTab);
}

// Returns a reference to the member, and after viewDidUnload resets it the next call makes and
// adds a new child.
const std::shared_ptr<QDXQVContactsListViewController>& QDXQVContactsTabController::contactsListViewController() {
    if (!contactsListViewController_) {
        contactsListViewController_ = std::make_shared<QDXQVContactsListViewController>();
        UIViewControllerQDAdditions::addQdChildViewController(*this, contactsListViewController_);
    }
    return contactsListViewController_;
}

const std::shared_ptr<QDXChirpyRecentContactListViewController>&
QDXQVContactsTabController::recentContactListViewController() {
    if (!recentContactListViewController_) {
        recentContactListViewController_ = std::make_shared<QDXChirpyRecentContactListViewController>();
        UIViewControllerQDAdditions::addQdChildViewController(*this, recentContactListViewController_);
    }
    return recentContactListViewController_;
}

void QDXQVContactsTabController::loadView() {
    // Starts two buttons wide (2 * 128 = 256) and 704 tall; the autoresizing mask and layoutViews
    // then fit everything to the real bounds.
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 2 * kButtonWidth, 704));
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(root);
}

void QDXQVContactsTabController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(chirpyListBackground());
    // Made with a zero frame; layoutViews below must size it before showList uses its bounds for
    // the first list.
    containerView_ = std::make_shared<UIView>(CGRectZero);
    containerView_->setBackgroundColor(chirpyListBackground());
    view()->addSubview(containerView_);
    contactsButton_ = std::make_shared<UIButton>(CGRectMake(0, 0, kButtonWidth, kButtonHeight));
    contactsButton_->addTargetActionForControlEvents(this, "showContactsList", UIControlEventTouchUpInside);
    view()->addSubview(contactsButton_);
    recentContactsButton_ = std::make_shared<UIButton>(CGRectMake(kButtonWidth, 0, kButtonWidth, kButtonHeight));
    recentContactsButton_->addTargetActionForControlEvents(this, "showRecentContactsList", UIControlEventTouchUpInside);
    view()->addSubview(recentContactsButton_);
    layoutViews();
    // currentTab_ starts on the recent list unless setCurrentTab was called before the view
    // loaded.
    if (currentTab_ == kContactsTab) showContactsList();
    else showRecentContactsList();
}

void QDXQVContactsTabController::viewDidUnload() {
    UIViewController::viewDidUnload();
    containerView_.reset();
    contactsButton_.reset();
    recentContactsButton_.reset();
    // The children are detached and reset, and shownList_ cleared, so showList never treats a list
    // from the old view as the one shown.
    if (contactsListViewController_) UIViewControllerQDAdditions::removeQdChildViewController(*this, contactsListViewController_);
    if (recentContactListViewController_) UIViewControllerQDAdditions::removeQdChildViewController(*this, recentContactListViewController_);
    contactsListViewController_.reset();
    recentContactListViewController_.reset();
    shownList_.reset();
}

void QDXQVContactsTabController::layoutViews() {
    // Rotation can call this before viewDidLoad or after viewDidUnload, when the buttons and
    // container are null.
    if (!isViewLoaded() || !containerView_) return;
    const CGSize size = view()->bounds().size;
    // The right button takes the leftover width, so both always fill the row: width 321 gives 160
    // and 161.
    const double half = std::floor(size.width / 2);
    containerView_->setFrame(CGRectMake(0, kButtonHeight, size.width, size.height - kButtonHeight));
    contactsButton_->setFrame(CGRectMake(0, 0, half, kButtonHeight));
    recentContactsButton_->setFrame(CGRectMake(half, 0, size.width - half, kButtonHeight));
    // Only the shown list is resized here; the other gets the container's bounds at its next
    // showList.
    if (shownList_ && shownList_->isViewLoaded()) shownList_->view()->setFrame(containerView_->bounds());
}

void QDXQVContactsTabController::showContactsList() {
    // The click is logged before the load check, so a call without a loaded view still logs but
    // changes neither buttons nor currentTab_.
    QDXPage::ctrlClickedOnPage(
        kContactsClick, Value(std::static_pointer_cast<NSObject>(UIViewControllerQDSplitViewController::qdSplitViewController(*this))));
    if (!isViewLoaded()) return;
    contactsButton_->setImageForState(URLImageResponse::cachedImageForURL(kContactsSelectedImageURL), UIControlStateNormal);
    recentContactsButton_->setImageForState(URLImageResponse::cachedImageForURL(kRecentImageURL), UIControlStateNormal);
    showList(contactsListViewController(), recentContactListViewController_, kContactsTab);
}

void QDXQVContactsTabController::showRecentContactsList() {
    QDXPage::ctrlClickedOnPage(kRecentContactsClick, Value(weakSelf<QDXQVContactsTabController>().lock()));
    if (!isViewLoaded()) return;
    contactsButton_->setImageForState(URLImageResponse::cachedImageForURL(kContactsImageURL), UIControlStateNormal);
    recentContactsButton_->setImageForState(URLImageResponse::cachedImageForURL(kRecentSelectedImageURL),
                                            UIControlStateNormal);
    showList(recentContactListViewController(), contactsListViewController_, kRecentContactsTab);
}

// Automatic forwarding is off, so these calls are the only appearance events the lists get.
// Tapping the tab already shown removes and re-adds the same view and sends it willAppear and
// didAppear again with no disappear calls.
void QDXQVContactsTabController::showList(const std::shared_ptr<UIViewController>& list,
                                          const std::shared_ptr<UIViewController>& other, int64_t tab) {
    // other is null until its getter first runs, and it only gets disappear calls when it is the
    // list now in the container.
    const bool otherShown = other && shownList_ == other;
    if (otherShown) other->viewWillDisappear(false);
    // Every subview goes, so the container holds exactly one list view afterwards.
    for (const auto& subview : containerView_->subviews()) subview->removeFromSuperview();
    if (otherShown) other->viewDidDisappear(false);
    // The frame is set before viewWillAppear so the list lays out at the container's size.
    list->view()->setFrame(containerView_->bounds());
    list->viewWillAppear(false);
    containerView_->addSubview(list->view());
    list->viewDidAppear(false);
    shownList_ = list;
    currentTab_ = tab;
}

// Can return null when the tab's list was never made, which is why each caller checks it.
std::shared_ptr<UIViewController> QDXQVContactsTabController::currentList() const {
    if (currentTab_ == kContactsTab) return contactsListViewController_;
    return recentContactListViewController_;
}

void QDXQVContactsTabController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    layoutViews();
    if (auto list = currentList()) list->viewWillAppear(animated);
}

void QDXQVContactsTabController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    if (auto list = currentList()) list->viewDidAppear(animated);
}

void QDXQVContactsTabController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    if (auto list = currentList()) list->viewWillDisappear(animated);
}

void QDXQVContactsTabController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    if (auto list = currentList()) list->viewDidDisappear(animated);
}

void QDXQVContactsTabController::willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                          double duration) {
    UIViewController::willRotateToInterfaceOrientationDuration(orientation, duration);
    // Both existing lists get rotation calls, so the hidden one is already in the new orientation
    // when it is shown.
    for (const auto& list : {std::static_pointer_cast<UIViewController>(contactsListViewController_),
                             std::static_pointer_cast<UIViewController>(recentContactListViewController_)})
        if (list) list->willRotateToInterfaceOrientationDuration(orientation, duration);
}

void QDXQVContactsTabController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                                   double duration) {
    UIViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    // Laying out first gives the shown list its new container bounds before it animates its own
    // rotation.
    layoutViews();
    for (const auto& list : {std::static_pointer_cast<UIViewController>(contactsListViewController_),
                             std::static_pointer_cast<UIViewController>(recentContactListViewController_)})
        if (list) list->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
}

void QDXQVContactsTabController::didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    UIViewController::didRotateFromInterfaceOrientation(fromOrientation);
    for (const auto& list : {std::static_pointer_cast<UIViewController>(contactsListViewController_),
                             std::static_pointer_cast<UIViewController>(recentContactListViewController_)})
        if (list) list->didRotateFromInterfaceOrientation(fromOrientation);
}
