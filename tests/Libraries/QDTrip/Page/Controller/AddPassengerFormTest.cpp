// The passenger container with its add-passenger form, the certificate type list and
// the birthday page, driven through touches inside the container's page navigator.
#include "FlightPageTestSupport.h"
#include "Libraries/QDTrip/Common/API/CommonUtility.h"
#include "Libraries/QDTrip/Common/API/QDIDCardUtils.h"
#include "Libraries/QDTrip/Common/API/QDTripCertificateTypeHelper.h"
#include "Libraries/QDTrip/Common/Controller/QDTripInnerNaviController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightAddPassgenerController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightBirthdayController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightPassgenerController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightSelectController.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIDatePicker.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"
#include "Support/Network/RequestsEnded.h"

namespace {

// A valid 18-character resident ID number of Beijing born on that day (yyyyMMdd).
std::string residentNumber(const std::string& birthday) {
    // Six digits, the eight-digit birthday and a three-digit sequence make the 17 characters the
    // check character is computed from, so the result is 18 characters: "19800504" gives
    // "11010119800504001" followed by its check character.
    const std::string first = "110101" + birthday + "001";
    return first + QDIDCardUtils::caculateCheckBit(first);
}

// Each test starts with the container shown for flight MU5101 departing 2013-06-01, and with the
// add-passenger form as the only page of its navigator. Every run of openForm replaces both
// container and form, so tests that loop call it to give each case a fresh form.
class AddPassengerFormTest : public FlightPageTest {
protected:
    std::shared_ptr<QDFlightPassgenerController> container;
    std::shared_ptr<QDFlightAddPassgenerController> form;

    void SetUp() override {
        FlightPageTest::SetUp();
        openForm();
    }
    void openForm() {
        container = std::make_shared<QDFlightPassgenerController>();
        // This departure date is the day the form measures ages against; the child and infant
        // cases below are worked out from 2013-06-01.
        showStep(container, Value::dictionary({{"depart_dates", "2013-06-01"}, {"flight_no", "MU5101"}}));
        ASSERT_TRUE(container->contentController());
        // A fatal assertion here returns from openForm only. The navigator must hold exactly one
        // page, and that page must be the add-passenger form, before any row is read.
        ASSERT_EQ(container->contentController()->subViewControllers().size(), 1u);
        form = std::dynamic_pointer_cast<QDFlightAddPassgenerController>(
            container->contentController()->subViewControllers().front());
        ASSERT_TRUE(form);
    }
    // Returns the navigator's front page, or null when it holds none. Tests compare it with form,
    // or cast it to the page a tap should have pushed.
    std::shared_ptr<QDTripViewController> shownPage() const {
        const auto& pages = container->contentController()->subViewControllers();
        return pages.empty() ? nullptr : pages.front();
    }
    std::shared_ptr<UITableViewCell> row(int64_t index) const {
        // Layout runs first so the cells show the values committed just before. The section is
        // always 0, because the form has one section of six rows.
        window->layoutIfNeeded();
        return form->formView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(index, 0));
    }
    // The detail label shows a committed value, so this reads what was stored and not what an
    // editor still holds.
    std::string rowValue(int64_t index) const { return row(index)->detailTextLabel()->text(); }
    // The tap goes through the touch injector, so the form's own highlight and selection rules
    // decide the outcome. The assertion fails the test when the tap cannot be delivered.
    void tapRow(int64_t index) { ASSERT_TRUE(UITouchInjector::tap(row(index))); }

    // Taps the row, types the text into its editor and ends the editing by tapping the
    // other text row.
    void enterText(int64_t index, const std::string& text) {
        tapRow(index);
        // Only rows 0 and 2 have editors: index 0 picks the name field and any other index picks
        // the certificate field.
        auto field = index == 0 ? form->nameField() : form->certField();
        ASSERT_TRUE(field->isEditing());
        // Cleared first so that text committed earlier does not stay in front of the new text.
        field->setText("");
        field->insertText(text);
        // Resigning ends the editing. The tests read the checked, stored value right after this
        // call, so the commit happens when editing ends.
        field->resignFirstResponder();
    }
    void dismissAlerts() {
        // Each visible alert is closed by its first button without animation. advance(1) then lets
        // the dismissal run before the next case opens a form.
        for (auto& alert : UIAlertView::visibleAlerts()) alert->dismissWithClickedButtonIndexAnimated(0, false);
        advance(1);
    }
    // Reads the form's stored values, whereas rowValue reads what a row shows; the tests compare
    // the two to prove they agree.
    std::string info(const char* key) const { return form->passgenerInfo()[key].stringValue(); }
};

