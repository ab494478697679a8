/*
 * Drives the cart's order confirmation screen. initWithCartIds gives the screen a data source
 * holding the cart ids and subscribes it to the reload notification. loadView then builds a fixed
 * header (title, total, address, two buttons, failure prompt) above a table placed at kTableY, and
 * the table's delegate draws the sections for each seller. Load results arrive through
 * modelDidFinishLoad and the show* overrides, which refresh the header from the data source's
 * helper and lay a backdrop behind the error and empty views. Button taps lead to the address
 * book, the new-address form or the create-order model; the model's success and failure selectors
 * call back here by name.
 */
#include "Libraries/QDXScreens/Cart/Screen/QDXCartConfirmViewController.h"

#include "Libraries/QDSDK/Classes/Models/QDShippingAddress.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDSDK/Classes/VOXRequest.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Libraries/QDUI/Views/QDNotificationCountView.h"
#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UILabel+QDAdditions.h"
#include "Libraries/QDXScreens/Account/QDCartConfirmAddressDatasource.h"
#include "Libraries/QDXScreens/Account/QDXAddNewAddressViewController.h"
#include "Libraries/QDXScreens/Account/QDXAddressViewController.h"
#include "Libraries/QDXScreens/Cart/QDAddressModel.h"
#include "Libraries/QDXScreens/Cart/QDBuildCartOrderModel.h"
#include "Libraries/QDXScreens/Cart/QDCreateCartOrderModel.h"
#include "Libraries/QDXScreens/Cart/Screen/QDCartConfirmHelper.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartConfirmDataSource.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartConfirmDelegate.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartPictures.h"
#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

// Buttons, the notification, the create model and the address chooser all reach these methods by
// selector string. Each name here must match exactly the string used in the matching addTarget,
// setAction or observer call.
QD_REGISTER_CLASS(QDXCartConfirmViewController, b) {
    b.initializer("initWithCartIds:", &QDXCartConfirmViewController::initWithCartIds);
    b.selector("refreshDisplayWithReloadAddress:", &QDXCartConfirmViewController::refreshDisplayWithReloadAddress);
    b.selector("refreshHeaderView", &QDXCartConfirmViewController::refreshHeaderView);
    b.selector("shouldreloadOrderBuildInformation:", &QDXCartConfirmViewController::shouldreloadOrderBuildInformation);
    b.selector("otherAddressActionButtonClicked:", &QDXCartConfirmViewController::otherAddressActionButtonClicked);
    b.selector("haveSelectedAddress:", &QDXCartConfirmViewController::haveSelectedAddress);
    b.selector("newAddressButtonClicked:", &QDXCartConfirmViewController::newAddressButtonClicked);
    b.selector("goBack", &QDXCartConfirmViewController::goBack);
    b.selector("confirmBuyButtonClicked:", &QDXCartConfirmViewController::confirmBuyButtonClicked);
    b.selector("createCartOrderSucceed:", &QDXCartConfirmViewController::createCartOrderSucceed);
    b.selector("createCartOrderFailed:", &QDXCartConfirmViewController::createCartOrderFailed);
}

namespace {

constexpr double kConfirmTotalCaptionFontSize = 14;
constexpr double kConfirmTotalFontSize = 16;
constexpr double kConfirmAddressCaptionFontSize = 16;
constexpr double kConfirmAddressFontSize = 14;
constexpr double kConfirmButtonFontSize = 18;
constexpr double kConfirmOtherAddressFontSize = 14;
constexpr UIEdgeInsets kConfirmButtonTitleInsets{0, 0, 1, 0};
constexpr UIEdgeInsets kConfirmNoCapInsets{0, 0, 0, 0};
constexpr int32_t kConfirmPayAction = 1;

// Channel values are given as 0–255 and scaled to the 0–1 range the colour call takes; for
// example, 255 becomes 1.0.
std::shared_ptr<UIColor> confirmRGB(double r, double g, double b) {
    return UIColor::colorWithRedGreenBlueAlpha(r / 255, g / 255, b / 255, 1);
}



// Both states get images made with the same cap insets. The flexible left margin keeps the button
// at the same distance from the right edge as the header widens.
std::shared_ptr<UIButton> confirmHeaderButton(const char* normal, const char* highlighted, const UIEdgeInsets& caps) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setBackgroundImageForState(QDXCartPictures::resizableImageNamed(normal, caps), UIControlStateNormal);
    button->setBackgroundImageForState(QDXCartPictures::resizableImageNamed(highlighted, caps), UIControlStateHighlighted);
    button->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    return button;
}

}  // namespace

