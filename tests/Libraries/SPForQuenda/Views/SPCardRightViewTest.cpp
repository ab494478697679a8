/*
 * Exercises SPCardRightView, the add-card form, through the NewCardTest fixture, which supplies
 * open and closeForm, a scripted server, the recorded cancels and a tip host. The form lays out
 * only the inputs that the answer's needinput marks for display, in the scrolling column bgSv,
 * with SPCardLeftView beside it. On confirm it checks the fields in a fixed order, copies them
 * into needInputData and sends a card sign request. Server refusals with status not_pop_type
 * appear in place, at a field or in a banner, while other failures close the form. The agreement
 * button fetches a protocol and fades in a layer showing it.
 */
#include <functional>
#include <string>
#include <vector>

#include "Libraries/SPForQuenda/Controllers/SPCertificateTypeViewController.h"
#include "Libraries/SPForQuenda/Models/SPNeedInputData.h"
#include "Libraries/SPForQuenda/Views/SPCardLeftView.h"
#include "Libraries/SPForQuenda/Widgets/SPButton.h"
#include "Libraries/SPForQuenda/Widgets/SPErrorImageView.h"
#include "Libraries/SPForQuenda/Widgets/SPLabel.h"
#include "Libraries/SPForQuenda/Widgets/SPScrollView.h"
#include "NewCardTestSupport.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// The form of the edge case: expiry and security code with tips, two document
// types, the document number and the mobile number (with a tip); the card may be saved.
constexpr const char* kCardFormLayoutAnswer = R"({"success":"true","bankname":"招商银行","bankcode":"CMB",
    "cardtype":"credit","cardno":"6225880212345678","savecard":"true","tradefee":"99.00",
    "needinput":{"validate":{"tip":"卡片正面的有效期，月在前","display":"true"},
                 "cvv2":{"tip":"卡背面签名栏后三位","display":"true"},
                 "certType":[{"type":"01","name":"身份证"},{"type":"02","name":"护照"}],
                 "certno":{"tip":"不显示","display":"true"},
                 "bankmobile":{"tip":"银行预留的手机号码","display":"true"},
                 "username":{"tip":"隐藏","display":"false"}}})";

// Every input, no save-card option, a debit card.
constexpr const char* kCardFormEveryInputAnswer = R"({"success":"true","bankname":"工商银行","bankcode":"ICBC",
    "cardtype":"debit","cardno":"9558800200112233","tradefee":"12.00",
    "needinput":{"validate":{"display":"true"},"cvv2":{"display":"true"},"username":{"display":"true"},
                 "certType":[{"type":"01","name":"身份证"}],"certno":{"display":"true"},
                 "bankmobile":{"display":"true"},"pwd":{"display":"true"}}})";

// fields and captions take bgSv's subviews in subview order, which the first test shows is also
// top-to-bottom order.
class SPCardRightViewTest : public NewCardTest {
protected:
    // The texts a valid submission of the every-input form carries.
    static void fillValid(const std::shared_ptr<SPCardRightView>& form) {
        // setText skips the per-key filters, which is how the blank inside the password gets in.
        // On submit, the every-input form accepts all six values.
        form->expDateTxt()->setText("0915");
        form->cvv2Txt()->setText("123");
        form->realnameTxt()->setText("张三");
        form->identityTxt()->setText("110101199003071234");
        form->phoneTxt()->setText("13800138000");
        form->paypwdTxt()->setText("pa ss");
    }
    static std::vector<std::shared_ptr<SPTextField>> fields(const std::shared_ptr<SPCardRightView>& form) {
        std::vector<std::shared_ptr<SPTextField>> out;
        for (const auto& view : form->bgSv()->subviews())
            if (auto field = std::dynamic_pointer_cast<SPTextField>(view)) out.push_back(field);
        return out;
    }
    // The captions (style-1 labels) of the fields' column, top to bottom.
    static std::vector<std::shared_ptr<SPLabel>> captions(const std::shared_ptr<SPCardRightView>& form) {
        std::vector<std::shared_ptr<SPLabel>> out;
        for (const auto& view : form->bgSv()->subviews())
            if (auto label = std::dynamic_pointer_cast<SPLabel>(view)) out.push_back(label);
        return out;
    }
    // Scrolls the fields' column to its end, where the agreement button lies.
    static void scrollToAgreement(const std::shared_ptr<SPCardRightView>& form) {
        auto column = form->bgSv();
        // The offset is content height minus visible height; for the layout form that is 419 − 330
        // = 89.
        column->setContentOffset(CGPointMake(0, column->contentSize().height - column->bounds().size.height));
    }
    static bool confirmEnabled(const std::shared_ptr<SPCardRightView>& form) { return form->confirmBtn()->isEnabled(); }
    // Taps a view of the form (whose window is the test's).
    static void tap(const std::shared_ptr<UIView>& view) { ASSERT_TRUE(UITouchInjector::tap(view)); }
    std::shared_ptr<UITableViewCell> certificateRow(const std::shared_ptr<SPCardRightView>& form, int row) {
        // The list exists only after the selector has been tapped. Before that, or if the popover
        // holds something else, no cell is returned.
        auto list = std::dynamic_pointer_cast<SPCertificateTypeViewController>(form->popoverView()->contentViewController());
        return list ? list->tableView()->cellForRowAtIndexPath(NSIndexPath(0, row)) : nullptr;
    }
};

