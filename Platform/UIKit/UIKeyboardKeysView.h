// The keys the keyboard shows when the input has no input view of its own: a
// plain tablet keyboard in rows of caps over the pale panel. The letters page is
// QWERTY with shift, delete, return, the ".?123" page key, the space bar and the
// key that lowers the keyboard; the digits page holds digits and punctuation
// (its page key, "ABC", goes back). Number keyboard types start on the digits
// page, every other type on the letters page. The return key's title follows the
// input's return key type, and it is disabled while the input asks for text
// before return and has none.
//
// A tap on a cap (touch up inside) types through the keyboard's own keys
// (UIKeyboard::typeText, pressDeleteKey, pressReturnKey, pressDismissKey), so an
// input's delegate sees a tapped key as it sees a typed one. Shift makes the next
// letter a capital and goes off after it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UITextInputTraits.h"
#include "Platform/UIKit/UIView.h"

class UIButton;
class UIResponder;

class UIKeyboardKeysView : public UIView {
    QD_CLASS(UIKeyboardKeysView, UIView)
public:
    enum Page { LettersPage, DigitsPage };
    enum KeyKind { CharacterKey, ShiftKey, DeleteKey, ReturnKey, PageKey, SpaceKey, DismissKey };

    UIKeyboardKeysView();

    // The title the return key shows for a return key type.
    static std::string returnKeyTitle(UIReturnKeyType type);

    // Fits the keys to the input on show. A new input (or any input after the
    // keyboard was down, restart) starts on the page its keyboard type asks for
    // with shift off; the same input keeps its page.
    void prepareForInput(const UIResponder* input, bool restart);
    // The input's text changed: the return key follows whether it may be pressed.
    void refreshKeys();

    Page page() const { return page_; }
    void setPage(Page page);
    bool isShifted() const { return shifted_; }

    // The cap on show that types this text or carries this title (the page key's
    // ".?123", the return key's title, "空格"), or null.
    std::shared_ptr<UIButton> keyWithTitle(const std::string& title) const;
    // The first cap of this kind on show, or null.
    std::shared_ptr<UIButton> keyOfKind(KeyKind kind) const;

    void layoutSubviews() override;

    // A cap tapped (the caps call it).
    void keyTapped(UIButton* cap);

private:
    struct Cap;
    void addRow(Page page, int row, const std::vector<Cap>& caps);
    void applyState();
    bool returnKeyEnabled() const;

    std::vector<std::shared_ptr<UIButton>> caps_;
    Page page_ = LettersPage;
    bool shifted_ = false;
    std::weak_ptr<const NSObject> input_;
    UIReturnKeyType returnKeyType_ = UIReturnKeyDefault;
};
