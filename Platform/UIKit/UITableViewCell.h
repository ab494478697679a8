// A row of a table view. Its content view holds the style's labels and image
// view (and whatever the application adds); to its right sits the accessory. The
// table hands cells out again by reuse identifier once they leave the screen, so a
// cell holds only what its data source gives it each time (prepareForReuse runs
// when it is handed out again).
//
// Highlighting and selection show the selected background (the view given, or a
// plain one in the selection style's colour) and highlight the labels and image
// views of the content view. In editing mode an editing control appears at the
// left; a delete confirmation button appears at the right when the row's delete is
// to be confirmed (after a tap on the editing control, or a swipe across the row).
//
// Layout of the styles (content view width W, height H, margins of 10 points):
//   default   image at the left, centred; text after it, filling the rest
//   value 1   text at the left; detail right-aligned at the right edge
//   value 2   text right-aligned in a 67-point column; detail from x 83
//   subtitle  image at the left; text above detail, centred as a block
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

class UILabel;
class UIImageView;
class UIButton;
class UITableView;

enum UITableViewCellStyle {
    UITableViewCellStyleDefault = 0,
    UITableViewCellStyleValue1 = 1,
    UITableViewCellStyleValue2 = 2,
    UITableViewCellStyleSubtitle = 3,
};

enum UITableViewCellSelectionStyle {
    UITableViewCellSelectionStyleNone = 0,
    UITableViewCellSelectionStyleBlue = 1,
    UITableViewCellSelectionStyleGray = 2,
};

enum UITableViewCellAccessoryType {
    UITableViewCellAccessoryNone = 0,
    UITableViewCellAccessoryDisclosureIndicator = 1,
    UITableViewCellAccessoryDetailDisclosureButton = 2,
    UITableViewCellAccessoryCheckmark = 3,
};

enum UITableViewCellEditingStyle {
    UITableViewCellEditingStyleNone = 0,
    UITableViewCellEditingStyleDelete = 1,
    UITableViewCellEditingStyleInsert = 2,
};

enum UITableViewCellSeparatorStyle {
    UITableViewCellSeparatorStyleNone = 0,
    UITableViewCellSeparatorStyleSingleLine = 1,
    UITableViewCellSeparatorStyleSingleLineEtched = 2,
};

enum UITableViewCellStateMask : unsigned {
    UITableViewCellStateDefaultMask = 0,
    UITableViewCellStateShowingEditControlMask = 1 << 0,
    UITableViewCellStateShowingDeleteConfirmationMask = 1 << 1,
};

class UITableViewCell : public UIView {
    QD_CLASS(UITableViewCell, UIView)
public:
    static constexpr double kDefaultHeight = 44;
    static constexpr double kEditControlWidth = 32;
    static constexpr double kDeleteButtonWidth = 64;

    UITableViewCell();
    UITableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);
    ~UITableViewCell() override;

    UITableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Runs when the table hands the cell out again; subclasses reset their state.
    virtual void prepareForReuse();

    // ---- content
    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    const std::shared_ptr<UILabel>& textLabel() const { return textLabel_; }
    // Null in the default style.
    const std::shared_ptr<UILabel>& detailTextLabel() const { return detailTextLabel_; }
    // Null in the value 2 style; takes no room while it has no image.
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<UIView> view);

    // ---- accessory
    UITableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(UITableViewCellAccessoryType type);
    // A view given here replaces the accessory type's.
    const std::shared_ptr<UIView>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<UIView> view);
    UITableViewCellAccessoryType editingAccessoryType() const { return editingAccessoryType_; }
    void setEditingAccessoryType(UITableViewCellAccessoryType type);
    const std::shared_ptr<UIView>& editingAccessoryView() const { return editingAccessoryView_; }
    void setEditingAccessoryView(std::shared_ptr<UIView> view);
    // The view that shows now at the right (given or built for the type), or null.
    std::shared_ptr<UIView> currentAccessoryView() const { return shownAccessory_; }

    // ---- selection and highlight
    UITableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(UITableViewCellSelectionStyle s);
    bool isSelected() const { return selected_; }
    void setSelected(bool s) { setSelectedAnimated(s, false); }
    virtual void setSelectedAnimated(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h) { setHighlightedAnimated(h, false); }
    virtual void setHighlightedAnimated(bool highlighted, bool animated);

    // ---- editing
    bool isEditing() const { return editing_; }
    void setEditing(bool e) { setEditingAnimated(e, false); }
    virtual void setEditingAnimated(bool editing, bool animated);
    bool showingDeleteConfirmation() const { return showingDeleteConfirmation_; }
    bool showsReorderControl() const { return showsReorderControl_; }
    void setShowsReorderControl(bool s) { showsReorderControl_ = s; }
    bool shouldIndentWhileEditing() const { return shouldIndentWhileEditing_; }
    void setShouldIndentWhileEditing(bool s) { shouldIndentWhileEditing_ = s; setNeedsLayout(); }
    int64_t indentationLevel() const { return indentationLevel_; }
    void setIndentationLevel(int64_t l) { indentationLevel_ = l < 0 ? 0 : l; setNeedsLayout(); }
    double indentationWidth() const { return indentationWidth_; }
    void setIndentationWidth(double w) { indentationWidth_ = w; setNeedsLayout(); }
    virtual void willTransitionToState(unsigned stateMask) {}
    virtual void didTransitionToState(unsigned stateMask) {}
    // The editing control at the left (a button while editing with a style), and the
    // delete confirmation button at the right (while confirming).
    const std::shared_ptr<UIButton>& editingControl() const { return editControl_; }
    const std::shared_ptr<UIButton>& deleteConfirmationButton() const { return deleteButton_; }

    void layoutSubviews() override;

    // ---- used by the table
    void setTableView(UITableView* table) { table_ = table; }
    UITableView* tableView() const { return table_.get(); }
    void setEditingStyleInternal(UITableViewCellEditingStyle s) { editingStyle_ = s; }
    UITableViewCellEditingStyle editingStyleInternal() const { return editingStyle_; }
    void setShowingDeleteConfirmationInternal(bool show, const std::string& title);

private:
    void buildAccessory();
    void showSelection(bool on);
    unsigned stateMask() const;

    UITableViewCellStyle style_ = UITableViewCellStyleDefault;
    std::string reuseIdentifier_;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UILabel> textLabel_, detailTextLabel_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIView> backgroundView_, selectedBackgroundView_, defaultSelectedBackground_;
    UITableViewCellAccessoryType accessoryType_ = UITableViewCellAccessoryNone;
    UITableViewCellAccessoryType editingAccessoryType_ = UITableViewCellAccessoryNone;
    std::shared_ptr<UIView> accessoryView_, editingAccessoryView_, shownAccessory_, builtAccessory_;
    UITableViewCellAccessoryType builtAccessoryType_ = UITableViewCellAccessoryNone;
    UITableViewCellSelectionStyle selectionStyle_ = UITableViewCellSelectionStyleBlue;
    bool selected_ = false, highlighted_ = false, editing_ = false;
    bool showingDeleteConfirmation_ = false, showsReorderControl_ = false, shouldIndentWhileEditing_ = true;
    int64_t indentationLevel_ = 0;
    double indentationWidth_ = 10;
    UITableViewCellEditingStyle editingStyle_ = UITableViewCellEditingStyleNone;
    std::shared_ptr<UIButton> editControl_, deleteButton_;
    WeakRef<UITableView> table_;
};
