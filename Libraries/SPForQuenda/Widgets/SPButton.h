// The payment kit's button: a platform button styled by a style number, so every
// kit screen shares one look (background pictures by state from the kit's bundle,
// stretched both ways, title font and colours). A styled button takes touches
// exclusively.
//
//   style 0           main: "button_main_normal.png", title (145, 67, 1)
//   1, 3, any other   sub: "button_sub_normal.png", title (73, 110, 163)
//   2                 small: "button_small_normal.png", selected "button_small_click.png";
//                     the frame becomes (0, 0, 0, 27)
//   4                 "button_disabled.png", content centred, system 16, grey 153
//   5                 no picture, system 14, (2, 102, 204)
//   6, 7, 8           keypad, cashier and new-card confirm: normal, "_push" and
//                     "_disable" pictures, system 16, white (grey 136 when disabled)
//   9                 close: "bank_close.png"
//   10                picker field: "bank_button_bg.png", content left with an 8-point
//                     title inset, system 16, black
// Disabled titles of styles 0 to 3 and 10 are the system grey.
//
// A button can also be built from a node description (initWithNode); its node
// fields and hooks (refurbish, bindData, doClickAction) are for subclasses and
// do nothing here.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIButton.h"

class SPButton : public UIButton {
    QD_CLASS(SPButton, UIButton)
public:
    static constexpr double kSmallHeight = 27;
    static constexpr double kNodeHeight = 44;
    static constexpr double kPickerTitleInset = 8;

    // initWithFrame: (style 0).
    SPButton() : SPButton(CGRectZero) {}
    explicit SPButton(const CGRect& frame) : SPButton(frame, 0) {}
    // initWithFrame:andStyle:.
    SPButton(const CGRect& frame, int style);
    // initWithNode: frame (0, 0, 0, 44); tagName from the node's "type", attributes
    // from its "attrb". Without attributes the button stays unstyled; with them the
    // style is 1 for the class "sub", 2 for "small", else 0, and the attribute
    // "type" "submit" makes it a submit button.
    static std::shared_ptr<SPButton> initWithNode(const Value& node);

    // Applies the style's look and makes the button exclusive-touch.
    void initButtonWithStyle(int style);
    // The bundle picture, stretched both ways, as the background for the state.
    void btnImageForState(const std::string& fileName, unsigned state);
    void btnImage(const std::string&) {}

    // The normal-state title; nil, "" or a text beginning with "@" leaves none.
    void setText(const std::optional<std::string>& text);
    std::optional<std::string> text() const;
    void ctrl_value_set(const Value& value);
    Value ctrl_value_get() const { return Value(); }
    virtual void refurbish() {}
    virtual void bindData() {}
    virtual void doClickAction() {}
    // Performs doClickAction on the main thread and waits for it.
    void btnClick(const std::shared_ptr<NSObject>& sender);

    // ---- node fields
    const std::optional<std::string>& tagName() const { return tagName_; }
    void setTagName(std::optional<std::string> name) { tagName_ = std::move(name); }
    const Value& attributes() const { return attributes_; }
    const std::optional<std::string>& uid() const { return uid_; }
    const std::optional<std::string>& actionstring() const { return actionstring_; }
    void setActionstring(std::optional<std::string> action) { actionstring_ = std::move(action); }
    int type() const { return 0; }
    bool sumbit() const { return sumbit_; }

private:
    struct NodeTag {};

public:
    explicit SPButton(NodeTag);

private:
    std::optional<std::string> tagName_, uid_, actionstring_;
    Value attributes_;
    bool sumbit_ = false;
};
