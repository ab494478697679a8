/*
 * Runs the cart screen as a table controller. It registers its callable methods by name, builds a
 * header of buttons and labels above the table, and drives the table through one
 * QDXCartListDataSource whose cart helper it shares with the QDXCartListDelegate. Taps on
 * selection and on the header change the helper, then refreshDisplayNeedReload(false) redraws the
 * rows and header from it. Deletions, moves and quantity changes go through change models that are
 * made on first use. Their finished and failed selectors call back here with the request, and the
 * cartId sent in that request finds the visible row and the entry in the model. Class methods
 * reach the live instance through the main view controller by selector.
 */
#include "Libraries/QDXScreens/Cart/Screen/QDXCartViewController.h"

#include <algorithm>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationContentInfo.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Libraries/QDUI/Views/QDNotificationCountView.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIButton+QDAdditions.h"
#include "Libraries/QDUI/Views/UILabel+QDAdditions.h"
#include "Libraries/QDXScreens/Cart/QDCartChangeModels.h"
#include "Libraries/QDXScreens/Cart/QDCartHelper.h"
#include "Libraries/QDXScreens/Cart/QDCartModel.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartConfirmViewController.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartListCell.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartListDataSource.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartListDelegate.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartListItem.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartPictures.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

// Each string here must match the one passed to addTargetActionForControlEvents,
// setActionFinishedSelector, setActionFailedSelector, selectorForEmpty or a by-name call. For
// example "deleteItemSuccceed:" is spelled with three c's both here and in deleteCartItem.
QD_REGISTER_CLASS(QDXCartViewController, b) {
    b.classSelector("cartHelper", &QDXCartViewController::cartHelper);
    b.classSelector("reloadWhenActive", &QDXCartViewController::reloadWhenActive);
    b.selector("refreshDisplayNeedReload:", &QDXCartViewController::refreshDisplayNeedReload);
    b.selector("editButtonAction:", &QDXCartViewController::editButtonAction);
    b.selector("allSelectButtonAction:", &QDXCartViewController::allSelectButtonAction);
    b.selector("buyButtonAction:", &QDXCartViewController::buyButtonAction);
    b.selector("clearInValidItems:", &QDXCartViewController::clearInValidItems);
    b.selector("gotoFavoriteController", &QDXCartViewController::gotoFavoriteController);
    b.selector("updateNumSucceed:", &QDXCartViewController::updateNumSucceed);
    b.selector("updateNumFailed:", &QDXCartViewController::updateNumFailed);
    b.selector("deleteItemSuccceed:", &QDXCartViewController::deleteItemSuccceed);
    b.selector("deleteItemFailed:", &QDXCartViewController::deleteItemFailed);
    b.selector("moveToFavoriteSucceed:", &QDXCartViewController::moveToFavoriteSucceed);
    b.selector("moveToFavoriteFailed:", &QDXCartViewController::moveToFavoriteFailed);
}

namespace {

constexpr const char* kCartScreenBackgroundImage = "image_background_blue.png";
constexpr const char* kCartScreenHeaderImage = "cart_list_header_bg.png";
constexpr const char* kCartScreenBorderImage = "cart_button_boder1.png";
constexpr const char* kCartScreenBorderPressedImage = "cart_button_boder2.png";
constexpr const char* kCartScreenBuyImage = "cart_button_buy1.png";
constexpr const char* kCartScreenBuyPressedImage = "cart_button_buy2.png";
constexpr const char* kCartScreenClearImage = "cart_list_btn_clear_invalid1.png";
constexpr const char* kCartScreenClearPressedImage = "cart_list_btn_clear_invalid2.png";
constexpr const char* kCartScreenItemHomeClass = "QDXItemDetailHomeController";
constexpr const char* kCartScreenHomeForList = "wrappedDetailHomeWithDataModel:currentDataIndex:";
constexpr const char* kCartScreenHomeForItem = "wrappedDetailHomeWithItemId:";
// With zero insets no part of the picture is held fixed, so the whole picture stretches to the
// view's size.
constexpr UIEdgeInsets kCartScreenNoCaps{0, 0, 0, 0};
// UIEdgeInsets run top, left, bottom, right: the 3 points on the left and 4 on the right of the
// border picture keep their size, and only the middle stretches across the 90-point button width.
constexpr UIEdgeInsets kCartScreenBorderCaps{0, 3, 0, 4};
// Takes one point off the bottom of the settle title's area, which raises a centred title
// slightly.
constexpr UIEdgeInsets kCartScreenSettleTitleInsets{0, 0, 1, 0};
constexpr double kCartScreenMargin = 20;
constexpr CGRect kCartScreenTitleFrame{{20, 0}, {100, 60}};
constexpr double kCartScreenRuleY = 62;
constexpr double kCartScreenButtonWidth = 90, kCartScreenButtonY = 12, kCartScreenSettleY = 85;
constexpr double kCartScreenSmallFont = 14, kCartScreenSettleFont = 18, kCartScreenMinimumCaptionFont = 10;



// Every label built here is left-aligned. Font and colour are taken by value and moved on, so
// callers may pass temporaries without an extra copy.
std::shared_ptr<UILabel> cartScreenLabel(const CGRect& frame, const std::string& text, std::shared_ptr<UIFont> font,
                                         std::shared_ptr<UIColor> colour) {
    return UILabelQDAdditions::initWithFrameTextFontTextColorTextAligment(frame, text, std::move(font), std::move(colour),
                                                                         UITextAlignmentLeft);
}

// The cart screen of the main screen (made there on first request), or null.
std::shared_ptr<QDXCartViewController> mainCartScreen() {
    auto main = QDXVozContainerHelper::mainViewController();
    // The main view controller is asked whether it answers the selector before the call, so a main
    // screen without a cart module gives null instead of a call to an unknown selector.
    if (!main || !main->respondsToSelector("cartViewController")) return nullptr;
    return main->performSelector("cartViewController", {}).objectAs<QDXCartViewController>();
}

// Gives an empty string when the request is not a KAPIRequest or its "cartId" is not a string.
// Both lookups that take this result return null for an empty id, so such answers touch no row or
// entry.
std::string cartScreenSentCartId(const std::shared_ptr<NSObject>& request) {
    auto sent = std::dynamic_pointer_cast<KAPIRequest>(request);
    if (!sent) return {};
    auto value = sent->data().get("cartId");
    return value.isString() ? value.stringValue() : std::string();
}

// Gives nullopt when the request is not a VOXRequest or carries no response error; otherwise it
// gives the error's message.
std::optional<std::string> cartScreenErrorMsg(const std::shared_ptr<NSObject>& request) {
    auto sent = std::dynamic_pointer_cast<VOXRequest>(request);
    auto error = sent ? sent->responseError() : nullptr;
    return error ? error->msg() : std::nullopt;
}

}  // namespace

