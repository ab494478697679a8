/*
 * A toolbar search field that passes every user event to a delegate it holds weakly. The
 * constructor adds a background image, a type button and a QDTextField. setSearchField makes the
 * bar the field's delegate and subscribes to the field's text-change notifications, which
 * fieldTextDidChange relays with the current text. setSearchBarStatus lays a lazily built overlay,
 * a text button and a clear button, over the bar; the clear button removes it and returns focus to
 * the field. Each text-field callback maps to one delegate message, and with no delegate the two
 * "should" callbacks answer yes.
 */
#include "QDXSearchBar.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

// These selector names are the same strings the buttons use for their target-action, so taps reach
// these methods.
QD_REGISTER_CLASS(QDXSearchBar, b) {
    b.property("searchType", &QDXSearchBar::searchType, &QDXSearchBar::setSearchType);
    b.property("searchBarStatus", &QDXSearchBar::searchBarStatus, &QDXSearchBar::setSearchBarStatus);
    b.readonlyProperty("searchedString", &QDXSearchBar::searchedString);
    b.selector("searchTypeButtonClicked:", &QDXSearchBar::searchTypeButtonClicked);
    b.selector("fieldButtonClicked:", &QDXSearchBar::fieldButtonClicked);
    b.selector("clearButtonClicked:", &QDXSearchBar::clearButtonClicked);
}

namespace {

constexpr double kSearchBarFieldGap = 1;
constexpr double kSearchBarFieldY = 2;
constexpr double kSearchBarFieldRightMargin = 3;
constexpr double kSearchBarFieldVerticalInset = 4;
constexpr double kSearchedLabelY = 2;
constexpr double kSearchedLabelHeight = 26;

std::shared_ptr<UIImage> searchBarImage(const char* url) { return URLImageResponse::cachedImageForURL(url); }

}  // namespace

QDXSearchBar::QDXSearchBar(const CGRect& frame) : UIView(frame) {
    setClipsToBounds(true);
    // Inserted at index 0 so it stays behind the type button and the field added afterwards.
    backgroundView_ = std::make_shared<UIImageView>(searchBarImage(kBackgroundImageURL));
    insertSubviewAtIndex(backgroundView_, 0);

    searchTypeButton_ = std::make_shared<UIButton>(kTypeButtonFrame);
    searchTypeButton_->setBackgroundImageForState(searchBarImage(kTypeButtonImageURL), UIControlStateNormal);
    searchTypeButton_->addTargetActionForControlEvents(this, "searchTypeButtonClicked:", UIControlEventTouchUpInside);
    addSubview(searchTypeButton_);

    // Example: a 300 × 34 frame gives the field x 46 + 1 = 47, y 2, width 300 - 46 - 3 = 251 and
    // height 30. After that the autoresizing mask makes it follow the bar's size.
    const double fieldX = CGRectGetMaxX(kTypeButtonFrame) + kSearchBarFieldGap;
    const CGSize size = frame.size;
    auto field = std::make_shared<QDTextField>(
        CGRectMake(fieldX, kSearchBarFieldY, size.width - CGRectGetMaxX(kTypeButtonFrame) - kSearchBarFieldRightMargin,
                   size.height - kSearchBarFieldVerticalInset));
    field->setFont(QDXStyleSheet::globalFont("smallFont"));
    field->setPlaceholderColor(QDXStyleSheet::globalColor("gray177Color"));
    field->setContentVerticalAlignment(UIControlContentVerticalAlignmentCenter);
    field->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    field->setClearButtonMode(UITextFieldViewModeWhileEditing);
    setSearchField(std::move(field));
    // Called after the field is installed, because setSearchType sets a placeholder only when a
    // field exists.
    setSearchType(kItemSearchType);
}

QDXSearchBar::~QDXSearchBar() {
    // Ends the text-change observation made by observeField.
    if (textChangeObservation_) NSNotificationCenter::defaultCenter()->removeObserver(textChangeObservation_.get());
}

void QDXSearchBar::setSearchField(std::shared_ptr<QDTextField> field) {
    // Installing the same field again does nothing. Otherwise the old field is detached before the
    // new one is hooked up, and the observation always moves to the new field, or ends when the
    // field is null.
    if (field == searchField_) return;
    if (searchField_) {
        searchField_->setDelegate(nullptr);
        searchField_->removeFromSuperview();
    }
    searchField_ = std::move(field);
    if (searchField_) {
        searchField_->setDelegate(this);
        addSubview(searchField_);
    }
    observeField();
}

void QDXSearchBar::observeField() {
    auto center = NSNotificationCenter::defaultCenter();
    if (textChangeObservation_) center->removeObserver(textChangeObservation_.get());
    textChangeObservation_.reset();
    if (!searchField_) return;
    // The block holds only a weak reference, so it does not keep the bar alive and does nothing
    // once the bar is gone. Only notifications whose object is this field are delivered.
    textChangeObservation_ = center->addObserverForNameObjectUsingBlock(
        UITextFieldTextDidChangeNotification, Value(std::static_pointer_cast<NSObject>(searchField_)),
        [weak = WeakRef<QDXSearchBar>(this)](const auto&) {
            if (auto* self = weak.get()) self->fieldTextDidChange();
        });
}

