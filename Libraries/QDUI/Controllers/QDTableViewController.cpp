/*
 * Builds the error and empty overlays of the list screens, picks the error button's title, routes
 * model events and resizes the table around the keyboard. createErrorViewForStyle and
 * createEmptyViewForStyle gather the data source's texts and image, plus the chosen style's hooks,
 * into one OverlayContent and pass it to createOverlayView. That method builds the view for style
 * 0 or 1 and gives it the table's background colour. showError and showEmpty put that view up and
 * detach the data source, unless showError keeps a loaded model's rows and tells of the failure in
 * a passing notice instead. The keyboard handlers share keyboardShrink_: the appear handler adds
 * what the table gives up, and the disappear handler reads it and resets it to zero.
 */
#include "Libraries/QDUI/Controllers/QDTableViewController.h"

#include <algorithm>

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDUI/Controllers/QDModelScreenSupport.h"
#include "Libraries/QDUI/Controllers/UIViewController+Responder.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDLeftImageErrorView.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"

// Registers gotoLogin under that selector name, so the error view's button, which is handed a
// selector string, can call it.
QD_REGISTER_CLASS(QDTableViewController, b) { b.selector("gotoLogin", &QDTableViewController::gotoLogin); }

namespace {

constexpr const char* kTableScreenRefreshButton = "重新刷新";
constexpr const char* kTableScreenTraceDataSourceClass = "QDAllTraceDataSource";
constexpr const char* kTableScreenTraceButtonImageURL = "bundle://action_button_trace_bg.png";
constexpr const char* kTableScreenTraceButtonHighlightedImageURL = "bundle://action_button_trace_bg_highlighted.png";
constexpr const char* kTableScreenPressedImageForEmpty = "pressedImageForEmpty";
constexpr const char* kTableScreenPressedImageForError = "pressedImageForError:";

// The data source's picture for the selected left-image button, when it answers one.
std::shared_ptr<UIImage> tableScreenPressedImage(TableViewDataSource* dataSource, const char* selector,
                                                 std::span<const Value> args) {
    // A missing data source, or one that does not answer the selector, gives no picture, and the
    // left-image view then gets a null selected image.
    if (!dataSource || !dataSource->respondsToSelector(selector)) return nullptr;
    return dataSource->performSelector(selector, args).objectAs<UIImage>();
}

}  // namespace

// Only the fields of the chosen style are filled; the others keep their defaults (empty strings,
// null pointers, margin 0).
struct QDTableViewController::OverlayContent {
    std::string title, subtitle;
    std::shared_ptr<UIImage> image, selectedImage;
    std::string selector, buttonTitle;
    int vozMargin = 0;
    std::shared_ptr<UIFont> titleFont;
    std::shared_ptr<UIColor> titleColor;
    std::shared_ptr<UIView> headerView, footerView;
};

void QDTableViewController::gotoLogin() { QDModelScreenSupport::gotoLogin(*this); }

// ----- error and empty views

std::shared_ptr<UIView> QDTableViewController::createOverlayView(int style, const OverlayContent& content) {
    std::shared_ptr<UIView> view;
    // Unlike the centred style, the left-image style is built even with no title or image; its
    // title label, when there is one, takes the font and colour hooks.
    if (style == kLeftImageViewStyle) {
        auto left = QDLeftImageErrorView::initWithTitleImageSelectedImageTargetSelectorVozMargin(
            content.title, content.image, content.selectedImage, this, content.selector, content.vozMargin);
        if (auto label = left->titleLabel()) {
            label->setFont(content.titleFont);
            label->setTextColor(content.titleColor);
        }
        view = left;
    } else if (style == kCentredViewStyle) {
        // With no title, no subtitle and no image, the centred style gives no view at all, so
        // showError or showEmpty sets a null view.
        if (content.title.empty() && content.subtitle.empty() && !content.image) return nullptr;
        auto centred = QDErrorView::initWithImageTitleSubtitleActionButtonTitleTargetSelector(
            content.image, content.title, content.subtitle, content.buttonTitle, this, content.selector);
        // The class is compared with ==, so only a data source of exactly the registered class
        // gets the trace backgrounds, and a subclass keeps the default look. When that class is
        // not registered, NSClassFromString gives none and the check fails.
        Class trace = NSClassFromString(kTableScreenTraceDataSourceClass);
        if (auto button = centred->actionButton(); button && trace && dataSource() && dataSource()->getClass() == trace) {
            button->setBackgroundImageForState(QDErrorView::actionButtonImageForURL(kTableScreenTraceButtonImageURL),
                                               UIControlStateNormal);
            button->setBackgroundImageForState(
                QDErrorView::actionButtonImageForURL(kTableScreenTraceButtonHighlightedImageURL), UIControlStateHighlighted);
        }
        centred->setFooterView(content.footerView);
        centred->setHeaderView(content.headerView);
        view = centred;
    } else {
        // Any style other than 0 or 1 gives no view.
        return nullptr;
    }
    // The overlay takes the table's background colour, so it matches the table it covers.
    view->setBackgroundColor(tableView()->backgroundColor());
    return view;
}

