/*
 * Builds and runs one table row view. The constructor creates a content view holding the labels
 * and image view that the style asks for. Setters for backgrounds, accessories, selection and
 * editing add or remove subviews of the cell and then request layout. The accessory, default
 * selected background, editing control and delete button are created on first need and then kept,
 * and layoutSubviews places each one only while it is a subview of the cell. Selection and
 * highlight share one path through showSelection, and editing and delete-confirmation changes are
 * wrapped by willTransitionToState and didTransitionToState with a state mask.
 */
#include "Platform/UIKit/UITableViewCell.h"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"

// reuseIdentifier can only be read. Writes to selected and highlighted go through the non-animated
// setters, so they have the same side effects as calls from code.
QD_REGISTER_CLASS(UITableViewCell, b) {
    b.readonlyProperty("reuseIdentifier", &UITableViewCell::reuseIdentifier);
    b.property("selected", &UITableViewCell::isSelected, &UITableViewCell::setSelected);
    b.property("highlighted", &UITableViewCell::isHighlighted, &UITableViewCell::setHighlighted);
}

namespace {

// Gap between the cell edge, the image, the labels and the accessory; layoutSubviews uses it on
// both sides of each item.
constexpr double kMargin = 10;

// The labels and image views of a subtree follow the cell's highlight.
void highlightTree(UIView& view, bool on) {
    if (auto* l = dynamic_cast<UILabel*>(&view)) l->setHighlighted(on);
    if (auto* i = dynamic_cast<UIImageView*>(&view)) i->setHighlighted(on);
    // The return comes after the two casts, so the recursion never reaches a button's own title
    // label or image views.
    if (dynamic_cast<UIButton*>(&view)) return;  // controls keep their own state
    for (auto& s : view.subviews()) highlightTree(*s, on);
}

// Every label turns white when highlighted and has a clear background, so the selected background
// shows through it; its frame stays zero until layoutSubviews sizes it.
std::shared_ptr<UILabel> makeLabel(std::shared_ptr<UIFont> font, std::shared_ptr<UIColor> colour) {
    auto l = std::make_shared<UILabel>(CGRectZero);
    l->setFont(std::move(font));
    l->setTextColor(std::move(colour));
    l->setHighlightedTextColor(UIColor::whiteColor());
    l->setBackgroundColor(UIColor::clearColor());
    return l;
}

}  // namespace

// Default style with an empty reuse identifier.
UITableViewCell::UITableViewCell() : UITableViewCell(UITableViewCellStyleDefault, "") {}

// The frame starts 320 wide and kDefaultHeight (44) high; the content view starts at these bounds
// until layoutSubviews resizes it.
UITableViewCell::UITableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UIView(CGRectMake(0, 0, 320, kDefaultHeight)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(UIColor::whiteColor());
    contentView_ = std::make_shared<UIView>(bounds());
    contentView_->setBackgroundColor(UIColor::clearColor());
    addSubview(contentView_);
    auto blueGrey = UIColor::colorWithRedGreenBlueAlpha(0.22, 0.33, 0.53, 1);
    // Each style creates textLabel_; only the default style leaves detailTextLabel_ null.
    switch (style_) {
        case UITableViewCellStyleDefault:
            textLabel_ = makeLabel(UIFont::boldSystemFontOfSize(20), UIColor::blackColor());
            break;
        case UITableViewCellStyleValue1:
            textLabel_ = makeLabel(UIFont::boldSystemFontOfSize(17), UIColor::blackColor());
            detailTextLabel_ = makeLabel(UIFont::systemFontOfSize(17), blueGrey);
            detailTextLabel_->setTextAlignment(UITextAlignmentRight);
            break;
        case UITableViewCellStyleValue2:
            textLabel_ = makeLabel(UIFont::boldSystemFontOfSize(12), UIColor::colorWithRedGreenBlueAlpha(0.32, 0.4, 0.57, 1));
            textLabel_->setTextAlignment(UITextAlignmentRight);
            detailTextLabel_ = makeLabel(UIFont::boldSystemFontOfSize(15), UIColor::blackColor());
            break;
        case UITableViewCellStyleSubtitle:
            textLabel_ = makeLabel(UIFont::boldSystemFontOfSize(18), UIColor::blackColor());
            detailTextLabel_ = makeLabel(UIFont::systemFontOfSize(14), UIColor::grayColor());
            break;
    }
    // Value 2 has no image view, so imageView_ stays null and layoutSubviews skips the image step.
    if (style_ != UITableViewCellStyleValue2) {
        imageView_ = std::make_shared<UIImageView>(CGRectZero);
        contentView_->addSubview(imageView_);
    }
    // The image view is added first, so the labels draw above it.
    contentView_->addSubview(textLabel_);
    if (detailTextLabel_) contentView_->addSubview(detailTextLabel_);
}

