// The voz-up form against the loopback gateway: what the kind decides, the confirm
// button and the address-book button around the catalogue's load, the stored account,
// the choice rows with their picker, the confirm checks and the one card request per tap.
#include <gtest/gtest.h>

#include "ChargeScreenTestSupport.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDXScreens/Charge/QDXGameEcardInfoViewController.h"
#include "Libraries/QDXScreens/Charge/QDXMobileEcardInfoViewController.h"
#include "Libraries/QDXScreens/Charge/QDXQQEcardInfoViewController.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/Runtime/Runtime.h"
#include "Support/Renderer/RenderedView.h"

using namespace charge_screen_test;

namespace {

// Adds nothing to ChargeScreenTest; the looping tests below call its TearDown and then SetUp by
// hand between cases, so each case starts over on a new form.
class ChargeForm : public ChargeScreenTest {};

}  // namespace

TEST_F(ChargeForm, TheKindChoosesTitleTrackingAndTheAddressBookButton) {
    // One row per kind: the number given through the "type" key, the expected title image name,
    // the charge_type tracking value, and whether the address-book button is added. Only kind 1
    // expects the button.
    const struct {
        int kind;
        const char* title;
        const char* track;
        bool addressBook;
    } kinds[] = {{1, "charge_title_mobile", "mobile_charge", true},
                 {2, "charge_title_game", "game_charge", false},
                 {3, "charge_title_qq", "qq_charge", false}};
    for (const auto& k : kinds) {
        // Puts the kind into every failure message, so a broken expectation names its row.
        SCOPED_TRACE(k.kind);
        // Made by name as the main screen makes it.
        auto made = NSObjectCreateByName("QDXChargeViewController", UIViewController::staticClass());
        auto byName = std::dynamic_pointer_cast<QDXChargeViewController>(made);
        ASSERT_TRUE(byName);
        // The kind goes in through key-value coding as a 64-bit Value, so this also checks that
        // the "type" key reaches what type() returns.
        byName->setValueForKey(Value(int64_t(k.kind)), "type");
        EXPECT_EQ(byName->type(), k.kind);
        EXPECT_EQ(byName->titleImageName(), k.title);
        EXPECT_EQ(byName->dataForUserTrack()["charge_type"].stringValue(), k.track);
        // The expected title has a tab between the two characters.
        EXPECT_EQ(byName->confrmButtonTitle(), "确\t认");

        // Counted before showForm, so the difference counts only what this form sends, whatever
        // earlier setup did.
        const size_t asked = requestsOf(QDChargeCatListModel::kMethod);
        showForm(k.kind, gatewayAnswer(k.kind == 1 ? kPhoneCatalogue : kCategoryCatalogue));
        // One catalogue request: a second one's answer would come late and clear the prompt
        // or drop the keyboard of whatever the user did meanwhile.
        EXPECT_EQ(requestsOf(QDChargeCatListModel::kMethod) - asked, 1u);
        // The request carries the kind as a string (kind 2 sends "2") and asks for face values
        // with "1".
        EXPECT_EQ(lastSentDataOf(QDChargeCatListModel::kMethod)["type"].stringValue(), std::to_string(k.kind));
        EXPECT_EQ(lastSentDataOf(QDChargeCatListModel::kMethod)["hasFaceValues"].stringValue(), "1");
        EXPECT_FALSE(table().tableFooterView()->isHidden());
        // Shown means added straight to the controller's view. For kinds 2 and 3 the button must
        // stay out of it.
        const bool shown = charge->addressBookButton()->superview() == charge->view();
        EXPECT_EQ(shown, k.addressBook);
        if (k.kind == 1) {
            EXPECT_EQ(charge->addressBookButton()->frame(), QDXChargeViewController::kAddressBookButtonFrame);
            RenderedView shot(*charge->view());
            shot.save("ChargeForm_mobile");
            // The title picture shows its words ("话费充值"): glyphs reach well above and below
            // the middle of the line, right of the mark, where a bare bar would leave the ground.
            auto titleView = charge->titleImageView();
            ASSERT_TRUE(titleView);
            // The title frame is given in its superview's coordinates and is converted to the
            // controller's view, so it lines up with the rendered shot.
            const CGRect title = titleView->superview()->convertRectToView(titleView->frame(), charge->view().get());
            // The background colour is sampled 4 points above the title's top, at its horizontal
            // middle.
            const CGPixel ground = shot.at(CGRectGetMidX(title), title.origin.y - 4);
            // Two 110×5 bands, starting 36 points right of the title's left edge and 3 and 19
            // points below its top, must each hold more than 40 pixels that differ from the ground
            // (60 is the tolerance given to countDiffering).
            EXPECT_GT(shot.countDiffering(CGRectMake(title.origin.x + 36, title.origin.y + 3, 110, 5), ground, 60), 40);
            EXPECT_GT(shot.countDiffering(CGRectMake(title.origin.x + 36, title.origin.y + 19, 110, 5), ground, 60), 40);
        }
        if (k.kind == 2) RenderedView(*charge->view()).save("ChargeForm_game");
        // Resets the fixture so the next kind is shown on a new screen, not on top of this one.
        TearDown();
        SetUp();
    }
    // A controller made with no type gives falsy tracking data.
    EXPECT_FALSE(QDXChargeViewController().dataForUserTrack());
}

