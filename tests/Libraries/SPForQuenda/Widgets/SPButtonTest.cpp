/*
 * Tests SPButton's table of styles, its title text rules, buttons built from dictionary nodes, and
 * the click path. Buttons are built directly by style, or from a node whose "attrb" dictionary
 * picks the style, and the tests read back background picture names, title font size, title
 * colours as (r, g, b, a) tuples, frames and flags. ActingButton overrides doClickAction to count
 * calls, so the path from btnClick: and from a real tap can be checked. Each case builds a fresh
 * button, so no state is shared between cases.
 */
#include <optional>

#include "Libraries/SPForQuenda/Widgets/SPButton.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "WidgetTestSupport.h"

namespace {

using SPButtonTest = WidgetTest;
using Colour = std::tuple<int, int, int, int>;

// In the table, a state expected to have no title colour of its own.
const Colour kNone{-1, -1, -1, -1};
const Colour kSystemGrey{128, 128, 128, 100};

// Each case gives a style, its expected normal, highlighted, disabled and selected pictures (""
// for none), the title font size, and three title colours.
TEST_F(SPButtonTest, StylesGiveTheirPicturesFontsAndTitleColours) {
    struct Case {
        int style;
        const char *normal, *highlighted, *disabled, *selected;
        double fontSize;  // 15: the platform button's own title font
        Colour normalTitle, highlightedTitle, disabledTitle;
    };
    const Colour sub{73, 110, 163, 100};
    const Colour white{255, 255, 255, 100};
    // Styles 1, 3, 11 and -1 all expect the sub look, so a style without a look of its own falls
    // back to it; only style 2 has a selected picture, and style 5 has none at all.
    const Case cases[] = {
        {0, "button_main_normal.png", "", "button_disabled.png", "", 15, {145, 67, 1, 100}, kNone, kSystemGrey},
        {1, "button_sub_normal.png", "", "button_disabled.png", "", 15, sub, kNone, kSystemGrey},
        {3, "button_sub_normal.png", "", "button_disabled.png", "", 15, sub, kNone, kSystemGrey},
        {11, "button_sub_normal.png", "", "button_disabled.png", "", 15, sub, kNone, kSystemGrey},
        {-1, "button_sub_normal.png", "", "button_disabled.png", "", 15, sub, kNone, kSystemGrey},
        {2, "button_small_normal.png", "", "button_small_normal.png", "button_small_click.png", 15, sub, kNone,
         kSystemGrey},
        {4, "button_disabled.png", "", "", "", 16, grey(153), kNone, kNone},
        {5, "", "", "", "", 14, {2, 102, 204, 100}, kNone, kNone},
        {6, "keyboard_confirm.png", "keyboard_confirm_push.png", "keyboard_confirm_disable.png", "", 16, white, white,
         grey(136)},
        {7, "cash_confirm.png", "cash_confirm_push.png", "cash_confirm_disable.png", "", 16, white, white, grey(136)},
        {8, "bank_confirm.png", "bank_confirm_push.png", "bank_confirm_disable.png", "", 16, white, white, grey(136)},
        {9, "bank_close.png", "", "bank_close.png", "", 15, white, kNone, kNone},
        {10, "bank_button_bg.png", "bank_button_bg.png", "", "", 16, {0, 0, 0, 100}, kNone, kSystemGrey},
    };
    for (const Case& c : cases) {
        // Failures report the style number of the failing case.
        SCOPED_TRACE(c.style);
        auto button = std::make_shared<SPButton>(CGRectMake(10, 20, 112, 43), c.style);
        EXPECT_EQ(pictureName(button->backgroundImageForState(UIControlStateNormal)), c.normal);
        EXPECT_EQ(pictureName(button->backgroundImageForState(UIControlStateHighlighted)), c.highlighted);
        EXPECT_EQ(pictureName(button->backgroundImageForState(UIControlStateDisabled)), c.disabled);
        EXPECT_EQ(pictureName(button->backgroundImageForState(UIControlStateSelected)), c.selected);
        // Stretched both ways.
        if (auto image = button->backgroundImageForState(UIControlStateNormal))
            EXPECT_EQ(image->capInsets().left, 10);
        EXPECT_DOUBLE_EQ(button->titleLabel()->font()->pointSize(), c.fontSize);
        EXPECT_EQ(rgba(button->titleColorForState(UIControlStateNormal)), c.normalTitle);
        EXPECT_EQ(rgba(button->titleColorForState(UIControlStateHighlighted)), c.highlightedTitle);
        EXPECT_EQ(rgba(button->titleColorForState(UIControlStateDisabled)), c.disabledTitle);
        // Every styled button takes touches exclusively, unlike the bare node button further down.
        EXPECT_TRUE(button->isExclusiveTouch());
        // Style 2 replaces the given frame with a zero-width, 27-high one at the origin.
        if (c.style == 2) EXPECT_EQ(button->frame(), CGRectMake(0, 0, 0, 27));
        else EXPECT_EQ(button->frame(), CGRectMake(10, 20, 112, 43));
    }
    // The picker field puts its title on the left, 8 points in.
    auto picker = std::make_shared<SPButton>(CGRectMake(0, 0, 200, 34), 10);
    EXPECT_EQ(picker->contentHorizontalAlignment(), UIControlContentHorizontalAlignmentLeft);
    EXPECT_EQ(picker->titleEdgeInsets(), UIEdgeInsetsMake(0, 8, 0, 0));
    picker->setText(std::string("身份证"));
    picker->layoutIfNeeded();
    // After layout the label's x equals the 8-point left title inset.
    EXPECT_DOUBLE_EQ(picker->titleLabel()->frame().origin.x, 8);
    // The plain initialiser is style 0.
    EXPECT_EQ(pictureName(std::make_shared<SPButton>(CGRectMake(0, 0, 50, 30))->backgroundImageForState(0)),
              "button_main_normal.png");
}

TEST_F(SPButtonTest, TextsBeginningWithAnAtSignOrEmptyLeaveNoTitle) {
    struct Case {
        std::optional<std::string> text;
        std::optional<std::string> title;
    };
    // "@abc", "" and nil each clear the title; "a@b" keeps it, because only a leading at sign
    // counts.
    const Case cases[] = {{"确认付款", "确认付款"}, {"@abc", std::nullopt}, {"", std::nullopt}, {std::nullopt, std::nullopt},
                          {"a@b", "a@b"}};
    for (const Case& c : cases) {
        auto button = std::make_shared<SPButton>(CGRectMake(0, 0, 100, 40), 1);
        // A title set beforehand shows that each case replaces an existing one rather than
        // starting from blank.
        button->setText(std::string("旧"));
        button->setText(c.text);
        EXPECT_EQ(button->text(), c.title) << c.text.value_or("(nil)");
        // With no title, currentTitle reads as an empty string.
        EXPECT_EQ(button->currentTitle(), c.title.value_or(""));
    }
    auto button = std::make_shared<SPButton>(CGRectMake(0, 0, 100, 40), 1);
    // The control value sets the text, yet reading it back gives nil, not the text.
    button->ctrl_value_set(Value("下一步"));
    EXPECT_EQ(button->text(), "下一步");
    EXPECT_TRUE(button->ctrl_value_get().isNil());
}

TEST_F(SPButtonTest, NodeButtonsTakeTheirStyleFromTheAttributes) {
    auto small = SPButton::initWithNode(Value::dictionary(
        {{"type", Value("button")}, {"attrb", Value::dictionary({{"class", Value("small")}, {"type", Value("submit")}})}}));
    EXPECT_EQ(small->tagName(), "button");
    EXPECT_EQ(pictureName(small->backgroundImageForState(UIControlStateSelected)), "button_small_click.png");
    // Same zero-width, 27-high frame as a directly built style 2 button.
    EXPECT_EQ(small->frame(), CGRectMake(0, 0, 0, 27));
    EXPECT_TRUE(small->sumbit());
    EXPECT_EQ(small->attributes()["class"], Value("small"));

    auto sub = SPButton::initWithNode(
        Value::dictionary({{"type", Value("button")}, {"attrb", Value::dictionary({{"class", Value("sub")}})}}));
    EXPECT_EQ(pictureName(sub->backgroundImageForState(UIControlStateNormal)), "button_sub_normal.png");
    EXPECT_EQ(sub->frame(), CGRectMake(0, 0, 0, 44));
    EXPECT_FALSE(sub->sumbit());

    // Without a "type" key there is no tag name; the unknown class "x" falls back to the main
    // look.
    auto main = SPButton::initWithNode(Value::dictionary({{"attrb", Value::dictionary({{"class", Value("x")}})}}));
    EXPECT_EQ(pictureName(main->backgroundImageForState(UIControlStateNormal)), "button_main_normal.png");
    EXPECT_EQ(main->tagName(), std::nullopt);

    // Without attributes the button stays bare.
    auto bare = SPButton::initWithNode(Value::dictionary({{"type", Value("button")}}));
    // The bare button keeps the default height but gets no picture, no exclusive touch, no
    // attributes and type 0.
    EXPECT_EQ(bare->frame(), CGRectMake(0, 0, 0, 44));
    EXPECT_EQ(bare->backgroundImageForState(UIControlStateNormal), nullptr);
    EXPECT_FALSE(bare->isExclusiveTouch());
    EXPECT_TRUE(bare->attributes().isNil());
    EXPECT_EQ(bare->type(), 0);
}

// A button of a screen that acts on a click.
class ActingButton : public SPButton {
public:
    using SPButton::SPButton;
    // Counts each click action, so the test can tell how often the button's click path reached it.
    void doClickAction() override { ++clicks; }
    int clicks = 0;
};

TEST_F(SPButtonTest, AClickPerformsTheClickAction) {
    auto button = std::make_shared<ActingButton>(CGRectMake(10, 10, 100, 40), 7);
    // Calling btnClick: directly with a nil sender still runs the click action once.
    button->btnClick(nullptr);
    EXPECT_EQ(button->clicks, 1);
    // Wired as the button's own action, a tap performs it.
    button->addTargetActionForControlEvents(button.get(), "btnClick:", UIControlEventTouchUpInside);
    window->addSubview(button);
    // The tap ends as touch-up-inside, which sends btnClick: and so reaches the click action a
    // second time.
    ASSERT_TRUE(UITouchInjector::tap(button));
    EXPECT_EQ(button->clicks, 2);
}

}  // namespace
