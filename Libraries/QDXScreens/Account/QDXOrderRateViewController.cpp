/*
 * Runs the order rating screen for one trade. It fetches the rating form through QDOrderRateModel,
 * shows one cell per sub-order and then one for the whole order, and submits what the buyer chose.
 * The model reports back through modelDidFinishLoad and modelDidFailLoadWithError, which use the
 * model's requestingMethod to tell a fetch from a submit. Cells are built once per row and cached
 * in rateCellMap_, so input survives scrolling and submitAction can read every row. The table
 * shrinks while the keyboard is up, and a tap outside the controls ends editing.
 */
#include "QDXOrderRateViewController.h"

#include <cmath>

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+Responder.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDUI/Views/QDXErrorUtility.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/Account/QDXMainOrderRateInfoCell.h"
#include "Libraries/QDXScreens/Account/QDXSubOrderRateInfoCell.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Runtime/NSBlock.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITouch.h"

// Registers the initializer, properties and each selector that this file names by string (button,
// gesture, notification, delayed-call and error-view targets), so those strings must match these
// names.
QD_REGISTER_CLASS(QDXOrderRateViewController, b) {
    b.initializer("initWithTrade:", &QDXOrderRateViewController::initWithTrade);
    b.readonlyProperty("trade", &QDXOrderRateViewController::trade);
    b.readonlyProperty("orderRateModel", &QDXOrderRateViewController::orderRateModel);
    b.selector("submitAction:", &QDXOrderRateViewController::submitAction);
    b.selector("gotoLogin", &QDXOrderRateViewController::gotoLogin);
    b.selector("loadRateInfo", &QDXOrderRateViewController::loadRateInfo);
    b.selector("viewTapped:", &QDXOrderRateViewController::viewTapped);
    b.selector("keyboardWillShow:", &QDXOrderRateViewController::keyboardWillShow);
    b.selector("keyboardWillHide:", &QDXOrderRateViewController::keyboardWillHide);
    b.selector("notifyToReloadFinishedTradeList", &QDXOrderRateViewController::notifyToReloadFinishedTradeList);
    b.selector("popAfterSubmit", &QDXOrderRateViewController::popAfterSubmit);
}

namespace {

// Rows are cached under their decimal index as a string key.
std::string orderRateRowKey(int64_t row) { return std::to_string(row); }

}  // namespace

std::shared_ptr<QDXOrderRateViewController> QDXOrderRateViewController::initWithTrade(std::shared_ptr<QDTrade> trade) {
    auto screen = std::make_shared<QDXOrderRateViewController>();
    screen->trade_ = std::move(trade);
    // A nil trade or a missing sid gives the model an empty sid.
    screen->orderRateModel_ =
        std::make_shared<QDOrderRateModel>(screen->trade_ ? screen->trade_->sid.value_or("") : std::string());
    // The aliasing shared_ptr shares the screen's ownership while pointing at its ModelDelegate
    // base.
    screen->orderRateModel_->addDelegate(
        std::shared_ptr<ModelDelegate>(screen, static_cast<ModelDelegate*>(screen.get())));
    return screen;
}

