/*
 * Builds a table screen on the model screen. loadView makes the table and its delegate. The show
 * hooks attach the data source to the table or detach it, and place overlay views above the table.
 * Keyboard notifications shrink the table's height and give it back. The data source's model
 * becomes the screen's model, so changes in the model's state reach the table through
 * ModelViewController's update path.
 */
#include "Platform/TableFramework/Controllers/TableViewController.h"

#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/TableFramework/Controllers/TableViewDelegate.h"
#include "Platform/TableFramework/Controllers/TableViewVarHeightDelegate.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/TableFramework/Views/ErrorView.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

QD_IMPLEMENT_CLASS(TableViewController)

TableViewController::TableViewController(UITableViewStyle style) : style_(style) {}

// Removes any keyboard observers still registered, so none stays with the notification center
// after the screen goes.
TableViewController::~TableViewController() { observeKeyboard(false); }

void TableViewController::loadView() {
    UIViewController::loadView();
    auto v = view();
    tableView_ = std::make_shared<UITableView>(v->bounds(), style_);
    tableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    v->addSubview(tableView_);
    // The screen keeps its own reference to the delegate in tableDelegate_, and createDelegate
    // picks its kind from variableHeightRows_.
    tableDelegate_ = createDelegate();
    tableView_->setDelegate(tableDelegate_);
}

std::shared_ptr<UITableView> TableViewController::tableView() {
    // Called for its side effect: loading the view runs loadView, which makes tableView_.
    view();
    return tableView_;
}

std::shared_ptr<UITableViewDelegate> TableViewController::createDelegate() {
    if (variableHeightRows_) return std::make_shared<TableViewVarHeightDelegate>(this);
    return std::make_shared<TableViewDelegate>(this);
}

void TableViewController::setVariableHeightRows(bool variable) {
    if (variable == variableHeightRows_) return;
    variableHeightRows_ = variable;
    // Before the view is loaded there is nothing to swap, because loadView picks the delegate
    // itself; afterwards the new delegate replaces the old one, and the reload asks it for heights
    // again.
    if (tableView_) {
        tableDelegate_ = createDelegate();
        tableView_->setDelegate(tableDelegate_);
        tableView_->reloadData();
    }
}

void TableViewController::setDataSource(std::shared_ptr<TableViewDataSource> dataSource) {
    if (dataSource == dataSource_) return;
    dataSource_ = std::move(dataSource);
    if (tableView_) {
        // The table drops the old data source at once; the new one is attached only by
        // showModel(YES), once the state has been decided.
        tableView_->setDataSource(nullptr);
        tableView_->reloadData();
    }
    // One update for both: a model's request starts on the run loop, so a model just asked
    // to load still reads as not loading, and a second update would ask it again.
    bindModel(dataSource_ ? dataSource_->model() : nullptr);
    invalidateView();
}

void TableViewController::createModel() {
    // Without a data source a plain Model is made, so the screen always has a model.
    setModel(dataSource_ ? dataSource_->model() : std::make_shared<Model>());
}

bool TableViewController::canShowModel() {
    // With no data source there is nothing to show, so a loaded model leads to the empty state.
    if (!dataSource_) return false;
    return dataSource_->canShowModel(tableView().get());
}

CGRect TableViewController::rectForOverlayView() { return tableView()->frame(); }

void TableViewController::placeOverlay(std::shared_ptr<UIView>& slot, std::shared_ptr<UIView> view) {
    // Setting the view that is already in the slot does nothing. Otherwise the old view leaves the
    // hierarchy, and nil just clears the slot.
    if (slot == view) return;
    if (slot) slot->removeFromSuperview();
    slot = std::move(view);
    if (!slot) return;
    auto table = tableView();
    slot->setFrame(rectForOverlayView());
    slot->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // The overlay goes into the table's superview right above the table, so it covers the table
    // without scrolling with the rows; a table with no superview gets it as a subview instead.
    if (auto parent = table->superview()) parent->insertSubviewAboveSubview(slot, table);
    else table->addSubview(slot);
}

