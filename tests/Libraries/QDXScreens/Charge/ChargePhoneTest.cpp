// The phone form's own rows: the carrier and province rows an unplaced number brings,
// their pickers, what takes them away again, and numbers taken from the address book.
#include <gtest/gtest.h>

#include "ChargeScreenTestSupport.h"
#include "Libraries/QDXScreens/Charge/QDXMobileEcardInfoViewController.h"
#include "Platform/Device/ABPerson.h"
#include "Support/Renderer/RenderedView.h"

using namespace charge_screen_test;

namespace {

// Each test here starts from showForm with the phone catalogue (kind 1). The fixture's only
// addition is a helper that drives confirm into the server's refusal.
class ChargePhone : public ChargeScreenTest {
protected:
    // Confirms a number the server cannot place; the form then shows the carrier and
    // province rows.
    void confirmUnplacedNumber() {
        serveInTurn(QDMobileEcardModel::kMethod, {gatewayAnswer("{}", "ACCOUNT_PARSE_ERR::无法识别该号码")});
        // Counting requests first lets the wait tell this request from earlier ones, so the helper
        // also works when a test calls it a second time.
        const size_t before = requestsOf(QDMobileEcardModel::kMethod);
        tapConfirm();
        // The wait needs both a new request and the screen no longer requesting. That way the
        // refusal has been handled before settle and layOut read the table.
        runUntil([&] { return requestsOf(QDMobileEcardModel::kMethod) > before && !charge->isRequestingCard(); });
        settle();
        layOut();
    }
};

}  // namespace

TEST_F(ChargePhone, AnUnplacedNumberBringsTheCarrierAndProvinceRowsOnce) {
    showForm(1, gatewayAnswer(kPhoneCatalogue));
    account().setText("19900000000");
    // Before any confirm, the section holds just two rows.
    EXPECT_EQ(table().numberOfRowsInSection(0), 2);
    confirmUnplacedNumber();
    EXPECT_EQ(table().numberOfRowsInSection(0), 4);
    EXPECT_EQ(rowText(2), "请选择");
    EXPECT_EQ(rowText(3), "请选择");
    EXPECT_EQ(prompt(), "无法识别该号码");
    EXPECT_EQ(steps->viewControllers().size(), 1u);
    RenderedView(*charge->view()).save("ChargePhone_carrierRows");

    // A second refusal must not add the rows again. The table and the data source both stay at
    // four, so the rows come once.
    confirmUnplacedNumber();
    EXPECT_EQ(table().numberOfRowsInSection(0), 4);
    EXPECT_EQ(source().items().size(), 4u);

    // Row 2 chooses the carrier, row 3 the province; the card request carries both and
    // the face value chosen on load.
    tapRow(2);
    EXPECT_EQ(charge->pickViewController()->titlesArray(), (std::vector<std::string>{"移动", "联通"}));
    {
        // The open picker leaves 确认充值 in sight, below the rows it lies under.
        auto footer = table().tableFooterView();
        ASSERT_TRUE(footer && !footer->subviews().empty());
        auto button = footer->subviews().front();
        const CGRect confirm = button->convertRectToView(button->bounds(), charge->view().get());
        const CGRect picker = charge->pickViewController()->view()->frame();
        // The vertical extents are streamed so that a failure shows how far the two overlap
        // against the view's height.
        EXPECT_FALSE(CGRectIntersectsRect(confirm, picker)) << "confirm " << confirm.origin.y << "-" << CGRectGetMaxY(confirm)
                                                            << " picker " << picker.origin.y << "-" << CGRectGetMaxY(picker)
                                                            << " view " << charge->view()->bounds().size.height;
        RenderedView(*charge->view()).save("ChargePhone_pickerAndConfirm");
    }
    pickRow(1);
    EXPECT_EQ(rowText(2), "联通");
    EXPECT_EQ(shownText(2), "联通") << "the row shows the choice at 完成";
    // In kPhoneCatalogue, 联通 has no faceValues. The face value v50 picked on load still stands
    // after the carrier changes.
    EXPECT_EQ(source().chargeFaceVID(), "v50");  // another carrier keeps the face value
    tapRow(3);
    ASSERT_EQ(charge->pickViewController()->titlesArray().size(), 34u);
    EXPECT_EQ(charge->pickViewController()->titlesArray()[20], "浙江");
    pickRow(20);
    EXPECT_EQ(rowText(3), "浙江");
    EXPECT_EQ(shownText(3), "浙江");
    tapRow(3);
    // Reopening the province picker starts on the earlier choice rather than on row 0.
    EXPECT_EQ(charge->pickViewController()->selectedRow(), 20);
    charge->removeKeyboard();

    serveInTurn(QDMobileEcardModel::kMethod, {gatewayAnswer(kPhoneCard)});
    tapConfirm();
    runUntil([&] { return steps->viewControllers().size() == 2; });
    const Value sent = lastSentDataOf(QDMobileEcardModel::kMethod);
    EXPECT_EQ(sent["account"].stringValue(), "19900000000");
    EXPECT_EQ(sent["catId"].stringValue(), "c2");
    EXPECT_EQ(sent["areaId"].stringValue(), "30510");
    EXPECT_EQ(sent["faceVid"].stringValue(), "v50");
    EXPECT_TRUE(std::dynamic_pointer_cast<QDXMobileEcardInfoViewController>(topPanel()));
}

