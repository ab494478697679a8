// The search field of the main screen's toolbar: a search-type button at the left, then
// a QDTextField. After a search it can show its "searched" look over the whole bar: a
// button with the searched text (a tap runs that search again) and a small clear button
// (a tap empties the field and starts editing). The bar holds no search logic: every
// event goes to its delegate (the main screen), which it does not retain.
//
// Search types: 0 items (the default), 1 shops. The field's text is kept exactly as
// typed (searchedString does not trim). The bar observes its field's text changes
// from construction until it is destroyed. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDUI/Views/QDTextField.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"

class QDXSearchBar;
class UIButton;
class UIImageView;
class UILabel;

// Every message is optional: the default bodies are the answers the bar takes when the
// delegate does not implement one (editing may begin and end; nothing else is done).
class QDXSearchBarDelegate {
public:
    virtual ~QDXSearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(QDXSearchBar* searchBar) { return true; }
    virtual void searchBarTextDidBeginEditing(QDXSearchBar* searchBar) {}
    virtual bool searchBarShouldEndEditing(QDXSearchBar* searchBar) { return true; }
    virtual void searchBarTextDidEndEditing(QDXSearchBar* searchBar) {}
    // The field's text changed (its text-change notification).
    virtual void searchBarTextDidChange(QDXSearchBar* searchBar, const std::string& text) {}
    // The keyboard's return key; the field then gives up the keyboard.
    virtual void searchBarSearchButtonClicked(QDXSearchBar* searchBar) {}
    virtual void searchTypeButtonClicked(QDXSearchBar* searchBar) {}
    // The searched look's text button was tapped.
    virtual void searchBarDidSelect(QDXSearchBar* searchBar) {}
};

class QDXSearchBar : public UIView, public UITextFieldDelegate {
    QD_CLASS(QDXSearchBar, UIView)
public:
    static constexpr int kItemSearchType = 0;
    static constexpr int kShopSearchType = 1;
    static constexpr int kNormalStatus = 0;
    static constexpr int kSearchedStatus = 1;
    static constexpr const char* kItemPlaceholder = "请输入宝贝关键字";
    static constexpr const char* kShopPlaceholder = "请输入店铺关键字";
    static constexpr const char* kBackgroundImageURL = "bundle://toolbar_search_field_bkg.png";
    static constexpr const char* kTypeButtonImageURL = "bundle://toolbar_search_type_button_bkg.png";
    static constexpr const char* kFieldButtonImageURL = "bundle://toolbar_search_field_button_bkg.png";
    static constexpr const char* kFieldButtonAltImageURL = "bundle://toolbar_search_field_button_alt_bkg.png";
    static constexpr const char* kClearButtonImageURL = "bundle://toolbar_search_field_clear_button_bkg.png";
    static constexpr const char* kClearButtonAltImageURL = "bundle://toolbar_search_field_clear_button_alt_bkg.png";
    static constexpr CGRect kTypeButtonFrame{{0, 0}, {46, 30}};
    static constexpr CGRect kButtonContainerFrame{{0, 0}, {298, 30}};
    static constexpr CGRect kFieldButtonFrame{{0, 0}, {260, 30}};
    static constexpr CGRect kClearButtonFrame{{260, 0}, {38, 30}};

    explicit QDXSearchBar(const CGRect& frame);
    ~QDXSearchBar() override;

    const std::shared_ptr<QDTextField>& searchField() const { return searchField_; }
    void setSearchField(std::shared_ptr<QDTextField> field);
    const std::shared_ptr<UIButton>& searchTypeButton() const { return searchTypeButton_; }

    int searchType() const { return searchType_; }
    // Stores the type and shows its placeholder (shops for any type but 0).
    void setSearchType(int type);

    // The field's text, exactly as typed.
    std::string searchedString() const;

    int searchBarStatus() const { return searchBarStatus_; }
    // Nothing when unchanged; 1 lays the searched look over the bar with the field's text,
    // 0 takes it away.
    void setSearchBarStatus(int status);

    // The searched look, built on first use.
    std::shared_ptr<UIView> buttonContainer();
    void setButtonContainer(std::shared_ptr<UIView> container) { buttonContainer_ = std::move(container); }
    // Parts of the searched look (nil before it is built).
    const std::shared_ptr<UIButton>& fieldButton() const { return fieldButton_; }
    const std::shared_ptr<UIButton>& clearButton() const { return clearButton_; }
    const std::shared_ptr<UILabel>& searchedTextLabel() const { return searchedTextLabel_; }

    QDXSearchBarDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDXSearchBarDelegate> delegate) { delegate_ = std::move(delegate); }

    // Button actions (registered selectors).
    void searchTypeButtonClicked(const std::shared_ptr<NSObject>& sender);
    void fieldButtonClicked(const std::shared_ptr<NSObject>& sender);
    // Status 0, an empty field, then the field asks to begin editing.
    void clearButtonClicked(const std::shared_ptr<NSObject>& sender);

    // ----- the field's delegate
    bool textFieldShouldBeginEditing(UITextField* textField) override;
    void textFieldDidBeginEditing(UITextField* textField) override;
    bool textFieldShouldEndEditing(UITextField* textField) override;
    void textFieldDidEndEditing(UITextField* textField) override;
    bool textFieldShouldReturn(UITextField* textField) override;

private:
    void observeField();
    void fieldTextDidChange();

    std::shared_ptr<UIImageView> backgroundView_;
    std::shared_ptr<UIButton> searchTypeButton_;
    std::shared_ptr<QDTextField> searchField_;
    std::shared_ptr<UIView> buttonContainer_;
    std::shared_ptr<UIButton> fieldButton_, clearButton_;
    std::shared_ptr<UILabel> searchedTextLabel_;
    std::shared_ptr<NSObject> textChangeObservation_;
    int searchType_ = kItemSearchType;
    int searchBarStatus_ = kNormalStatus;
    WeakDelegate<QDXSearchBarDelegate> delegate_;
};
