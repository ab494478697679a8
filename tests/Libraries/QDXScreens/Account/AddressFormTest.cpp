// The address form in a step panel against the loopback gateway: the region picker of a
// new address and of a changed one, saving with the shared HUD, failures in the banner,
// and the keyboard in landscape and portrait.
#include "AddressTestSupport.h"
#include "Libraries/QDUI/Controllers/QDListDataSource.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Libraries/QDXScreens/Account/QDCreateAddressModel.h"
#include "Libraries/QDXScreens/Account/QDEditAddressModel.h"
#include "Libraries/QDXScreens/Account/QDXAddNewAddressViewController.h"
#include "Platform/Packages/ProgressHUD/ProgressHUD.h"
#include "Platform/TableFramework/Items/TableControlItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIPickerView.h"
#include "Support/Renderer/RenderedView.h"

using namespace address_test;

namespace {

using Names = std::vector<std::string>;
using Rows = std::vector<int64_t>;

class AddressForm : public AddressScreenTest {
protected:
    std::shared_ptr<QDXAddNewAddressViewController> form;

    void open(std::shared_ptr<QDShippingAddress> address = nullptr, bool landscape = false) {
        // A null address makes a form for a new address; otherwise the form edits that address.
        form = QDXAddNewAddressViewController::initWithShippingAddress(std::move(address));
        showInSteps(form, landscape);
        // Opening starts region requests, which have to be answered before the picker and the
        // label are checked.
        regionsSettle();
    }
    // Runs until no region question is left open.
    void regionsSettle() {
        // Also run after each wheel turn, because choosing a row can start new region requests for
        // the wheels to its right.
        auto regions = form->regionModel();
        ASSERT_TRUE(runUntil([&] {
            return !regions->requestForType(0) && !regions->requestForType(1) && !regions->requestForType(2);
        }));
        letAnimationsEnd();
    }
    std::shared_ptr<UIPickerView> picker() { return form->addressPicker(); }
    // One selected row per wheel: province, city, district.
    Rows selectedRows() {
        return {picker()->selectedRowInComponent(0), picker()->selectedRowInComponent(1),
                picker()->selectedRowInComponent(2)};
    }
    std::string title(int64_t row, int64_t component) {
        // "(none)" marks a title the form does not give, which keeps it apart from an empty title
        // such as the blank district row.
        return form->pickerViewTitleForRowForComponent(picker().get(), row, component).value_or("(none)");
    }
    // The user taps the row `steps` rows below the selected one of a wheel.
    void turnWheel(int64_t component, int steps) {
        // The tap is placed in the wheel's content coordinates, so the wheel must be a scroll
        // view.
        auto wheel = std::dynamic_pointer_cast<UIScrollView>(picker()->componentView(component));
        ASSERT_TRUE(wheel);
        const double middle = wheel->bounds().size.height / 2;
        // For a wheel 216 high scrolled to 0 with steps 1, y is 108 plus one row height, the row
        // just below the selected one; negative steps tap above it.
        const CGPoint p = CGPointMake(wheel->bounds().size.width / 2,
                                      wheel->contentOffset().y + middle + steps * QDXAddNewAddressViewController::kPickerRowHeight);
        UITouchInjector::tapAt(window, wheel->convertPointToView(p, window.get()));
        // Half a second lets the wheel move before the regions are awaited.
        advance(0.5);
        regionsSettle();
    }
    std::string banner() { return form->userPromptView()->label()->text(); }
    std::shared_ptr<ProgressHUD> hud() { return QDProgressHUDHelper::sharedHUDHelper()->hud(); }
};

}  // namespace