TEST_F(AddPassengerFormTest, SixRowsWhereTheResidentCardKeepsTheBirthdayRowClosed) {
    const char* labels[] = {"登机人姓名:", "证件类型:", "证件号码:", "登机人生日:", "登机人类型:", "保存登机人:"};
    ASSERT_EQ(form->formView()->numberOfRowsInSection(0), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(row(i)->textLabel()->text(), labels[i]);
        EXPECT_EQ(row(i)->frame().size.height, 50);
    }
    // A new form starts on the resident card. With that type the birthday row has no disclosure
    // indicator, because the birthday comes from the number.
    EXPECT_EQ(rowValue(1), "身份证");
    EXPECT_EQ(row(1)->accessoryType(), UITableViewCellAccessoryDisclosureIndicator);
    EXPECT_EQ(row(3)->accessoryType(), UITableViewCellAccessoryNone);
    EXPECT_TRUE(form->saveSwitch()->isOn());
    EXPECT_EQ(form->saveSwitch()->superview(), row(5)->contentView());
    EXPECT_EQ(form->flightInfo()["flight_no"], Value("MU5101"));

    auto table = form->formView().get();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // While the resident card is chosen, only the name, type and number rows highlight. Once
        // the passport is chosen, the birthday row highlights too (checked in the certificate list
        // test).
        const bool choosable = i <= 2;
        EXPECT_EQ(form->tableViewShouldHighlightRowAtIndexPath(table, NSIndexPath::indexPathForRowInSection(i, 0)),
                  choosable);
    }
    // A tap on the birthday row neither selects it nor opens a page.
    tapRow(3);
    EXPECT_FALSE(form->formView()->indexPathForSelectedRow().has_value());
    EXPECT_EQ(shownPage(), form);
    EXPECT_EQ(container->contentController()->pageTable().size(), 1u);

    // The container builds its navigator once however often it appears.
    auto navigator = container->contentController();
    // New enter data and two more appearances must neither rebuild the navigator nor refill the
    // form: depart_dates stays 2013-06-01 and the navigator keeps its one page.
    container->setMetadataWithkey(Value::dictionary({{"depart_dates", "2013-07-01"}}), "enter");
    container->viewWillAppear(false);
    container->viewWillAppear(false);
    EXPECT_EQ(container->contentController(), navigator);
    EXPECT_EQ(navigator->pageTable().size(), 1u);
    EXPECT_EQ(form->flightInfo()["depart_dates"], Value("2013-06-01"));
}

// The number in full-width digits and letters, as a Chinese keyboard may type it.
std::string addPassengerFullWidth(const std::string& number) {
    // An ASCII character c from 0x21 to 0x7E has its full-width form at U+FF00 + c - 0x20. The
    // three bytes pushed are the UTF-8 encoding of that code point, so '1' (0x31) becomes U+FF11,
    // written as EF BC 91.
    std::string wide;
    for (char c : number) {
        const unsigned code = 0xFF00u + unsigned(c) - 0x20u;
        wide += char(0xE0 | (code >> 12));
        wide += char(0x80 | ((code >> 6) & 0x3F));
        wide += char(0x80 | (code & 0x3F));
    }
    return wide;
}

