// Edit forms: the label column, text, password and switch rows, values that outlive
// their cells, validation through the delegate's selector, and closing.
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYCustomFormController.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYFormFieldCell.h"
#include "Platform/Renderer/ScreenRenderer.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "SharingTestSupport.h"
#include "Support/Renderer/RenderedView.h"

using namespace relayer_test;

namespace {

// The form's delegate: records what it is asked, saves when told to.
class FormTestDelegate : public NSObject {
    // Stands in for the form's delegate: check: is the selector the form calls to validate, and it
    // goes on to saveForm only when accept is set, so one flag decides whether a submission ends
    // in a save.
    QD_CLASS(FormTestDelegate, NSObject)
public:
    // Entries are in arrival order, and each save entry carries the number of form values, so
    // "save 1" means one value was handed over.
    std::vector<std::string> calls;
    bool accept = false;
    void check(std::shared_ptr<RLYFormController> form) {
        calls.push_back("validate");
        if (accept) form->saveForm();
    }
    void save(std::shared_ptr<RLYFormController> form) {
        calls.push_back("save " + std::to_string(form->formValues().size()));
    }
};

}  // namespace

// Binds the selector names that present() passes to setValidateSelector and setSaveSelector, which
// is the only way the form reaches this delegate.
QD_REGISTER_CLASS(FormTestDelegate, b) {
    b.selector("check:", &FormTestDelegate::check);
    b.selector("save:", &FormTestDelegate::save);
}

namespace {

class Forms : public SharingTest {
protected:
    std::shared_ptr<FormTestDelegate> delegate = std::make_shared<FormTestDelegate>();

    using Row = std::shared_ptr<RLYFormFieldSettings>;
    // Row types as these tests use them: 0 is a text field, 1 a password field and 2 a switch
    // whose value reads "1" or "0"; start, when given, is the initial value.
    static Row row(const std::string& label, const std::string& key, int type, std::optional<std::string> start = {}) {
        return RLYFormFieldSettings::labelKeyTypeStart(label, key, type, std::move(start));
    }
    // Builds a grouped form with one section that has a header and a footer, wires check: and
    // save:, and shows it through the current helper; advancing half a second lets the
    // presentation finish, so cells exist when the caller looks for them.
    std::shared_ptr<RLYCustomFormController> present(std::vector<Row> rows, bool autoSelect = false) {
        auto form = RLYCustomFormController::initWithStyleTitleRightButtonTitle(UITableViewStyleGrouped, "表单", "完成");
        form->addSectionHeaderFooter(std::move(rows), std::string("头"), std::string("脚"));
        form->setDelegate(delegate);
        form->setValidateSelector("check:");
        form->setSaveSelector("save:");
        form->setAutoSelect(autoSelect);
        RLY::currentHelper()->showViewController(form);
        advance(0.5);
        return form;
    }
    // Yields null when the row has no cell on screen, for example a row scrolled away, because of
    // the dynamic_pointer_cast on what the table hands back.
    static std::shared_ptr<RLYFormFieldCell> cellAt(const std::shared_ptr<RLYFormController>& form, int64_t row,
                                                    int64_t section = 0) {
        return std::dynamic_pointer_cast<RLYFormFieldCell>(
            form->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(row, section)));
    }
};

}  // namespace

TEST_F(Forms, TheLabelColumnIsAsWideAsTheFirstSectionsWidestTextLabel) {
    // Worked cases under that measurer: switch rows do not count, so the first gives 0; in the
    // second, 用户名 is 3 × 17 = 51 and beats 密码 at 34, while the six-character switch label is left
    // out; "ab" is 2 × 8.5 = 17; an empty first section gives 0.
    struct Case {
        std::vector<Row> first;
        double width;
    };
    // The fixed-metric measurer: 17 points a Chinese character, 8.5 a Latin letter.
    for (const Case& c : std::initializer_list<Case>{
             {{row("开关", "a", 2), row("另一个开关", "b", 2)}, 0},
             {{row("用户名", "u", 0), row("密码", "p", 1), row("记住我这个人", "r", 2)}, 51},
             {{row("ab", "x", 1)}, 17},
             {{}, 0},
         }) {
        // A controller that is never shown is enough here, since the width is read straight after
        // adding rows.
        RLYFormController form(UITableViewStylePlain, "", "");
        form.addSectionHeaderFooter(c.first, std::nullopt, std::nullopt);
        EXPECT_EQ(form.labelWidth(), c.width);
        // At 9 × 17 = 153 points this label would beat every expected width, so an unchanged width
        // shows that only the first section is measured.
        form.addSectionHeaderFooter({row("很长很长很长的标签", "l", 0)}, std::nullopt, std::nullopt);
        EXPECT_EQ(form.labelWidth(), c.width);  // later sections do not change it
    }
}