QDXOrderRateViewController::~QDXOrderRateViewController() {
    // The model is unhooked by raw pointer, and every notification observation of this object is
    // removed.
    if (orderRateModel_) orderRateModel_->removeDelegate(static_cast<ModelDelegate*>(this));
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

size_t QDXOrderRateViewController::subOrderCount() const {
    const auto& info = orderRateModel_ ? orderRateModel_->rateInfo() : nullptr;
    return info ? info->subOrderRateInfos.size() : 0;
}

bool QDXOrderRateViewController::hasMainPart() const {
    const auto& info = orderRateModel_ ? orderRateModel_->rateInfo() : nullptr;
    return info && info->mainOrderRateInfo;
}

// ---- views

CGRect QDXOrderRateViewController::tableFrame() {
    // The table fills the view below the header; rotation and both keyboard handlers reset it to
    // this frame.
    CGSize size = view()->bounds().size;
    return CGRectMake(0, kHeaderHeight, size.width, size.height - kHeaderHeight);
}

const std::shared_ptr<QDUserPromptView>& QDXOrderRateViewController::userPromptView() {
    // Made on the first call, from loadView or from a failed submit, and dropped in viewDidUnload.
    if (!userPromptView_)
        userPromptView_ = std::make_shared<QDUserPromptView>(CGRectMake(0, 0, kPromptWidth, QDUserPromptView::kHeight));
    return userPromptView_;
}

const std::shared_ptr<ActivityLabel>& QDXOrderRateViewController::loadingView() {
    if (!loadingView_) {
        loadingView_ = std::make_shared<ActivityLabel>(CGRectZero, ActivityLabelStyleGray, kLoadingText);
        loadingView_->setBackgroundColor(view()->backgroundColor());
        loadingView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    }
    // The frame is reset to the view's bounds on every call, so the overlay covers the current
    // view.
    loadingView_->setFrame(view()->bounds());
    return loadingView_;
}

void QDXOrderRateViewController::loadView() {
    CGRect screen = UIScreen::mainScreen()->applicationFrame();
    // Sized to the application frame; autoresizing then follows rotation.
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, screen.size.width, screen.size.height));
    view->setBackgroundColor(UIColor::whiteColor());
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(view);

    // The header is laid out at its design width and only widened to the view's width afterwards,
    // so the submit button's flexible left margin carries it to the right edge of the real width.
    headerView_ = std::make_shared<UIView>(CGRectMake(0, 0, kDesignHeaderWidth, kHeaderHeight));
    headerView_->setBackgroundColor(UIColor::whiteColor());
    auto title = std::make_shared<UILabel>(CGRectZero);
    title->setFont(QDXStyleSheet::globalFont("size24Font"));
    title->setTextColor(QDXStyleSheet::globalColor("light136GrayColor"));
    title->setText(kTitle);
    title->sizeToFit();
    CGRect titleFrame = title->frame();
    titleFrame.origin = CGPointMake(kTitleLeft, std::floor((kHeaderHeight - titleFrame.size.height) / 2));
    title->setFrame(titleFrame);
    title->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin);
    headerView_->addSubview(title);

    auto prompt = userPromptView();
    // The banner keeps the width asked for once it is given a frame (its own is 360).
    CGRect promptFrame = CGRectMake(CGRectGetMaxX(titleFrame) + kPromptGap, 0, kPromptWidth, QDUserPromptView::kHeight);
    // Aligns the bottom of the prompt with the bottom of the title.
    promptFrame.origin.y = CGRectGetMaxY(titleFrame) - promptFrame.size.height;
    prompt->setFrame(promptFrame);
    prompt->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin);
    headerView_->addSubview(prompt);

    submitButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    submitButton_->setFrame(kSubmitButtonFrame);
    submitButton_->setBackgroundImageForState(URLImageResponse::cachedImageForURL(kSubmitButtonImageURL),
                                              UIControlStateNormal);
    submitButton_->setTitleForState(kSubmitTitle, UIControlStateNormal);
    submitButton_->titleLabel()->setFont(QDXStyleSheet::globalFont("smallFont"));
    submitButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    submitButton_->addTargetActionForControlEvents(this, "submitAction:", UIControlEventTouchUpInside);
    headerView_->addSubview(submitButton_);

    headerView_->setFrame(CGRectMake(0, 0, view->bounds().size.width, kHeaderHeight));
    headerView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
    view->addSubview(headerView_);

    // The table starts under the header, with this controller as its delegate and data source.
    rateInfoTableView_ = std::make_shared<UITableView>(tableFrame(), UITableViewStylePlain);
    rateInfoTableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    rateInfoTableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    rateInfoTableView_->setDelegate(this);
    rateInfoTableView_->setDataSource(this);
    view->addSubview(rateInfoTableView_);

    // The tap ends editing; its delegate, gestureRecognizerShouldReceiveTouch, lets it fire only
    // while a responder inside the table is active.
    tapRecognizer_ = std::make_shared<UITapGestureRecognizer>(this, "viewTapped:");
    tapRecognizer_->setDelegate(std::weak_ptr<UIGestureRecognizerDelegate>(
        std::shared_ptr<UIGestureRecognizerDelegate>(self<QDXOrderRateViewController>(), this)));
    view->addGestureRecognizer(tapRecognizer_);
}

void QDXOrderRateViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // If the rate info is already present, as when the view is loaded again after an unload, the
    // table is only refilled; otherwise the info is fetched.
    if (orderRateModel_->rateInfo()) rateInfoTableView_->reloadData();
    else loadRateInfo();
    // Paired with the removals in viewDidUnload, so each load observes the keyboard once.
    observeKeyboard();
}

void QDXOrderRateViewController::observeKeyboard() {
    auto center = NSNotificationCenter::defaultCenter();
    auto me = self<NSObject>();
    center->addObserverSelectorNameObject(me, "keyboardWillShow:", UIKeyboardWillShowNotification);
    center->addObserverSelectorNameObject(me, "keyboardWillHide:", UIKeyboardWillHideNotification);
}