TEST_F(AddPassengerFormTest, CommittingAResidentNumberChecksItAndDerivesBirthdayAndType) {
    // Each case gives the typed number and the number expected to be stored and shown after the
    // commit ("" when refused). It also gives the birthday and type the form derives, and the full
    // alert text ("" when no alert shows).
    struct Case {
        const char* what;
        std::string number;
        // The fifteen-character number is kept as typed, and its six-digit date 800504 gives
        // 1980-05-04. Blanks, hyphens, no-break or zero-width spaces and full-width characters are
        // all stored as the plain 18-character number, so the form normalizes a number before it
        // checks it.
        std::string storedNumber, birthday, type, alert;
    } cases[] = {
        {"adult", residentNumber("19800504"), residentNumber("19800504"), "1980-05-04", "成人", ""},
        {"child", residentNumber("20050301"), residentNumber("20050301"), "2005-03-01", "儿童", ""},
        // 2011-06-02 lies 730 days before the departure: no birthday and no type yet.
        {"infant", residentNumber("20110602"), residentNumber("20110602"), "", "",
         "暂不支持婴儿票 /   亲！婴儿票要到航空公司柜台或机场登机时办理，票价为成人票价10%，带婴儿飞行要注意起飞下降时喂奶"
         "喂水，平飞或降落后让宝宝叫几下，确定耳朵没被闷住 / 我知道了"},
        {"wrong check character", residentNumber("19800504").substr(0, 17) + "Y", "", "", "",
         "证件填写错误 / 请输入正确身份证号码 / 确认"},
        {"fifteen characters", "110101800504001", "110101800504001", "1980-05-04", "成人", ""},
        // Typed as the duplicate checks read it: kept as the one number it is.
        {"blanks at either end", " " + residentNumber("19800504") + " ", residentNumber("19800504"), "1980-05-04", "成人", ""},
        {"a blank inside", residentNumber("19800504").substr(0, 6) + " " + residentNumber("19800504").substr(6),
         residentNumber("19800504"), "1980-05-04", "成人", ""},
        {"full-width digits", addPassengerFullWidth(residentNumber("19800504")), residentNumber("19800504"), "1980-05-04",
         "成人", ""},
        {"a no-break space inside", residentNumber("19800504").substr(0, 6) + "\u00A0" + residentNumber("19800504").substr(6),
         residentNumber("19800504"), "1980-05-04", "成人", ""},
        {"a zero-width space inside", residentNumber("19800504").substr(0, 6) + "\u200B" + residentNumber("19800504").substr(6),
         residentNumber("19800504"), "1980-05-04", "成人", ""},
        {"hyphens inside", residentNumber("19800504").substr(0, 6) + "-" + residentNumber("19800504").substr(6, 8) + "-" +
                               residentNumber("19800504").substr(14),
         residentNumber("19800504"), "1980-05-04", "成人", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own form and a reset alert log, so lastAlert reports only what this
        // case's commit showed.
        openForm();
        UIAlertView::resetForTesting();
        enterText(2, c.number);
        EXPECT_EQ(info("certificate_id"), c.storedNumber);
        EXPECT_EQ(rowValue(2), c.storedNumber);
        EXPECT_EQ(info("birthday"), c.birthday);
        EXPECT_EQ(rowValue(3), c.birthday);
        EXPECT_EQ(info("type"), c.type);
        EXPECT_EQ(rowValue(4), c.type);
        // For a case that shows no alert this compares with "", which is what alertText of the
        // last alert yields when none was shown.
        EXPECT_EQ(alertText(lastAlert()), c.alert);
        dismissAlerts();
    }

    // A refused number leaves the one committed before; an infant's keeps birthday and type.
    enterText(2, residentNumber("19800504"));
    // Six characters are refused, so the stored number and its row keep the adult number committed
    // before.
    enterText(2, "110101");
    EXPECT_EQ(info("certificate_id"), residentNumber("19800504"));
    EXPECT_EQ(rowValue(2), residentNumber("19800504"));
    dismissAlerts();
    // Born 2012-12-01, six months before the 2013-06-01 departure, this is an infant. Its number
    // is stored, while birthday and type stay those of the adult number.
    enterText(2, residentNumber("20121201"));
    EXPECT_EQ(info("certificate_id"), residentNumber("20121201"));
    EXPECT_EQ(info("birthday"), "1980-05-04");
    EXPECT_EQ(info("type"), "成人");
}

TEST_F(AddPassengerFormTest, TheCertificateListOpensInTheNavigatorAndHandsTheChoiceBack) {
    // The name is entered before the trip to the list, so the round trip can be shown to keep it.
    enterText(0, "张三");
    tapRow(1);
    auto list = std::dynamic_pointer_cast<QDFlightSelectController>(shownPage());
    ASSERT_TRUE(list);
    auto navigator = container->contentController();
    bool flipped = false;
    // Every CATransition on the navigator's layer is examined, and flipped keeps the verdict of
    // the last one found. That verdict must be an "oglFlip" coming from the right.
    for (const auto& [key, animation] : navigator->view()->layer()->animations())
        if (auto transition = std::dynamic_pointer_cast<CATransition>(animation))
            flipped = transition->type() == "oglFlip" && transition->subtype() == kCATransitionFromRight;
    EXPECT_TRUE(flipped);
    const Value enter = list->getMetadataWithKey("enter");
    EXPECT_EQ(enter["title"], Value("证件类型:"));
    // The list receives the form's label as its title, the helper's full type list as its data
    // source, and the position of the current type, which is 0 for the resident card.
    EXPECT_EQ(enter["datasource"], QDTripCertificateTypeHelper::getInstance()->getCertificateTypeArray());
    EXPECT_EQ(enter["index"].integerValue(), 0);
    // The type codes are the positions of the types in the list the form passes.
    const Value types = enter["datasource"];
    ASSERT_EQ(types.count(), 8u);
    // Each id equals its position, so the row tapped in the list becomes the stored
    // certificate_type: row 1 gives 1.
    for (size_t i = 0; i < types.count(); ++i) EXPECT_EQ(types[i]["id"].integerValue(), int64_t(i));
    EXPECT_EQ(list->tableView()->indexPathForSelectedRow(), NSIndexPath::indexPathForRowInSection(0, 0));

    // Choosing "护照" comes back with its id; the list leaves the navigator's table.
    auto passport = list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(1, 0));
    ASSERT_TRUE(passport);
    EXPECT_EQ(passport->textLabel()->text(), "护照");
    // A choice pops the list straight away: the form is shown again and the navigator's table is
    // back to one page.
    ASSERT_TRUE(UITouchInjector::tap(passport));
    EXPECT_EQ(shownPage(), form);
    EXPECT_EQ(navigator->pageTable().size(), 1u);
    EXPECT_EQ(form->passgenerInfo()["certificate_type"].integerValue(), 1);
    EXPECT_EQ(rowValue(1), "护照");
    // With a passport the birthday cannot come from the number, so the birthday row gains a
    // disclosure indicator and can be highlighted.
    EXPECT_EQ(row(3)->accessoryType(), UITableViewCellAccessoryDisclosureIndicator);
    EXPECT_TRUE(form->tableViewShouldHighlightRowAtIndexPath(form->formView().get(),
                                                             NSIndexPath::indexPathForRowInSection(3, 0)));
    EXPECT_EQ(info("name"), "张三");  // entered before, kept

    // A passport number is stored as typed, unchecked.
    enterText(2, "E1234567");
    EXPECT_EQ(info("certificate_id"), "E1234567");
    // No alert appears: the resident-card check is not applied to other types.
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());

    // The list's back button returns without data.
    tapRow(1);
    list = std::dynamic_pointer_cast<QDFlightSelectController>(shownPage());
    ASSERT_TRUE(list);
    // When the list opens again, it preselects the current choice, row 1.
    EXPECT_EQ(list->tableView()->indexPathForSelectedRow(), NSIndexPath::indexPathForRowInSection(1, 0));
    ASSERT_TRUE(UITouchInjector::tap(list->backButton()));
    EXPECT_EQ(shownPage(), form);
    EXPECT_EQ(navigator->pageTable().size(), 1u);
    // The back button leaves certificate_type at 1 instead of resetting it.
    EXPECT_EQ(form->passgenerInfo()["certificate_type"].integerValue(), 1);
}