UITableViewCell::~UITableViewCell() = default;

void UITableViewCell::prepareForReuse() {
    // Highlight is cleared before selection; each call shows the selection while either flag is
    // still set, so the background comes off only in the second call. Editing, accessories and
    // label texts are left unchanged.
    if (highlighted_) setHighlightedAnimated(false, false);
    if (selected_) setSelectedAnimated(false, false);
    setShowingDeleteConfirmationInternal(false, "");
}

// ---------------------------------------------------------------- backgrounds and accessory

void UITableViewCell::setBackgroundView(std::shared_ptr<UIView> view) {
    // Setting the same view again does nothing, so it is not removed and reinserted.
    if (backgroundView_ == view) return;
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 puts it behind every other subview, including the content view and the selected
    // background.
    if (backgroundView_) insertSubviewAtIndex(backgroundView_, 0);
    setNeedsLayout();
}

void UITableViewCell::setSelectedBackgroundView(std::shared_ptr<UIView> view) {
    // While the selection shows, the old view is taken down before the swap and the new one, or
    // the default background when null, is put up afterwards.
    bool shown = (selected_ || highlighted_);
    if (shown) showSelection(false);
    selectedBackgroundView_ = std::move(view);
    if (shown) showSelection(true);
}

void UITableViewCell::setSelectionStyle(UITableViewCellSelectionStyle s) {
    bool shown = (selected_ || highlighted_);
    if (shown) showSelection(false);
    selectionStyle_ = s;
    // The default background is dropped so that the next showSelection rebuilds it in the new
    // style's colour.
    defaultSelectedBackground_.reset();
    if (shown) showSelection(true);
}

void UITableViewCell::setAccessoryType(UITableViewCellAccessoryType type) {
    accessoryType_ = type;
    buildAccessory();
}

void UITableViewCell::setAccessoryView(std::shared_ptr<UIView> view) {
    accessoryView_ = std::move(view);
    buildAccessory();
}

void UITableViewCell::setEditingAccessoryType(UITableViewCellAccessoryType type) {
    editingAccessoryType_ = type;
    buildAccessory();
}

void UITableViewCell::setEditingAccessoryView(std::shared_ptr<UIView> view) {
    editingAccessoryView_ = std::move(view);
    buildAccessory();
}