// The data source is made here, not in loadView, so the class method cartHelper and the header
// refresh can reach its helper before the view exists. The same data source stays with the screen
// for its whole life.
QDXCartViewController::QDXCartViewController() : cartListDataSource_(std::make_shared<QDXCartListDataSource>()) {
    setVariableHeightRows(true);
}

// Only the models already made were given self() as action delegate. The link is cut before the
// screen goes.
QDXCartViewController::~QDXCartViewController() {
    if (deleteModel_) deleteModel_->setActionDelegate(nullptr);
    if (updateModel_) updateModel_->setActionDelegate(nullptr);
    if (moveModel_) moveModel_->setActionDelegate(nullptr);
}

// ----- class methods

std::shared_ptr<QDCartHelper> QDXCartViewController::cartHelper() {
    // mainCartScreen may make the cart screen, so calling this can create the screen and its data
    // source.
    auto screen = mainCartScreen();
    return screen ? screen->cartDataSource()->cartHelper() : nullptr;
}

// Acts only when the step panels' vozViewController is a cart screen; any other screen on top
// leaves the cart alone.
void QDXCartViewController::reloadWhenActive() {
    auto main = QDXVozContainerHelper::mainViewController();
    if (!main || !main->respondsToSelector("cartStepNavigationController")) return;
    auto steps = main->performSelector("cartStepNavigationController", {}).objectAs<QDStepNavigationController>();
    auto screen = steps ? std::dynamic_pointer_cast<QDXCartViewController>(steps->vozViewController()) : nullptr;
    if (!screen) return;
    // If some other data source was set on the screen, the cart list one is put back before
    // reload, so the reload fills the cart list.
    if (screen->dataSource() != screen->cartListDataSource_) screen->setDataSource(screen->cartListDataSource_);
    screen->reload();
}

// Walks up from the view through its superviews and asks each for its controller; the first cart
// screen found wins. The pointer returned is not owned, so the caller must not keep it past the
// screen's life.
QDXCartViewController* QDXCartViewController::screenOfView(const UIView* view) {
    for (; view; view = view->superview().get())
        if (auto* screen = dynamic_cast<QDXCartViewController*>(view->viewControllerPointer())) return screen;
    return nullptr;
}

// ----- header

const std::shared_ptr<UIImageView>& QDXCartViewController::tableOverbg() {
    // The backdrop is made once and reused. placeBackdrop moves it between the error and empty
    // views, and showModel takes it out.
    if (!tableOverbg_)
        tableOverbg_ = std::make_shared<UIImageView>(QDXCartPictures::resizableImageNamed(kCartScreenBackgroundImage, kCartScreenNoCaps));
    return tableOverbg_;
}