TEST_F(AddPassengerFormTest, TheBirthdayPageShowsTheBirthdayAndHandsThePickedDayBack) {
    enterText(2, residentNumber("19800504"));
    // Switching straight to the passport keeps the birthday derived from the resident number and
    // opens the birthday row to taps.
    form->updateCertType(1);
    tapRow(3);
    auto page = std::dynamic_pointer_cast<QDFlightBirthdayController>(shownPage());
    ASSERT_TRUE(page);
    // The picker starts on the stored birthday.
    EXPECT_EQ(CommonUtility::dateToString(page->datePicker()->date()), "1980-05-04");
    ASSERT_TRUE(UITouchInjector::tap(page->okButton()));
    EXPECT_EQ(shownPage(), form);
    EXPECT_EQ(container->contentController()->pageTable().size(), 1u);
    EXPECT_EQ(info("birthday"), "1980-05-04");

    // A child's birthday changes birthday and type; an infant's only shows the alert.
    tapRow(3);
    page = std::dynamic_pointer_cast<QDFlightBirthdayController>(shownPage());
    ASSERT_TRUE(page);
    // 2006-02-03 is seven years before the 2013-06-01 departure, so this is a child and both
    // birthday and type change.
    page->datePicker()->setDate(*CommonUtility::stringToDate("2006-02-03"));
    UITouchInjector::tap(page->okButton());
    EXPECT_EQ(info("birthday"), "2006-02-03");
    EXPECT_EQ(rowValue(4), "儿童");
    tapRow(3);
    page = std::dynamic_pointer_cast<QDFlightBirthdayController>(shownPage());
    ASSERT_TRUE(page);
    // 2012-10-01 is eight months before departure, so this is an infant. It is refused with the
    // alert, and birthday and type keep the child's values.
    page->datePicker()->setDate(*CommonUtility::stringToDate("2012-10-01"));
    UITouchInjector::tap(page->okButton());
    // Each of the seven title characters takes three bytes in UTF-8, so the first 21 bytes are
    // exactly the title.
    EXPECT_EQ(alertText(lastAlert()).substr(0, 21), "暂不支持婴儿票");
    EXPECT_EQ(info("birthday"), "2006-02-03");
    EXPECT_EQ(info("type"), "儿童");

    // The page's back button returns without a day: another turned to is not taken.
    tapRow(3);
    page = std::dynamic_pointer_cast<QDFlightBirthdayController>(shownPage());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->backButton());
    EXPECT_EQ(page->backButton()->frame(), CGRectMake(10, 10, 50, 32));
    // A day turned to but never confirmed must not reach the form when the page is left by its
    // back button.
    page->datePicker()->setDate(*CommonUtility::stringToDate("1990-07-08"));
    ASSERT_TRUE(UITouchInjector::tap(page->backButton()));
    EXPECT_EQ(shownPage(), form);
    EXPECT_EQ(container->contentController()->pageTable().size(), 1u);
    EXPECT_EQ(info("birthday"), "2006-02-03");
    EXPECT_EQ(info("type"), "儿童");
}