TEST_F(AddressForm, ANewFormAsksForTheFirstProvinceCityAndDistrict) {
    open();
    EXPECT_EQ(sentTo(kProvinceMethod).size(), 1u);
    // The province first, then the city: the first province and its first city are what the form
    // asks children of.
    EXPECT_EQ(childCodesAsked(), (Names{"330000", "330100"}));
    EXPECT_EQ(form->regionLabel()->text(), "浙江杭州上城区");
    // The code is that of the first district of the first city.
    EXPECT_EQ(form->divisionCode(), "330102");
    EXPECT_EQ(selectedRows(), (Rows{0, 0, 0}));
    EXPECT_EQ(title(1, 0), "广东");
    EXPECT_EQ(title(1, 2), "西湖区");
    EXPECT_EQ(picker()->rowSizeForComponent(0), CGSizeMake(100, 30));

    // The rows, the save button and the name field taking the keyboard.
    auto table = form->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 5);
    Names captions;
    for (const auto& item : form->listDataSource()->items())
        captions.push_back(std::dynamic_pointer_cast<TableControlItem>(item)->caption());
    EXPECT_EQ(captions, (Names{"收件人姓名:", "手机号码:", "邮政编码:", "所在地区:", "详细地址:"}));
    EXPECT_EQ(form->mobileField()->keyboardType(), UIKeyboardTypeNumberPad);
    EXPECT_EQ(form->detailField()->returnKeyType(), UIReturnKeyDone);
    ASSERT_EQ(form->view()->bounds().size.width, 720);
    EXPECT_EQ(form->saveButton()->frame(), CGRectMake(588, 20, 112, 34));
    EXPECT_EQ(form->saveButton()->titleForState(UIControlStateNormal), "保存");
    EXPECT_EQ(table->tableFooterView(), form->footerView());
    // 328 wide in the 398-point footer, which the table gives its own width.
    EXPECT_EQ(picker()->frame(), CGRectMake(35, 15, table->bounds().size.width - 70, 216));
    EXPECT_TRUE(form->nameField()->isFirstResponder());
    // Scrolling is off in portrait, where the whole form fits without it.
    EXPECT_FALSE(table->isScrollEnabled());

    RenderedView shot(*form->view());
    shot.save("AddressForm_new");
    // The label in its row, drawn.
    EXPECT_GT(shot.countDiffering(form->regionLabel()->convertRectToView(form->regionLabel()->bounds(), form->view().get()),
                                  shot.at(1, 1)),
              0);
}

TEST_F(AddressForm, ChoosingAProvinceOrACityChoosesDownToTheFirstDistrict) {
    open();
    // One row down on the province wheel chooses the second province and resets city and district
    // to their first rows.
    turnWheel(0, 1);
    EXPECT_EQ(selectedRows(), (Rows{1, 0, 0}));
    EXPECT_EQ(form->regionLabel()->text(), "广东广州天河区");
    EXPECT_EQ(form->divisionCode(), "440106");

    // A city without districts: one empty district row, province and city, the city's code, no banner.
    turnWheel(1, 1);
    EXPECT_EQ(childCodesAsked().back(), "441900");
    EXPECT_EQ(picker()->numberOfRowsInComponent(2), 1);
    EXPECT_EQ(title(0, 2), "");
    EXPECT_EQ(form->regionLabel()->text(), "广东东莞");
    // With no district, the code is the city's own.
    EXPECT_EQ(form->divisionCode(), "441900");
    EXPECT_EQ(banner(), "");
}

TEST_F(AddressForm, SavingANewAddressSendsItEndsTheHUDAndPops) {
    open();
    // typeText goes to the first responder, which is the name field from when the form appeared.
    ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText("张三"));
    form->mobileField()->setText("13800000000");
    form->detailField()->setText("文三路 1 号");
    AddressNotifications notifications;
    // The answer is held until created->open(), so the HUD can be checked while the request is
    // still pending.
    auto created = serveHeld(QDCreateAddressModel::kMethod, gatewayAnswer("{}"));
    tap(form->saveButton());
    EXPECT_FALSE(form->nameField()->isFirstResponder());
    ASSERT_TRUE(hud());
    EXPECT_EQ(hud()->superview(), form->view());
    EXPECT_EQ(hud()->labelText(), "正在保存");

    // A region answer while saving leaves the HUD as it is.
    turnWheel(0, 1);
    EXPECT_EQ(hud()->labelText(), "正在保存");
    EXPECT_TRUE(hud()->isShown());

    created->open();
    ASSERT_TRUE(runUntil([&] { return !notifications.posted.empty(); }));
    const Value sent = sentTo(QDCreateAddressModel::kMethod).at(0);
    EXPECT_EQ(sent["fullName"], Value("张三"));
    // The postal code field was never filled, so it is sent as an empty string.
    EXPECT_EQ(sent["post"], Value(""));
    EXPECT_EQ(sent["divisionCode"], Value("330102"));
    EXPECT_EQ(sent["addressDetail"], Value("文三路 1 号"));
    EXPECT_EQ(hud()->labelText(), "成功");
    auto check = std::dynamic_pointer_cast<UIImageView>(hud()->customView());
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->image());
    // 0.4 seconds after success the HUD is still shown; it goes only after the animations end,
    // together with the pop.
    advance(0.4);
    EXPECT_TRUE(hud()->isShown());
    // A new address posts three notifications; the edit test expects only the first of them.
    EXPECT_EQ(notifications.posted, (Names{"QDXRefreshAllAddressNotification", "QDXRefreshDefaultAddressNotification",
                                           "shouldreloadOrderBuildInformation"}));
    letAnimationsEnd();
    EXPECT_EQ(topPanel(), firstPanel);
    EXPECT_FALSE(hud()->isShown());
}