// The header's height is the header picture's height, so a missing picture gives a header 0 high.
// Buttons carry a flexible left margin, which keeps them a fixed distance from the right edge when
// the width changes on rotation.
void QDXCartViewController::setHeaderView() {
    const double width = view()->bounds().size.width;
    const auto grey = QDXStyleSheet::globalColor("light136GrayColor");
    auto header = std::make_shared<UIImageView>(QDXCartPictures::resizableImageNamed(kCartScreenHeaderImage, kCartScreenNoCaps));
    header->setFrame(CGRectMake(0, 0, width, QDXCartPictures::imageSizeNamed(kCartScreenHeaderImage).height));
    header->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    header->setUserInteractionEnabled(true);
    headerView_ = header;

    header->addSubview(cartScreenLabel(kCartScreenTitleFrame, "购物车", QDXStyleSheet::globalFont("size24Font"), grey));
    separatorInHeader_ = std::make_shared<UIView>(
        CGRectMake(kCartScreenMargin, kCartScreenRuleY, width - 2 * kCartScreenMargin, 1));
    separatorInHeader_->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.918, 0.890, 0.714, 1));
    separatorInHeader_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    header->addSubview(separatorInHeader_);

    // Captures header and grey by reference; this is safe to rely on only because the lambda is
    // called within this function. Each button is as high as the border picture and as wide as
    // kCartScreenButtonWidth.
    auto headerButton = [&](double x, const char* title, const char* action) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(x, kCartScreenButtonY, kCartScreenButtonWidth,
                                    QDXCartPictures::imageSizeNamed(kCartScreenBorderImage).height));
        button->setBackgroundImageForState(QDXCartPictures::resizableImageNamed(kCartScreenBorderImage, kCartScreenBorderCaps),
                                           UIControlStateNormal);
        button->setBackgroundImageForState(QDXCartPictures::resizableImageNamed(kCartScreenBorderPressedImage, kCartScreenBorderCaps),
                                           UIControlStateHighlighted);
        button->setTitleForState(NSLocalizedString(title), UIControlStateNormal);
        button->setTitleColorForState(grey, UIControlStateNormal);
        button->titleLabel()->setFont(QDFont::fzltFontOfSize(kCartScreenSmallFont));
        button->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
        button->addTargetActionForControlEvents(this, action, UIControlEventTouchUpInside);
        header->addSubview(button);
        return button;
    };
    // For a view 1024 wide, the edit button sits at x 1024 − 20 − 90 = 914, and select-all one
    // margin and one button further left at 914 − 20 − 90 = 804.
    const double editX = width - kCartScreenMargin - kCartScreenButtonWidth;
    editButton_ = headerButton(editX, kEditTitle, "editButtonAction:");
    allSelectBtn_ = headerButton(editX - kCartScreenMargin - kCartScreenButtonWidth, kSelectAllTitle,
                                 "allSelectButtonAction:");

    // The buy button takes its picture's size and sits 20 points from the right edge. A 120 × 50
    // picture in a view 1024 wide lands at x 884, y 85.
    const CGSize buy = QDXCartPictures::imageSizeNamed(kCartScreenBuyImage);
    buyButton_ = UIButtonQDAdditions::buttonWithFrameImageHighLightImageSeletedImageTitleFontTitleColor(
        CGRectMake(width - kCartScreenMargin - buy.width, kCartScreenSettleY, buy.width, buy.height), kCartScreenBuyImage,
        kCartScreenBuyPressedImage, "", kCartScreenSettleFont, UIColor::whiteColor());
    // The button was created with an empty title, so the settle title is set afterwards.
    buyButton_->setTitleForState(kSettleTitle, UIControlStateNormal);
    buyButton_->setTitleEdgeInsets(kCartScreenSettleTitleInsets);
    buyButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    buyButton_->addTargetActionForControlEvents(this, "buyButtonAction:", UIControlEventTouchUpInside);
    header->addSubview(buyButton_);

    // Captions keep fixed frames. Only the count and price labels below change text, through
    // refreshControllerHeader.
    const auto captionFont = QDFont::fzltFontOfSize(kCartScreenSmallFont);
    header->addSubview(cartScreenLabel(CGRectMake(23, 64, 67, 84), "商品件数:", captionFont, grey));
    auto totalCaption = cartScreenLabel(CGRectMake(200, 64, 180, 84), "商品总价(含优惠/不含运费):", captionFont, grey);
    // The caption shrinks rather than lose its end where the font runs wide.
    totalCaption->setAdjustsFontSizeToFitWidth(true);
    totalCaption->setMinimumFontSize(kCartScreenMinimumCaptionFont);
    header->addSubview(totalCaption);
    // Starts empty; refreshControllerHeader fills it with the count of selected items.
    auctionCountLabel_ = cartScreenLabel(CGRectMake(90, 55, 110, 84), "", QDFont::fzltFontOfSize(30), UIColor::blackColor());
    header->addSubview(auctionCountLabel_);
    totalPriceLabel_ = cartScreenLabel(CGRectMake(380, 60, 200, 84), "", QDFont::fzltFontOfSize(26),
                                       UIColor::colorWithRedGreenBlueAlpha(1.0, 0.278, 0.016, 1));
    header->addSubview(totalPriceLabel_);
    // The header is added last, so it is already complete when it joins the view.
    view()->addSubview(header);
}