TEST_F(AddPassengerFormTest, AnEmptyOrUnreadableBirthdayLeavesThePickerOnToday) {
    // Today's date, formatted the same way as the picker's date, so the two can be compared.
    const std::string today = CommonUtility::dateToString(NSDateNow());
    for (const char* given : {"", "1980-13-45", "04/05/1980"}) {
        SCOPED_TRACE(given);
        // The page is built by class name, as the navigator builds it. It is fed an empty, an
        // out-of-range and a differently formatted birthday; none can be read, so the picker keeps
        // today.
        auto page = std::static_pointer_cast<QDFlightBirthdayController>(
            QDTripViewController::controllerWithClassNameFrame("QDFlightBirthdayController", CGRectMake(0, 0, 320, 600)));
        ASSERT_TRUE(page);
        page->setMetadataWithkey(Value::dictionary({{"birthday", given}}), "enter");
        page->viewWillAppear(false);
        EXPECT_EQ(CommonUtility::dateToString(page->datePicker()->date()), today);
        // The page clears its enter data once it has read it.
        EXPECT_TRUE(page->getMetadataWithKey("enter").isNil());
        EXPECT_EQ(page->datePicker()->frame(), CGRectMake(0, 80, 320, 150));
        EXPECT_EQ(page->okButton()->frame(), CGRectMake(26, 540, 268, 40));
    }
}