TEST_F(Forms, TextPasswordAndSwitchRowsEditTheirValues) {
    auto form = present({row("用户名", "username", 0, "小明"), row("密码", "password", 1), row("记住", "remember", 2, "1")});
    EXPECT_EQ(form->title(), "表单");
    EXPECT_EQ(form->tableView()->style(), UITableViewStyleGrouped);
    EXPECT_EQ(form->tableViewTitleForHeaderInSection(form->tableView().get(), 0), "头");
    EXPECT_EQ(form->tableViewTitleForFooterInSection(form->tableView().get(), 0), "脚");
    EXPECT_EQ(form->navigationItem()->leftBarButtonItem()->systemItem(), UIBarButtonSystemItemCancel);
    EXPECT_EQ(form->navigationItem()->rightBarButtonItem()->style(), UIBarButtonItemStyleDone);
    auto name = cellAt(form, 0), password = cellAt(form, 1), remember = cellAt(form, 2);
    ASSERT_TRUE(name && password && remember);
    EXPECT_EQ(name->textLabel()->text(), "用户名");
    EXPECT_EQ(name->textField()->text(), "小明");
    EXPECT_FALSE(name->textField()->isSecureTextEntry());
    EXPECT_EQ(name->textField()->returnKeyType(), UIReturnKeyDone);
    EXPECT_EQ(name->textField()->textInputTraits().autocorrectionType, UITextAutocorrectionTypeNo);
    // Geometry: after the label column, 2 points below the middle; the switch at the right.
    CGSize content = name->contentView()->bounds().size;
    // The field starts 24 points past the 51-point label column, sits 12.5 points above the middle
    // and then 2 lower, and stops 10 points short of the right edge; with a 44-point-high content
    // view, y = round(22 − 12.5) + 2 = 12.
    EXPECT_EQ(name->textField()->frame(),
              CGRectMake(51 + 24, std::round(content.height / 2 - 12.5) + 2, content.width - 10 - 24 - 51, 25));
    ASSERT_TRUE(remember->toggle());
    EXPECT_FALSE(remember->textField());
    // The switch row has no text field, and the switch's left edge lies its own width plus a
    // 10-point margin in from the right.
    EXPECT_EQ(remember->toggle()->frame().origin.x, content.width - UISwitch::kWidth - 10);
    EXPECT_TRUE(remember->toggle()->isOn());
    RenderedView(ScreenRenderer::renderDisplay(1)).save("Forms_rows");

    ASSERT_TRUE(UITouchInjector::tap(password->textField()));
    EXPECT_EQ(form->activeField(), password->textField().get());
    ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText("秘密123"));
    EXPECT_TRUE(password->textField()->isSecureTextEntry());
    EXPECT_EQ(password->getValue(), "秘密123");
    EXPECT_EQ(form->formValues(),
              (std::map<std::string, std::string>{{"username", "小明"}, {"password", "秘密123"}, {"remember", "1"}}));
    ASSERT_TRUE(UITouchInjector::tap(remember->toggle()));
    EXPECT_EQ(form->formValues().at("remember"), "0");
    // A row without a start value and an untouched field still has its (empty) text.
    auto blank = present({row("备注", "note", 0)});
    // A row with no start value that has been shown but never edited reports an empty string, not
    // a missing key.
    EXPECT_EQ(blank->formValues(), (std::map<std::string, std::string>{{"note", ""}}));
}