void QDXCartViewController::refreshControllerHeader() {
    // The labels and button are null until setHeaderView runs, so each is checked. Called before
    // loadView, this only reads the helper.
    const auto& helper = cartListDataSource_->cartHelper();
    if (totalPriceLabel_) totalPriceLabel_->setText("￥" + helper->currentTotalAmoutOfSelectedItems());
    if (auctionCountLabel_) auctionCountLabel_->setText(NSString::stringWithFormat("%d件", helper->countOfSelectedItems()));
    // When everything is selected, the button offers to select none, which matches what
    // allSelectButtonAction does on the next tap.
    if (allSelectBtn_)
        allSelectBtn_->setTitleForState(helper->isAllSelected() ? kSelectNoneTitle : kSelectAllTitle, UIControlStateNormal);
}

// true starts a full model load through reload(). false redraws the rows from the helper's current
// state, then the header, then calls invalidateView.
void QDXCartViewController::refreshDisplayNeedReload(bool needReload) {
    if (needReload) {
        reload();
        return;
    }
    tableView()->reloadData();
    refreshControllerHeader();
    invalidateView();
}

// ----- editing

bool QDXCartViewController::isTableViewEditing() const {
    // The editing flag lives in the delegate; without a QDXCartListDelegate the answer is false.
    auto delegate = std::dynamic_pointer_cast<QDXCartListDelegate>(tableDelegate());
    return delegate && delegate->isCellEditing();
}

void QDXCartViewController::setTableViewEditing(bool editing) {
    // The footer shows only in edit mode and only when invalid entries exist;
    // setTableViewFooterShow checks the second part.
    setTableViewFooterShow(editing);
    if (auto delegate = std::dynamic_pointer_cast<QDXCartListDelegate>(tableDelegate())) delegate->setIsCellEditing(editing);
    if (editButton_) editButton_->setTitleForState(editing ? kDoneTitle : kEditTitle, UIControlStateNormal);
    // Select-all is disabled while editing, so the selection cannot change under an edit.
    if (allSelectBtn_) allSelectBtn_->setEnabled(!editing);
    for (auto& cell : tableView()->visibleCells())
        if (auto row = std::dynamic_pointer_cast<QDXCartListCell>(cell)) row->setEditingAnimated(editing, true);
}

// The footer is built anew on each call to show it.
void QDXCartViewController::setTableViewFooterShow(bool show) {
    auto table = tableView();
    // Removes the footer when it is to be hidden or when the model holds no invalid entries.
    if (!show || cartListDataSource_->cartModel()->invalidCartItemList.empty()) {
        table->setTableFooterView(nullptr);
        return;
    }
    const double width = table->bounds().size.width;
    auto footer = std::make_shared<UIView>(CGRectMake(0, 0, width, kFooterHeight));
    footer->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    footer->setBackgroundColor(UIColor::colorWithWhiteAlpha(0.933, 1));
    const CGSize size = QDXCartPictures::imageSizeNamed(kCartScreenClearImage);
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    // The clear button is centred. A 200 × 40 picture in a table 1024 wide lands at x (1024 − 200)
    // / 2 = 412, y (90 − 40) / 2 = 25. A missing picture gives a 0 × 0 button at the centre.
    button->setFrame(CGRectMake((width - size.width) / 2, (kFooterHeight - size.height) / 2, size.width, size.height));
    button->setBackgroundImageForState(UIImage::imageNamed(kCartScreenClearImage), UIControlStateNormal);
    button->setBackgroundImageForState(UIImage::imageNamed(kCartScreenClearPressedImage), UIControlStateHighlighted);
    button->setTitleForState(kClearInvalidTitle, UIControlStateNormal);
    button->setTitleColorForState(QDXStyleSheet::globalColor("light102GrayColor"), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(kCartScreenSmallFont));
    button->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin);
    button->addTargetActionForControlEvents(this, "clearInValidItems:", UIControlEventTouchUpInside);
    footer->addSubview(button);
    table->setTableFooterView(footer);
}

// Scans from the last section back and scrolls to the last row of the first section that has rows.
// Rows per section {2, 0, 0} scroll to section 0, row 1. A table with no rows does not move.
void QDXCartViewController::scrollToLastRow() {
    auto table = tableView();
    for (int64_t section = table->numberOfSections() - 1; section >= 0; --section) {
        const int64_t rows = table->numberOfRowsInSection(section);
        if (rows > 0) {
            table->scrollToRowAtIndexPathAtScrollPositionAnimated(NSIndexPath(section, rows - 1),
                                                                  UITableViewScrollPositionBottom, true);
            return;
        }
    }
}

// Goes over the table's direct subviews and also its visible cells, so a cell found both ways is
// asked twice.
void QDXCartViewController::hideKeyBoard() {
    for (auto& view : tableView()->subviews())
        if (auto row = std::dynamic_pointer_cast<QDXCartListCell>(view)) row->hideKeyBoard();
    for (auto& cell : tableView()->visibleCells())
        if (auto row = std::dynamic_pointer_cast<QDXCartListCell>(cell)) row->hideKeyBoard();
}