TEST_F(ChargeForm, TheConfirmButtonWaitsForTheCatalogueAndAFailedOneShowsTheErrorView) {
    // The catalogue answer is held until gate->open(), so the form can be checked while its load
    // is still pending.
    auto gate = serveHeld(QDChargeCatListModel::kMethod, gatewayAnswer(kPhoneCatalogue));
    // The form is put together by hand and only given viewWillAppear. runUntilIdle then drains the
    // main loop while the catalogue answer is still held.
    charge = QDXChargeViewController::init();
    charge->setType(1);
    steps = QDStepNavigationController::initWithRootViewController(charge);
    steps->view()->setFrame(mainScreen->view()->bounds());
    mainScreen->view()->addSubview(steps->view());
    steps->viewWillAppear(false);
    main->runUntilIdle();
    // While the catalogue is pending, the footer that holds the confirm button stays hidden and
    // the address-book button is not added.
    EXPECT_TRUE(table().tableFooterView()->isHidden());
    EXPECT_EQ(charge->addressBookButton()->superview(), nullptr);
    gate->open();
    // Releasing the answer and waiting for the footer shows that the load itself is what reveals
    // the confirm button.
    runUntil([&] { return !table().tableFooterView()->isHidden(); });
    EXPECT_FALSE(table().tableFooterView()->isHidden());
    TearDown();
    SetUp();

    // The gateway answers with an empty body and a failure code. The footer stays hidden, the
    // error view is a QDErrorView, and the address-book button is never added.
    showForm(1, gatewayAnswer("{}", "FAIL_BIZ_BUSY::系统繁忙"));
    EXPECT_TRUE(table().tableFooterView()->isHidden());
    EXPECT_TRUE(std::dynamic_pointer_cast<QDErrorView>(charge->errorView()));
    EXPECT_EQ(charge->addressBookButton()->superview(), nullptr);
    RenderedView(*charge->view()).save("ChargeForm_failedCatalogue");
}