void UITableViewCell::buildAccessory() {
    // The editing pair of view and type is used while editing_, the normal pair otherwise; a given
    // view wins over the type.
    auto view = editing_ ? editingAccessoryView_ : accessoryView_;
    auto type = editing_ ? editingAccessoryType_ : accessoryType_;
    if (!view && type != UITableViewCellAccessoryNone) {
        // A built view is reused while the type stays the same; for example, going from Checkmark
        // to DisclosureIndicator builds a new one.
        if (!builtAccessory_ || builtAccessoryType_ != type) {
            builtAccessoryType_ = type;
            if (type == UITableViewCellAccessoryDetailDisclosureButton) {
                auto button = UIButton::buttonWithType(UIButtonTypeDetailDisclosure);
                button->setFrame(CGRectMake(0, 0, 29, 31));
                // The button holds only a weak reference, so it does not keep the cell alive, and
                // a tap does nothing once the cell is gone or has no table.
                WeakRef<UITableViewCell> self(this);
                button->addActionForControlEvents(
                    [self](UIControl*, UIEvent*) {
                        if (auto* cell = self.get())
                            if (auto* table = cell->tableView()) table->accessoryButtonTappedInCell(cell);
                    },
                    UIControlEventTouchUpInside);
                builtAccessory_ = button;
            } else {
                // The renderer draws the chevron or the check mark from the type.
                builtAccessory_ = std::make_shared<UIView>(
                    type == UITableViewCellAccessoryCheckmark ? CGRectMake(0, 0, 14, 14) : CGRectMake(0, 0, 10, 13));
                // layoutSubviews reads the frame size set above to place the accessory. It is not
                // interactive, so touches on it reach the cell.
                builtAccessory_->setBackgroundColor(UIColor::clearColor());
                builtAccessory_->setUserInteractionEnabled(false);
            }
        }
        view = builtAccessory_;
    }
    // With no view and type None, view is null here, so a shown accessory is removed.
    if (view == shownAccessory_) return;
    if (shownAccessory_) shownAccessory_->removeFromSuperview();
    shownAccessory_ = view;
    // Added to the cell rather than the content view, so layoutSubviews can place it to the right
    // of the content view.
    if (shownAccessory_) addSubview(shownAccessory_);
    setNeedsLayout();
}

// ---------------------------------------------------------------- selection

void UITableViewCell::showSelection(bool on) {
    // Turning off removes both possible backgrounds, whichever is shown, and unhighlights the
    // content even when the selection style is None.
    if (!on) {
        if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
        if (defaultSelectedBackground_) defaultSelectedBackground_->removeFromSuperview();
        highlightTree(*contentView_, false);
        return;
    }
    // With style None, nothing shows and the labels stay unhighlighted.
    if (selectionStyle_ == UITableViewCellSelectionStyleNone) return;
    auto view = selectedBackgroundView_;
    if (!view) {
        if (!defaultSelectedBackground_) {
            // Built once at the current bounds, in a colour picked by the style: Gray or any
            // other. It is cached until setSelectionStyle resets it.
            defaultSelectedBackground_ = std::make_shared<UIView>(bounds());
            defaultSelectedBackground_->setBackgroundColor(
                selectionStyle_ == UITableViewCellSelectionStyleGray
                    ? UIColor::colorWithWhiteAlpha(0.85, 1)
                    : UIColor::colorWithRedGreenBlueAlpha(0.02, 0.55, 0.96, 1));
        }
        view = defaultSelectedBackground_;
    }
    // Above the plain background, below the content.
    insertSubviewBelowSubview(view, contentView_);
    // The frame is set again because the cell may have been resized since the view was made.
    view->setFrame(bounds());
    highlightTree(*contentView_, true);
}

void UITableViewCell::setSelectedAnimated(bool selected, bool) {
    // The animated flag is ignored. Because the selection shows while either flag is set,
    // unhighlighting a selected cell calls showSelection(true) and keeps the background.
    if (selected == selected_) return;
    selected_ = selected;
    showSelection(selected_ || highlighted_);
}

void UITableViewCell::setHighlightedAnimated(bool highlighted, bool) {
    // Same rule as selection: clearing the highlight hides the background only when the cell is
    // not selected.
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    showSelection(selected_ || highlighted_);
}

// ---------------------------------------------------------------- editing

unsigned UITableViewCell::stateMask() const {
    unsigned m = UITableViewCellStateDefaultMask;
    // The edit-control bit is set only while the control is actually a subview of the cell, so
    // editing with style None reports the default mask.
    if (editing_ && editControl_ && editControl_->superviewPointer() == this)
        m |= UITableViewCellStateShowingEditControlMask;
    if (showingDeleteConfirmation_) m |= UITableViewCellStateShowingDeleteConfirmationMask;
    return m;
}