// Reports the control name together with this screen as the page.
void QDXCartViewController::trackClick(const std::string& control) {
    QDXPage::ctrlClickedOnPage(control, Value(std::static_pointer_cast<NSObject>(self())));
}

// ----- screen

void QDXCartViewController::loadView() {
    // The base class runs first so that the view and table exist before the header is added to the
    // view.
    QDTableViewController::loadView();
    view()->setClipsToBounds(true);
    setHeaderView();
    setAutoresizesForKeyboard(true);
    // The invalid entries left the list before the server answered: a refusal brings them back.
    cartListDataSource_->cartHelper()->setInvalidItemsDeletionFailedHandler(
        [weak = weakSelf<QDXCartViewController>()](const std::shared_ptr<VOXRequest>&) {
            if (auto screen = weak.lock()) screen->reload();
        });
}

// The background view is set only once; on later appearances the existing one is kept.
void QDXCartViewController::viewWillAppear(bool animated) {
    QDTableViewController::viewWillAppear(animated);
    auto table = tableView();
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    if (!table->backgroundView()) {
        table->setBackgroundView(std::make_shared<UIImageView>(QDXCartPictures::resizableImageNamed(kCartScreenBackgroundImage, kCartScreenNoCaps)));
        table->setBackgroundColor(UIColor::clearColor());
    }
    auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this);
    // With no step panels, or with this screen alone on them, the cart loads. Coming back from the
    // confirmation pushed above it leaves the list as it was.
    if (!steps || steps->viewControllers().size() < 2) {
        if (dataSource() == cartListDataSource_) reload();
        else setDataSource(cartListDataSource_);
    }
    layOutTable();
    setTableViewEditing(false);
    layoutView();
}

// The table starts below the header at y 142 and fills the rest: a view 704 high gives a table 562
// high.
void QDXCartViewController::layOutTable() {
    auto table = tableView();
    CGRect frame = table->frame();
    frame.origin.y = kTableY;
    frame.size.height = view()->bounds().size.height - kTableY;
    table->setFrame(frame);
}

// The separator's width follows the view's width: 1024 gives 1024 − 40 = 984.
void QDXCartViewController::layoutView() {
    const double width = view()->bounds().size.width;
    if (separatorInHeader_)
        separatorInHeader_->setFrame(CGRectMake(kCartScreenMargin, kCartScreenRuleY, width - 2 * kCartScreenMargin, 1));
    if (tableOverbg_ && tableOverbg_->superview()) tableOverbg_->setFrame(tableOverbg_->superview()->bounds());
}

// The table frame is set before rotation, so the table resizes together with the view.
void QDXCartViewController::willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                    double duration) {
    QDTableViewController::willRotateToInterfaceOrientationDuration(orientation, duration);
    layOutTable();
}

// The header pieces are laid out after rotation, once the view has its new width.
void QDXCartViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation orientation) {
    QDTableViewController::didRotateFromInterfaceOrientation(orientation);
    layoutView();
}

// A model error, such as the one moveToFavoriteFailed sets for invalid login, keeps the error view
// up instead of the list.
bool QDXCartViewController::canShowModel() {
    if (modelError()) return false;
    return QDTableViewController::canShowModel();
}

// The overlay covers the whole view, header included, not just the table.
CGRect QDXCartViewController::rectForOverlayView() { return view()->bounds(); }

// The delegate gets a raw pointer to this screen and the same helper that the data source uses, so
// selection changes are seen on both sides.
std::shared_ptr<UITableViewDelegate> QDXCartViewController::createDelegate() {
    return QDXCartListDelegate::initWithController(this, cartListDataSource_->cartHelper());
}

// A null place does nothing.
void QDXCartViewController::placeBackdrop(const std::shared_ptr<UIView>& place) {
    if (!place) return;
    const auto& backdrop = tableOverbg();
    // A view has a single superview, so the backdrop is detached from wherever it last was before
    // it moves.
    backdrop->removeFromSuperview();
    backdrop->setFrame(place->bounds());
    // Index 0 puts the backdrop behind every other subview of the place.
    place->insertSubviewAtIndex(backdrop, 0);
}

// Once the list shows, the backdrop leaves the error or empty view, and the table's own background
// view shows instead.
void QDXCartViewController::showModel(bool show) {
    QDTableViewController::showModel(show);
    if (tableOverbg_) tableOverbg_->removeFromSuperview();
}

// The backdrop is placed only when showing, and behind the error view itself.
void QDXCartViewController::showError(bool show) {
    QDTableViewController::showError(show);
    if (show) placeBackdrop(errorView());
}

// The backdrop goes behind the empty view's superview, not behind the empty view.
void QDXCartViewController::showEmpty(bool show) {
    QDTableViewController::showEmpty(show);
    if (show && emptyView()) placeBackdrop(emptyView()->superview());
}