// Clearing the create model's delegate and removing the observer added in initWithCartIds stops
// finish, fail or reload callbacks from reaching this object after it is destroyed.
QDXCartConfirmViewController::~QDXCartConfirmViewController() {
    if (createModel_) createModel_->setActionDelegate(nullptr);
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<QDXCartConfirmViewController> QDXCartConfirmViewController::initWithCartIds(
    const std::vector<std::string>& cartIds) {
    // The cart ids are stored before anything loads. Variable-height rows are switched on so the
    // delegate can give each row its own height.
    auto screen = std::make_shared<QDXCartConfirmViewController>();
    screen->cartConfirmDataSource_ = std::make_shared<QDXCartConfirmDataSource>();
    screen->cartConfirmDataSource_->setCartIds(cartIds);
    screen->setVariableHeightRows(true);
    // The observer stays registered for the screen's whole life, even while another panel covers
    // it. It is removed only in the destructor.
    NSNotificationCenter::defaultCenter()->addObserverSelectorNameObject(screen, "shouldreloadOrderBuildInformation:",
                                                                         kReloadNotification);
    return screen;
}

// ----- header

const std::shared_ptr<QDUserPromptView>& QDXCartConfirmViewController::createOrderErrorView() {
    // The prompt is added to the header only if the header already exists. If it was made earlier,
    // setHeaderView adds it itself.
    if (!createOrderErrorView_) {
        createOrderErrorView_ = std::make_shared<QDUserPromptView>(CGRectMake(kPromptOrigin.x, kPromptOrigin.y, 0, 0));
        createOrderErrorView_->setPromptViewString(NSLocalizedString(kCreateFailedText));
        createOrderErrorView_->setHidden(true);
        if (headerView_) headerView_->addSubview(createOrderErrorView_);
    }
    return createOrderErrorView_;
}

const std::shared_ptr<UIImageView>& QDXCartConfirmViewController::tableOverbg() {
    // The backdrop is made once from the same picture as the table background, and is then reused
    // for every error and empty state.
    if (!tableOverbg_) tableOverbg_ = std::make_shared<UIImageView>(QDXCartPictures::resizableImageNamed(kBackgroundImageName, kConfirmNoCapInsets));
    return tableOverbg_;
}

// Each call makes a new header and labels and replaces headerView_. The two buttons and the prompt
// are reused, so a second call moves them onto the new header instead of duplicating them. The
// header's height is the natural height of its picture; its width is the view's current width.
void QDXCartConfirmViewController::setHeaderView() {
    const double width = view()->bounds().size.width;
    const double height = QDXCartPictures::imageSizeNamed(kHeaderImageName).height;
    const auto grey = QDXStyleSheet::globalColor("light136GrayColor");

    auto header = std::make_shared<UIImageView>(QDXCartPictures::resizableImageNamed(kHeaderImageName, kConfirmNoCapInsets));
    header->setFrame(CGRectMake(0, 0, width, height));
    header->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    header->setUserInteractionEnabled(true);
    headerView_ = header;

    // The rule spans the width minus a 20-point margin on each side. For example, a 768-wide view
    // gives a 728-point line starting at x=20.
    auto rule = std::make_shared<UIView>(CGRectMake(kHeaderMargin, kRuleY, width - 2 * kHeaderMargin, 1));
    rule->setBackgroundColor(confirmRGB(234, 227, 182));
    rule->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
    header->addSubview(rule);

    header->addSubview(UILabelQDAdditions::initWithFrameTextFontTextColorTextAligment(
        kTitleFrame, kTitleText, QDXStyleSheet::globalFont("size24Font"), grey, UITextAlignmentLeft));
    // The caption and the amount share the top half of the header. The right-aligned caption ends
    // at 435 and the amount starts at 448.
    header->addSubview(UILabelQDAdditions::initWithFrameTextFontTextColorTextAligment(
        CGRectMake(kTotalCaptionX, 0, kTotalCaptionWidth, height / 2), kTotalCaption,
        UIFont::boldSystemFontOfSize(kConfirmTotalCaptionFontSize), grey, UITextAlignmentRight));
    totalPrice_ = UILabelQDAdditions::initWithFrameTextFontTextColorTextAligment(
        CGRectMake(kTotalPriceX, 0, kTotalPriceWidth, height / 2), "", UIFont::systemFontOfSize(kConfirmTotalFontSize),
        confirmRGB(255, 71, 4), UITextAlignmentLeft);
    header->addSubview(totalPrice_);
    header->addSubview(UILabelQDAdditions::initWithFrameTextFontTextColorTextAligment(
        kAddressCaptionFrame, kAddressCaption, UIFont::systemFontOfSize(kConfirmAddressCaptionFontSize), grey,
        UITextAlignmentLeft));
    addressLabel_ = UILabelQDAdditions::initWithFrameTextFontTextColorTextAligment(
        kAddressFrame, "", UIFont::systemFontOfSize(kConfirmAddressFontSize), grey, UITextAlignmentLeft);
    header->addSubview(addressLabel_);

    // On reuse the button keeps the frame from its first build, and the flexible left margin holds
    // it at the right.
    if (!confirmButton_) {
        confirmButton_ = confirmHeaderButton(kConfirmImageName, kConfirmHighlightedImageName, kConfirmCapInsets);
        const CGSize size = QDXCartPictures::imageSizeNamed(kConfirmImageName);
        // The button sits against the right margin. For example, a 768-wide view and a 130-wide
        // image give x = 768 − 130 − 20 = 618.
        confirmButton_->setFrame(CGRectMake(width - size.width - kHeaderMargin, kConfirmY, size.width, size.height));
        confirmButton_->setTitleForState(NSLocalizedString(kConfirmTitle), UIControlStateNormal);
        confirmButton_->setTitleColorForState(UIColor::whiteColor(), UIControlStateNormal);
        confirmButton_->titleLabel()->setFont(UIFont::systemFontOfSize(kConfirmButtonFontSize));
        confirmButton_->setTitleEdgeInsets(kConfirmButtonTitleInsets);
        confirmButton_->addTargetActionForControlEvents(this, "confirmBuyButtonClicked:", UIControlEventTouchUpInside);
    }
    header->addSubview(confirmButton_);

    if (!otherAddressButton_) {
        otherAddressButton_ =
            confirmHeaderButton(kOtherAddressImageName, kOtherAddressHighlightedImageName, kOtherAddressCapInsets);
        // This button takes the confirm button's width instead of its own image's, so the two
        // right edges line up. Its height still comes from its own image.
        const double buttonWidth = confirmButton_->frame().size.width;
        otherAddressButton_->setFrame(CGRectMake(width - buttonWidth - kHeaderMargin, kOtherAddressY, buttonWidth,
                                                 QDXCartPictures::imageSizeNamed(kOtherAddressImageName).height));
        otherAddressButton_->setTitleForState(NSLocalizedString(kOtherAddressTitle), UIControlStateNormal);
        otherAddressButton_->setTitleColorForState(grey, UIControlStateNormal);
        otherAddressButton_->titleLabel()->setFont(QDFont::fzltFontOfSize(kConfirmOtherAddressFontSize));
        otherAddressButton_->addTargetActionForControlEvents(this, "otherAddressActionButtonClicked:",
                                                             UIControlEventTouchUpInside);
    }
    header->addSubview(otherAddressButton_);

    // If headerView_ is already set, the getter both makes the prompt and adds it to the new
    // header.
    if (createOrderErrorView_) header->addSubview(createOrderErrorView_);
    else createOrderErrorView();
    view()->addSubview(header);
}

void QDXCartConfirmViewController::refreshDisplayWithReloadAddress(bool reloadAddress) {
    // A reload starts the load again; the header is refreshed now with the current values and
    // again from modelDidFinishLoad.
    if (reloadAddress) reload();
    refreshHeaderView();
}

void QDXCartConfirmViewController::refreshHeaderView() {
    // The labels do not exist before setHeaderView has run, hence the null checks. The helper's
    // strings are shown unchanged.
    const auto& helper = cartConfirmDataSource_->cartConfirmHelper();
    if (totalPrice_) totalPrice_->setText(helper->totalPricee());
    if (addressLabel_) addressLabel_->setText(helper->selectedAddress());
}

// ----- screen

void QDXCartConfirmViewController::loadView() {
    // The base creates the view and the table, so view() and tableView() are usable only after
    // this call.
    QDTableViewController::loadView();
    view()->setClipsToBounds(true);
    setHeaderView();
    auto table = tableView();
    // The table draws the background picture behind clear cells and shows no separators.
    table->setBackgroundView(std::make_shared<UIImageView>(QDXCartPictures::resizableImageNamed(kBackgroundImageName, kConfirmNoCapInsets)));
    table->setBackgroundColor(UIColor::clearColor());
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
}

void QDXCartConfirmViewController::viewWillAppear(bool animated) {
    QDTableViewController::viewWillAppear(animated);
    // The data source is attached on every appearance, not at creation. The table is laid out
    // again each time, because the header takes the top kTableY points.
    setDataSource(cartConfirmDataSource_);
    layOutTable();
    if (createOrderErrorView_) createOrderErrorView_->setHidden(true);
}

void QDXCartConfirmViewController::willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                           double duration) {
    QDTableViewController::willRotateToInterfaceOrientationDuration(orientation, duration);
    layOutTable();
}

