/*
 * Builds a table screen drawn as a card on a tiled page: the table sits on a stretched background
 * image with a title image, an optional full-size button behind everything that sends
 * removeKeyboard, and an optional confirm button in the table footer. The left margin depends on
 * whether the screen is alone in its step navigation stack. The confirm footer moves out from
 * under the rows whenever they outgrow the table. The picker is created on first use and opened
 * clear of the confirm button. The prompt view and the loading label report input checks, errors
 * and loading.
 */
#include "Libraries/QDUI/Controllers/QDStylizeMTViewController.h"

#include <algorithm>

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDUI/Controllers/QDGlobal.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIButton+QDAdditions.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Libraries/QDUI/Views/UIImageView+QDAdditions.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"

// The buttons built in loadView name these selectors as strings, so both have to be registered
// here to be reached.
QD_REGISTER_CLASS(QDStylizeMTViewController, b) {
    b.selector("removeKeyboard", &QDStylizeMTViewController::removeKeyboard);
    b.selector("confirmAction", &QDStylizeMTViewController::confirmAction);
}

namespace {

// The table lies 54 points below the card's top and ends 10 points above its bottom (139 + 513 =
// 652 against 85 + 577 = 662), so the card frames it.
constexpr double kStylizeCardY = 85, kStylizeCardWidth = 398, kStylizeCardHeight = 577;
constexpr double kStylizeTableY = 139, kStylizeTableWidth = 392, kStylizeTableHeight = 513;

bool stylizeHasCharacters(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

QDStylizeMTViewController::QDStylizeMTViewController() : QDTableViewController(UITableViewStylePlain) {}

QDStylizeMTViewController::~QDStylizeMTViewController() = default;

// ---------------------------------------------------------------- hooks

CGRect QDStylizeMTViewController::tableBackgroundImageViewFrame() {
    return CGRectMake(marginLeft(), kStylizeCardY, kStylizeCardWidth, kStylizeCardHeight);
}

CGRect QDStylizeMTViewController::tableViewFrame() {
    return CGRectMake(marginLeft() + kTableInset, kStylizeTableY, kStylizeTableWidth, kStylizeTableHeight);
}

float QDStylizeMTViewController::marginLeft() {
    // Without a step navigation stack, kMarginLeft applies. Only a stack holding this one screen
    // gives kMarginLeftSinglePanel.
    auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this);
    return steps && steps->viewControllers().size() == 1 ? kMarginLeftSinglePanel : kMarginLeft;
}

// ---------------------------------------------------------------- views

void QDStylizeMTViewController::loadView() {
    QDTableViewController::loadView();
    auto root = view();
    auto table = tableView();

    auto card = std::make_shared<UIImageView>(tableBackgroundImageViewFrame());
    if (auto image = UIImage::imageNamed(tableBackgroundImageName()))
        card->setImage(UIImageResizable::qdResizableImageWithCapInsets(*image, kTableBackgroundCapInsets));
    card->setAutoresizingMask(tableAutoresizingMask());
    // The card goes below the table, so the rows scroll over its image.
    root->insertSubviewBelowSubview(card, table);

    auto title = UIImageViewQDAdditions::initWithFrameImageName(kTitleImageFrame, titleImageName());
    card->addSubview(title);
    titleImageView_ = title;

    if (wholeRemoveButton()) {
        auto button = UIButtonQDAdditions::initWithFrameImageNameHighlightedImageNameTitleSelectorDelegate(
            root->bounds(), {}, {}, {}, "removeKeyboard", this);
        // Index 0 puts the button behind every other subview, so it only gets taps that land on no
        // other view.
        root->insertSubviewAtIndex(button, 0);
    }

    const std::string confirmTitle = confrmButtonTitle();
    if (!confirmTitle.empty()) {
        auto footer = std::make_shared<UIView>(CGRectMake(0, 0, kFooterSize.width, kFooterSize.height));
        footer->setBackgroundColor(UIColor::clearColor());
        footer->addSubview(UIButtonQDAdditions::initWithFrameImageNameHighlightedImageNameTitleTitleFontTitleColorSelectorDelegate(
            kConfirmButtonFrame, confirmButtonImageName(), confirmButtonHighlightedImageName(), confirmTitle,
            QDXStyleSheet::globalFont("normalFont"), UIColor::whiteColor(), "confirmAction", this));
        table->setTableFooterView(footer);
        // Kept so placeConfirmButton can later move this footer between the table and the page.
        confirmFooter_ = footer;
    } else {
        // With no title the table still gets a footer, an empty zero-size one.
        table->setTableFooterView(std::make_shared<UIView>(CGRectZero));
    }
}

void QDStylizeMTViewController::viewDidLoad() {
    QDTableViewController::viewDidLoad();
    if (auto tile = UIImage::imageNamed(kPageBackgroundImageName))
        view()->setBackgroundColor(UIColor::colorWithPatternImage(tile));
    setVariableHeightRows(true);
    auto table = tableView();
    table->setAutoresizingMask(tableAutoresizingMask());
    table->setBackgroundColor(UIColor::clearColor());
    table->setShowsHorizontalScrollIndicator(false);
    table->setShowsVerticalScrollIndicator(false);
    // The frame is set here, after loadView, from the same hook that placeConfirmButton restores.
    table->setFrame(tableViewFrame());
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
}

void QDStylizeMTViewController::viewDidUnload() {
    QDTableViewController::viewDidUnload();
    // These views belong to the unloaded view, so they are dropped and rebuilt lazily on the next
    // load.
    pickViewController_.reset();
    userPromptView_.reset();
    confirmFooter_.reset();
}

void QDStylizeMTViewController::showModel(bool show) {
    QDTableViewController::showModel(show);
    // The rows have just changed, so the confirm footer may have to move in or out of the table.
    placeConfirmButton();
}

void QDStylizeMTViewController::placeConfirmButton() {
    if (!confirmFooter_ || !keepsConfirmButtonInView() || !isViewLoaded()) return;
    auto table = tableView();
    const CGRect full = tableViewFrame();
    const double footerHeight = confirmFooter_->frame().size.height;
    const bool inTable = table->tableFooterView() == confirmFooter_;
    table->layoutIfNeeded();
    // The content size counts the footer while it is in the table, so its height is taken off to
    // measure the rows alone.
    const double rows = table->contentSize().height - (inTable ? footerHeight : 0);
    // For example, with a 60-point footer in a 513-point table, rows of 480 need 540, so the table
    // shrinks to 453 and the footer moves to y = 139 + 513 - 60 = 592. Rows of 400 need 460 and
    // keep or bring back the footer at the end of the rows.
    if (rows + footerHeight <= full.size.height) {
        if (inTable) return;
        // Room again: back to the end of the rows.
        confirmFooter_->removeFromSuperview();
        table->setFrame(full);
        table->setTableFooterView(confirmFooter_);
        return;
    }
    // The rows scroll in a table shortened by the footer, which stands under it on the card.
    table->setFrame(CGRectMake(full.origin.x, full.origin.y, full.size.width, full.size.height - footerHeight));
    // The footer view cannot stay in the table while it sits on the page, so an empty footer takes
    // its place.
    if (inTable) table->setTableFooterView(std::make_shared<UIView>(CGRectZero));
    confirmFooter_->setFrame(CGRectMake(full.origin.x, CGRectGetMaxY(full) - footerHeight, confirmFooter_->frame().size.width,
                                        footerHeight));
    confirmFooter_->setAutoresizingMask(tableAutoresizingMask());
    view()->insertSubviewAboveSubview(confirmFooter_, table);
}

// ---------------------------------------------------------------- picker

void QDStylizeMTViewController::addPickViewToSubviews() {
    if (!pickViewController_) {
        // The picker is created once, at a fixed origin, and is reused after later removals.
        pickViewController_ =
            QDSimpleComponentPickViewController::initWithOrigin(CGPointMake(marginLeft() + kTableInset, kPickerY));
        pickViewController_->setDelegate(this);
    }
    if (!PickViewOnView()) {
        auto picker = pickViewController_->view();
        CGRect frame = picker->frame();
        // The vertical position is worked out again on each showing, because the confirm button
        // may have moved since the last one.
        frame.origin.y = pickerYClearOfConfirmButton(frame.size.height);
        picker->setFrame(frame);
        view()->addSubview(picker);
    }
}

double QDStylizeMTViewController::pickerYClearOfConfirmButton(double pickerHeight) {
    // The picker opens at kPickerY; where the rows push the confirm button down into it,
    // it opens under the button, or, without room there, above it, so that the button
    // always stays in sight.
    auto footer = isViewLoaded() ? confirmFooter_ : nullptr;
    // The footer's first subview is taken as the confirm button. A footer that is not on screen
    // leaves the default position.
    if (!footer || footer->subviews().empty() || !footer->superview()) return kPickerY;
    auto button = footer->subviews().front();
    const CGRect confirm = button->convertRectToView(button->bounds(), view().get());
    // The button lies wholly above or wholly below the span kPickerY to kPickerY + pickerHeight,
    // so the two do not overlap.
    if (CGRectGetMaxY(confirm) <= kPickerY || confirm.origin.y >= kPickerY + pickerHeight) return kPickerY;
    const double below = CGRectGetMaxY(confirm) + kPickerGap;
    if (below + pickerHeight <= view()->bounds().size.height) return below;
    // Clamped at 0, so a picker taller than the space above the button is pinned to the top.
    return std::max(0.0, confirm.origin.y - kPickerGap - pickerHeight);
}

void QDStylizeMTViewController::setPickViewTitlesArray(const std::vector<std::string>& titles) {
    addPickViewToSubviews();
    pickViewController_->setTitlesArray(titles);
}

void QDStylizeMTViewController::setPickViewSelectedRow(int row) {
    // Does nothing until setPickViewTitlesArray has created the picker.
    if (pickViewController_) pickViewController_->setSelectedRow(row);
}

void QDStylizeMTViewController::removePickViewFromSuperview() {
    if (pickViewController_) pickViewController_->view()->removeFromSuperview();
}

bool QDStylizeMTViewController::PickViewOnView() {
    if (!pickViewController_ || !isViewLoaded()) return false;
    // viewIfLoaded keeps this check from loading the picker's view.
    auto picker = pickViewController_->viewIfLoaded();
    return picker && picker->superviewPointer() == view().get();
}

// ---------------------------------------------------------------- feedback

std::shared_ptr<QDUserPromptView> QDStylizeMTViewController::userPromptView() {
    if (!userPromptView_) {
        // Created on first use and added to the view. viewDidUnload drops it together with the
        // view.
        userPromptView_ = std::make_shared<QDUserPromptView>(kUserPromptFrame);
        view()->addSubview(userPromptView_);
    }
    return userPromptView_;
}

bool QDStylizeMTViewController::checkValue(const std::optional<std::string>& value, const std::string& message) {
    // Both a missing value and an empty string fail, and show the message.
    if (stylizeHasCharacters(value)) return true;
    userPromptView()->setPromptViewString(message);
    return false;
}

bool QDStylizeMTViewController::checkOnView(bool flag, const std::string& message) {
    // This is the reverse of checkValue: a true flag marks the failure.
    if (!flag) return true;
    userPromptView()->setPromptViewString(message);
    return false;
}

void QDStylizeMTViewController::showUserPromptError(const std::shared_ptr<NSError>& error) {
    if (!error) {
        // A nil error clears the prompt.
        userPromptView()->setPromptViewString(std::nullopt);
        return;
    }
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
    // The server's own message is shown only when it comes with a non-empty code as well.
    if (response && stylizeHasCharacters(response->msg()) && stylizeHasCharacters(response->code())) {
        userPromptView()->setPromptViewString(response->msg());
        return;
    }
    userPromptView()->setPromptViewString(QDGlobal::globalObject()->titleForError(error));
}

void QDStylizeMTViewController::showModelLoading(bool show) {
    if (!show) {
        setLoadingView(nullptr);
        return;
    }
    auto label = std::make_shared<ActivityLabel>(CGRectZero, ActivityLabelStyleWhiteBox, modelLoadingText());
    // Takes the table's background colour, which viewDidLoad sets to clear.
    label->setBackgroundColor(tableView()->backgroundColor());
    setLoadingView(label);
}