TEST_F(AddPassengerFormTest, ConfirmationChecksTheCommittedValuesInOrder) {
    // Each case fills the form up to the field it leaves out and expects the confirmation to name
    // that field, which proves the order: name, number, birthday, type.
    struct Case {
        const char* message;
        std::function<void()> fill;
    } cases[] = {
        {"请输入登机人姓名", [] {}},
        {"请输入证件号码", [this] { enterText(0, "张三"); }},
        {"请输入登机人生日",
         [this] {
             enterText(0, "张三");
             // An infant's number is stored but gives no birthday. dismissAlerts closes the infant
             // alert before OK is tapped.
             enterText(2, residentNumber("20121201"));  // an infant's: number stored, no birthday
             dismissAlerts();
         }},
        {"请选择登机人类型",
         [this] {
             enterText(0, "张三");
             enterText(2, residentNumber("19800504"));
             // The write lands in the form's own stored dictionary, as the expected type message
             // shows. It empties type after a valid adult number was committed.
             Value(form->passgenerInfo()).setObjectForKey(Value(""), "type");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        openForm();
        c.fill();
        // The log is reset after filling, so only the confirmation's own alert is counted.
        UIAlertView::resetForTesting();
        ASSERT_TRUE(UITouchInjector::tap(form->okButton()));
        ASSERT_EQ(UIAlertView::shownAlerts().size(), 1u);
        EXPECT_EQ(alertText(lastAlert()), std::string("温馨提示 / ") + c.message + " / ok");
        // A refused confirmation leaves the steps on the container.
        EXPECT_EQ(steps->vozViewController(), container);
        dismissAlerts();
    }
}

TEST_F(AddPassengerFormTest, ANumberStillBeingEditedIsCommittedFirstAndARefusalEndsTheConfirmation) {
    enterText(0, "张三");
    tapRow(2);
    // The number is typed without ending the editing, so tapping OK has to commit it first.
    form->certField()->insertText("110101198005040012");  // wrong check character
    UITouchInjector::tap(form->okButton());
    ASSERT_EQ(UIAlertView::shownAlerts().size(), 1u);
    EXPECT_EQ(alertText(lastAlert()), "证件填写错误 / 请输入正确身份证号码 / 确认");
    // The number is refused, so it is not stored and the confirmation stops there.
    EXPECT_EQ(info("certificate_id"), "");
    EXPECT_EQ(steps->vozViewController(), container);
    dismissAlerts();

    // With saving off, the second confirmation needs no server. Once the valid number is
    // committed, the steps go back to the order screen.
    form->saveSwitch()->setOn(false);
    tapRow(2);
    form->certField()->setText("");
    form->certField()->insertText(residentNumber("19800504"));
    UITouchInjector::tap(form->okButton());
    EXPECT_EQ(info("certificate_id"), residentNumber("19800504"));
    EXPECT_EQ(steps->vozViewController(), orderScreen);
}

TEST_F(AddPassengerFormTest, ACompleteFormIsStoredWhenAskedAndAlwaysGoesBackToTheOrder) {
    std::vector<Value> posted;
    // The observer collects each posted userInfo into posted. The token is removed before the test
    // ends, so the block, which captures this local vector, is not called after the vector is
    // gone.
    auto token = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        "QDFlightAddPassgenerNotify", Value(),
        [&](const std::shared_ptr<NSNotification>& note) { posted.push_back(note->userInfo()); });
    replyJSON("passenger/add", R"({"status": "ok", "results": {}})");

    // Save off: nothing is stored, the passenger still goes to the order.
    form->saveSwitch()->setOn(false);
    enterText(0, "李四");
    enterText(2, residentNumber("19800504"));
    UITouchInjector::tap(form->okButton());
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(steps->vozViewController(), orderScreen);
    // The order screen receives exactly the dictionary that was posted.
    EXPECT_EQ(orderScreen->backSeen, posted[0]);
    const Value passenger = posted[0]["passengers"][0];
    EXPECT_EQ(posted[0]["passengers"].count(), 1u);
    EXPECT_EQ(passenger["name"], Value("李四"));
    EXPECT_EQ(passenger["birthday"], Value("1980-05-04"));
    EXPECT_EQ(passenger["type"], Value("成人"));
    // A passenger who was not saved carries no id.
    EXPECT_FALSE(passenger.dictionaryPtr()->contains("id"));

    // Save on: action 300011 stores it as well.
    advance(1);  // the step's pop animation
    openForm();
    enterText(0, "张三");
    enterText(2, residentNumber("19800504"));
    UITouchInjector::tap(form->okButton());
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(orderScreen->backSeen["passengers"][0]["name"], Value("张三"));
    // Waits until the save request has started, and then until every request has ended, before the
    // server's log is read.
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount() >= 1; }));
    pumpUntil(test_support::requestsEnded);
    NSNotificationCenter::defaultCenter()->removeObserver(token);

    // Exactly one request was made in all, because the first, unsaved passenger sent none.
    ASSERT_EQ(requestsTo("passenger/add"), 1u) << "the form without saving sent nothing";
    const auto items = server.lastRequest().formItems();
    EXPECT_EQ(server.lastRequest().method, "POST");
    EXPECT_EQ(items.at("name"), "张三");
    EXPECT_EQ(items.at("token"), "page-test-sid");
    // The form sends codes rather than labels: "0" for the adult type and "0" for the resident
    // card.
    EXPECT_EQ(items.at("type"), "0");
    EXPECT_EQ(items.at("certificate_type"), "0");
    EXPECT_EQ(items.at("certificate_id"), residentNumber("19800504"));
    EXPECT_EQ(items.at("birthday"), "1980-05-04");
}

TEST_F(AddPassengerFormTest, TheFormLooksRight) {
    enterText(0, "张三");
    enterText(2, residentNumber("19800504"));
    window->layoutIfNeeded();
    const RenderedView picture(*container->view());
    picture.save("AddPassengerFormTest_form");
    // The orange OK button near the bottom.
    const CGRect ok = form->okButton()->convertRectToView(form->okButton()->bounds(), container->view().get());
    const CGPixel centre = picture.at(ok.origin.x + 20, ok.origin.y + 10);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.b, 120);
}

}  // namespace