// The table starts under the header and fills the rest of the view, keeping its x and width. For
// example, a 1004-high view gives a 862-high table at y=142.
void QDXCartConfirmViewController::layOutTable() {
    auto table = tableView();
    CGRect frame = table->frame();
    frame.origin.y = kTableY;
    frame.size.height = view()->bounds().size.height - kTableY;
    table->setFrame(frame);
}

void QDXCartConfirmViewController::reload() {
    // A queue that has run to its end starts nothing more until it is reset.
    cartConfirmDataSource_->queneModel()->reset();
    QDTableViewController::reload();
}

// Returns the whole view, header included. placeBackdrop sizes the backdrop with this same
// rectangle.
CGRect QDXCartConfirmViewController::rectForOverlayView() { return view()->bounds(); }

std::shared_ptr<UITableViewDelegate> QDXCartConfirmViewController::createDelegate() {
    // The delegate is given this controller and supplies the row heights and the headers for each
    // seller.
    return std::make_shared<QDXCartConfirmDelegate>(this);
}

void QDXCartConfirmViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    // The base runs first so the table's data is current before the header reads the helper.
    // Passing false avoids a reload, which would finish a load again and call back here endlessly.
    QDTableViewController::modelDidFinishLoad(model);
    // A failed create spoke of the orders as they were: the orders loaded now start clean.
    if (createOrderErrorView_) createOrderErrorView_->setHidden(true);
    refreshDisplayWithReloadAddress(false);
}