std::shared_ptr<UIView> QDTableViewController::createErrorViewForStyle(int style) {
    // The same error is handed to every hook below, so all of them judge the one failure.
    const auto& error = modelError();
    auto* source = dataSource().get();
    OverlayContent content;
    if (source) {
        content.title = source->titleForError(error);
        content.subtitle = source->subtitleForError(error);
        content.image = source->imageForError(error);
    }
    content.selector = selectorForError(error);
    content.buttonTitle = actionButtonTitleForError(error);
    if (style == kLeftImageViewStyle) {
        // The error is the single argument of "pressedImageForError:"; the empty case's selector
        // takes none.
        const Value args[] = {Value(error)};
        content.selectedImage = tableScreenPressedImage(source, kTableScreenPressedImageForError, args);
        content.vozMargin = vozMarginForError(error);
        content.titleFont = titleFontForError(error);
        content.titleColor = titleColorForError(error);
    } else if (style == kCentredViewStyle) {
        content.footerView = footerViewForError(error);
        content.headerView = headerViewForError(error);
    }
    return createOverlayView(style, content);
}

std::shared_ptr<UIView> QDTableViewController::createEmptyViewForStyle(int style) {
    auto* source = dataSource().get();
    OverlayContent content;
    if (source) {
        content.title = source->titleForEmpty();
        content.subtitle = source->subtitleForEmpty();
        content.image = source->imageForEmpty();
    }
    content.selector = selectorForEmpty();
    content.buttonTitle = actionButtonTitleForEmpty();
    if (style == kLeftImageViewStyle) {
        content.selectedImage = tableScreenPressedImage(source, kTableScreenPressedImageForEmpty, {});
        content.vozMargin = vozMarginForEmpty();
        content.titleFont = titleFontForEmpty();
        content.titleColor = titleColorForEmpty();
    } else if (style == kCentredViewStyle) {
        content.footerView = footerViewForEmpty();
        content.headerView = headerViewForEmpty();
    }
    return createOverlayView(style, content);
}

void QDTableViewController::showError(bool show) {
    if (!show) {
        setErrorView(nullptr);
        return;
    }
    // All three must hold: the model loaded before, the screen can still show it, and the hook
    // keeps rows for this error. toldError_ is passed along so the same error is told only once.
    if (model()->isLoaded() && canShowModel() && keepsRowsOnError(modelError())) {
        // The rows stay, and a passing notice tells of the failure.
        endLoadingRows();
        QDModelScreenSupport::tellFailureOverKeptContent(*this, toldError_);
        return;
    }
    // Otherwise the error view replaces the rows, and the table loses its data source while the
    // view shows.
    setErrorView(createErrorViewForStyle(styleForError(modelError())));
    attachDataSource(false);
}

void QDTableViewController::showEmpty(bool show) {
    if (!show) {
        setEmptyView(nullptr);
        return;
    }
    // Even when createEmptyViewForStyle gives no view, the data source is still detached.
    setEmptyView(createEmptyViewForStyle(styleForEmpty()));
    attachDataSource(false);
}

// ----- hooks

std::string QDTableViewController::actionButtonTitleForEmpty() { return QDModelScreenSupport::kReloadButtonTitle; }

std::string QDTableViewController::selectorForError(const std::shared_ptr<NSError>& error) {
    return QDModelScreenSupport::selectorForError(error);
}