void QDXSearchBar::fieldTextDidChange() {
    if (auto delegate = delegate_.get()) delegate->searchBarTextDidChange(this, searchedString());
}

void QDXSearchBar::setSearchType(int type) {
    searchType_ = type;
    // With no field only the type is stored. A field installed later does not get a placeholder
    // until setSearchType runs again.
    if (searchField_) searchField_->setPlaceholder(type != kItemSearchType ? kShopPlaceholder : kItemPlaceholder);
}

std::string QDXSearchBar::searchedString() const { return searchField_ ? searchField_->text() : std::string(); }

std::shared_ptr<UIView> QDXSearchBar::buttonContainer() {
    if (buttonContainer_) return buttonContainer_;
    buttonContainer_ = std::make_shared<UIView>(kButtonContainerFrame);

    fieldButton_ = std::make_shared<UIButton>(kFieldButtonFrame);
    fieldButton_->setBackgroundImageForState(searchBarImage(kFieldButtonImageURL), UIControlStateNormal);
    fieldButton_->setBackgroundImageForState(searchBarImage(kFieldButtonAltImageURL), UIControlStateHighlighted);
    fieldButton_->addTargetActionForControlEvents(this, "fieldButtonClicked:", UIControlEventTouchUpInside);
    buttonContainer_->addSubview(fieldButton_);

    clearButton_ = std::make_shared<UIButton>(kClearButtonFrame);
    clearButton_->setBackgroundImageForState(searchBarImage(kClearButtonImageURL), UIControlStateNormal);
    clearButton_->setBackgroundImageForState(searchBarImage(kClearButtonAltImageURL), UIControlStateHighlighted);
    clearButton_->addTargetActionForControlEvents(this, "clearButtonClicked:", UIControlEventTouchUpInside);
    buttonContainer_->addSubview(clearButton_);

    // The label sits inside the field button at x 47, where the field starts, and is 260 - 47 =
    // 213 wide, so the searched text lines up with the typed text.
    const double labelX = CGRectGetMaxX(kTypeButtonFrame) + kSearchBarFieldGap;
    searchedTextLabel_ = std::make_shared<UILabel>(
        CGRectMake(labelX, kSearchedLabelY, kFieldButtonFrame.size.width - labelX, kSearchedLabelHeight));
    searchedTextLabel_->setBackgroundColor(UIColor::clearColor());
    searchedTextLabel_->setFont(QDXStyleSheet::globalFont("smallFont"));
    searchedTextLabel_->setTextColor(QDXStyleSheet::globalColor("light34GrayColor"));
    fieldButton_->addSubview(searchedTextLabel_);
    return buttonContainer_;
}

void QDXSearchBar::setSearchBarStatus(int status) {
    if (status == searchBarStatus_) return;
    searchBarStatus_ = status;
    // The container is built even when switching to status 0, so the overlay's buttons exist after
    // any change of status.
    auto container = buttonContainer();
    if (status == kSearchedStatus) {
        // The label copies the field's text when the searched look appears; fieldTextDidChange
        // does not update it later.
        if (searchedTextLabel_) searchedTextLabel_->setText(searchedString());
        addSubview(container);
    } else {
        container->removeFromSuperview();
    }
}

void QDXSearchBar::searchTypeButtonClicked(const std::shared_ptr<NSObject>&) {
    if (auto delegate = delegate_.get()) delegate->searchTypeButtonClicked(this);
}

void QDXSearchBar::fieldButtonClicked(const std::shared_ptr<NSObject>&) {
    if (auto delegate = delegate_.get()) delegate->searchBarDidSelect(this);
}

void QDXSearchBar::clearButtonClicked(const std::shared_ptr<NSObject>&) {
    // The overlay is removed first so the field can be seen when it is emptied. The request to
    // begin editing then passes through textFieldShouldBeginEditing and so reaches the delegate.
    setSearchBarStatus(kNormalStatus);
    if (!searchField_) return;
    searchField_->setText("");
    searchField_->becomeFirstResponder();
}

// ----- the field's delegate

bool QDXSearchBar::textFieldShouldBeginEditing(UITextField*) {
    auto delegate = delegate_.get();
    return delegate ? delegate->searchBarShouldBeginEditing(this) : true;
}

void QDXSearchBar::textFieldDidBeginEditing(UITextField*) {
    if (auto delegate = delegate_.get()) delegate->searchBarTextDidBeginEditing(this);
}

bool QDXSearchBar::textFieldShouldEndEditing(UITextField*) {
    auto delegate = delegate_.get();
    return delegate ? delegate->searchBarShouldEndEditing(this) : true;
}

void QDXSearchBar::textFieldDidEndEditing(UITextField*) {
    if (auto delegate = delegate_.get()) delegate->searchBarTextDidEndEditing(this);
}

bool QDXSearchBar::textFieldShouldReturn(UITextField* textField) {
    // The delegate is told while the field still holds the keyboard, and the field gives up the
    // keyboard only afterwards. Returning true lets the field treat the return key as usual.
    if (auto delegate = delegate_.get()) delegate->searchBarSearchButtonClicked(this);
    if (textField) textField->resignFirstResponder();
    return true;
}