void QDXCartConfirmViewController::placeBackdrop(bool show, const std::shared_ptr<UIView>& overlay) {
    // With no overlay, or an overlay not yet in a view, a show acts as a hide: the backdrop is
    // removed if it exists. Index 0 puts the backdrop behind every other subview of that
    // superview.
    auto place = overlay ? overlay->superview() : nullptr;
    if (show && place) {
        const auto& backdrop = tableOverbg();
        backdrop->setFrame(rectForOverlayView());
        place->insertSubviewAtIndex(backdrop, 0);
    } else if (tableOverbg_) {
        tableOverbg_->removeFromSuperview();
    }
}

void QDXCartConfirmViewController::showModel(bool show) {
    // Showing the model removes any backdrop left by an error or empty state, whatever the value
    // of show.
    if (tableOverbg_) tableOverbg_->removeFromSuperview();
    QDTableViewController::showModel(show);
}

void QDXCartConfirmViewController::showError(bool show) {
    // The base runs first so the error view is already in its superview when the backdrop is
    // placed under it.
    QDTableViewController::showError(show);
    placeBackdrop(show, errorView());
}

void QDXCartConfirmViewController::showEmpty(bool show) {
    QDTableViewController::showEmpty(show);
    placeBackdrop(show, emptyView());
}