void QDXOrderRateViewController::viewDidUnload() {
    UIViewController::viewDidUnload();
    auto center = NSNotificationCenter::defaultCenter();
    center->removeObserverNameObject(this, UIKeyboardWillShowNotification);
    center->removeObserverNameObject(this, UIKeyboardWillHideNotification);
    // rateCellMap_ is not cleared here, so built cells and the input in them outlive the views;
    // the keyboard flag is reset together with the table.
    rateInfoTableView_ = nullptr;
    tableShortenedForKeyboard_ = false;
    headerView_ = nullptr;
    submitButton_ = nullptr;
    tapRecognizer_ = nullptr;
    userPromptView_ = nullptr;
    loadingView_ = nullptr;
    errorView_ = nullptr;
}

void QDXOrderRateViewController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                                  double duration) {
    // Reapplies the full frame below the header for the new size.
    if (rateInfoTableView_) rateInfoTableView_->setFrame(tableFrame());
}

// ---- load and submit

void QDXOrderRateViewController::loadRateInfo() {
    orderRateModel_->getRateInfo();
    // The loading overlay is shown only if the view exists; the model callbacks remove it.
    if (isViewLoaded()) view()->addSubview(loadingView());
}

std::shared_ptr<UITableViewCell> QDXOrderRateViewController::rateCellForRow(int64_t row) {
    std::string key = orderRateRowKey(row);
    // A cached cell is returned as it is, with its controls and the buyer's input.
    if (auto found = rateCellMap_.find(key); found != rateCellMap_.end()) return found->second;
    const auto& info = orderRateModel_->rateInfo();
    if (!info || row < 0) return nullptr;
    size_t n = info->subOrderRateInfos.size();
    std::shared_ptr<UITableViewCell> cell;
    // Rows 0 to n−1 are the sub-orders in list order, and row n is the whole-order cell if there
    // is one; any other row, or missing info, gives nullptr. With 3 sub-orders and a main part,
    // row 3 is the main cell and row 4 has none.
    if (size_t(row) < n) {
        auto sub = std::make_shared<QDXSubOrderRateInfoCell>(UITableViewCellStyleDefault, kSubCellIdentifier);
        sub->setSelectionStyle(UITableViewCellSelectionStyleNone);
        // Cached before it is filled; the cell is never handed back for reuse, so each row keeps
        // this one instance.
        rateCellMap_[key] = sub;
        sub->setSubOrderRateInfo(info->subOrderRateInfos[size_t(row)]);
        cell = sub;
    } else if (size_t(row) == n && info->mainOrderRateInfo) {
        auto main = std::make_shared<QDXMainOrderRateInfoCell>(UITableViewCellStyleDefault, kMainCellIdentifier);
        main->setSelectionStyle(UITableViewCellSelectionStyleNone);
        rateCellMap_[key] = main;
        main->setMainOrderRateInfo(info->mainOrderRateInfo);
        cell = main;
    }
    return cell;
}

void QDXOrderRateViewController::submitAction(const std::shared_ptr<NSObject>&) {
    const auto& info = orderRateModel_->rateInfo();
    if (!info) return;
    QDXPage::ctrlClickedOnPage(kSubmitControlName, Value(self<NSObject>()));

    size_t n = info->subOrderRateInfos.size();
    // Every part is sent, also those whose rows were never scrolled into view.
    Value main = Value::dictionary();
    // Without a main part, an empty dictionary is sent in its place.
    if (info->mainOrderRateInfo)
        if (auto cell = std::dynamic_pointer_cast<QDXMainOrderRateInfoCell>(rateCellForRow(int64_t(n))))
            main = cell->rateResultDictionary();
    Value subs = Value::array();
    // A row that yields no cell is left out of the array rather than sent empty.
    for (size_t i = 0; i < n; ++i)
        if (auto cell = std::dynamic_pointer_cast<QDXSubOrderRateInfoCell>(rateCellForRow(int64_t(i))))
            subs.addObject(cell->rateResultDictionary());
    // Both parts go to the model as JSON text; the loading HUD stays up until a model callback
    // handles it.
    orderRateModel_->doRateWithMainOrderRateInfoSubOrderRateInfo(JSON::write(main), JSON::write(subs));
    if (isViewLoaded()) QDProgressHUDHelper::sharedHUDHelper()->showLoadingInViewWithText(view(), kSubmittingText);
}