TEST_F(AddressForm, AChangedAddressPreselectsItsRegionByItsCode) {
    struct Case {
        const char* what;
        std::shared_ptr<QDShippingAddress> address;
        Names asked;
        Rows rows;
        const char* label;
        const char* code;
    };
    // The asked codes are the province's and then the city's. A code that matches no region asks
    // nothing, leaves all wheels at row 0, and keeps the address's own names and code.
    const Case cases[] = {
        {"a district", makeAddress("7", "张三", "330106", "浙江", "杭州", "西湖区", "0"), {"330000", "330100"}, {0, 0, 1},
         "浙江杭州西湖区", "330106"},
        {"the second province", makeAddress("7", "张三", "440106", "广东", "广州", "天河区", "0"), {"440000", "440100"},
         {1, 0, 0}, "广东广州天河区", "440106"},
        {"a city without districts", makeAddress("7", "张三", "441900", "广东", "东莞", "null", "0"), {"440000", "441900"},
         {1, 1, 0}, "广东东莞", "441900"},
        // The address has no district though its city has: it keeps its own code and label.
        {"no district of a city with districts", makeAddress("7", "张三", "330100", "浙江", "杭州", std::nullopt, "0"),
         {"330000", "330100"}, {0, 0, 0}, "浙江杭州", "330100"},
        {"a code of no region", makeAddress("7", "张三", "9", "某省", "某市", "某区", "0"), {}, {0, 0, 0}, "某省某市某区",
         "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the requests makes childCodesAsked count only this case.
        server.clearRequests();
        open(c.address);
        EXPECT_EQ(childCodesAsked(), c.asked);
        EXPECT_EQ(selectedRows(), c.rows);
        EXPECT_EQ(form->regionLabel()->text(), c.label);
        EXPECT_EQ(form->divisionCode(), c.code);
        EXPECT_EQ(banner(), "");
        EXPECT_EQ(form->nameField()->text(), "张三");
        window->setRootViewController(nullptr);
        main->runUntilIdle();
    }
}

TEST_F(AddressForm, SavingAChangeSendsItsDeliverIdAndReturnsToTheBook) {
    auto detail = std::make_shared<UIViewController>();
    // A plain controller is shown first and the form is pushed on it; firstPanel on top after
    // saving means both are gone.
    showInSteps(detail, false);
    form = QDXAddNewAddressViewController::initWithShippingAddress(
        makeAddress("77", "张三", "330106", "浙江", "杭州", "西湖区", "0"));
    steps->pushViewControllerAnimated(form, false);
    regionsSettle();
    // Moving the picker makes the label and the code follow it.
    turnWheel(2, -1);
    EXPECT_EQ(form->regionLabel()->text(), "浙江杭州上城区");
    EXPECT_EQ(form->divisionCode(), "330102");

    AddressNotifications notifications;
    auto edited = serveHeld(QDEditAddressModel::kEditMethod, gatewayAnswer("{}"));
    tap(form->saveButton());
    EXPECT_EQ(hud()->labelText(), "正在修改");
    edited->open();
    ASSERT_TRUE(runUntil([&] { return !notifications.posted.empty(); }));
    const Value sent = sentTo(QDEditAddressModel::kEditMethod).at(0);
    EXPECT_EQ(sent["deliverId"], Value("77"));
    EXPECT_EQ(sent["divisionCode"], Value("330102"));
    // The mobile number comes from makeAddress and goes out unchanged.
    EXPECT_EQ(sent["mobile"], Value("13800000000"));
    // An edit posts only the refresh-all notification.
    EXPECT_EQ(notifications.posted, (Names{"QDXRefreshAllAddressNotification"}));
    letAnimationsEnd();
    EXPECT_EQ(topPanel(), firstPanel);
}

TEST_F(AddressForm, FailuresEndTheHUDAndShowInTheBanner) {
    open();
    for (const AddressFailure& c : addressFailures("请填写正确的手机号码")) {
        SCOPED_TRACE(c.what);
        // A case with an empty answer is served by closing the connection to the create method.
        closeConnectionsFor(c.answer.empty() ? QDCreateAddressModel::kMethod : "");
        serveInTurn(QDCreateAddressModel::kMethod, {c.answer});
        tap(form->saveButton());
        ASSERT_TRUE(runUntil([&] { return hud()->labelText() == "失败"; }));
        EXPECT_EQ(banner(), c.banner);
        EXPECT_EQ(topPanel(), form);
        // One second after a failure the HUD has been hidden.
        advance(1);
        EXPECT_FALSE(hud()->isShown());
    }
}

TEST_F(AddressForm, TheKeyboardShrinksTheTableInLandscapeOnly) {
    open(nullptr, true);
    auto table = form->tableView();
    // The name field took the keyboard when the form appeared.
    ASSERT_TRUE(form->nameField()->isFirstResponder());
    // With the keyboard up in landscape, the table is 147 high, loses its picker footer and
    // scrolls.
    EXPECT_EQ(table->frame().size.height, 147);
    EXPECT_EQ(table->tableFooterView(), nullptr);
    EXPECT_TRUE(table->isScrollEnabled());

    // Return moves name → mobile → postal code → street address, which ends editing.
    struct Step {
        std::shared_ptr<UITextField> from, to;
    };
    for (const Step& s : {Step{form->nameField(), form->mobileField()}, Step{form->mobileField(), form->postField()},
                          Step{form->postField(), form->detailField()}}) {
        ASSERT_TRUE(s.from->isFirstResponder());
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressReturnKey());
        EXPECT_TRUE(s.to->isFirstResponder());
    }
    // Return on the street address field ends editing, which restores the table's frame, its
    // footer and its fixed scrolling.
    ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressReturnKey());
    letAnimationsEnd();
    EXPECT_FALSE(form->detailField()->isFirstResponder());
    EXPECT_EQ(table->frame(), form->tableViewFrame());
    EXPECT_EQ(table->tableFooterView(), form->footerView());
    EXPECT_FALSE(table->isScrollEnabled());
    RenderedView(*form->view()).save("AddressForm_landscape");

    // Editing the street address scrolls its row into the short table; a tap on the region row ends editing.
    tap(form->detailField());
    letAnimationsEnd();
    EXPECT_EQ(table->frame().size.height, 147);
    const CGRect detailRow = table->rectForRowAtIndexPath(NSIndexPath(0, 4));
    // Row 4 is the street address; its bottom must lie inside the 147-point visible area, with
    // half a point of tolerance.
    EXPECT_LE(CGRectGetMaxY(detailRow), table->contentOffset().y + 147 + 0.5);
    // Row 3 is the region row.
    tapRow(table, 3);
    letAnimationsEnd();
    EXPECT_FALSE(form->detailField()->isFirstResponder());
    EXPECT_EQ(table->frame(), form->tableViewFrame());

    // A tap outside the fields ends editing too.
    tap(form->mobileField());
    letAnimationsEnd();
    // (60, 700) in the form's coordinates is expected to lie outside every field.
    UITouchInjector::tapAt(window, form->view()->convertPointToView(CGPointMake(60, 700), window.get()));
    letAnimationsEnd();
    EXPECT_FALSE(form->mobileField()->isFirstResponder());
}