void TableViewController::setLoadingView(std::shared_ptr<UIView> view) { placeOverlay(loadingView_, std::move(view)); }
void TableViewController::setErrorView(std::shared_ptr<UIView> view) { placeOverlay(errorView_, std::move(view)); }
void TableViewController::setEmptyView(std::shared_ptr<UIView> view) { placeOverlay(emptyView_, std::move(view)); }

void TableViewController::showLoading(bool show) {
    if (!show) {
        setLoadingView(nullptr);
        return;
    }
    auto m = model();
    if (m->isLoaded() && canShowModel()) return;  // the content stays while it reloads
    // The data source picks the title knowing whether the model has loaded before; without a data
    // source the screen's default title is used.
    const std::string title = dataSource_ ? dataSource_->titleForLoading(m->isLoaded()) : defaultTitleForLoading();
    auto label = std::make_shared<ActivityLabel>(CGRectZero, ActivityLabelStyleGray, title);
    label->setBackgroundColor(tableView()->backgroundColor());
    setLoadingView(label);
}

void TableViewController::attachDataSource(bool attach) {
    auto table = tableView();
    table->setDataSource(attach ? dataSource_ : nullptr);
    table->reloadData();
}

void TableViewController::showModel(bool show) { attachDataSource(show); }

namespace {
std::shared_ptr<UIView> overlayWithTexts(const std::string& title, const std::string& subtitle,
                                         std::shared_ptr<UIImage> image) {
    if (title.empty() && subtitle.empty() && !image) return nullptr;
    return std::make_shared<ErrorView>(title, subtitle, std::move(image));
}
}  // namespace

void TableViewController::showEmpty(bool show) {
    if (!show) {
        setEmptyView(nullptr);
        return;
    }
    std::shared_ptr<UIView> view;
    // With no data source, or one that gives no title, subtitle or image, the slot is cleared
    // rather than showing an empty ErrorView.
    if (dataSource_) view = overlayWithTexts(dataSource_->titleForEmpty(), dataSource_->subtitleForEmpty(), dataSource_->imageForEmpty());
    setEmptyView(view);
    // Detaching the data source leaves the table with no rows under the overlay.
    attachDataSource(false);
}

void TableViewController::showError(bool show) {
    if (!show) {
        setErrorView(nullptr);
        return;
    }
    if (model()->isLoaded() && canShowModel()) {  // the content stays
        endLoadingRows();
        return;
    }
    std::shared_ptr<UIView> view;
    if (dataSource_)
        view = overlayWithTexts(dataSource_->titleForError(modelError()), dataSource_->subtitleForError(modelError()),
                                dataSource_->imageForError(modelError()));
    setErrorView(view);
    attachDataSource(false);
}

void TableViewController::endLoadingRows() {
    // The table reloads only when the data source reports that it changed its rows.
    if (dataSource_ && dataSource_->tableViewDidFailLoadKeepingRows(tableView().get())) tableView()->reloadData();
}

void TableViewController::didLoadModel(bool firstTime) {
    // firstTime is not used, so the data source hears of every finished load.
    if (dataSource_) dataSource_->tableViewDidLoadModel(tableView().get());
}

void TableViewController::viewWillAppear(bool animated) {
    ModelViewController::viewWillAppear(animated);
    // Keyboard notifications are observed only while the screen is on screen and
    // autoresizesForKeyboard is set; viewWillDisappear stops them in every case.
    if (autoresizesForKeyboard_) observeKeyboard(true);
}

void TableViewController::viewWillDisappear(bool animated) {
    ModelViewController::viewWillDisappear(animated);
    observeKeyboard(false);
}

