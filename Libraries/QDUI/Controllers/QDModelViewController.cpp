/*
 * Turns the table framework's model screen into one that lays a shared overlay over its view for
 * the loading label and the error view, and builds that error view from the model error through
 * the virtual error hooks, most of which hand off to QDModelScreenSupport. showError picks one of
 * three outcomes in a fixed order: a passing notice when the screen keeps its content, else a
 * single local-cache failover when the failover hooks allow it, else the error view. failingOver_
 * links showError and modelDidFinishLoad: it is set when a failover starts and cleared only when
 * the screen's own model finishes, so a second failure in a row shows the error view. Callbacks
 * from models other than the screen's own go to the action-model forwarding instead of the base
 * class.
 */
#include "Libraries/QDUI/Controllers/QDModelViewController.h"

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDSDK/Classes/QDURLRequestModel.h"
#include "Libraries/QDUI/Controllers/QDGlobal.h"
#include "Libraries/QDUI/Controllers/QDModelScreenSupport.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDXErrorUtility.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIImage.h"

// The error view's button names its action by selector string, and this registration is what lets
// the "gotoLogin" string returned by selectorForError reach gotoLogin.
QD_REGISTER_CLASS(QDModelViewController, b) { b.selector("gotoLogin", &QDModelViewController::gotoLogin); }

namespace {

constexpr const char* kModelScreenSidInvalidCode = "ERR_SID_INVALID";
constexpr const char* kModelScreenAuthRejectCode = "ERRCODE_AUTH_REJECT";

}  // namespace

void QDModelViewController::gotoLogin() { QDModelScreenSupport::gotoLogin(*this); }

// ----- error mapping

std::string QDModelViewController::selectorForError(const std::shared_ptr<NSError>& error) {
    return QDModelScreenSupport::selectorForError(error);
}

std::string QDModelViewController::actionButtonTitleForError(const std::shared_ptr<NSError>& error) {
    return QDModelScreenSupport::isNeedReloginByUser(error) ? QDModelScreenSupport::kLogInAgainButtonTitle : QDModelScreenSupport::kReloadButtonTitle;
}

std::shared_ptr<UIImage> QDModelViewController::imageForError(const std::shared_ptr<NSError>& error) {
    return QDModelScreenSupport::imageForError(error);
}

std::string QDModelViewController::titleForError(const std::shared_ptr<NSError>& error) {
    return QDModelScreenSupport::titleForError(error);
}

std::string QDModelViewController::subtitleForError(const std::shared_ptr<NSError>& error) {
    // Code checks come before the transport check, so an auth code wins even on a network failure;
    // a service error without a code compares as "" and falls through to the network check, then
    // to its sub_msg, which may be empty.
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
    if (!response) return QDGlobal::globalObject()->subtitleForError(error);
    const std::string code = response->code().value_or("");
    if (code == kModelScreenSidInvalidCode) return QDXErrorUtility::kRefreshSessionText;
    if (code == kModelScreenAuthRejectCode) return QDXErrorUtility::kLogInAgainText;
    if (response->isNetworkError()) return QDXErrorUtility::kCheckNetworkText;
    return response->sub_msg().value_or("");
}

// ----- overlay

std::shared_ptr<UIView> QDModelViewController::overlayView() {
    // Made once and kept: when the view is not loaded yet the overlay starts at CGRectZero with no
    // background colour and keeps both, since later calls return it unchanged.
    if (!overlayView_) {
        const bool hasView = isViewLoaded();
        overlayView_ = std::make_shared<UIView>(hasView ? view()->bounds() : CGRectZero);
        overlayView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        if (hasView) overlayView_->setBackgroundColor(view()->backgroundColor());
    }
    return overlayView_;
}

std::shared_ptr<ActivityLabel> QDModelViewController::loadingActivityView() {
    if (!loadingActivityView_) {
        // overlayView() runs first, so asking for the label also creates the overlay, and the
        // label takes the overlay's bounds at that moment.
        loadingActivityView_ = std::make_shared<ActivityLabel>(overlayView()->bounds(), ActivityLabelStyleGray,
                                                               QDGlobal::globalObject()->titleForLoading());
        loadingActivityView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        if (isViewLoaded()) loadingActivityView_->setBackgroundColor(view()->backgroundColor());
    }
    return loadingActivityView_;
}

std::shared_ptr<QDErrorView> QDModelViewController::errorView() {
    const auto& error = modelError();
    // Compares shared_ptr identity, not error contents: an equal but newly created NSError still
    // rebuilds the view.
    if (errorView_ && errorViewError_ == error) return errorView_;
    // A different error than the shown view was built for: build it again in its place.
    std::shared_ptr<UIView> shownIn;
    if (errorView_) {
        shownIn = errorView_->superview();
        errorView_->removeFromSuperview();
    }
    errorViewError_ = error;
    // The button's target is this screen and its selector the string from selectorForError, so
    // overriding the hooks changes both the button's label and its action.
    errorView_ = QDErrorView::initWithImageTitleSubtitleActionButtonTitleTargetSelector(
        imageForError(error), titleForError(error), subtitleForError(error), actionButtonTitleForError(error), this,
        selectorForError(error));
    errorView_->setFrame(overlayView()->bounds());
    errorView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight |
                                    UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleBottomMargin);
    // Only a view that was already on screen is put back, into the same superview; a first build
    // is left for showError to add.
    if (shownIn) shownIn->addSubview(errorView_);
    return errorView_;
}

