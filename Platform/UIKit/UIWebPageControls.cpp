/*
 * Draws and handles the page's own form controls: check boxes and radio buttons that toggle on a
 * tap, and selects that show their enabled options as a table in a popover. A select builds a
 * UIWebPageOptionList from a copy of its options and the current choice, and gives it a callback
 * that reaches back only through a weak reference, so a row tapped after the select is gone does
 * nothing. choose dismisses the popover and sends value-changed only when the choice changed. The
 * select owns the popover and drops it when it dismisses itself, when dismissOptions runs or when
 * the select is destroyed.
 */
#include "Platform/UIKit/UIWebPageControls.h"

#include <algorithm>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"
#include "Platform/UIKit/UITouch.h"

QD_IMPLEMENT_CLASS(UIWebPageCheckBox)
QD_IMPLEMENT_CLASS(UIWebPageSelect)
QD_IMPLEMENT_CLASS(UIWebPageOptionList)

namespace {

const CGColor kWebControlBorder = CGColor::white(0.55);
const CGColor kWebControlMark = CGColor::rgba(0.2, 0.4, 0.85);

// A tap counts when the first touch ends inside the bounds grown by the touch slop on every side;
// an empty touch set is never a tap.
bool webControlTappedInside(UIView* view, const UITouchSet& touches) {
    return !touches.empty() && CGRectContainsPoint(CGRectInset(view->bounds(), -UIControl::kTouchSlop, -UIControl::kTouchSlop),
                                                   touches.front()->locationInView(view));
}

}  // namespace

// ---------------------------------------------------------------- check boxes and radio buttons

UIWebPageCheckBox::UIWebPageCheckBox(bool radio) : UIControl(CGRectZero), radio_(radio) {
    // Not opaque and with a clear background, so the page drawn beneath shows around the rounded
    // shape.
    setOpaque(false);
    setBackgroundColor(UIColor::clearColor());
}

void UIWebPageCheckBox::setChecked(bool checked) {
    // Redraws only on a real change; setting the same state again does nothing.
    if (checked == checked_) return;
    checked_ = checked;
    setNeedsDisplay();
}

void UIWebPageCheckBox::drawRect(const CGRect&) {
    CGContext* ctx = UIGraphicsGetCurrentContext();
    if (!ctx) return;
    // Inset one point so the 1.5-point border stays within the bounds.
    CGRect box = CGRectInset(bounds(), 1, 1);
    ctx->setFillColor(CGColor::white(1));
    ctx->setStrokeColor(kWebControlBorder);
    ctx->setLineWidth(1.5);
    if (radio_) {
        ctx->fillEllipseInRect(box);
        ctx->beginPath();
        // A rounded rect whose corner radius is half its width, which for a square box is the
        // circle's outline.
        ctx->addRoundedRect(box, box.size.width / 2);  // a circle
        ctx->strokePath();
        if (checked_) {
            ctx->setFillColor(kWebControlMark);
            // The dot is the box inset by a quarter on each side, half its size: a 20-point box
            // gives a 10-point dot.
            ctx->fillEllipseInRect(CGRectInset(box, box.size.width * 0.25, box.size.height * 0.25));
        }
        return;
    }
    // Unchecked look: a white fill, then the grey border on a freshly built path.
    ctx->beginPath();
    ctx->addRoundedRect(box, 3);
    ctx->fillPath();
    ctx->beginPath();
    ctx->addRoundedRect(box, 3);
    ctx->strokePath();
    if (!checked_) return;
    // Checked: the whole box is filled with the mark colour over the border, then the white tick
    // is drawn on it.
    ctx->setFillColor(kWebControlMark);
    ctx->beginPath();
    ctx->addRoundedRect(box, 3);
    ctx->fillPath();
    // The tick, white on the filled box.
    const double x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    ctx->setStrokeColor(CGColor::white(1));
    // The tick's line grows with the box but never goes under 1.5 points: a 20-point box gives
    // 2.8.
    ctx->setLineWidth(std::max(1.5, w * 0.14));
    ctx->beginPath();
    ctx->moveToPoint(x + w * 0.22, y + h * 0.52);
    ctx->addLineToPoint(x + w * 0.42, y + h * 0.72);
    ctx->addLineToPoint(x + w * 0.78, y + h * 0.30);
    ctx->strokePath();
}

void UIWebPageCheckBox::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    // Held strongly so that a value-changed handler that drops the last reference to this control
    // cannot destroy it before UIControl::touchesEnded runs.
    auto keep = weak_from_this().lock();
    // A radio button that is already on ignores the tap; only setChecked can turn it off.
    if (isEnabled() && webControlTappedInside(this, touches) && !(radio_ && checked_)) {
        setChecked(!checked_);
        sendEvents(UIControlEventValueChanged, event);
    }
    UIControl::touchesEnded(touches, event);
}

// ---------------------------------------------------------------- selects