// The base class handles the load first, so the helper already holds the new lists when the lines
// below run.
void QDXCartViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    QDTableViewController::modelDidFinishLoad(model);
    const auto& helper = cartListDataSource_->cartHelper();
    // Listed entries are now in the model, so the buffer of added SKUs is emptied after each load.
    helper->clearSkuBuffer();
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
        kBadgeNotification, Value(),
        QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(helper->countOfValidSkus(), 0, false));
    // false redraws only. Passing true here would start another load from inside the end of a
    // load.
    refreshDisplayNeedReload(false);
}

// ----- actions

void QDXCartViewController::gotoFavoriteController() {
    // Does nothing without a main screen that answers the selector; otherwise it asks for the
    // module numbered kFavoriteModule.
    auto main = QDXVozContainerHelper::mainViewController();
    if (!main || !main->respondsToSelector("gotoModulePageWithType:")) return;
    const Value args[] = {Value(int64_t(kFavoriteModule))};
    main->performSelector("gotoModulePageWithType:", args);
}

// The tap is recorded even when no cart list delegate exists; only the toggle needs one.
void QDXCartViewController::editButtonAction(const std::shared_ptr<NSObject>&) {
    trackClick(kClickEdit);
    if (std::dynamic_pointer_cast<QDXCartListDelegate>(tableDelegate())) setTableViewEditing(!isTableViewEditing());
}

// Toggles between all selected and none selected, based on the helper's current state.
void QDXCartViewController::allSelectButtonAction(const std::shared_ptr<NSObject>&) {
    trackClick(kClickChooseAll);
    const auto& helper = cartListDataSource_->cartHelper();
    if (helper->isAllSelected()) helper->unselectAllItems();
    else helper->selectAllItems();
    refreshDisplayNeedReload(false);
}

// Only non-null selected entries give cart ids.
void QDXCartViewController::buyButtonAction(const std::shared_ptr<NSObject>&) {
    trackClick(kClickPay);
    std::vector<std::string> cartIds;
    for (auto& entry : cartListDataSource_->cartHelper()->selectedItems())
        if (entry) cartIds.push_back(QDDataItem::textOrEmpty(entry->cartId));
    // With nothing selected the method returns before leaving edit mode.
    if (cartIds.empty()) return;
    auto confirm = QDXCartConfirmViewController::initWithCartIds(cartIds);
    // The confirmation is pushed only on step panels, 718 wide in both orientations, and the
    // keyboard is hidden after the push.
    if (auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this)) {
        auto info = QDStepNavigationContentInfo::defaultContentInfo();
        info->setWidthForLandscape(kConfirmWidth);
        info->setWidthForPortrait(kConfirmWidth);
        steps->pushViewControllerWithContentInfoAnimated(confirm, info, true);
        hideKeyBoard();
    }
    // Edit mode ends whether or not a push happened.
    setTableViewEditing(false);
}

// The detail class is found by name at runtime. If it is absent, or the row falls in the count
// section itself, nothing opens, but edit mode still ends.
void QDXCartViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                       const NSIndexPath& indexPath) {
    // Rows are ignored unless the data source's model is a QDCartModel.
    if (!std::dynamic_pointer_cast<QDCartModel>(cartListDataSource_->model())) return;
    auto item = std::dynamic_pointer_cast<QDXCartListItem>(object);
    Class home = NSClassFromString(kCartScreenItemHomeClass);
    auto navigation = UIViewControllerQDNavigationController::qdNavigationController(*this);
    std::shared_ptr<UIViewController> opened;
    // Sections before this index open the detail for the whole model at a flat position; sections
    // after it open one item by id.
    const int64_t countSection = cartListDataSource_->invalidCountSection();
    if (indexPath.section() < countSection) {
        trackClick(kClickShowFail);
        int64_t position = indexPath.row();
        auto table = tableView();
        // Rows in earlier sections are added to the row: section 1, row 2 with 3 rows in section 0
        // gives position 5.
        for (int64_t section = 0; section < indexPath.section(); ++section) position += table->numberOfRowsInSection(section);
        if (home) {
            const Value args[] = {Value(std::static_pointer_cast<NSObject>(cartListDataSource_->cartModel())),
                                  Value(position)};
            opened = performClassSelector(home, kCartScreenHomeForList, args).objectAs<UIViewController>();
        }
    } else if (indexPath.section() > countSection && item && item->cartItem() && home) {
        // Needs the tapped object to be a QDXCartListItem with a cart item; otherwise nothing
        // opens.
        const Value args[] = {Value(item->cartItem()->itemNumIdText())};
        opened = performClassSelector(home, kCartScreenHomeForItem, args).objectAs<UIViewController>();
    }
    // The push needs both a detail screen and a QD navigation controller.
    if (opened && navigation)
        navigation->pushViewControllerWithTransitionStyle(opened, QDTransitionStyle(kDetailTransitionStyle));
    setTableViewEditing(false);
}

void QDXCartViewController::goToDetailWithCartItem(const std::shared_ptr<NewCartItem>&) { setTableViewEditing(false); }