TEST_F(SPCardRightViewTest, TheFieldsTheAnswerAsksFor) {
    auto form = open(answer(kCardFormLayoutAnswer));
    ASSERT_TRUE(form);
    // The form sits at 29, 312 in the window. The left pane fills its first 355 points, and bgSv
    // fills the other 355 from y 60.
    EXPECT_EQ(form->frame(), CGRectMake(29, 312, 710, 400));
    EXPECT_EQ(form->tPCardLeftView()->frame(), CGRectMake(0, 0, 355, 400));
    EXPECT_EQ(form->tPCardLeftView()->titleLb()->text(), "招商银行");
    EXPECT_EQ(newCardPicture(imageViewsShowing(form->cardlV(), "bank_bg.png").at(0)->image()), "bank_bg.png");
    EXPECT_EQ(form->cancelBtn()->frame(), CGRectMake(25, 20, 23, 23));
    EXPECT_EQ(newCardPicture(form->cancelBtn()->backgroundImageForState(UIControlStateNormal)), "bank_close.png");
    EXPECT_EQ(form->confirmBtn()->frame(), CGRectMake(584, 15, 100, 34));
    EXPECT_EQ(form->confirmBtn()->text(), "确定");
    // Stays disabled until some field gets text, as a later test shows.
    EXPECT_FALSE(confirmEnabled(form));
    EXPECT_EQ(form->bgSv()->frame(), CGRectMake(355, 60, 355, 330));
    EXPECT_FALSE(form->bgSv()->showsVerticalScrollIndicator());

    // Expiry, security code, document number and mobile, tagged in that order.
    EXPECT_FALSE(form->realnameTxt());
    EXPECT_FALSE(form->paypwdTxt());
    struct Expected {
        std::shared_ptr<SPTextField> field;
        double y;
        std::string placeholder;
        UIKeyboardType keyboard;
    };
    // A field with no caption is followed by the next one 49 lower: 34 high plus 15. A caption
    // adds its own line: expiry 5, caption 44, CVV2 71. The selector at 137 precedes the document
    // number at 176, and the mobile is at 176 + 49 = 225.
    const Expected expected[] = {
        {form->expDateTxt(), 5, "有效期", UIKeyboardTypeNumberPad},
        {form->cvv2Txt(), 71, "CVV2", UIKeyboardTypeNumberPad},
        {form->identityTxt(), 176, "身份证号码", UIKeyboardTypeNumberPad},
        {form->phoneTxt(), 225, "手机号码", UIKeyboardTypeNumberPad},
    };
    ASSERT_EQ(fields(form).size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const auto& e = expected[i];
        ASSERT_TRUE(e.field);
        EXPECT_EQ(fields(form)[i], e.field);
        EXPECT_EQ(e.field->frame(), CGRectMake(30, e.y, 270, 34));
        // Tags count the shown fields from 10000 in order, so the every-input form's sixth field,
        // the password, is 10005.
        EXPECT_EQ(e.field->tag(), int64_t(10000 + i));
        EXPECT_EQ(e.field->placeholder(), e.placeholder);
        EXPECT_EQ(e.field->keyboardType(), e.keyboard);
        EXPECT_EQ(e.field->returnKeyType(), UIReturnKeyNext);
        EXPECT_FALSE(e.field->isSecureTextEntry());
    }
    // Captions under the fields that have one; the document number has none.
    std::vector<std::pair<std::string, CGRect>> shown;
    for (const auto& label : captions(form)) shown.emplace_back(label->text(), label->frame());
    // Neither the document number's tip nor the hidden username's tip becomes a caption.
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, CGRect>>{
                         {"卡片正面的有效期，月在前", CGRectMake(30, 44, 290, 15)},
                         {"卡背面签名栏后三位", CGRectMake(30, 110, 290, 15)},
                         {"银行预留的手机号码", CGRectMake(30, 264, 290, 15)},
                     }));

    // The document type selector shows the first type, which is the one sent.
    ASSERT_TRUE(form->selectCertBtn());
    EXPECT_EQ(form->selectCertBtn()->frame(), CGRectMake(30, 137, 270, 34));
    EXPECT_EQ(form->selectCertBtn()->text(), "身份证");
    EXPECT_EQ(newCardPicture(form->selectCertBtn()->backgroundImageForState(UIControlStateNormal)), "bank_button_bg.png");
    // The arrow image ends on the selector's right edge: 263 + 37 = 300.
    EXPECT_EQ(imageViewsShowing(form->bgSv(), "bank_identity_select.png").at(0)->frame(), CGRectMake(263, 137, 37, 34));
    // Before any choice, the first certType entry is already stored.
    EXPECT_EQ(form->needInputData()->certType(), "01");

    // The save-card option, then the agreement button; the content ends 79 below it.
    ASSERT_TRUE(form->saveCardBtn());
    EXPECT_EQ(form->saveCardBtn()->frame(), CGRectMake(30, 291, 270, 34));
    EXPECT_EQ(form->saveCardBtn()->text(), "保存卡信息");
    EXPECT_EQ(form->selectImgv()->frame(), CGRectMake(273, 300, 17, 16));
    EXPECT_EQ(newCardPicture(form->selectImgv()->image()), "bank_select_on.png");
    EXPECT_EQ(form->protocolBtn()->frame(), CGRectMake(30, 340, 270, 34));
    EXPECT_EQ(form->protocolBtn()->text(), "查看快捷支付服务协议");
    EXPECT_EQ(imageViewsShowing(form->bgSv(), "card_info.png").at(0)->frame(), CGRectMake(270, 347, 20, 20));
    // Content height is the agreement button's y plus 79: 340 + 79 = 419, and for the form with no
    // fields below, 54 + 79 = 133.
    EXPECT_EQ(form->bgSv()->contentSize(), CGSizeMake(355, 419));

    // The agreement layer waits, transparent, outside the form.
    EXPECT_FALSE(form->protocolV()->superview());
    // The layer is built in advance but stays detached and at alpha 0 until the agreement is
    // fetched.
    EXPECT_EQ(form->protocolV()->alpha(), 0);
    EXPECT_EQ(form->protcolTxtView()->frame(), CGRectMake(55, 70, 600, 280));
    EXPECT_EQ(form->protcolTxtView()->text(), "protco");
    EXPECT_EQ(form->protcolTxtView()->font()->familyName(), "Arial");
    EXPECT_EQ(form->protcolTxtView()->font()->pointSize(), 14);
    EXPECT_FALSE(form->protcolTxtView()->isEditable());
    // Being non-editable, the text view refuses first responder.
    EXPECT_FALSE(form->protcolTxtView()->becomeFirstResponder());

    RenderedView shot(*form);
    shot.save("SPCardRightView_fields");
    EXPECT_TRUE(pixelNear(shot.at(700, 390), newCardColour("bank_bg.png")));
    // Form-space points: bgSv's 355, 60 offset plus a spot inside the selector's arrow image and
    // one inside the save-card check mark.
    EXPECT_TRUE(pixelNear(shot.at(355 + 263 + 30, 60 + 137 + 17), newCardColour("bank_identity_select.png")));
    EXPECT_TRUE(pixelNear(shot.at(355 + 281, 60 + 308), newCardColour("bank_select_on.png")));
    // The placeholder of the expiry field is drawn inside it.
    EXPECT_GT(shot.countDiffering(CGRectMake(355 + 30, 60 + 5, 270, 34), newCardColour("bank_input.png")), 20);
}