// Each service code handled here must also be handled in actionButtonTitleForError, so the
// button's title matches the action it triggers.
std::string QDXCartConfirmViewController::selectorForError(const std::shared_ptr<NSError>& error) {
    const auto code = QDXCartConfirmDataSource::serviceErrorCode(error);
    if (code == QDAddressModel::kAddressEmptyCode) return "newAddressButtonClicked:";
    if (code == QDXCartConfirmDataSource::kBuyerStatusErrorCode) return "goBack";
    return QDTableViewController::selectorForError(error);
}

std::string QDXCartConfirmViewController::actionButtonTitleForError(const std::shared_ptr<NSError>& error) {
    const auto code = QDXCartConfirmDataSource::serviceErrorCode(error);
    if (code == QDAddressModel::kAddressEmptyCode) return kNewAddressTitle;
    if (code == QDXCartConfirmDataSource::kBuyerStatusErrorCode) return kGoBackTitle;
    return QDTableViewController::actionButtonTitleForError(error);
}

// ----- actions

void QDXCartConfirmViewController::shouldreloadOrderBuildInformation(const std::shared_ptr<NSObject>&) { reload(); }

void QDXCartConfirmViewController::otherAddressActionButtonClicked(const std::shared_ptr<NSObject>&) {
    // The click is recorded before anything else, even when no step controller is found and
    // nothing opens.
    QDXPage::ctrlClickedOnPage(kPageClickChangeAddress, Value(kTrackedPageName));
    auto book = QDXAddressViewController::init();
    // The chooser wraps the book's own address model and reports the chosen address to this screen
    // by selector name.
    auto chooser = QDCartConfirmAddressDatasource::initWithAddressModel(book->addressModel());
    chooser->setAddressSelectedDelegate(self());
    book->setAddressDataSource(chooser);
    if (auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this))
        steps->pushViewControllerAnimated(book, true);
    if (createOrderErrorView_) createOrderErrorView_->setHidden(true);
}

void QDXCartConfirmViewController::haveSelectedAddress(const std::shared_ptr<QDShippingAddress>& address) {
    // A null address is ignored and nothing changes.
    if (!address) return;
    // The new address is stored and shown in the header before any request is sent.
    cartConfirmDataSource_->addRessModel()->setSelectedAddress(address);
    refreshHeaderView();
    auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this);
    // Pops only when something else (the address book) is the step controller's vozViewController;
    // if this screen is on top, it stays.
    if (steps && steps->vozViewController().get() != this) steps->popViewControllerAnimated(true);
    const auto& build = cartConfirmDataSource_->buildModel();
    // A build still under way answers for the address shown before: it must not count.
    QDRequestModelSupport::detachRequest(build->request());
    // The orders are built again for the same items, joined by commas, with no cart type. For
    // example, {"11","12"} becomes "11,12".
    build->addressId = address->deliverId;
    build->buildOrderWithCartItemIdsAddressIdCartType(QDDataItem::joined(build->itemIds, ","), address->deliverId,
                                                      std::nullopt);
}