void TableViewController::setAutoresizesForKeyboard(bool autoresizes) {
    autoresizesForKeyboard_ = autoresizes;
    // Turning this on while the screen is appearing starts observing at once; otherwise
    // viewWillAppear does it.
    observeKeyboard(autoresizes && isViewAppearing());
}

void TableViewController::observeKeyboard(bool observe) {
    auto center = NSNotificationCenter::defaultCenter();
    // Earlier registrations are always removed first, so repeated calls never observe the same
    // notification twice.
    for (const auto& token : keyboardObservers_) center->removeObserver(token);
    keyboardObservers_.clear();
    if (!observe) return;
    // The blocks hold only a weak reference, so they do not keep the screen alive, and an event
    // that arrives after the screen is gone is dropped.
    std::weak_ptr<NSObject> weak = weak_from_this();
    for (const char* name : {UIKeyboardWillShowNotification, UIKeyboardDidShowNotification, UIKeyboardWillHideNotification,
                             UIKeyboardDidHideNotification}) {
        keyboardObservers_.push_back(center->addObserverForNameObjectUsingBlock(
            name, Value(), [weak, n = std::string(name)](const std::shared_ptr<NSNotification>& note) {
                if (auto self = std::static_pointer_cast<TableViewController>(weak.lock()))
                    self->keyboardEvent(n, note->userInfo());
            }));
    }
}

void TableViewController::keyboardEvent(const std::string& name, const Value& userInfo) {
    CGRect bounds = NSValue::rectFromValue(userInfo[UIKeyboardBoundsUserInfoKey]);
    // When the bounds entry gives no height, the end frame's size is used, with its origin set to
    // zero.
    if (bounds.size.height <= 0) {
        const CGRect end = NSValue::rectFromValue(userInfo[UIKeyboardFrameEndUserInfoKey]);
        bounds = CGRectMake(0, 0, end.size.width, end.size.height);
    }
    // A positive animation duration counts as animated. The name picks one of the four hooks, and
    // DidHide takes the final branch.
    const bool animated = userInfo[UIKeyboardAnimationDurationUserInfoKey].doubleValue() > 0;
    if (name == UIKeyboardWillShowNotification) keyboardWillAppearWithBounds(animated, bounds);
    else if (name == UIKeyboardDidShowNotification) keyboardDidAppearWithBounds(animated, bounds);
    else if (name == UIKeyboardWillHideNotification) keyboardWillDisappearWithBounds(animated, bounds);
    else keyboardDidDisappearWithBounds(animated, bounds);
}

void TableViewController::keyboardDidAppearWithBounds(bool, const CGRect& bounds) {
    auto table = tableView();
    // A table that is already shrunk is not shrunk again until keyboardWillDisappearWithBounds
    // gives the height back.
    if (keyboardShrink_ > 0) return;
    CGRect f = table->frame();
    // The table gives up at most its own height: a 460-high table under a 216-high keyboard
    // becomes 244 high, and keyboardShrink_ records 216.
    keyboardShrink_ = std::min(bounds.size.height, f.size.height);
    f.size.height -= keyboardShrink_;
    table->setFrame(f);
    // Keep the text input being edited in sight.
    scrollFirstResponderIntoView(false);
}

void TableViewController::scrollFirstResponderIntoView(bool animated) {
    auto table = tableView();
    if (auto window = view()->window())
        if (auto responder = std::dynamic_pointer_cast<UIView>(window->firstResponder());
            responder && responder->isDescendantOfView(table.get()))
            table->scrollRectToVisibleAnimated(responder->convertRectToView(responder->bounds(), table.get()), animated);
}

void TableViewController::keyboardWillDisappearWithBounds(bool, const CGRect&) {
    if (keyboardShrink_ <= 0) return;
    auto table = tableView();
    CGRect f = table->frame();
    // The recorded height is given back exactly and reset to zero, so the next time the keyboard
    // appears the table shrinks afresh.
    f.size.height += keyboardShrink_;
    keyboardShrink_ = 0;
    table->setFrame(f);
}