TEST_F(SPCardRightViewTest, OtherFieldsAndAFormWithoutTextFields) {
    auto form = open(answer(kCardFormEveryInputAnswer));
    ASSERT_TRUE(form);
    ASSERT_EQ(fields(form).size(), 6u);
    // With no captions, the name lands at 103: expiry 5, CVV2 54, name 103, each 49 apart.
    EXPECT_EQ(form->realnameTxt()->frame().origin.y, 103);
    EXPECT_EQ(form->realnameTxt()->placeholder(), "真实姓名");
    EXPECT_EQ(form->realnameTxt()->keyboardType(), UIKeyboardTypeNamePhonePad);
    EXPECT_EQ(form->identityTxt()->placeholder(), "身份证号码");
    EXPECT_EQ(form->paypwdTxt()->placeholder(), "币泉支付密码");
    EXPECT_TRUE(form->paypwdTxt()->isSecureTextEntry());
    // Only the password is secure and ASCII. As the last field, its return key is Done rather than
    // Next.
    EXPECT_EQ(form->paypwdTxt()->keyboardType(), UIKeyboardTypeASCIICapable);
    EXPECT_EQ(form->paypwdTxt()->returnKeyType(), UIReturnKeyDone);
    EXPECT_EQ(form->paypwdTxt()->tag(), 10005);
    EXPECT_TRUE(captions(form).empty());
    EXPECT_FALSE(form->saveCardBtn());
    EXPECT_FALSE(confirmEnabled(form));

    // Nothing to type: only the agreement (and the save-card option when offered),
    // and confirming is possible at once.
    closeForm();
    // needinput shows nothing, so only the save-card option and the agreement remain; savecard
    // given as 1 still offers the option.
    form = open(answer(R"({"bankcode":"CMB","savecard":"1","needinput":{"cvv2":{"display":"false"}}})"));
    ASSERT_TRUE(form);
    EXPECT_TRUE(fields(form).empty());
    EXPECT_FALSE(form->selectCertBtn());
    EXPECT_EQ(form->saveCardBtn()->frame().origin.y, 5);
    EXPECT_EQ(form->protocolBtn()->frame().origin.y, 54);
    EXPECT_EQ(form->bgSv()->contentSize(), CGSizeMake(355, 133));
    // With no field to fill, confirm starts enabled.
    EXPECT_TRUE(confirmEnabled(form));
}