TEST_F(ChargePhone, ProvinceTableListsNamesAndIdsInOneOrder) {
    // The table is two parallel lists, names in [0] and ids in [1], so one index gives one
    // province's name and id.
    const auto& areas = QDXChargeViewController::phoneChargeAreas();
    ASSERT_EQ(areas.size(), 2u);
    ASSERT_EQ(areas[0].size(), 34u);
    ASSERT_EQ(areas[1].size(), 34u);
    const struct {
        size_t row;
        const char* name;
        const char* id;
    } rows[] = {{0, "北京", "29400"}, {14, "西藏", "27009"}, {19, "上海", "29423"}, {30, "台湾", "27368"}, {33, "海南", "30520"}};
    for (const auto& r : rows) {
        EXPECT_EQ(areas[0][r.row], r.name);
        EXPECT_EQ(areas[1][r.row], r.id);
    }
}

TEST_F(ChargePhone, EditingTheAccountOrTakingAContactDropsTheRowsAndTheirChoices) {
    // The same steps run twice. The choices are dropped first by editing the account and then by
    // taking a contact.
    for (const bool fromContacts : {false, true}) {
        SCOPED_TRACE(fromContacts ? "address book" : "editing");
        showForm(1, gatewayAnswer(kPhoneCatalogue));
        account().setText("19900000000");
        confirmUnplacedNumber();
        tapRow(2);
        pickRow(0);
        tapRow(3);
        pickRow(0);
        // Picking row 0 in both pickers gives the province at row 0, whose id 29400 matches
        // ProvinceTableListsNamesAndIdsInOneOrder.
        ASSERT_EQ(source().areaId(), "29400");
        if (fromContacts) {
            charge->addressBookView();
            settle();
            auto person = std::make_shared<ABPerson>();
            person->phones = {{kABPersonPhoneMobileLabel, "+86 (138) 0000-0000"}};
            // Selecting the person and then the first phone of the phone property mimics the
            // address book's two delegate calls. The formatted number arrives as bare digits.
            charge->peopleControllerIfMade()->selectPerson(person);
            charge->peopleControllerIfMade()->selectPersonPropertyIdentifier(person, kABPersonPhoneProperty, 0);
            EXPECT_EQ(account().text(), "13800000000");
        } else {
            // Tapping row 0, the account row, focuses the field, and that counts as editing.
            tapRow(0);
            EXPECT_TRUE(account().isFirstResponder());
        }
        settle();
        layOut();
        EXPECT_EQ(table().numberOfRowsInSection(0), 2);
        EXPECT_EQ(source().items().size(), 2u);
        // After the rows go, areaId and chargeCatId are both empty, so the next request does not
        // carry stale choices.
        EXPECT_FALSE(source().areaId());
        EXPECT_FALSE(source().chargeCatId());
        // TearDown then SetUp gives the second pass a fresh fixture instead of the first pass's
        // form and gateway queue.
        TearDown();
        SetUp();
    }
}

TEST_F(ChargePhone, TheContactPickerSlidesInAndOutAndTakesBareDigits) {
    const struct {
        const char* picked;
        const char* written;
    } numbers[] = {{"+86 (138) 0000-0000", "13800000000"}, {"12", "12"}, {"0571-8888 1234", "057188881234"}};
    // Non-digits are dropped, and in the first case the leading 86 goes as well: "+86 (138)
    // 0000-0000" becomes 13800000000. A local number such as "0571-8888 1234" keeps all twelve
    // digits.
    for (const auto& n : numbers) EXPECT_EQ(QDXChargeViewController::plainNumbersFromPhoneNum(n.picked), n.written);

    showForm(1, gatewayAnswer(kPhoneCatalogue));
    // The button opens it.
    auto button = charge->addressBookButton();
    const CGRect r = button->convertRectToView(button->bounds(), window.get());
    // The tap goes at the button's middle in window coordinates, so it passes through hit testing
    // rather than calling the action directly.
    UITouchInjector::tapAt(window, CGPointMake(CGRectGetMidX(r), CGRectGetMidY(r)));
    auto picker = charge->peopleControllerIfMade();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->peoplePickerDelegate(), static_cast<ABPeoplePickerNavigationControllerDelegate*>(charge.get()));
    EXPECT_EQ(picker->view()->superview(), charge->view());
    // The model frame already holds the final frame as soon as the tap is made. The slide itself
    // runs only on the presentation layer.
    EXPECT_EQ(picker->view()->frame(), QDXChargeViewController::kPeopleControllerFrame);
    settle(0.25);
    // A quarter second in, the presentation layer's y lies strictly between the two bounds below,
    // so the view is still moving.
    const double halfway = picker->view()->layer()->presentationLayer()->frame().origin.y;
    EXPECT_GT(halfway, 85);
    EXPECT_LT(halfway, 85 + 577);
    settle(0.3);
    // After a further 0.3 s no animation remains on the layer.
    EXPECT_TRUE(picker->view()->layer()->animationKeys().empty());
    RenderedView(*charge->view()).save("ChargePhone_contacts");

    // Cancel slides it out, then it goes; the next use makes a new one.
    picker->cancel(nullptr);
    settle(0.25);
    // Mid-slide the view is still attached. Once the slide ends, it is removed and the controller
    // is released.
    EXPECT_EQ(picker->view()->superview(), charge->view());
    settle(0.3);
    EXPECT_EQ(picker->view()->superview(), nullptr);
    EXPECT_FALSE(charge->peopleControllerIfMade());
    charge->addressBookView();
    EXPECT_TRUE(charge->peopleControllerIfMade());
    // The next addressBookView builds a new controller rather than reusing the cancelled one.
    EXPECT_NE(charge->peopleControllerIfMade(), picker);
}