UIWebPageSelect::UIWebPageSelect(std::vector<UIWebPageOption> options) : UIControl(CGRectZero), options_(std::move(options)) {
    setOpaque(false);
    setBackgroundColor(UIColor::clearColor());
    // Scans from the end so that the last option marked selected wins.
    for (size_t i = options_.size(); i-- > 0;)
        if (options_[i].selected) {
            selected_ = int64_t(i);
            break;
        }
    // Otherwise the first enabled option; stays -1 when every option is disabled or there are
    // none.
    if (selected_ < 0) {
        auto enabled = std::find_if(options_.begin(), options_.end(), [](const UIWebPageOption& o) { return !o.disabled; });
        if (enabled != options_.end()) selected_ = enabled - options_.begin();
    }
}

void UIWebPageSelect::setSelectedIndex(int64_t index) {
    // Any out-of-range index, -1 included, clears the choice; the box is redrawn even when nothing
    // changed.
    selected_ = index >= 0 && index < int64_t(options_.size()) ? index : -1;
    setNeedsDisplay();
}

const UIWebPageOption* UIWebPageSelect::selectedOption() const {
    return selected_ >= 0 && selected_ < int64_t(options_.size()) ? &options_[size_t(selected_)] : nullptr;
}

UIWebPageSelect::~UIWebPageSelect() {
    // A popover still shown is taken down without animation when the select goes.
    if (popover_) popover_->dismissPopoverAnimated(false);
}

std::shared_ptr<UIPopoverController> UIWebPageSelect::popover() const {
    // Answers the popover only while it is visible; one kept after it was hidden reads as none.
    return popover_ && popover_->isPopoverVisible() ? popover_ : nullptr;
}

std::shared_ptr<UIWebPageOptionList> UIWebPageSelect::optionList() const {
    auto shown = popover();
    // Also null when the shown popover's content is not an option list.
    return shown ? std::dynamic_pointer_cast<UIWebPageOptionList>(shown->contentViewController()) : nullptr;
}

void UIWebPageSelect::dismissOptions() {
    // Dismissed without animation, then released whether or not it was still shown.
    if (popover_) popover_->dismissPopoverAnimated(false);
    popover_.reset();
}

void UIWebPageSelect::popoverControllerDidDismissPopover(UIPopoverController* popover) {
    // Forgets the popover only when it is the one held now, so a call from an earlier popover
    // leaves the current one alone.
    if (popover == popover_.get()) popover_.reset();
}

void UIWebPageSelect::choose(size_t option) {
    // Kept alive across the dismissal and the value-changed handlers, which may drop the last
    // other reference.
    auto keep = weak_from_this().lock();
    dismissOptions();
    // An index past the options or the option already chosen only dismisses the popover; no
    // value-changed is sent.
    if (option >= options_.size() || int64_t(option) == selected_) return;
    setSelectedIndex(int64_t(option));
    sendEvents(UIControlEventValueChanged, nullptr);
}

void UIWebPageSelect::drawRect(const CGRect&) {
    CGContext* ctx = UIGraphicsGetCurrentContext();
    if (!ctx) return;
    // A half-point inset keeps the one-point border inside the bounds.
    CGRect box = CGRectInset(bounds(), 0.5, 0.5);
    // Slightly darker fill while the control is highlighted.
    ctx->setFillColor(CGColor::white(isHighlighted() ? 0.9 : 0.97));
    ctx->beginPath();
    ctx->addRoundedRect(box, 5);
    ctx->fillPath();
    ctx->setStrokeColor(kWebControlBorder);
    ctx->setLineWidth(1);
    ctx->beginPath();
    ctx->addRoundedRect(box, 5);
    ctx->strokePath();

    // The arrow at the right, the chosen label left of it.
    const double arrowWidth = 10, right = bounds().size.width - 12, middle = bounds().size.height / 2;
    // A downward triangle 10 points wide and 6 tall, centred vertically, its right corner 12
    // points in from the right edge.
    ctx->setFillColor(CGColor::white(0.3));
    ctx->beginPath();
    ctx->moveToPoint(right - arrowWidth, middle - 3);
    ctx->addLineToPoint(right, middle - 3);
    ctx->addLineToPoint(right - arrowWidth / 2, middle + 3);
    ctx->closePath();
    ctx->fillPath();
    const UIWebPageOption* chosen = selectedOption();
    if (!chosen) return;
    auto font = UIWebPageLayout::controlFont();
    double height = font->lineHeight();
    // The label starts 8 points in and leaves 24 on the right for the arrow, centred on the font's
    // line height: a 30-point box with an 18-point line puts its top at 6.
    CGRect text = CGRectMake(8, std::round((bounds().size.height - height) / 2),
                             std::max(0.0, bounds().size.width - 8 - 24), height);
    ctx->setFillColor(CGColor::rgba(0, 0, 0));
    drawInRectWithFontLineBreakModeAlignment(chosen->label, text, *font, UILineBreakModeTailTruncation,
                                             UITextAlignmentLeft);
}