void QDXOrderRateViewController::reloginThen(std::function<void(QDXOrderRateViewController&)> then) {
    // The session is cleared before a new login is requested.
    VOX::clearSession();
    Class gate = NSClassFromString("QDXUserAuthorizer");
    // If no authorizer class exists, the session is still cleared but nothing else happens.
    if (!gate) return;
    // The block holds only a weak reference, so the follow-up runs only if the screen still exists
    // and the login succeeded.
    auto done = NSBlock::blockWithFunction([weak = weakSelf<QDXOrderRateViewController>(), then](bool loggedIn) {
        if (auto screen = weak.lock(); screen && loggedIn) then(*screen);
    });
    Value args[] = {Value(done)};
    performClassSelector(gate, "authorizeWithCompletion:", args);
}

void QDXOrderRateViewController::gotoLogin() {
    // After a new login, the fetch is retried.
    reloginThen([](QDXOrderRateViewController& screen) { screen.orderRateModel_->getRateInfo(); });
}

void QDXOrderRateViewController::notifyToReloadFinishedTradeList() {
    // The finished-trades mask is sent as the notification's object.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kRefreshTradeListNotification,
                                                                     Value(int64_t(kFinishedTradesMask)));
}

void QDXOrderRateViewController::popAfterSubmit() {
    // Nothing happens if the screen is not inside a step navigation controller.
    if (auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this))
        steps->popViewControllerAnimated(true);
}

// ---- model

void QDXOrderRateViewController::modelDidFinishLoad(const std::shared_ptr<Model>&) {
    // On success, any earlier failure message in the header prompt is cleared.
    if (userPromptView_) userPromptView_->setPromptViewString(std::nullopt);
    if (loadingView_) loadingView_->removeFromSuperview();
    if (errorView_) errorView_->removeFromSuperview();
    std::string method = orderRateModel_->requestingMethod();
    if (method == QDOrderRateModel::kGetRateInfoMethod) {
        if (rateInfoTableView_) rateInfoTableView_->reloadData();
    } else if (method == QDOrderRateModel::kDoRateMethod) {
        // After a successful submit, the HUD shows the checkmark; after the same delay, the screen
        // is popped and the trade list is told to reload.
        QDProgressHUDHelper::sharedHUDHelper()->hideWithImageTextAfterDelay(
            URLImageResponse::cachedImageForURL(kCheckmarkImageURL), kSubmittedText, kSuccessDelay);
        auto me = self<NSObject>();
        performSelectorWithObjectAfterDelay(me, "popAfterSubmit", Value(), kSuccessDelay);
        performSelectorWithObjectAfterDelay(me, "notifyToReloadFinishedTradeList", Value(), kSuccessDelay);
    }
}

void QDXOrderRateViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>&,
                                                           const std::shared_ptr<NSError>& error) {
    if (loadingView_) loadingView_->removeFromSuperview();
    if (errorView_) errorView_->removeFromSuperview();
    errorView_ = nullptr;
    const auto& hud = QDProgressHUDHelper::sharedHUDHelper()->hud();
    // The shared HUD is hidden only if it is inside this screen's view, so a HUD shown elsewhere
    // is left alone.
    if (hud && isViewLoaded() && hud->isDescendantOfView(view().get()))
        QDProgressHUDHelper::sharedHUDHelper()->hideAfterDelay(0);

    std::string title = QDXErrorUtility::titleForError(error);
    std::string subtitle = QDXErrorUtility::subtitleForError(error);
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
    // A relogin error sends the follow-up through reloginThen instead of a plain retry.
    bool relogin = response && response->isNeedReloginByUser();
    std::string method = orderRateModel_->requestingMethod();
    if (method == QDOrderRateModel::kGetRateInfoMethod) {
        // A fetch failure before the view exists shows nothing.
        if (!isViewLoaded()) return;
        errorView_ = QDErrorView::initWithImageTitleSubtitleActionButtonTitleTargetSelector(
            nullptr, title, subtitle, kReloadTitle, this, relogin ? "gotoLogin" : "loadRateInfo");
        errorView_->setBackgroundColor(view()->backgroundColor());
        errorView_->setFrame(view()->bounds());
        errorView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        view()->addSubview(errorView_);
    } else if (method == QDOrderRateModel::kDoRateMethod) {
        // The subtitle's "重新刷新" is swapped for "重新提交" before it joins the title in the header
        // prompt; the comma is added only if the subtitle is not empty.
        subtitle = NSString::stringByReplacingOccurrencesOfString(subtitle, "重新刷新", "重新提交");
        userPromptView()->setPromptViewString(kSubmitFailedFormat + title + (subtitle.empty() ? "" : ",") + subtitle);
        // After a new login, the submit is made again from the cached cells.
        if (relogin) reloginThen([](QDXOrderRateViewController& screen) { screen.submitAction(nullptr); });
    }
}

// ---- table