std::string QDTableViewController::actionButtonTitleForError(const std::shared_ptr<NSError>& error) {
    // The cast gives null for an error that is not a QDErrorResponse, which then takes the reload
    // title.
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
    // An unreadable answer's sub_msg is an HTTP status line, no button title.
    if (!response || QDModelScreenSupport::isUnreadableAnswer(error)) return QDModelScreenSupport::kReloadButtonTitle;
    // Order matters: the first matching case wins. For example, a network error that carries a
    // sub_msg gets the reload title, not its sub_msg.
    if (response->isSessinInvalid()) return kTableScreenRefreshButton;
    if (response->isNeedReloginByUser()) return QDModelScreenSupport::kLogInAgainButtonTitle;
    if (response->isNetworkError()) return QDModelScreenSupport::kReloadButtonTitle;
    // A missing or empty sub_msg falls through to the reload title.
    if (auto subMsg = response->sub_msg(); subMsg && !subMsg->empty()) return *subMsg;
    return QDModelScreenSupport::kReloadButtonTitle;
}

namespace {

// The empty and error hooks share these four, so overriding one hook leaves the other case's look
// unchanged.
std::shared_ptr<UIColor> tableScreenTitleColor() { return UIColor::blackColor(); }
std::shared_ptr<UIColor> tableScreenSubtitleColor() { return QDXStyleSheet::globalColor("light102GrayColor"); }
std::shared_ptr<UIFont> tableScreenTitleFont() { return QDXStyleSheet::globalFont("bigFont"); }
std::shared_ptr<UIFont> tableScreenSubtitleFont() { return QDXStyleSheet::globalFont("normalFont"); }

}  // namespace

std::shared_ptr<UIColor> QDTableViewController::titleColorForEmpty() { return tableScreenTitleColor(); }
std::shared_ptr<UIColor> QDTableViewController::subtitleColorForEmpty() { return tableScreenSubtitleColor(); }
std::shared_ptr<UIFont> QDTableViewController::titleFontForEmpty() { return tableScreenTitleFont(); }
std::shared_ptr<UIFont> QDTableViewController::subtitleFontForEmpty() { return tableScreenSubtitleFont(); }
std::shared_ptr<UIColor> QDTableViewController::titleColorForError(const std::shared_ptr<NSError>&) {
    return tableScreenTitleColor();
}
std::shared_ptr<UIColor> QDTableViewController::subtitleColorForError(const std::shared_ptr<NSError>&) {
    return tableScreenSubtitleColor();
}
std::shared_ptr<UIFont> QDTableViewController::titleFontForError(const std::shared_ptr<NSError>&) {
    return tableScreenTitleFont();
}
std::shared_ptr<UIFont> QDTableViewController::subtitleFontForError(const std::shared_ptr<NSError>&) {
    return tableScreenSubtitleFont();
}

// ----- reloading

bool QDTableViewController::shouldReload() {
    // Screens over the service requests never reload by themselves when they come back.
    return TableViewController::shouldReload() && !std::dynamic_pointer_cast<QDSDKRequestModel>(model());
}

void QDTableViewController::reload() {
    // Cleared before loading, so modelError reads null until the new load fails, and a stale error
    // cannot decide the next showError.
    setModelError(nullptr);
    TableViewController::reload();
}

// ----- controller

void QDTableViewController::viewWillAppear(bool animated) {
    TableViewController::viewWillAppear(animated);
    // The stored flag hides or shows the bar each time the screen appears, with the same animation
    // as the appearance.
    QDModelScreenSupport::applyNavigationBarHidden(*this, defaultHideNavigationBar_, animated);
}

// ----- model delegate

void QDTableViewController::modelDidStartLoad(const std::shared_ptr<Model>& model) {
    // Only the screen's own model goes to the table framework; each of the four handlers sends
    // events of any other model to QDModelScreenSupport as an action-model event of the matching
    // kind.
    if (QDModelScreenSupport::isScreenModel(*this, model)) TableViewController::modelDidStartLoad(model);
    else QDModelScreenSupport::forwardActionModelEvent(*this, model, QDModelScreenSupport::ActionModelEvent::Start);
}

void QDTableViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    if (QDModelScreenSupport::isScreenModel(*this, model)) TableViewController::modelDidFinishLoad(model);
    else QDModelScreenSupport::forwardActionModelEvent(*this, model, QDModelScreenSupport::ActionModelEvent::Finished);
}

void QDTableViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>& model,
                                                      const std::shared_ptr<NSError>& error) {
    if (QDModelScreenSupport::isScreenModel(*this, model)) TableViewController::modelDidFailLoadWithError(model, error);
    else QDModelScreenSupport::forwardActionModelEvent(*this, model, QDModelScreenSupport::ActionModelEvent::Failed);
}