TEST_F(AddressForm, InPortraitTheKeyboardMovesNothing) {
    open();
    ASSERT_TRUE(form->nameField()->isFirstResponder());
    ASSERT_TRUE(UIKeyboard::sharedKeyboard()->isVisible());
    // The keyboard is visible, yet in portrait the table keeps its frame and its footer.
    EXPECT_EQ(form->tableView()->frame(), form->tableViewFrame());
    EXPECT_EQ(form->tableView()->tableFooterView(), form->footerView());
}

TEST_F(AddressForm, UnloadingTheViewPreselectsTheAddressAgain) {
    open(makeAddress("7", "张三", "330106", "浙江", "杭州", "西湖区", "0"));
    turnWheel(0, 1);
    // After a wheel turn the form no longer preselects; unloading sets this back, so the next load
    // preselects the address's region again.
    EXPECT_FALSE(form->firstGetDivision());
    auto regions = form->regionModel();
    form->viewDidUnload();
    EXPECT_TRUE(form->firstGetDivision());
    EXPECT_FALSE(form->nameField());
    EXPECT_NE(form->regionModel(), regions);
    // The old model no longer reports to the form.
    for (const auto& delegate : regions->delegates()) EXPECT_NE(delegate.get(), static_cast<ModelDelegate*>(form.get()));
}