TEST_F(SPCardRightViewTest, SubmittingStopsAtTheFirstFieldThatFails) {
    struct Case {
        const char* what;
        std::function<void(SPCardRightView&)> change;  // applied to valid texts
        std::function<std::shared_ptr<SPTextField>(SPCardRightView&)> field;
        std::string message;
        bool mobileLookedAt = false;
    };
    // Names may have up to 32 characters; the 32-character case passes that check and fails
    // instead on the emptied password.
    std::string name32(32, 'a'), name33(33, 'a');
    // Cases follow the check order: expiry, CVV2, name, document number, mobile, password.
    // mobileLookedAt is true only for password failures, the only check after the mobile, because
    // only then has the mobile already been copied into needInputData.
    const Case cases[] = {
        {"a month of 13", [](SPCardRightView& f) { f.expDateTxt()->setText("1399"); },
         [](SPCardRightView& f) { return f.expDateTxt(); }, "有效期格式不正确，请重新输入。"},
        {"no expiry", [](SPCardRightView& f) { f.expDateTxt()->setText(""); },
         [](SPCardRightView& f) { return f.expDateTxt(); }, "有效期不能为空。"},
        {"no security code", [](SPCardRightView& f) { f.cvv2Txt()->setText(""); },
         [](SPCardRightView& f) { return f.cvv2Txt(); }, "CVV2不能为空。"},
        {"a security code of two digits", [](SPCardRightView& f) { f.cvv2Txt()->setText("12"); },
         [](SPCardRightView& f) { return f.cvv2Txt(); }, "cvv2格式不正确，请重新输入。"},
        {"no name", [](SPCardRightView& f) { f.realnameTxt()->setText(""); },
         [](SPCardRightView& f) { return f.realnameTxt(); }, "真实姓名不能为空。"},
        {"a name of 33 characters", [&](SPCardRightView& f) { f.realnameTxt()->setText(name33); },
         [](SPCardRightView& f) { return f.realnameTxt(); }, "真实姓名不能超过32位。"},
        {"a name of 32 characters passes", [&](SPCardRightView& f) {
             f.realnameTxt()->setText(name32);
             f.paypwdTxt()->setText("");
         },
         [](SPCardRightView& f) { return f.paypwdTxt(); }, "支付密码不能为空。", true},
        {"no document number", [](SPCardRightView& f) { f.identityTxt()->setText(""); },
         [](SPCardRightView& f) { return f.identityTxt(); }, "证件号不能为空。"},
        {"no mobile number", [](SPCardRightView& f) { f.phoneTxt()->setText(""); },
         [](SPCardRightView& f) { return f.phoneTxt(); }, "手机号码不能为空。"},
        {"a mobile number of ten digits", [](SPCardRightView& f) { f.phoneTxt()->setText("1380013800"); },
         [](SPCardRightView& f) { return f.phoneTxt(); }, "手机号码应为11位数字。"},
        {"no password", [](SPCardRightView& f) { f.paypwdTxt()->setText(""); },
         [](SPCardRightView& f) { return f.paypwdTxt(); }, "支付密码不能为空。", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closeForm();
        auto form = open(answer(kCardFormEveryInputAnswer));
        ASSERT_TRUE(form);
        fillValid(form);
        c.change(*form);
        auto failing = c.field(*form);
        // Called directly with a null sender, in place of the button's tap.
        form->confirmAddCardBtnClick(nullptr);
        settle();

        // A failed check stops before any request is made.
        EXPECT_EQ(server->requestCount(), 0u);
        // The failing field is emptied and takes focus, so it is retyped from scratch.
        EXPECT_EQ(failing->text(), "");
        EXPECT_TRUE(failing->isFirstResponder());
        ASSERT_TRUE(form->errorImgv());
        EXPECT_EQ(form->errorImgv()->message(), c.message);
        EXPECT_EQ(form->errorImgv()->superview(), form->bgSv());
        EXPECT_EQ(form->errorTxt(), failing);
        EXPECT_EQ(newCardPicture(failing->background()), "bank_input_error.png");
        // Below the field, its right edge on the field's.
        EXPECT_EQ(form->errorImgv()->frame().origin.y, failing->frame().origin.y);
        EXPECT_EQ(CGRectGetMaxX(form->errorImgv()->frame()), CGRectGetMaxX(failing->frame()));
        // The inputs after the failing one are not looked at.
        EXPECT_EQ(form->needInputData()->bankMobile(), c.mobileLookedAt ? "13800138000" : "");
    }
    // No failed check closes the form.
    EXPECT_EQ(cancels.size(), 0u);
}

TEST_F(SPCardRightViewTest, TheErrorTipStaysUntilItsFieldGetsText) {
    auto form = open(answer(kCardFormEveryInputAnswer));
    fillValid(form);
    form->cvv2Txt()->setText("1");
    form->confirmAddCardBtnClick(nullptr);
    ASSERT_TRUE(form->errorImgv());
    auto tip = form->errorImgv();

    // A second failure elsewhere shows no second tip.
    form->cvv2Txt()->setText("123");
    form->phoneTxt()->setText("");
    form->confirmAddCardBtnClick(nullptr);
    EXPECT_TRUE(form->phoneTxt()->isFirstResponder());
    EXPECT_EQ(form->errorImgv(), tip);
    EXPECT_EQ(form->errorTxt(), form->cvv2Txt());

    // Typing elsewhere leaves it; typing into its field takes it away.
    keyboard().typeText("1");
    EXPECT_EQ(form->errorImgv(), tip);
    // Typing into the tip's own field removes the tip and restores that field's normal background.
    typeInto(form->cvv2Txt(), "4");
    EXPECT_FALSE(form->errorImgv());
    EXPECT_FALSE(tip->superview());
    EXPECT_EQ(newCardPicture(form->cvv2Txt()->background()), "bank_input.png");
    EXPECT_FALSE(form->errorTxt());
}

TEST_F(SPCardRightViewTest, BlanksAreRefusedOutsideThePassword) {
    auto form = open(answer(kCardFormEveryInputAnswer));
    typeInto(form->expDateTxt(), " ");
    EXPECT_EQ(form->expDateTxt()->text(), "");
    typeInto(form->realnameTxt(), " ");
    EXPECT_EQ(form->realnameTxt()->text(), "");
    typeInto(form->paypwdTxt(), " ");
    EXPECT_EQ(form->paypwdTxt()->text(), " ");
    // Typed one key at a time, the blank is refused; pasted with other text it is kept.
    typeInto(form->realnameTxt(), "a b");
    EXPECT_EQ(form->realnameTxt()->text(), "ab");
    keyboard().pasteText(" c");
    EXPECT_EQ(form->realnameTxt()->text(), "ab c");
}

TEST_F(SPCardRightViewTest, TheConfirmButtonTellsWhetherAnythingWasTyped) {
    auto form = open(answer(kCardFormEveryInputAnswer));
    EXPECT_FALSE(confirmEnabled(form));

    // Typing enables; emptying the only field with text disables.
    typeInto(form->expDateTxt(), "1");
    EXPECT_TRUE(confirmEnabled(form));
    EXPECT_EQ(form->tempTextfield(), form->expDateTxt());
    ASSERT_TRUE(keyboard().pressDeleteKey());
    EXPECT_EQ(form->expDateTxt()->text(), "");
    EXPECT_FALSE(confirmEnabled(form));
    EXPECT_FALSE(form->tempTextfield());

    // Emptying one field while another has text keeps it enabled.
    typeInto(form->phoneTxt(), "13");
    typeInto(form->expDateTxt(), "1");
    // The delete empties the expiry, but the mobile still holds 13, so the button stays enabled.
    keyboard().pressDeleteKey();
    EXPECT_TRUE(confirmEnabled(form));

    // Beginning to edit: enabled when one of the fields looked at has text.
    form->cvv2Txt()->becomeFirstResponder();
    EXPECT_TRUE(confirmEnabled(form));
    form->phoneTxt()->setText("");
    form->cvv2Txt()->setText("12");
    form->expDateTxt()->becomeFirstResponder();
    EXPECT_FALSE(confirmEnabled(form));  // the security code is not looked at

    // The clear button disables and clears.
    typeInto(form->realnameTxt(), "张");
    EXPECT_TRUE(confirmEnabled(form));
    // Lays out the field first so its clear button has a frame the tap can hit.
    form->realnameTxt()->layoutIfNeeded();
    tap(form->realnameTxt()->clearButton());
    EXPECT_EQ(form->realnameTxt()->text(), "");
    EXPECT_FALSE(confirmEnabled(form));
}

TEST_F(SPCardRightViewTest, TheReturnKeyMovesToTheNextField) {
    auto form = open(answer(kCardFormEveryInputAnswer));
    auto all = fields(form);
    ASSERT_EQ(all.size(), 6u);
    // From the first field, each return key moves focus to the next field in subview order.
    all[0]->becomeFirstResponder();
    EXPECT_TRUE(form->bgSv()->isScrollEnabled());
    for (size_t i = 1; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(keyboard().pressReturnKey());
        EXPECT_TRUE(all[i]->isFirstResponder());
        EXPECT_FALSE(confirmEnabled(form));  // nothing typed yet
    }
    // The last field only gives the keyboard up; with text somewhere the button is enabled.
    form->cvv2Txt()->setText("123");
    ASSERT_TRUE(keyboard().pressReturnKey());
    EXPECT_FALSE(form->paypwdTxt()->isFirstResponder());
    EXPECT_FALSE(keyboard().isVisible());
    // Giving up the keyboard also stops bgSv from scrolling until the next touch on the form.
    EXPECT_FALSE(form->bgSv()->isScrollEnabled());
    EXPECT_TRUE(confirmEnabled(form));

    // A touch on the form lets the fields scroll again.
    UITouchInjector::tapAt(window, CGPointMake(29 + 200, 312 + 30));
    EXPECT_TRUE(form->bgSv()->isScrollEnabled());
}

TEST_F(SPCardRightViewTest, SigningSendsTheShownInputs) {
    auto form = open(answer(kCardFormLayoutAnswer));
    // The second document type, and the card not to be saved.
    tap(form->selectCertBtn());
    ASSERT_TRUE(form->popoverView() && form->popoverView()->isPopoverVisible());
    // Row 1 is the second type, 02. The save-card tap then turns the option off and hides its
    // check mark.
    tap(certificateRow(form, 1));
    tap(form->saveCardBtn());
    EXPECT_FALSE(form->select());
    EXPECT_TRUE(form->selectImgv()->isHidden());

    typeInto(form->expDateTxt(), "0915");
    typeInto(form->cvv2Txt(), "123");
    form->identityTxt()->becomeFirstResponder();
    // Pasted whole, the text is sent below as G1234567, with blanks and brackets removed.
    keyboard().pasteText("(G12 34)567");
    typeInto(form->phoneTxt(), "13800138000");
    // Queues the server's reply before the tap that sends the request.
    answerCard(TestHTTPResponse::json(R"({"success":"true"})"));
    tap(form->confirmBtn());
    // Confirming resigns the last edited field before the request settles.
    EXPECT_FALSE(form->phoneTxt()->isFirstResponder());
    settle();

    ASSERT_EQ(server->requestCount(), 1u);
    Value params = cardParamsOf(server->lastRequest());
    EXPECT_EQ(params["action"], test_support::json(R"({"type":"card","method":"sign"})"));
    EXPECT_EQ(params["bankcode"], Value("CMB"));
    EXPECT_EQ(params["cardno"], Value("6225880212345678"));
    EXPECT_EQ(params["cardtype"], Value("credit"));
    // The unticked option is sent as false.
    EXPECT_EQ(params["savecard"], Value("false"));
    // Cleaned of blanks and brackets, and only what the form showed.
    EXPECT_EQ(params["needinput"], test_support::json(R"({"certno":"G1234567","certType":"02","cvv2":"123",
                                                          "validate":"0915","bankmobile":"13800138000"})"));
    // Signed: the form asks to be closed.
    ASSERT_EQ(cancels.size(), 1u);
    // A successful sign asks to close with a nil object; the agreement failures below pass the
    // form instead.
    EXPECT_TRUE(cancels[0].isNil());

    // Without the option the card is saved; a debit card; the password as typed.
    closeForm();
    server->clearRequests();
    form = open(answer(kCardFormEveryInputAnswer));
    fillValid(form);
    // not_pop_type with no errlist or msg leaves the form open; only the request contents are
    // checked here.
    answerCard(TestHTTPResponse::json(R"({"success":"false","status":"not_pop_type"})"));
    form->confirmAddCardBtnClick(nullptr);
    settle();
    ASSERT_EQ(server->requestCount(), 1u);
    params = cardParamsOf(server->lastRequest());
    EXPECT_EQ(params["cardtype"], Value("debit"));
    // Without a save-card option, the request still says true.
    EXPECT_EQ(params["savecard"], Value("true"));
    EXPECT_EQ(params["needinput"]["pwd"], Value("pa ss"));
    EXPECT_EQ(params["needinput"]["username"], Value("张三"));
    EXPECT_EQ(params["needinput"]["certType"], Value("01"));
}

TEST_F(SPCardRightViewTest, RefusalsShownInPlace) {
    auto form = open(answer(kCardFormEveryInputAnswer));
    fillValid(form);
    // errlist names fields by their needinput keys. Each named field is emptied, while fields not
    // named keep their text.
    answerCard(TestHTTPResponse::json(R"({"success":"false","status":"not_pop_type","errlist":[
        {"type":"pwd","msg":"支付密码错误"},{"type":"bankmobile","msg":"手机号码与银行预留不符"}]})"));
    form->confirmAddCardBtnClick(nullptr);
    settle();
    EXPECT_EQ(form->paypwdTxt()->text(), "");
    EXPECT_EQ(form->phoneTxt()->text(), "");
    EXPECT_EQ(form->expDateTxt()->text(), "0915");
    ASSERT_TRUE(form->errorImgv());
    // Only the first listed error gets the tip, at the password. The mobile is emptied without one
    // and becomes tempTextfield.
    EXPECT_EQ(form->errorImgv()->message(), "支付密码错误");
    EXPECT_EQ(form->errorImgv()->frame().origin.y, form->paypwdTxt()->frame().origin.y);
    EXPECT_EQ(form->errorTxt(), form->paypwdTxt());
    EXPECT_EQ(form->tempTextfield(), form->phoneTxt());
    EXPECT_TRUE(cancels.empty());
    // The loading card view stays up and no tip dialog appears, because this refusal is shown in
    // place.
    EXPECT_TRUE(SPLoadingCardView::shared()->cardView());
    EXPECT_TRUE(host->events.empty());  // no tip dialog

    // A message alone: the banner above the fields, which the next change removes.
    form->paypwdTxt()->setText("p");
    form->phoneTxt()->setText("13800138000");
    auto expiry = form->expDateTxt();
    auto tip = form->errorImgv();
    // The old tip's y is kept to show that the banner pushes it down along with the fields.
    double tipY = tip->frame().origin.y;
    typeInto(form->cvv2Txt(), "4");
    answerCard(TestHTTPResponse::json(
        R"({"success":"false","status":"not_pop_type","msg":"该卡暂不支持快捷支付，请更换其他银行卡后重试，谢谢"})"));
    form->confirmAddCardBtnClick(nullptr);
    settle();
    ASSERT_TRUE(form->errorInfoView());
    EXPECT_FALSE(confirmEnabled(form));
    EXPECT_EQ(form->errorInfoView()->frame(), CGRectMake(30, 5, 270, 16));
    // 25 characters of 12 points in 249: two lines.
    auto banner = std::dynamic_pointer_cast<SPLabel>(form->errorInfoView()->subviews().at(1));
    ASSERT_TRUE(banner);
    // The label starts after a 21-point slot for the icon and is 270 − 21 = 249 wide. Its two
    // 17-point lines make 34, though the banner's own frame stays 16 high.
    EXPECT_EQ(banner->frame(), CGRectMake(21, 0, 249, 34));
    EXPECT_EQ(banner->numberOfLines(), 2);
    EXPECT_EQ(newCardPicture(std::dynamic_pointer_cast<UIImageView>(form->errorInfoView()->subviews().at(0))->image()),
              "error_icon.png");
    // errorInfoInt is the shift applied to everything in the column: the expiry goes from 5 to 49
    // and the field tip moves by the same 44. The column is scrolled back to the top.
    EXPECT_EQ(form->errorInfoInt(), 44);
    EXPECT_EQ(expiry->frame().origin.y, 5 + 44);
    EXPECT_EQ(tip->frame().origin.y, tipY + 44);
    EXPECT_EQ(form->bgSv()->contentOffset(), CGPointZero);

    advance(SPCardRightView::kBannerDuration);
    RenderedView shot(*form);
    shot.save("SPCardRightView_banner");
    EXPECT_TRUE(pixelNear(shot.at(355 + 30 + 8, 60 + 5 + 8), newCardColour("error_icon.png")));

    // The next edit anywhere removes the banner, moves the fields back up and re-enables confirm.
    typeInto(form->realnameTxt(), "李");
    EXPECT_FALSE(form->errorInfoView());
    EXPECT_EQ(expiry->frame().origin.y, 5);
    EXPECT_TRUE(confirmEnabled(form));
    EXPECT_TRUE(cancels.empty());

    // Any other answer closes the form, a tip dialog telling why.
    answerCard(TestHTTPResponse::json(R"({"success":"false","status":"card_err","msg":"银行卡已冻结"})"));
    form->confirmAddCardBtnClick(nullptr);
    settle();
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_TRUE(cancels[0].isNil());
    // The host records a tip carrying the server's message and its status.
    EXPECT_EQ(host->described(), std::vector<std::string>{"present 2: tip 1 银行卡已冻结 card_err"});
}