TEST_F(ChargeForm, TheAccountStartsWithTheKindsStoredTextAndEachEditingStoresIt) {
    const struct {
        int kind;
        const char* key;
    } kinds[] = {{1, "charge_previous_mobile_account"},
                 {2, "charge_previous_game_account"},
                 {3, "charge_previous_qq_account"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        // The old text is stored under the kind's key before the form opens. Kind 2, for example,
        // stores "old-2" under charge_previous_game_account.
        NSUserDefaults::standardUserDefaults()->setObjectForKey(Value("old-" + std::to_string(k.kind)), k.key);
        showForm(k.kind, gatewayAnswer(k.kind == 1 ? kPhoneCatalogue : kCategoryCatalogue));
        EXPECT_EQ(account().text(), "old-" + std::to_string(k.kind));
        // Row 0 is the account row: tapping it makes the text field first responder.
        tapRow(0);
        EXPECT_TRUE(account().isFirstResponder());
        account().setText("new-" + std::to_string(k.kind));
        // The storing is done when the field resigns first responder. No separate save call is
        // made before the check.
        account().resignFirstResponder();
        EXPECT_EQ(NSUserDefaults::standardUserDefaults()->stringForKey(k.key), "new-" + std::to_string(k.kind));
        TearDown();
        SetUp();
    }
}

TEST_F(ChargeForm, GameAndQQRowsOpenTheirPickersInTurn) {
    const struct {
        int kind;
        const char* noCategory;
    } kinds[] = {{2, "请先选择游戏名称"}, {3, "请先选择充值类型"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        showForm(k.kind, gatewayAnswer(kCategoryCatalogue));
        // Three rows: account (0), category (1) and face value (2).
        ASSERT_EQ(source().items().size(), 3u);
        // The face value needs a category first.
        tapRow(2);
        EXPECT_EQ(prompt(), k.noCategory);
        EXPECT_FALSE(charge->PickViewOnView());

        tapRow(1);
        ASSERT_TRUE(charge->PickViewOnView());
        // The category titles come from kCategoryCatalogue, in its order.
        EXPECT_EQ(charge->pickViewController()->titlesArray(), (std::vector<std::string>{"魔兽世界", "梦幻西游"}));
        if (k.kind == 2) RenderedView(*charge->view()).save("ChargeForm_picker");
        // With the picker open confirm sends nothing.
        const size_t cards = requestsOf(QDGameQQEcardModel::kMethod);
        tapConfirm();
        EXPECT_EQ(prompt(), "请选择完成");
        EXPECT_EQ(requestsOf(QDGameQQEcardModel::kMethod), cards);
        pickRow(0);
        EXPECT_EQ(rowText(1), "魔兽世界");
        EXPECT_EQ(shownText(1), "魔兽世界") << "the row shows the choice at 完成";
        // Picking index 0 stores that category's id, "k1", in the data source.
        EXPECT_EQ(source().chargeCatId(), "k1");

        tapRow(2);
        // The face-value picker lists the values of the chosen category.
        EXPECT_EQ(charge->pickViewController()->titlesArray(), (std::vector<std::string>{"30点", "60点"}));
        pickRow(1);
        EXPECT_EQ(rowText(2), "60点");
        EXPECT_EQ(shownText(2), "60点");
        EXPECT_EQ(source().chargeFaceVID(), "f60");
        // The picker opens on the chosen row.
        tapRow(2);
        // The face-value picker reopens on index 1 because "60点" was picked last.
        EXPECT_EQ(charge->pickViewController()->selectedRow(), 1);
        tapRow(1);  // a tap on another row drops the open picker first
        // The open face-value picker is replaced by the category picker: two titles, with the
        // current category (index 0) selected.
        EXPECT_EQ(charge->pickViewController()->titlesArray().size(), 2u);
        EXPECT_EQ(charge->pickViewController()->selectedRow(), 0);

        // Another category clears the face value.
        pickRow(1);
        EXPECT_EQ(rowText(1), "梦幻西游");
        EXPECT_EQ(rowText(2), "请选择");
        EXPECT_EQ(shownText(1), "梦幻西游");
        EXPECT_EQ(shownText(2), "请选择");
        EXPECT_FALSE(source().chargeFaceVID());
        EXPECT_FALSE(source().chargeFaceName());
        TearDown();
        SetUp();
    }
}

TEST_F(ChargeForm, ConfirmChecksInOrderAndAFailingCheckSendsNothing) {
    const struct {
        int kind;
        const char* account;
        // A value of -1 leaves that row untouched.
        int category;  // -1 none
        int face;      // -1 none
        const char* message;
    } cases[] = {
        {1, "", -1, -1, "请输入要充值的手机号码"},
        {2, "", 0, 0, "请输入要充值的网游账号"},
        {2, "player", -1, -1, "请选择充值类型"},
        {2, "player", 0, -1, "请选择充值金额"},
        {3, "", 0, 0, "请输入要充值的QQ号码"},
        {3, "10001", -1, -1, "请选择充值类型"},
        {3, "10001", 0, -1, "请选择充值面额"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        showForm(c.kind, gatewayAnswer(c.kind == 1 ? kPhoneCatalogue : kCategoryCatalogue));
        account().setText(c.account);
        if (c.category >= 0) {
            tapRow(1);
            pickRow(c.category);
        }
        if (c.face >= 0) {
            tapRow(2);
            pickRow(c.face);
        }
        tapConfirm();
        EXPECT_EQ(prompt(), c.message);
        // The two card methods are summed, so a request of either kind fails the case.
        EXPECT_EQ(requestsOf(QDMobileEcardModel::kMethod) + requestsOf(QDGameQQEcardModel::kMethod), 0u);
        TearDown();
        SetUp();
    }
}

TEST_F(ChargeForm, APhoneFormWithoutFaceValuesAsksForOne) {
    // The catalogue has one phone category and no face values, so even with a number entered,
    // confirm has no face value to send.
    showForm(1, gatewayAnswer(R"({"catData":[{"id":"c1","name":"移动"}]})"));
    account().setText("13800000000");
    tapConfirm();
    EXPECT_EQ(prompt(), "请选择充值金额");
    EXPECT_EQ(requestsOf(QDMobileEcardModel::kMethod), 0u);
}

TEST_F(ChargeForm, EachKindsCardPushesItsConfirmationAndADoubleTapSendsOneRequest) {
    showForm(3, gatewayAnswer(kCategoryCatalogue));
    account().setText("10001");
    tapRow(1);
    pickRow(1);
    tapRow(2);
    pickRow(0);
    // The card answer is held after all the picks, so both confirm taps land while the request is
    // still open.
    auto gate = serveHeld(QDGameQQEcardModel::kMethod, gatewayAnswer(kQQCard));
    tapConfirm();
    // The second tap comes while the request is in flight: isRequestingCard stays true and only
    // one request is counted later.
    tapConfirm();
    EXPECT_TRUE(charge->isRequestingCard());
    gate->open();
    // Waits until the confirmation is pushed as the second controller. settle then lets the
    // remaining work finish before the requests are counted.
    runUntil([&] { return steps->viewControllers().size() == 2; });
    settle();
    EXPECT_EQ(requestsOf(QDGameQQEcardModel::kMethod), 1u);
    // The request carries type "3", the second category's id "k2" and the first face value's id
    // "f15", matching the picks above.
    EXPECT_EQ(sentDataOf(QDGameQQEcardModel::kMethod, 0)["type"].stringValue(), "3");
    EXPECT_EQ(sentDataOf(QDGameQQEcardModel::kMethod, 0)["chargeCatId"].stringValue(), "k2");
    EXPECT_EQ(sentDataOf(QDGameQQEcardModel::kMethod, 0)["faceVid"].stringValue(), "f15");
    auto qq = std::dynamic_pointer_cast<QDXQQEcardInfoViewController>(topPanel());
    ASSERT_TRUE(qq);
    // The pushed panel must be the QQ info controller and not a game info controller.
    EXPECT_FALSE(std::dynamic_pointer_cast<QDXGameEcardInfoViewController>(topPanel()));
    EXPECT_EQ(qq->type(), "3");
    EXPECT_EQ(qq->accountString(), "10001");
    EXPECT_EQ(qq->accountCatName(), "梦幻西游");
    // The account text and the names of both picks are handed to the pushed panel.
    EXPECT_EQ(qq->accountFaceName(), "15点");
    TearDown();
    SetUp();

    showForm(2, gatewayAnswer(kCategoryCatalogue));
    account().setText("player");
    tapRow(1);
    pickRow(0);
    tapRow(2);
    pickRow(0);
    // serveInTurn queues one game card answer: an item and a single section, "一区".
    serveInTurn(QDGameQQEcardModel::kMethod,
                {gatewayAnswer(R"({"itemData":{"itemId":"g-1","name":"点卡"},"sectionInfo":[{"id":"a1","name":"一区"}]})")});
    tapConfirm();
    runUntil([&] { return steps->viewControllers().size() == 2; });
    auto game = std::dynamic_pointer_cast<QDXGameEcardInfoViewController>(topPanel());
    ASSERT_TRUE(game);
    EXPECT_EQ(game->type(), "2");
    ASSERT_EQ(game->gameSection().size(), 1u);
    // The section names on the game panel come from the answer's sectionInfo entries.
    EXPECT_EQ(game->gameSectionNameArray(), (std::vector<std::string>{"一区"}));
    TearDown();
    SetUp();

    // The phone form needs no picks. Only the number is entered before confirm.
    showForm(1, gatewayAnswer(kPhoneCatalogue));
    account().setText("13800000000");
    serveInTurn(QDMobileEcardModel::kMethod, {gatewayAnswer(kPhoneCard)});
    tapConfirm();
    runUntil([&] { return steps->viewControllers().size() == 2; });
    auto phone = std::dynamic_pointer_cast<QDXMobileEcardInfoViewController>(topPanel());
    ASSERT_TRUE(phone);
    EXPECT_EQ(phone->accountString(), "13800000000");
    EXPECT_EQ(phone->faceValue(), "50元");  // the fourth face value is chosen on load
    // The id sent, "v50", matches the face value shown on the panel, "50元".
    EXPECT_EQ(sentDataOf(QDMobileEcardModel::kMethod, 0)["faceVid"].stringValue(), "v50");
}