void UITableViewCell::setEditingAnimated(bool editing, bool) {
    if (editing == editing_) return;
    // The target is computed before any flag changes, so willTransitionToState sees the state to
    // come. When editing is turned off, a delete confirmation is dismissed through its own nested
    // transition pair.
    unsigned target = editing && editingStyle_ != UITableViewCellEditingStyleNone
                          ? UITableViewCellStateShowingEditControlMask
                          : UITableViewCellStateDefaultMask;
    willTransitionToState(target);
    editing_ = editing;
    if (!editing_) setShowingDeleteConfirmationInternal(false, "");
    // The table must set the editing style before editing starts. The title is chosen on each
    // entry: "+" for Insert and "-" otherwise.
    if (editing_ && editingStyle_ != UITableViewCellEditingStyleNone) {
        if (!editControl_) {
            editControl_ = UIButton::buttonWithType(UIButtonTypeCustom);
            // The renderer draws the control's disc and mark; its title only names the style.
            editControl_->setTitleColorForState(UIColor::clearColor(), UIControlStateNormal);
            WeakRef<UITableViewCell> self(this);
            editControl_->addActionForControlEvents(
                [self](UIControl*, UIEvent*) {
                    if (auto* cell = self.get())
                        if (auto* table = cell->tableView()) table->editingControlTappedInCell(cell);
                },
                UIControlEventTouchUpInside);
        }
        editControl_->setTitleForState(editingStyle_ == UITableViewCellEditingStyleInsert ? "+" : "-",
                                       UIControlStateNormal);
        addSubview(editControl_);
    } else if (editControl_) {
        editControl_->removeFromSuperview();
    }
    // The accessory is rebuilt because editing switches between the accessory pairs. Layout runs
    // at once so that didTransitionToState sees the final frames and the mask as it now stands.
    buildAccessory();
    setNeedsLayout();
    layoutIfNeeded();
    didTransitionToState(stateMask());
}

void UITableViewCell::setShowingDeleteConfirmationInternal(bool show, const std::string& title) {
    // Nothing happens when the state is unchanged; the title is used only when showing.
    if (show == showingDeleteConfirmation_) return;
    // The current mask with only the delete bit set or cleared.
    unsigned target = show ? (stateMask() | UITableViewCellStateShowingDeleteConfirmationMask)
                           : (stateMask() & ~UITableViewCellStateShowingDeleteConfirmationMask);
    willTransitionToState(target);
    showingDeleteConfirmation_ = show;
    if (show) {
        if (!deleteButton_) {
            deleteButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
            deleteButton_->setBackgroundColor(UIColor::redColor());
            deleteButton_->setTitleColorForState(UIColor::whiteColor(), UIControlStateNormal);
            WeakRef<UITableViewCell> self(this);
            deleteButton_->addActionForControlEvents(
                [self](UIControl*, UIEvent*) {
                    if (auto* cell = self.get())
                        if (auto* table = cell->tableView()) table->deleteConfirmedInCell(cell);
                },
                UIControlEventTouchUpInside);
        }
        // The button is kept after hiding and reused, and its title is updated on each show.
        deleteButton_->setTitleForState(title, UIControlStateNormal);
        addSubview(deleteButton_);
    } else if (deleteButton_) {
        deleteButton_->removeFromSuperview();
    }
    setNeedsLayout();
    layoutIfNeeded();
    didTransitionToState(stateMask());
}

// ---------------------------------------------------------------- layout