int64_t QDXOrderRateViewController::tableViewNumberOfRowsInSection(UITableView*, int64_t section) {
    // Only section 0 has rows: one per sub-order, plus one for the main part.
    if (section != 0) return 0;
    return int64_t(subOrderCount() + (hasMainPart() ? 1 : 0));
}

std::shared_ptr<UITableViewCell> QDXOrderRateViewController::tableViewCellForRowAtIndexPath(
    UITableView*, const NSIndexPath& indexPath) {
    auto cell = rateCellForRow(indexPath.row());
    // A row without a rate cell gets a plain empty cell, because the table needs a cell for every
    // row it counts.
    return cell ? cell : std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "");
}

double QDXOrderRateViewController::tableViewHeightForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    const auto& info = orderRateModel_->rateInfo();
    // Uses the same row mapping as rateCellForRow; a row with no part gets height 0.
    if (!info || indexPath.row() < 0) return 0;
    size_t row = size_t(indexPath.row()), n = info->subOrderRateInfos.size();
    if (row < n) return QDXSubOrderRateInfoCell::cellHeightWithSubOrderRateInfo(info->subOrderRateInfos[row]);
    if (row == n && info->mainOrderRateInfo)
        return QDXMainOrderRateInfoCell::cellHeightWithMainOrderRateInfo(info->mainOrderRateInfo);
    return 0;
}

// ---- keyboard and taps

std::shared_ptr<UIResponder> QDXOrderRateViewController::firstResponderInTable() const {
    return rateInfoTableView_ ? UIViewControllerResponder::firstResponderInView(*rateInfoTableView_) : nullptr;
}

void QDXOrderRateViewController::keyboardWillShow(const std::shared_ptr<NSNotification>& notification) {
    auto responder = firstResponderInTable();
    // The table shrinks only while something inside it is being edited.
    if (!responder || !notification) return;
    // Starting from the full frame means repeated shows, such as moving to another field, all
    // start from the same height.
    rateInfoTableView_->setFrame(tableFrame());
    tableShortenedForKeyboard_ = true;
    const Value& info = notification->userInfo();
    // The keyboard's end frame arrives in window coordinates and is converted into this view's
    // coordinates.
    CGRect keyboard = view()->convertRectFromView(NSValue::rectFromValue(info[UIKeyboardFrameEndUserInfoKey]), nullptr);
    UIView::beginAnimationsContext("QDXOrderRateKeyboard");
    UIView::setAnimationDuration(info[UIKeyboardAnimationDurationUserInfoKey].doubleValue());
    UIView::setAnimationCurve(UIViewAnimationCurve(info[UIKeyboardAnimationCurveUserInfoKey].intValue()));
    CGRect frame = rateInfoTableView_->frame();
    // The table's top sits at kHeaderHeight, so this height puts its bottom at the keyboard's top.
    frame.size.height = keyboard.origin.y - kHeaderHeight;
    rateInfoTableView_->setFrame(frame);
    UIView::commitAnimations();
    auto field = std::dynamic_pointer_cast<UIView>(responder);
    if (!field) return;
    // Scrolls only when the responder sits inside a table cell, and does so without animation.
    for (auto up = field->superview(); up && up != rateInfoTableView_; up = up->superview())
        if (std::dynamic_pointer_cast<UITableViewCell>(up)) {
            rateInfoTableView_->scrollRectToVisibleAnimated(
                rateInfoTableView_->convertRectFromView(field->bounds(), field.get()), false);
            break;
        }
}

void QDXOrderRateViewController::keyboardWillHide(const std::shared_ptr<NSNotification>&) {
    // The field has already resigned when the keyboard announces its leaving, so the
    // table remembers that it was shortened for it.
    if (!rateInfoTableView_ || !(tableShortenedForKeyboard_ || firstResponderInTable())) return;
    tableShortenedForKeyboard_ = false;
    rateInfoTableView_->setFrame(tableFrame());
}

bool QDXOrderRateViewController::gestureRecognizerShouldReceiveTouch(UIGestureRecognizer*, UITouch* touch) {
    // The tap counts only while something in the table is being edited.
    if (!firstResponderInTable() || !touch) return false;
    // A touch on a control, or on a view inside one, goes to the control instead of ending
    // editing.
    for (auto touched = touch->view(); touched && touched != view(); touched = touched->superview())
        if (std::dynamic_pointer_cast<UIControl>(touched)) return false;  // text fields included
    return true;
}

void QDXOrderRateViewController::viewTapped(const std::shared_ptr<NSObject>&) {
    if (!isViewLoaded()) return;
    // Resigns whatever is first responder anywhere in the view, which dismisses the keyboard.
    if (auto responder = UIViewControllerResponder::firstResponderInView(*view())) responder->resignFirstResponder();
}