TEST_F(SPCardRightViewTest, TheCertificateList) {
    auto form = open(answer(kCardFormLayoutAnswer));
    // Opening the list resigns the field being edited. As checked at the end, it also removes a
    // banner.
    typeInto(form->expDateTxt(), "1");
    tap(form->selectCertBtn());
    EXPECT_FALSE(form->expDateTxt()->isFirstResponder());
    auto popover = form->popoverView();
    ASSERT_TRUE(popover && popover->isPopoverVisible());
    EXPECT_TRUE(form->isPopoverViewUp());
    // The popover is as wide as the selector, 270, and opens downward with its arrow up.
    EXPECT_EQ(popover->popoverContentSize(), CGSizeMake(270, 140));
    EXPECT_EQ(popover->popoverArrowDirection(), UIPopoverArrowDirectionUp);
    auto list = std::dynamic_pointer_cast<SPCertificateTypeViewController>(popover->contentViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "证件类型");
    EXPECT_EQ(list->tableViewStyle(), UITableViewStyleGrouped);
    // Under the selector, the arrow pointing up at it.
    CGRect box = popover->popoverView()->frame();
    CGRect selector = form->selectCertBtn()->convertRectToView(form->selectCertBtn()->bounds(),
                                                               popover->popoverView()->superview().get());
    EXPECT_EQ(box.size, CGSizeMake(270, 140));
    // Compared in the popover's superview's coordinates: the box top is one arrow length below the
    // selector's bottom, and their centres line up.
    EXPECT_EQ(box.origin.y, CGRectGetMaxY(selector) + UIPopoverController::kArrowLength);
    EXPECT_EQ(CGRectGetMidX(box), CGRectGetMidX(selector));

    // Reads each row's title and whether it shows the checkmark; there are two rows because the
    // layout answer lists two types.
    auto rows = [&] {
        std::vector<std::pair<std::string, bool>> out;
        for (int row = 0; row < 2; ++row) {
            auto cell = certificateRow(form, row);
            out.emplace_back(cell->textLabel()->text(), cell->accessoryType() == UITableViewCellAccessoryCheckmark);
        }
        return out;
    };
    EXPECT_EQ(rows(), (std::vector<std::pair<std::string, bool>>{{"身份证", true}, {"护照", false}}));

    tap(certificateRow(form, 1));
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_FALSE(form->isPopoverViewUp());
    // Choosing a type updates three things together: the selector's title, the document field's
    // placeholder and the stored certType.
    EXPECT_EQ(form->selectCertBtn()->text(), "护照");
    EXPECT_EQ(form->identityTxt()->placeholder(), "护照号码");
    EXPECT_EQ(form->needInputData()->certType(), "02");

    // Opened again, the list marks the type chosen.
    tap(form->selectCertBtn());
    EXPECT_EQ(rows(), (std::vector<std::pair<std::string, bool>>{{"身份证", false}, {"护照", true}}));

    // A tap outside closes it without a choice.
    UITouchInjector::tapAt(window, CGPointMake(10, 10));
    EXPECT_FALSE(form->popoverView()->isPopoverVisible());
    EXPECT_FALSE(form->isPopoverViewUp());
    EXPECT_EQ(form->needInputData()->certType(), "02");

    // The list removes a message banner.
    form->showCardErrorMessage("错误");
    ASSERT_TRUE(form->errorInfoView());
    tap(form->selectCertBtn());
    EXPECT_FALSE(form->errorInfoView());
}