// The helper keeps the selection; the redraw updates the rows and the header totals.
void QDXCartViewController::selectCartItem(const std::shared_ptr<NewCartItem>& entry, bool select) {
    const auto& helper = cartListDataSource_->cartHelper();
    if (select) helper->selectItem(entry);
    else helper->unSelectItem(entry);
    refreshDisplayNeedReload(false);
}

// The tap is recorded even for a null entry.
void QDXCartViewController::deleteCartItem(const std::shared_ptr<NewCartItem>& entry) {
    trackClick(kClickDelete);
    if (!entry) return;
    // The model is made and wired on first use only, so later deletions reuse the same delegate
    // and selectors.
    if (!deleteModel_) {
        deleteModel_ = std::make_shared<QDCartDeleteItemModel>();
        deleteModel_->setActionDelegate(self());
        deleteModel_->setActionFinishedSelector("deleteItemSuccceed:");
        deleteModel_->setActionFailedSelector("deleteItemFailed:");
    }
    // While a deletion is under way the tap is dropped, not queued.
    if (QDRequestModelSupport::isBusy(*deleteModel_, deleteModel_->request())) return;
    deleteModel_->deleteItems({QDDataItem::textOrEmpty(entry->cartId)});
}

void QDXCartViewController::moveCartItemToFav(const std::shared_ptr<NewCartItem>& entry) {
    trackClick(kClickMoveToFavorite);
    if (!entry) return;
    if (!moveModel_) {
        moveModel_ = std::make_shared<QDCartMoveFavoriteModel>();
        moveModel_->setActionDelegate(self());
        moveModel_->setActionFinishedSelector("moveToFavoriteSucceed:");
        moveModel_->setActionFailedSelector("moveToFavoriteFailed:");
    }
    if (QDRequestModelSupport::isBusy(*moveModel_, moveModel_->request())) return;
    moveModel_->moveCartItemToFavorite(entry);
}

// Returns false for a null entry, before any model is made.
bool QDXCartViewController::updateItemNumForCartItem(uint32_t number, const std::shared_ptr<NewCartItem>& entry) {
    if (!entry) return false;
    if (!updateModel_) {
        updateModel_ = std::make_shared<QDCartUpdateItemModel>();
        updateModel_->setActionDelegate(self());
        updateModel_->setActionFinishedSelector("updateNumSucceed:");
        updateModel_->setActionFailedSelector("updateNumFailed:");
    }
    // Comparing as int64_t holds every uint32_t and int32_t value exactly, so a large number
    // cannot wrap into a match.
    const int32_t quantity = QDDataItem::intOf(entry->quantity);
    // Asking for the quantity the entry already has sends nothing and lets the row keep it.
    if (int64_t(number) == quantity) return true;
    // While busy, the answer is true only for the same cartId and number. With cartId A at 3
    // running, A → 3 gives true, A → 4 gives false, and any request for B gives false.
    if (QDRequestModelSupport::isBusy(*updateModel_, updateModel_->request())) {
        // The number being sent for this entry may stand; any other must wait.
        const auto& running = updateModel_->request();
        return running && running->data().get("cartId").description() == QDDataItem::textOrEmpty(entry->cartId) &&
               running->data().get("quantity").description() == std::to_string(number);
    }
    // The click records Add when the number rises and Reduce otherwise.
    trackClick(quantity < int64_t(number) ? kClickAdd : kClickReduce);
    updateModel_->updateItemQuantity(entry, number);
    return true;
}

// Takes the view two levels above the stepper as the row.
void QDXCartViewController::didEndUpdateNumber(QDNumberStepper* stepper) {
    if (!stepper) return;
    // A stepper with no superview leaves the row null, and the stepper is not reset.
    auto row = stepper->superview() ? stepper->superview()->superview() : nullptr;
    const std::string& text = stepper->numField()->text();
    const int32_t number = Value(text).intValue();
    // Only text that parses to a positive number goes on to the row, together with the stepper.
    if (!text.empty() && number > 0 && row && row->respondsToSelector("updateItemNum:sender:")) {
        const Value args[] = {Value(int64_t(number)), Value(stepper->weak_from_this().lock())};
        row->performSelector("updateItemNum:sender:", args);
        return;
    }
    // Empty text, or text giving 0 or less, puts the stepper back to the entry's quantity.
    auto cell = std::dynamic_pointer_cast<QDXCartListCell>(row);
    auto entry = cell ? cell->cartItem() : nullptr;
    // Clamps at 0, so a negative stored quantity shows as 0 rather than wrapping in the unsigned
    // cast.
    if (entry) stepper->setNum(uint32_t(std::max(0, QDDataItem::intOf(entry->quantity))));
}

// The helper empties the invalid entries at once; if the server refuses, the handler set in
// loadView reloads the cart.
void QDXCartViewController::clearInValidItems(const std::shared_ptr<NSObject>&) {
    trackClick(kClickFailDelete);
    cartListDataSource_->cartHelper()->clearInvalidItems();
    // No invalid entries remain, so the footer with the clear button is removed before the redraw.
    setTableViewFooterShow(false);
    refreshDisplayNeedReload(false);
}