TEST_F(Forms, AValueOutlivesItsCellWhenTheRowScrollsAway) {
    std::vector<Row> rows;
    // Forty rows make the table taller than the screen; the last is a switch started on, and the
    // others are text rows without a start value.
    for (int i = 0; i < 40; ++i) rows.push_back(row("行" + std::to_string(i), "k" + std::to_string(i), i == 39 ? 2 : 0,
                                                   i == 39 ? std::optional<std::string>("1") : std::nullopt));
    auto form = present(rows);
    auto first = cellAt(form, 0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(UITouchInjector::tap(first->textField()));
    ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText("第一行"));
    UIKeyboard::sharedKeyboard()->pressDismissKey();
    auto table = form->tableView();
    // The largest offset, content height less visible height, brings the last row into view and
    // pushes row 0 off screen.
    table->setContentOffset(CGPointMake(0, table->contentSize().height - table->bounds().size.height));
    table->layoutIfNeeded();
    EXPECT_FALSE(cellAt(form, 0));
    // values() still holds the typed text after the cell is gone, so the form keeps row values
    // apart from its cells.
    EXPECT_EQ(form->values().at("k0"), "第一行");
    EXPECT_EQ(form->formValues().at("k0"), "第一行");
    // The last row is a switch: turn it off while it is on screen.
    auto last = cellAt(form, 39);
    ASSERT_TRUE(last && last->toggle());
    // Set directly rather than tapped; the change is still recorded, as k39 reading "0" shows
    // after the switch cell has scrolled away.
    last->toggle()->setOn(false);
    table->setContentOffset(CGPointZero);
    table->layoutIfNeeded();
    ASSERT_TRUE(cellAt(form, 0));
    EXPECT_EQ(cellAt(form, 0)->textField()->text(), "第一行");
    EXPECT_EQ(form->formValues().at("k0"), "第一行");
    EXPECT_EQ(form->formValues().at("k39"), "0");
    // A row never shown has no value yet (no start value either).
    EXPECT_FALSE(form->formValues().count("k20"));
    // A reused cell shows its new row, never the old one's value or control.
    for (int64_t r = 0; r < 10; ++r) {
        auto cell = cellAt(form, r);
        ASSERT_TRUE(cell);
        // Rows 0 to 9 are all text rows, so each must come back without a toggle, and rows 1 to 9,
        // never typed into, with empty text.
        EXPECT_EQ(cell->settings()->key(), "k" + std::to_string(r));
        EXPECT_FALSE(cell->toggle());
        if (r > 0) {
            EXPECT_EQ(cell->textField()->text(), "");
        }
    }
}

TEST_F(Forms, TheReturnKeyAndTheRightButtonValidateThroughTheDelegate) {
    auto form = present({row("名字", "name", 0, "a")});
    ASSERT_TRUE(UITouchInjector::tap(cellAt(form, 0)->textField()));
    // The return key goes to the delegate's validate selector; accept is still false, so check:
    // does not save and the form stays up.
    ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressReturnKey());
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"validate"}));
    EXPECT_FALSE(cellAt(form, 0)->textField()->isFirstResponder());  // editing ended first
    EXPECT_EQ(RLY::currentHelper()->currentView()->presentingViewController(), root);  // the form stays up

    // With accept set, check: calls saveForm, which reaches save: with the one value and lets the
    // form close; the right button validates the same way the return key did, hence the second
    // "validate".
    delegate->accept = true;
    form->navigationItem()->rightBarButtonItem()->sendAction();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"validate", "validate", "save 1"}));
    advance(0.5);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(form->delegate());  // let go once the form has gone
}

TEST_F(Forms, AutoSelectGivesTheFirstRowTheKeyboard) {
    auto form = present({row("名字", "name", 0), row("密码", "password", 1)}, true);
    auto first = cellAt(form, 0);
    ASSERT_TRUE(first);
    // With autoSelect, the first row is selected and its field takes the keyboard as soon as the
    // form is shown.
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(first->textField()->isFirstResponder());
    EXPECT_TRUE(UIKeyboard::sharedKeyboard()->isVisible());
    // Selecting the next row moves the keyboard there.
    ASSERT_TRUE(UITouchInjector::tap(cellAt(form, 1)));
    EXPECT_TRUE(cellAt(form, 1)->textField()->isFirstResponder());
    EXPECT_FALSE(first->textField()->isFirstResponder());
    // Without autoSelect nothing is selected.
    RLY::currentHelper()->hideCurrentViewControllerAnimated(false);
    auto plain = present({row("名字", "name", 0)});
    EXPECT_FALSE(cellAt(plain, 0)->isSelected());
    EXPECT_FALSE(cellAt(plain, 0)->textField()->isFirstResponder());
}

TEST_F(Forms, CancelClosesWithoutAWordToTheDelegate) {
    auto form = present({row("名字", "name", 0)});
    EXPECT_TRUE(form->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeRight));
    // Cancel closes the form without calling check: or save:, so delegate->calls stays empty.
    form->navigationItem()->leftBarButtonItem()->sendAction();
    advance(0.5);
    EXPECT_TRUE(delegate->calls.empty());
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(RLY::currentHelper()->currentView());
    EXPECT_FALSE(RLY::currentHelper()->isDismissingView());
    // Row settings can still be read after closing; an index past the single row yields null.
    EXPECT_FALSE(form->rowSettingsForIndexPath(NSIndexPath::indexPathForRowInSection(1, 0)));
    EXPECT_EQ(form->rowSettingsForIndexPath(NSIndexPath::indexPathForRowInSection(0, 0))->key(), "name");
}