TEST_F(SPCardRightViewTest, TheAgreement) {
    auto form = open(answer(kCardFormLayoutAnswer));
    typeInto(form->cvv2Txt(), "1");
    // Queues the protocol reply; the request below carries the card number under cardindex.
    answerGatewayParams(R"({"success":"true","protocol":"快捷支付服务协议：第一条……"})");
    // Scrolled first because the agreement button lies past bgSv's 330 visible points.
    scrollToAgreement(form);
    tap(form->protocolBtn());
    EXPECT_FALSE(form->cvv2Txt()->isFirstResponder());
    settle();
    Value params = paramsOf(server->lastRequest());
    EXPECT_EQ(params["action"], test_support::json(R"({"type":"card","method":"protocol"})"));
    EXPECT_EQ(params["bankcode"], Value("CMB"));
    EXPECT_EQ(params["cardindex"], Value("6225880212345678"));
    EXPECT_EQ(params["cardtype"], Value("credit"));

    // The layer fades in on top of the form.
    ASSERT_EQ(form->protocolV()->superview(), form);
    EXPECT_EQ(form->subviews().back(), form->protocolV());
    EXPECT_EQ(form->protcolTxtView()->text(), "快捷支付服务协议：第一条……");
    // The fade-in takes about 0.6 s: opacity is between 0.1 and 0.9 after 0.3 and is 1 after 0.6.
    advance(0.3);
    double halfway = form->protocolV()->layer()->presentationLayer()->opacity();
    EXPECT_GT(halfway, 0.1);
    EXPECT_LT(halfway, 0.9);
    advance(0.3);
    EXPECT_EQ(form->protocolV()->layer()->presentationLayer()->opacity(), 1);
    RenderedView shot(*form);
    shot.save("SPCardRightView_agreement");
    EXPECT_TRUE(pixelNear(shot.at(700, 395), newCardColour("bank_protocol_bg.png")));

    // Its "确定" fades it out and then removes it.
    tap(form->protocolConfirmBtn());
    // Fading out takes as long: after 0.3 the layer is still attached, and by 0.61 in total it has
    // been removed.
    advance(0.3);
    EXPECT_EQ(form->protocolV()->superview(), form);
    advance(0.31);
    EXPECT_FALSE(form->protocolV()->superview());
    EXPECT_TRUE(cancels.empty());

    // A refusal shown in place changes nothing; any other failure closes the form.
    answerGatewayParams(R"({"success":"false","status":"not_pop_type","msg":"M"})");
    // A not_pop_type refusal neither shows the layer nor closes the form; bank_err closes it with
    // the form as the cancel's object.
    tap(form->protocolBtn());
    settle();
    EXPECT_FALSE(form->protocolV()->superview());
    EXPECT_TRUE(cancels.empty());
    answerGatewayParams(R"({"success":"false","status":"bank_err","msg":"协议获取失败"})");
    tap(form->protocolBtn());
    settle();
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(cancels[0].object(), form);
    EXPECT_FALSE(form->protocolV()->superview());

    // The cancel button asks the same.
    tap(form->cancelBtn());
    ASSERT_EQ(cancels.size(), 2u);
    // The cancel button's request also carries the form itself, not nil.
    EXPECT_EQ(cancels[1].object(), form);
}

}  // namespace