void QDTableViewController::modelDidCancelLoad(const std::shared_ptr<Model>& model) {
    if (QDModelScreenSupport::isScreenModel(*this, model)) TableViewController::modelDidCancelLoad(model);
    else QDModelScreenSupport::forwardActionModelEvent(*this, model, QDModelScreenSupport::ActionModelEvent::Canceled);
}

// ----- keyboard

bool QDTableViewController::hasFirstResponderInView() {
    // Gives false before the view is loaded, so the keyboard handlers do nothing then rather than
    // load the view.
    return isViewLoaded() && UIViewControllerResponder::firstResponderInView(*view()) != nullptr;
}

// The screen's bounds are converted from window coordinates into the table's superview, so the
// result compares with the table's frame; with no superview the bounds are used as they are.
double QDTableViewController::screenBottomInTableSuperview() {
    auto table = tableView();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    auto parent = table->superview();
    return CGRectGetMaxY(parent ? parent->convertRectFromView(screen, nullptr) : screen);
}

void QDTableViewController::keyboardWillAppearWithBounds(bool animated, const CGRect& bounds) {
    if (!hasFirstResponderInView()) return;
    auto table = tableView();
    CGRect frame = table->frame();
    // gap is how far the screen's bottom lies below the table's bottom, and only the keyboard
    // height beyond it is taken off. Example: a keyboard 352 high with the table ending 100 above
    // the screen bottom makes the table 252 shorter, and keyboardShrink_ grows by 252.
    const double gap = screenBottomInTableSuperview() - CGRectGetMaxY(frame);
    frame.size.height -= bounds.size.height - gap;
    // The shrink is added, not set, so two appear calls without a disappear between them add both
    // amounts.
    keyboardShrink_ += bounds.size.height - gap;
    table->setFrame(frame);
    scrollFirstResponderIntoView(animated);
}

void QDTableViewController::keyboardWillDisappearWithBounds(bool, const CGRect& bounds) {
    // Read and zeroed first, so every path out of this handler leaves the shrink at zero.
    const double shrunk = keyboardShrink_;
    keyboardShrink_ = 0;
    if (!hasFirstResponderInView()) {
        // The input resigned first: without this the table would stay short of the keyboard
        // that has gone, and what lay under it out of reach.
        if (shrunk != 0 && isViewLoaded()) {
            auto table = tableView();
            CGRect frame = table->frame();
            frame.size.height += shrunk;
            table->setFrame(frame);
            keepContentWithinTable(*table);
        }
        return;
    }
    auto table = tableView();
    const CGRect remembered = table->frame();
    // This gap is measured from the view's bottom, not the table's as in the appear handler, so
    // the table can grow by a different amount than it gave up.
    const double gap = screenBottomInTableSuperview() - CGRectGetMaxY(view()->frame());
    CGRect frame = remembered;
    frame.size.height += bounds.size.height - gap;
    table->setFrame(frame);
    // A table that would come out taller than the view goes back to its frame from before growing.
    if (frame.size.height > view()->bounds().size.height) table->setFrame(remembered);
    keepContentWithinTable(*table);
}

void QDTableViewController::keepContentWithinTable(UITableView& table) {
    // The rows were scrolled up for the input over the keyboard; in the taller table that
    // offset may lie past the end of the rows, which would leave the first rows out of
    // sight and a blank below the last.
    const CGPoint offset = table.contentOffset();
    const CGPoint lowest = table.minimumContentOffset(), highest = table.maximumContentOffset();
    // Each axis is clamped on its own. Example: an offset y of 400 with a highest offset of 250
    // after growing becomes 250.
    const CGPoint inside = CGPointMake(std::clamp(offset.x, lowest.x, highest.x), std::clamp(offset.y, lowest.y, highest.y));
    // The offset is set, without animation, only when clamping changed it.
    if (inside != offset) table.setContentOffsetAnimated(inside, false);
}

void QDTableViewController::keyboardDidDisappearWithBounds(bool animated, const CGRect& bounds) {
    // The framework's did-disappear step runs only while a first responder lies in the view.
    if (hasFirstResponderInView()) TableViewController::keyboardDidDisappearWithBounds(animated, bounds);
}
