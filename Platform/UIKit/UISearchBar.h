// A search bar: a rounded text field (the return key says "search" and is enabled
// only with text), an optional cancel button and an optional scope bar below. The
// field's editing and changes reach the delegate as search-bar messages; the
// return key is searchBarSearchButtonClicked. The inner field is reachable
// (searchField) so that screens can style it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/WeakDelegate.h"

class UISearchBar;
class UISearchDisplayController;
class UISegmentedControl;
class UIImage;

// Optional messages.
class UISearchBarDelegate {
public:
    virtual ~UISearchBarDelegate() = default;
    // The bar returns this answer to the field when editing is about to begin, including when
    // becomeFirstResponder is called on the bar.
    virtual bool searchBarShouldBeginEditing(UISearchBar* searchBar) { return true; }
    virtual void searchBarTextDidBeginEditing(UISearchBar* searchBar) {}
    virtual bool searchBarShouldEndEditing(UISearchBar* searchBar) { return true; }
    virtual void searchBarTextDidEndEditing(UISearchBar* searchBar) {}
    // Sent from textChanged, both for edits in the field and for setText with different text,
    // carrying the field's current text.
    virtual void searchBarTextDidChange(UISearchBar* searchBar, const std::string& searchText) {}
    // Consulted for each edit; the bar passes this answer straight back to the field.
    virtual bool searchBarShouldChangeTextInRangeReplacementText(UISearchBar* searchBar, NSRange range,
                                                                 const std::string& text) {
        return true;
    }
    // Sent on each press of the return key.
    virtual void searchBarSearchButtonClicked(UISearchBar* searchBar) {}
    virtual void searchBarBookmarkButtonClicked(UISearchBar* searchBar) {}
    virtual void searchBarCancelButtonClicked(UISearchBar* searchBar) {}
    // The index passed here is never negative.
    virtual void searchBarSelectedScopeButtonIndexDidChange(UISearchBar* searchBar, int64_t selectedScope) {}
};

class UISearchBar : public UIView, public UITextFieldDelegate {
    QD_CLASS(UISearchBar, UIView)
public:
    // Height of one row; a shown scope bar adds a second row of the same height.
    static constexpr double kHeight = 44;
    // Width of the cancel button; layout also leaves 6 points between the button and the field.
    static constexpr double kCancelWidth = 60;

    UISearchBar();
    explicit UISearchBar(const CGRect& frame);

    // Reads the field's own string, so the reference follows later edits.
    const std::string& text() const { return field_->text(); }
    // Tells the delegate (text-did-change), as the platform does.
    void setText(const std::string& text);
    const std::string& placeholder() const { return field_->placeholder(); }
    void setPlaceholder(const std::string& p) { field_->setPlaceholder(p); }
    const std::string& prompt() const { return prompt_; }
    void setPrompt(const std::string& p) { prompt_ = p; }
    UIBarStyle barStyle() const { return barStyle_; }
    void setBarStyle(UIBarStyle s) { barStyle_ = s; setNeedsDisplay(); }
    const std::shared_ptr<UIColor>& tintColor() const { return tintColor_; }
    void setTintColor(std::shared_ptr<UIColor> c) { tintColor_ = std::move(c); setNeedsDisplay(); }
    const std::shared_ptr<UIImage>& backgroundImage() const { return backgroundImage_; }
    // Drawn over the bar's bounds, over its background colour.
    void setBackgroundImage(std::shared_ptr<UIImage> i) { backgroundImage_ = std::move(i); setNeedsDisplay(); }
    // True only after setShowsCancelButtonAnimated(true); the button object exists either way.
    bool showsCancelButton() const { return showsCancel_; }
    void setShowsCancelButton(bool s) { setShowsCancelButtonAnimated(s, false); }
    void setShowsCancelButtonAnimated(bool show, bool animated);
    bool showsScopeBar() const { return showsScope_; }
    void setShowsScopeBar(bool s);
    const std::vector<std::string>& scopeButtonTitles() const { return scopeTitles_; }
    void setScopeButtonTitles(std::vector<std::string> titles);
    // Returns 0 when no scope bar exists or nothing is selected.
    int64_t selectedScopeButtonIndex() const;
    // Creates the scope bar if needed, even when it is not shown.
    void setSelectedScopeButtonIndex(int64_t index);
    UIKeyboardType keyboardType() const { return field_->keyboardType(); }
    void setKeyboardType(UIKeyboardType t) { field_->setKeyboardType(t); }
    void setAutocapitalizationType(UITextAutocapitalizationType t) { field_->setAutocapitalizationType(t); }
    void setAutocorrectionType(UITextAutocorrectionType t) { field_->setAutocorrectionType(t); }

    UISearchBarDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<UISearchBarDelegate> d) { delegate_ = std::move(d); }
    // The field's delegate is the bar; replacing it cuts the bar and its delegate off from the
    // field's editing messages.
    const std::shared_ptr<UITextField>& searchField() const { return field_; }
    const std::shared_ptr<UIButton>& cancelButton() const { return cancelButton_; }
    // Null until the scope bar is shown or a scope index is set.
    const std::shared_ptr<UISegmentedControl>& scopeBar() const { return scopeBar_; }

    // First-responder status lives on the inner field, so focusing the bar starts editing in the
    // field.
    bool becomeFirstResponder() override { return field_->becomeFirstResponder(); }
    bool resignFirstResponder() override { return field_->resignFirstResponder(); }
    bool isFirstResponder() const { return field_->isFirstResponder(); }

    void layoutSubviews() override;
    void drawRect(const CGRect& rect) override;
    // Keeps the given width and reports 44 or 88 points of height depending on the scope bar.
    CGSize sizeThatFits(CGSize size) const override { return {size.width, showsScope_ ? 2 * kHeight : kHeight}; }

    // The inner field's messages, passed on.
    bool textFieldShouldBeginEditing(UITextField* textField) override;
    void textFieldDidBeginEditing(UITextField* textField) override;
    bool textFieldShouldEndEditing(UITextField* textField) override;
    void textFieldDidEndEditing(UITextField* textField) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(UITextField* textField, NSRange range,
                                                                const std::string& replacement) override;
    bool textFieldShouldReturn(UITextField* textField) override;

    // Set by a search display controller that manages this bar.
    void setSearchDisplayController(UISearchDisplayController* controller) { display_ = controller; }

private:
    void ensureScopeBar();
    void textChanged();
    void cancelTapped();
    void scopeChanged();

    // Created in the constructor; the accessors above dereference it without a check.
    std::shared_ptr<UITextField> field_;
    std::shared_ptr<UIButton> cancelButton_;
    std::shared_ptr<UISegmentedControl> scopeBar_;
    std::string prompt_;
    UIBarStyle barStyle_ = UIBarStyleDefault;
    std::shared_ptr<UIColor> tintColor_;
    std::shared_ptr<UIImage> backgroundImage_;
    bool showsCancel_ = false, showsScope_ = false;
    // Kept apart from the segmented control so that titles set before the control exists are used
    // when it is created.
    std::vector<std::string> scopeTitles_;
    WeakDelegate<UISearchBarDelegate> delegate_;
    // WeakRef, so once the controller is gone the bar stops notifying it.
    WeakRef<UISearchDisplayController> display_;
};