void UIWebPageSelect::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    auto keep = weak_from_this().lock();
    // Decided before UIControl::touchesEnded runs; a tap while the popover is already shown opens
    // no second one.
    bool tapped = isEnabled() && webControlTappedInside(this, touches) && !popover();
    UIControl::touchesEnded(touches, event);
    if (!tapped) return;
    WeakRef<UIWebPageSelect> weak(this);
    // The list gets a copy of options_ and the current choice; its callback reaches the select
    // only through the weak reference.
    auto list = std::make_shared<UIWebPageOptionList>(options_, selected_, [weak](size_t option) {
        if (auto* self = weak.get()) self->choose(option);
    });
    // When every option is disabled the list has no rows and no popover is shown.
    if (list->rows().empty()) return;
    // As tall as its rows up to kMaximumListHeight, and kListWidth wide or the box's width if that
    // is wider.
    double height = std::min(kMaximumListHeight, double(list->rows().size()) * UITableView::kDefaultRowHeight);
    list->setContentSizeForViewInPopover(CGSizeMake(std::max(kListWidth, bounds().size.width), height));
    // Its own edge and a shadow set the list off the page under it.
    list->tableView()->layer()->setBorderWidth(1);
    list->tableView()->layer()->setBorderColor(kWebControlBorder);
    // The select is the popover's delegate, so popover_ is forgotten when the popover dismisses
    // itself on a tap outside.
    popover_ = std::make_shared<UIPopoverController>(list);
    popover_->setDelegate(WeakDelegate<UIPopoverControllerDelegate>(this));
    // Shown from the box's own bounds, opening above or below it, without animation.
    popover_->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(
        bounds(), std::static_pointer_cast<UIView>(keep), UIPopoverArrowDirectionUp | UIPopoverArrowDirectionDown, false);
    if (auto box = popover_->popoverView()) {
        box->layer()->setShadowOpacity(0.35f);
        box->layer()->setShadowRadius(6);
        box->layer()->setShadowOffset(CGSizeMake(0, 3));
    }
    // Scrolled so that the chosen option shows.
    if (int64_t row = list->rowOfOption(size_t(std::max<int64_t>(0, selected_))); row >= 0)
        list->tableView()->scrollToRowAtIndexPathAtScrollPositionAnimated(NSIndexPath::indexPathForRowInSection(row, 0),
                                                                          UITableViewScrollPositionMiddle, false);
}

// ---------------------------------------------------------------- the list of options

UIWebPageOptionList::UIWebPageOptionList(std::vector<UIWebPageOption> options, int64_t selected,
                                         std::function<void(size_t option)> chosen)
    : options_(std::move(options)), selected_(selected), chosen_(std::move(chosen)) {
    // Rows list only enabled options, in order, so row and option indices part once one is
    // disabled: options A, B (disabled), C give rows [0, 2].
    for (size_t i = 0; i < options_.size(); ++i)
        if (!options_[i].disabled) rows_.push_back(i);
}

int64_t UIWebPageOptionList::rowOfOption(size_t option) const {
    auto it = std::find(rows_.begin(), rows_.end(), option);
    // Linear search through the rows; a disabled or out-of-range option gives -1.
    return it == rows_.end() ? -1 : int64_t(it - rows_.begin());
}

int64_t UIWebPageOptionList::tableViewNumberOfRowsInSection(UITableView*, int64_t) { return int64_t(rows_.size()); }

std::shared_ptr<UITableViewCell> UIWebPageOptionList::tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                                    const NSIndexPath& indexPath) {
    static const std::string kWebOptionCell = "UIWebPageOption";
    auto cell = tableView->dequeueReusableCellWithIdentifier(kWebOptionCell);
    if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, kWebOptionCell);
    size_t row = size_t(std::max<int64_t>(0, indexPath.row()));
    // A row past the list maps to options_.size(), which shows an empty label.
    size_t option = row < rows_.size() ? rows_[row] : options_.size();
    cell->textLabel()->setText(option < options_.size() ? options_[option].label : "");
    cell->textLabel()->setFont(UIWebPageLayout::controlFont());
    // The tick marks the option chosen when the list was made or last tapped here.
    cell->setAccessoryType(int64_t(option) == selected_ ? UITableViewCellAccessoryCheckmark : UITableViewCellAccessoryNone);
    return cell;
}

void UIWebPageOptionList::tableViewDidSelectRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    // Rows outside the list are ignored.
    if (indexPath.row() < 0 || size_t(indexPath.row()) >= rows_.size()) return;
    size_t option = rows_[size_t(indexPath.row())];
    selected_ = int64_t(option);
    // The callback is copied before the call, so it stays valid even if the call releases this
    // list by dismissing the popover that holds it.
    if (auto chosen = chosen_) chosen(option);
}