// The form opens with a null address, that is, for a new one. Outside step panels nothing opens.
void QDXCartConfirmViewController::newAddressButtonClicked(const std::shared_ptr<NSObject>&) {
    if (auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this))
        steps->pushViewControllerAnimated(QDXAddNewAddressViewController::initWithShippingAddress(nullptr), true);
}

void QDXCartConfirmViewController::goBack() {
    auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this);
    // Does nothing unless this screen is the step controller's vozViewController.
    if (steps && steps->vozViewController().get() == this) steps->popToRootViewControllerAnimated(true);
}

void QDXCartConfirmViewController::confirmBuyButtonClicked(const std::shared_ptr<NSObject>&) {
    QDXPage::ctrlClickedOnPage(kPageClickPay, Value(kTrackedPageName));
    // The model is made on the first tap and then reused. Its selector names must match the ones
    // registered above.
    if (!createModel_) {
        createModel_ = std::make_shared<QDCreateCartOrderModel>();
        createModel_->setActionDelegate(self());
        createModel_->setActionFinishedSelector("createCartOrderSucceed:");
        createModel_->setActionFailedSelector("createCartOrderFailed:");
    }
    // The orders are being created: a second tap would create them twice.
    if (QDRequestModelSupport::isBusy(*createModel_, createModel_->request())) return;
    const auto& build = cartConfirmDataSource_->buildModel();
    // With no selected address, the address id is sent as nullopt and the call still goes out. The
    // order items and hidden attributes are those of the last build.
    auto address = cartConfirmDataSource_->addRessModel()->selectedAddress();
    createModel_->createOrderWithCartTypeCartItemsAddressIdOrderHiddenAttributes(
        std::nullopt, build->cartOrderItems, address ? address->deliverId : std::nullopt,
        build->cartAllOrderHiddenAttributes);
}

void QDXCartConfirmViewController::createCartOrderSucceed(const std::shared_ptr<NSObject>&) {
    // This strong reference keeps the controller alive through the hand-off and the pop below,
    // which removes it from the step panels.
    auto keep = self<QDXCartConfirmViewController>();
    QDXCoinwellUtility::gotoCoinwellForOrderIdsFromControllerToUrlActionFortiva(
        createModel_ ? createModel_->coinwellOrderIds : std::vector<std::string>{}, keep, std::nullopt,
        kConfirmPayAction, true);
    // The panels are popped without animation, after the hand-off has started.
    if (auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this))
        steps->popToRootViewControllerAnimated(false);
    // The badge change is the negative number of cart ids sent to the screen; for example, three
    // ids send −3.
    const auto ordered = int32_t(cartConfirmDataSource_->cartIds().size());
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
        kBadgeNotification, Value(), QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(-1, -ordered, false));
}

void QDXCartConfirmViewController::createCartOrderFailed(const std::shared_ptr<NSObject>& request) {
    // A sender that is not a request gives a null error.
    auto sent = std::dynamic_pointer_cast<VOXRequest>(request);
    std::shared_ptr<NSError> error = sent ? sent->responseError() : nullptr;
    if (QDXCartConfirmDataSource::serviceErrorCode(error) == QDAddressModel::kAddressEmptyCode) {
        // Nothing can be bought without an address: the form that makes one (where the
        // no-address view's "新建收货地址" leads), not a message to try again.
        if (createOrderErrorView_) createOrderErrorView_->setHidden(true);
        newAddressButtonClicked(nullptr);
        return;
    }
    // Any other failure shows the prompt; it is made here on first use.
    createOrderErrorView()->setHidden(false);
}