void QDModelViewController::removeOverlayIfEmpty() {
    // The overlay stays while either the loading label or the error view is still inside, so
    // hiding one never hides the other.
    if (overlayView_ && overlayView_->subviews().empty()) overlayView_->removeFromSuperview();
}

void QDModelViewController::showLoading(bool show) {
    // When canShowLoading answers NO, a request to show falls through to the hide path and takes
    // down any label already shown.
    if (show && canShowLoading()) {
        overlayView()->addSubview(loadingActivityView());
        view()->addSubview(overlayView());
        return;
    }
    if (loadingActivityView_) loadingActivityView_->removeFromSuperview();
    removeOverlayIfEmpty();
}

void QDModelViewController::showError(bool show) {
    // Checked first: a screen that keeps its content never reaches the failover or the error view.
    if (show && keepShownContentOverFailure()) {
        QDModelScreenSupport::tellFailureOverKeptContent(*this, toldError_);
        return;
    }
    if (show && isFailoverEnabled() && !failingOver_) {
        // Fall back to local data instead of showing the error: seed the cache, start
        // the model afresh and let it load the seeded data. Should that load fail too
        // (nothing to fall back to), the error view shows rather than trying forever.
        failingOver_ = true;
        if (overlayView_) overlayView_->removeFromSuperview();
        QDModelScreenSupport::startLocalCacheFailover(*this, kFailoverRefreshDelay);
        return;
    }
    if (show) {
        overlayView()->addSubview(errorView());
        view()->addSubview(overlayView());
        return;
    }
    if (errorView_) errorView_->removeFromSuperview();
    removeOverlayIfEmpty();
}

// ----- model screen

void QDModelViewController::viewDidLoad() {
    ModelViewController::viewDidLoad();
    // Seeds the URL cache before the first load, so that with the cache used first the model can
    // be answered from it.
    if (isFailoverEnabled() && shouldUseLocalCacheFirst()) saveLocalCachedData();
}

void QDModelViewController::viewWillAppear(bool animated) {
    ModelViewController::viewWillAppear(animated);
    QDModelScreenSupport::applyNavigationBarHidden(*this, defaultHideNavigationBar_, animated);
}

void QDModelViewController::didShowModel(bool firstTime) {
    ModelViewController::didShowModel(firstTime);
    if (!isFailoverEnabled() || !shouldUseLocalCacheFirst() || !shouldAutoReloadFromLocalCache()) return;
    auto cached = std::dynamic_pointer_cast<QDURLRequestModel>(model());
    // Only a load answered from the cache schedules the network reload, performed by selector on
    // self() kCacheReloadDelay (3.0 s) later.
    if (cached && cached->loadedFromCache())
        performSelectorWithObjectAfterDelay(self(), "reload", Value(), kCacheReloadDelay);
}

void QDModelViewController::modelDidStartLoad(const std::shared_ptr<Model>& model) {
    // Each model callback first checks whether the model is the screen's own; only then does the
    // base class's loading and error state run.
    if (QDModelScreenSupport::isScreenModel(*this, model)) ModelViewController::modelDidStartLoad(model);
    else QDModelScreenSupport::forwardActionModelEvent(*this, model, QDModelScreenSupport::ActionModelEvent::Start);
}

void QDModelViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    if (QDModelScreenSupport::isScreenModel(*this, model)) {
        // Cleared before the base class handles the finish, so the next failure may fall back to
        // local data again.
        failingOver_ = false;
        ModelViewController::modelDidFinishLoad(model);
    } else QDModelScreenSupport::forwardActionModelEvent(*this, model, QDModelScreenSupport::ActionModelEvent::Finished);
}

void QDModelViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>& model,
                                                      const std::shared_ptr<NSError>& error) {
    if (QDModelScreenSupport::isScreenModel(*this, model)) ModelViewController::modelDidFailLoadWithError(model, error);
    else QDModelScreenSupport::forwardActionModelEvent(*this, model, QDModelScreenSupport::ActionModelEvent::Failed);
}

void QDModelViewController::modelDidCancelLoad(const std::shared_ptr<Model>& model) {
    if (QDModelScreenSupport::isScreenModel(*this, model)) ModelViewController::modelDidCancelLoad(model);
    else QDModelScreenSupport::forwardActionModelEvent(*this, model, QDModelScreenSupport::ActionModelEvent::Canceled);
}