void UITableViewCell::layoutSubviews() {
    CGRect b = bounds();
    // Any shown background fills the bounds; the selected backgrounds are resized only while they
    // are subviews.
    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_ && selectedBackgroundView_->superviewPointer() == this) selectedBackgroundView_->setFrame(b);
    if (defaultSelectedBackground_ && defaultSelectedBackground_->superviewPointer() == this)
        defaultSelectedBackground_->setFrame(b);

    // The content starts at the indentation; for example, level 2 with width 10 starts at x 20.
    CGFloat left = CGFloat(indentationLevel_) * indentationWidth_;
    CGFloat right = b.size.width;
    if (editControl_ && editControl_->superviewPointer() == this) {
        editControl_->setFrame(CGRectMake(left, 0, kEditControlWidth, b.size.height));
        // The control sits at the indent and is 32 wide; with indenting on and level 0, the
        // content starts at x 32.
        if (shouldIndentWhileEditing_) left += kEditControlWidth;
    }
    // The delete button takes the place of the accessory. In a 320 by 44 cell, right becomes 246
    // and the 30-high button sits at y floor(14 / 2) = 7.
    if (deleteButton_ && deleteButton_->superviewPointer() == this) {
        right -= kDeleteButtonWidth + kMargin;
        deleteButton_->setFrame(CGRectMake(right, std::floor((b.size.height - 30) / 2), kDeleteButtonWidth, 30));
    } else if (shownAccessory_) {
        // The accessory keeps its own size. A 14 by 14 check mark in a 320 by 44 cell goes to x
        // 296 and y 15, and right becomes 286.
        CGSize a = shownAccessory_->frame().size;
        CGFloat x = right - kMargin - a.width;
        shownAccessory_->setFrame(CGRectMake(x, std::floor((b.size.height - a.height) / 2), a.width, a.height));
        right = x - kMargin;
    }
    // The width is clamped to 0 when the indent and the right-hand items overlap.
    contentView_->setFrame(CGRectMake(left, 0, std::max<CGFloat>(0, right - left), b.size.height));

    CGRect c = contentView_->bounds();
    CGFloat x = kMargin;
    CGFloat h = c.size.height;
    if (imageView_) {
        // The image keeps its natural size and is centred vertically. A 29-wide image moves the
        // text to x 49; with no image, the frame is zero and the text starts at x 10.
        if (auto image = imageView_->image()) {
            CGSize s = image->size();
            imageView_->setFrame(CGRectMake(kMargin, std::floor((h - s.height) / 2), s.width, s.height));
            x = kMargin + s.width + kMargin;
        } else {
            imageView_->setFrame(CGRectZero);
        }
    }
    // Room for the text, clamped at zero; content 286 wide with x 10 gives 266.
    CGFloat width = std::max<CGFloat>(0, c.size.width - x - kMargin);
    switch (style_) {
        case UITableViewCellStyleDefault: textLabel_->setFrame(CGRectMake(x, 0, width, h)); break;
        case UITableViewCellStyleValue1: {
            // The detail is measured first and takes priority: with width 266 and detail 80, the
            // text is capped at 176. The detail ends 10 points before the content edge.
            CGSize d = detailTextLabel_->sizeThatFits({width, h});
            CGFloat dw = std::min(d.width, width);
            CGSize t = textLabel_->sizeThatFits({width, h});
            CGFloat tw = std::min(t.width, std::max<CGFloat>(0, width - dw - kMargin));
            textLabel_->setFrame(CGRectMake(x, std::floor((h - t.height) / 2), tw, t.height));
            detailTextLabel_->setFrame(CGRectMake(c.size.width - kMargin - dw, std::floor((h - d.height) / 2), dw, d.height));
            break;
        }
        case UITableViewCellStyleValue2: {
            // Fixed columns that ignore x and the image: the text from 10, 67 wide, and the detail
            // from 83 to 10 before the edge.
            textLabel_->setFrame(CGRectMake(kMargin, 0, 67, h));
            detailTextLabel_->setFrame(CGRectMake(83, 0, std::max<CGFloat>(0, c.size.width - 83 - kMargin), h));
            break;
        }
        case UITableViewCellStyleSubtitle: {
            CGSize t = textLabel_->sizeThatFits({width, h});
            CGSize d = detailTextLabel_->sizeThatFits({width, h});
            // An empty detail takes no height, so the text is centred alone. With height 44, text
            // 22 and detail 18, the block starts at y 2 and the detail at y 24.
            bool hasDetail = !detailTextLabel_->text().empty();
            CGFloat total = t.height + (hasDetail ? d.height : 0);
            CGFloat y = std::floor((h - total) / 2);
            textLabel_->setFrame(CGRectMake(x, y, width, t.height));
            detailTextLabel_->setFrame(CGRectMake(x, y + t.height, width, hasDetail ? d.height : 0));
            break;
        }
    }
}