// ----- answers of the change models

std::shared_ptr<QDXCartListCell> QDXCartViewController::tableCellWithCartItemWithCartId(const std::string& cartId) {
    // An empty id matches nothing and gives null.
    if (cartId.empty()) return nullptr;
    // Only visible cells are searched, so an entry whose row is scrolled out gives null.
    for (auto& cell : tableView()->visibleCells()) {
        auto row = std::dynamic_pointer_cast<QDXCartListCell>(cell);
        auto entry = row ? row->cartItem() : nullptr;
        if (entry && QDDataItem::textOrEmpty(entry->cartId) == cartId) return row;
    }
    return nullptr;
}

// An empty id gives null before the model is read.
std::shared_ptr<NewCartItem> QDXCartViewController::entryWithCartId(const std::string& cartId) const {
    if (cartId.empty()) return nullptr;
    const auto& model = cartListDataSource_->cartModel();
    // Valid groups are searched before invalid ones; the first match is returned, and null groups
    // and entries are skipped.
    for (const auto* groups : {&model->validCartItemList, &model->invalidCartItemList})
        for (auto& group : *groups)
            if (group)
                for (auto& entry : group->items)
                    if (entry && QDDataItem::textOrEmpty(entry->cartId) == cartId) return entry;
    return nullptr;
}

// The redraw runs even without a visible row, so the header totals follow the new quantity.
void QDXCartViewController::updateNumSucceed(const std::shared_ptr<NSObject>& request) {
    if (auto row = tableCellWithCartItemWithCartId(cartScreenSentCartId(request))) row->updateNumSucceed();
    refreshDisplayNeedReload(false);
}

// Without a visible row, the failure changes nothing on screen.
void QDXCartViewController::updateNumFailed(const std::shared_ptr<NSObject>& request) {
    auto row = tableCellWithCartItemWithCartId(cartScreenSentCartId(request));
    if (!row) return;
    const auto msg = cartScreenErrorMsg(request);
    // Only "CART_ITEM_QUANTITY_LACK" gives a reason text; every other failure gives the row no
    // reason.
    row->updateNumFailedWithReason(msg && *msg == "CART_ITEM_QUANTITY_LACK" ? std::optional<std::string>(kQuantityLackText)
                                                                             : std::nullopt);
}

// The entry is looked up in the model, not among rows, so it goes even when its row is off screen.
void QDXCartViewController::dropConfirmedEntry(const std::shared_ptr<NSObject>& request) {
    auto entry = entryWithCartId(cartScreenSentCartId(request));
    // An unknown id removes nothing and leaves the badge as it is.
    if (!entry) return;
    cartListDataSource_->cartHelper()->deleteItem(entry);
    refreshDisplayNeedReload(false);
    // Posts −1, −1 with animation to lower the badge by one.
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
        kBadgeNotification, Value(), QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(-1, -1, true));
}

// keep holds a strong reference so the screen stays alive through the row's handling and the
// redraw.
void QDXCartViewController::deleteItemSuccceed(const std::shared_ptr<NSObject>& request) {
    auto keep = self();
    // The row is told first, while it is still among the visible cells; dropConfirmedEntry then
    // reloads the table.
    if (auto row = tableCellWithCartItemWithCartId(cartScreenSentCartId(request))) row->deleteItemSucceed(request);
    dropConfirmedEntry(request);
}

void QDXCartViewController::deleteItemFailed(const std::shared_ptr<NSObject>& request) {
    if (auto row = tableCellWithCartItemWithCartId(cartScreenSentCartId(request))) row->deleteItemFailed(request);
}

// keep holds a strong reference so the screen stays alive through the removal and the row's
// handling.
void QDXCartViewController::moveToFavoriteSucceed(const std::shared_ptr<NSObject>& request) {
    auto keep = self();
    // The row is found before the entry is dropped, because the table reload inside
    // dropConfirmedEntry can change the visible cells.
    auto row = tableCellWithCartItemWithCartId(cartScreenSentCartId(request));
    dropConfirmedEntry(request);
    // The row hears of the success after the entry has left the model.
    if (row) row->moveItemSucceed(request);
}

// Reads the error the same way as cartScreenErrorMsg, but keeps the error object itself.
void QDXCartViewController::moveToFavoriteFailed(const std::shared_ptr<NSObject>& request) {
    auto sent = std::dynamic_pointer_cast<VOXRequest>(request);
    auto error = sent ? sent->responseError() : nullptr;
    // On invalid login the screen stores the error and shows the error view; canShowModel then
    // stays false.
    if (error && error->isLoginInfoInvalid()) {
        setModelError(error);
        showError(true);
        return;
    }
    // Any other failure reaches only a visible row.
    if (auto row = tableCellWithCartItemWithCartId(cartScreenSentCartId(request))) row->moveItemFailed(request);
}
