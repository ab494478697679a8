// The flight order form against a loopback server playing the flight API, opened on the
// main screen's portal stack as the result page opens it, and its flight detail panel.
#include <functional>

#include "FlightOrderTestSupport.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDTrip/Common/API/QDFlightHelper.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightAddPassgenerController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightDetailView.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightOrderViewController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightFillOrderViewController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightPassgenerController.h"
#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"
#include "Libraries/QDXScreens/Coinwell/QDXTradeCoinwellWapController.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderAddressSelectItem.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderAddressSelectViewController.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"
#include "Support/UserTrack/TrackedRecords.h"

namespace {

// The rules text the tuigaiqian reply carries. The panel shows it behind a prefix, and it is long
// enough to wrap onto several lines.
constexpr const char* kFillOrderRules = "起飞前2小时以外免费退票，起飞前2小时以内收取票面价20%的退票费。改期需补差价。";

// A chosen cabin as the flight list hands it over.
Value sampleFlightInfo() {
    // The prices add up to the panel's 1170 (1000 + 50 + 120), and the departure terminal "T-2" is
    // shown as "T2". qijian 0 together with support_itinerary 1 gives the form its invoice
    // section.
    return Value::dictionary({
        {"flight_id", "F100"}, {"cabin_id", "C7"}, {"cabin_type", "Y"}, {"cabin_class", 2}, {"seller_id", "S9"},
        {"qijian", 0}, {"support_itinerary", 1}, {"depart_dates", "2026-12-20"}, {"depart_time", "2026-12-20"},
        {"depart_airport_code", "PEK"}, {"arrive_airport_code", "SHA"}, {"airline_code", "CA"}, {"cabin", "Y"},
        {"isSupport_child", 1}, {"support_children", 1}, {"left_number", "A"}, {"paytype", 1},
        {"depart_city_name", "北京"}, {"arrive_city_name", "上海"}, {"depart_hour", "08:00"}, {"arrive_hour", "10:10"},
        {"departDate", "12月20日"}, {"arriveDate", "12月20日"}, {"depart_airport_name", "首都机场"},
        {"depart_airport_terminal", "T-2"}, {"arrive_airport_name", "虹桥机场"}, {"arrive_airport_terminal", "T2"},
        {"price", 1000}, {"fees", 50}, {"taxes", 120}, {"flight_name", "CA1501"}, {"airline_name", "中国国航"},
        {"flight_type", "空客330"}, {"flight_size", "大"}, {"nick", "航旅代理"}, {"special_instruction", ""},
    });
}

// certificate_id is "ID" plus the name, so passengers with different names hold different
// certificates. id is set only when one is given, as a stored passenger would have.
Value passenger(const std::string& name, const std::string& birthday, Value id = Value()) {
    Value p = Value::dictionary({{"name", name}, {"certificate_type", 0}, {"certificate_id", "ID" + name},
                                 {"birthday", birthday}, {"type", "0"}});
    if (!id.isNil()) p.setObjectForKey(id, "id");
    return p;
}
Value adult(const std::string& name, Value id = Value()) { return passenger(name, "1980-01-01", std::move(id)); }
// Every helper passenger has type "0"; the child differs only by its 2018 birthday. The totals
// still price it as a child, so the form goes by the birthday.
Value child(const std::string& name) { return passenger(name, "2018-05-05"); }

// The adult fare is 1000 + 50 + 120 = 1170 and the child fare is 500 + 0 + 60 = 560.
constexpr const char* kPricesReply =
    R"({"status": "ok", "results": {"ticket_prices": [{"type": 0, "price": 1000, "fees": 50, "taxes": 120},
        {"type": 1, "price": 500, "fees": 0, "taxes": 60}]}})";

// Only the city varies between cases, and std::nullopt leaves it out. Everything else is fixed so
// the itinerary fields the order sends can be compared exactly.
std::shared_ptr<QDShippingAddress> shippingAddress(QDText city) {
    auto address = std::make_shared<QDShippingAddress>();
    address->province = "浙江";
    address->city = std::move(city);
    address->area = "西湖区";
    address->addressDetail = "文三路-1号";
    address->deliverId = "88";
    address->mobile = "13800000000";
    address->post = "310000";
    address->fullName = "张三";
    return address;
}

// Each test opens the order form on the portal stack against canned replies for prices, rules and
// order submission. enter is the dictionary handed to the form and shared with it, so tests change
// the form's behaviour by editing enter.
class FillOrderTest : public FlightOrderTest {
protected:
    void SetUp() override {
        FlightOrderTest::SetUp();
        replyJSON("detail", kPricesReply);
        // The rules text contains no quote or backslash, so splicing it between quotes gives valid
        // JSON.
        replyJSON("tuigaiqian", std::string(R"({"status": "ok", "results": {"tuigaiqian": ")") + kFillOrderRules + "\"}}");
        replyJSON("order/submit", R"({"status": "ok", "results": {"coinwell_ids": ""}})");
        QDPrefsHelper::setCoinwellSecurityEnabled(false);
    }

    // The form as the result page makes it: by its class name.
    static std::shared_ptr<QDFlightFillOrderViewController> makeScreen() {
        // Built by class name, as the result page builds it, with a 1024 by 748 frame.
        return std::dynamic_pointer_cast<QDFlightFillOrderViewController>(QDTripViewController::controllerWithClassNameFrame(
            "QDFlightFillOrderViewController", CGRectMake(0, 0, 1024, 748)));
    }
    // The form opened with the flight information, the prices and rules arrived.
    void open(Value info = sampleFlightInfo()) {
        enter = info;
        screen = makeScreen();
        openOnPortal(screen, enter);
        // Opening is complete only when both asynchronous answers are in: ticketInfo holds the
        // prices, and the rules have been written into enter. The half second lets layout and
        // animations settle.
        ASSERT_TRUE(pumpUntil([&] { return !screen->ticketInfo().isNil() && !enter["tuigaiqian"].isNil(); }));
        settle(0.5);
    }
    // The alerts shown, but the cashier page's own report of its load: that page loads in the
    // web engine in real time, and how its load ends (the engine's first start on a loaded
    // machine may fail it) is the cashier's business, told on its page; the order's steps
    // around it show no alert of theirs.
    static std::vector<std::string> orderAlertTexts() {
        // Drops alerts about the cashier page's own load failure or timeout; any alert left over
        // comes from the order steps.
        std::vector<std::string> texts;
        for (auto& text : alertTexts())
            if (text.find(TradeCoinwellWapController::kLoadFailedMessage) == std::string::npos &&
                text.find(TradeCoinwellWapController::kLoadTimeoutTitle) == std::string::npos)
                texts.push_back(text);
        return texts;
    }
    void fillContact(const std::string& name = "李四", const std::string& phone = "13900000000") {
        screen->contactNameField()->setText(name);
        screen->contactPhoneField()->setText(phone);
    }
    // This is the same entry point the passenger steps call when they return, so each list passes
    // through the form's own checks and duplicate rules.
    void addPassengers(std::initializer_list<Value> list) { screen->processaAddPassengerBack(Value::array(list)); }
    void removeAllPassengers() {
        // Deletes row 0 of section 0 until no passenger is left; each commit removes one
        // passenger.
        while (screen->passengers().count() > 0)
            screen->tableViewCommitEditingStyleForRowAtIndexPath(screen->fillInfoTableView().get(),
                                                                 UITableViewCellEditingStyleDelete,
                                                                 NSIndexPath::indexPathForRowInSection(0, 0));
    }
    void switchInvoice(bool on) {
        // Layout creates the switch's cell. setOn does not fire the control's actions, so
        // value-changed is sent by hand to make the form react.
        window->layoutIfNeeded();
        ASSERT_TRUE(screen->fapiaoSwitch());
        screen->fapiaoSwitch()->setOn(on);
        screen->fapiaoSwitch()->sendActionsForControlEvents(UIControlEventValueChanged);
    }
    void chooseAddress(QDText city = "杭州") {
        // Calls the form's chooser delegate method directly, as the address chooser would, with
        // row 0 of section 2, where the itinerary address row sits.
        auto item = QDXCreateOrderAddressSelectItem::itemWithAddress(shippingAddress(std::move(city)));
        screen->didSelectCreateOrderObjectAtIndexPath(item, NSIndexPath::indexPathForRowInSection(0, 2));
        settle();
    }
    void submit() {
        // The button stands under the form: scroll to the end first.
        auto table = screen->fillInfoTableView();
        window->layoutIfNeeded();
        // The submit button sits at the end of the form. The offset is content height minus
        // visible height, floored at zero: 900 against 748 gives 152.
        table->setContentOffset(
            CGPointMake(0, std::max(0.0, table->contentSize().height - table->bounds().size.height)));
        window->layoutIfNeeded();
        ASSERT_TRUE(UITouchInjector::tap(screen->submitButton()));
    }
    std::vector<TestHTTPRequest> requestsOf(const std::string& path) const {
        std::vector<TestHTTPRequest> found;
        for (const auto& request : server.requests())
            if (request.path == "/api/ticket/" + path) found.push_back(request);
        return found;
    }
    std::string addressRowText() {
        auto cell = screen->fillInfoTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 2));
        // Returns "" when the row has no cell, for example when there is no invoice section.
        return cell ? cell->textLabel()->text() + " | " + cell->detailTextLabel()->text() : "";
    }

    Value enter;
    std::shared_ptr<QDFlightFillOrderViewController> screen;
};

// The account screens' new-address form as the order form reaches it: by name.
class FillOrderNewAddressForm : public UIViewController {
    QD_CLASS(FillOrderNewAddressForm, UIViewController)
public:
    static std::shared_ptr<FillOrderNewAddressForm> init() { return std::make_shared<FillOrderNewAddressForm>(); }
};
class QDXAddNewAddressViewController : public FillOrderNewAddressForm {
    QD_CLASS(QDXAddNewAddressViewController, FillOrderNewAddressForm)
public:
    static std::shared_ptr<QDXAddNewAddressViewController> init() {
        return std::make_shared<QDXAddNewAddressViewController>();
    }
};
// The order form looks up its new-address controller by name. Registering
// QDXAddNewAddressViewController with an init initializer makes that lookup build this subclass,
// which the chooser test recognises through its base FillOrderNewAddressForm.
QD_IMPLEMENT_CLASS(FillOrderNewAddressForm)
QD_REGISTER_CLASS(QDXAddNewAddressViewController, b) {
    b.initializer("init", &QDXAddNewAddressViewController::init);
}

// Returns true when any tracked record under the home path contains "<page name>_<control>".
bool trackedControl(const std::string& homePath, const std::string& control) {
    for (const auto& record : trackedRecords(homePath))
        if (record.find(std::string(QDFlightFillOrderViewController::kPageName) + "_" + control) != std::string::npos)
            return true;
    return false;
}

TEST_F(FillOrderTest, OpeningAsksTheRulesAndThePricesAndTheRulesGrowThePanel) {
    Value info = sampleFlightInfo();
    // Without cabin_id the prices request sends "0". The given sp_id goes out with both requests,
    // and no op_id is sent.
    info.removeObjectForKey("cabin_id");
    info.setObjectForKey(Value("SP1"), "sp_id");
    open(info);

    auto rules = requestsOf("tuigaiqian");
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].queryItem("depart_date"), "2026-12-20");
    EXPECT_EQ(rules[0].queryItem("seller_id"), "S9");
    EXPECT_EQ(rules[0].queryItem("sp_id"), "SP1");
    EXPECT_EQ(rules[0].queryItems().count("op_id"), 0u);
    auto prices = requestsOf("detail");
    ASSERT_EQ(prices.size(), 1u);
    EXPECT_EQ(prices[0].queryItem("cabin_id"), "0");
    EXPECT_EQ(prices[0].queryItem("flight_id"), "F100");
    EXPECT_EQ(prices[0].queryItem("qijian"), "0");
    EXPECT_EQ(prices[0].queryItem("sp_id"), "SP1");

    // The rules went into the very dictionary handed over, and the panel shows them.
    EXPECT_EQ(enter["tuigaiqian"].stringValue(), kFillOrderRules);
    auto detail = screen->detailView();
    EXPECT_FALSE(detail->tuigaiqianLabel()->isHidden());
    EXPECT_EQ(detail->tuigaiqianLabel()->text(), std::string("退改签：") + kFillOrderRules);
    const CGRect rulesFrame = detail->tuigaiqianLabel()->frame();
    // The panel's scrollable height ends 20 below the rules label, so longer rules make the panel
    // grow.
    EXPECT_DOUBLE_EQ(detail->contentSize().height, CGRectGetMaxY(rulesFrame) + 20);
    // A height above 34 shows the rules wrapped onto more than one line.
    EXPECT_GT(rulesFrame.size.height, 20 + 14) << "several lines plus 20";

    // The page enter is recorded.
    bool entered = false;
    // Any record containing Page_FlightFillOrder counts as the page's enter.
    for (const auto& record : trackedRecords(home.path()))
        entered = entered || record.find("Page_FlightFillOrder") != std::string::npos;
    EXPECT_TRUE(entered);

    // Three sections with itineraries, two with "qijian" 1.
    EXPECT_EQ(screen->fillInfoTableView()->numberOfSections(), 3);
    window->layoutIfNeeded();
    RenderedView(*window).save("FillOrderTest_form");
}

TEST_F(FillOrderTest, FormHasNoInvoiceSectionForQijianOrWithoutItineraries) {
    struct Case {
        int qijian, itinerary;
        int64_t sections;
    } cases[] = {{0, 1, 3}, {1, 1, 2}, {0, 0, 2}};
    // Only qijian 0 together with supported itineraries gives the third section, the invoice.
    // hasInvoiceSection agrees with the section count in every case.
    for (const auto& c : cases) {
        Value info = sampleFlightInfo();
        info.setObjectForKey(Value(c.qijian), "qijian");
        info.setObjectForKey(Value(c.itinerary), "support_itinerary");
        // open replaces enter and screen, so each case gets a fresh form.
        open(info);
        EXPECT_EQ(screen->fillInfoTableView()->numberOfSections(), c.sections) << c.qijian << c.itinerary;
        EXPECT_EQ(screen->hasInvoiceSection(), c.sections == 3);
    }
}

TEST_F(FillOrderTest, PricesAreAskedAgainOnAReturnBeforeTheirReplyButNeverAfterIt) {
    // The first prices answer never comes, so ticketInfo stays nil.
    reply("detail", TestHTTPResponse::stall());
    screen = makeScreen();
    openOnPortal(screen, sampleFlightInfo());
    ASSERT_TRUE(pumpUntil([&] { return requestsTo("detail") == 1; }));

    // Back from a side step before the prices came: asked again.
    replyJSON("detail", kPricesReply);
    // Pushing a blank step and popping it with data makes the form appear again, as after a side
    // step. While ticketInfo is still nil the form asks for prices again; once it is set, it does
    // not. The rules are never asked for twice.
    orderSteps->pushViewControllerWithDataAnimated(std::make_shared<QDTripViewController>(), Value(), false);
    orderSteps->popViewControllerAnimatedWithData(false, Value::dictionary({{"other", 1}}));
    ASSERT_TRUE(pumpUntil([&] { return !screen->ticketInfo().isNil(); }));
    EXPECT_EQ(requestsTo("detail"), 2u);

    // Back again once they came: nothing more.
    orderSteps->pushViewControllerWithDataAnimated(std::make_shared<QDTripViewController>(), Value(), false);
    orderSteps->popViewControllerAnimatedWithData(false, Value::dictionary({{"other", 1}}));
    settle();
    EXPECT_EQ(requestsTo("detail"), 2u);
    EXPECT_EQ(requestsTo("tuigaiqian"), 1u) << "the rules are asked once";
}

TEST_F(FillOrderTest, SubmitChecksStopAtTheFirstFailure) {
    // Builds a name from count copies of one three-byte character. The 30 and 31 cases therefore
    // show that the limit counts characters, not bytes.
    auto chinese = [](int count) {
        std::string s;
        for (int i = 0; i < count; ++i) s += "王";
        return s;
    };
    auto adults = [](int count) {
        Value list = Value::array();
        for (int i = 0; i < count; ++i) list.addObject(adult("A" + std::to_string(i)));
        return list;
    };
    // Each case sets the contact, the passenger list, the isSupport_child and left_number values
    // written into enter (nil removes the latter), the invoice switch, and the one alert expected.
    // With left_number "A" every count up to nine passes, a number caps the tickets, and a missing
    // value counts as 0.
    struct Case {
        const char* what;
        std::string name, phone;
        Value passengers;
        Value isSupportChild, leftNumber;
        bool invoice;
        std::string alert;  // "" when the order goes out
    } cases[] = {
        {"no phone", "李四", "", adults(1), 1, "A", false, "温馨提示 / 亲，请添加联系方式 / 取消"},
        {"no name", "", "139", adults(1), 1, "A", false, "温馨提示 / 亲，请添加联系人姓名 / 取消"},
        {"30 characters", chinese(30), "139", adults(1), 1, "A", false, ""},
        {"31 characters", chinese(31), "139", adults(1), 1, "A", false, "温馨提示 / 亲，添加的联系人姓名太长了 / 取消"},
        {"no passenger", "李四", "139", Value::array(), 1, "A", false, "温馨提示 / 亲，请选择登机人 / 取消"},
        {"nine passengers", "李四", "139", adults(9), 1, "A", false, ""},
        {"ten passengers", "李四", "139", adults(10), 1, "A", false, "购票张数限制 / 亲！每个用户最多购买9张票 / 取消"},
        {"a lone child of a seller without child tickets", "李四", "139", Value::array({child("C")}), 0, "A", false,
         "此商家不售儿童票 / 亲！此商家暂不支持儿童票在线购买，您可以选择其他商家购买。 / 取消"},
        {"a lone child", "李四", "139", Value::array({child("C")}), 1, "A", false,
         "儿童票不能单独购买 / 亲！儿童票必须跟成人票一起购买 / 取消"},
        {"two tickets left for three", "李四", "139", adults(3), 1, 2, false,
         "票不够了 / 亲，此价格剩余2张机票，只支持2位乘客购买 / OK"},
        {"no number of tickets left", "李四", "139", adults(1), 1, Value(), false,
         "票不够了 / 亲，此价格剩余0张机票，只支持0位乘客购买 / OK"},
        {"invoice without address", "李四", "139", adults(1), 1, "A", true, "温馨提示 / 亲，请选择行程单地址 / 取消"},
    };
    size_t submitted = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A form that has sent its order sends no other: each case fills a form of its own.
        open();
        UIAlertView::resetForTesting();
        removeAllPassengers();
        // Written into the shared enter dictionary after opening, so the form only reads these
        // values later, when passengers are added or the order is submitted.
        enter.setObjectForKey(c.isSupportChild, "isSupport_child");
        if (c.leftNumber.isNil())
            enter.removeObjectForKey("left_number");
        else
            enter.setObjectForKey(c.leftNumber, "left_number");
        screen->processaAddPassengerBack(c.passengers);
        fillContact(c.name, c.phone);
        switchInvoice(c.invoice);
        submit();
        // The checks run only after the HUD is gone, so an order that went out has had its answer.
        ASSERT_TRUE(waitFor([&] { return shownHUDText().empty(); }));
        settle();
        // The confirm button is tracked on every tap, whether the checks pass or not.
        EXPECT_TRUE(trackedControl(home.path(), "Button_FlightPayConfirm"));
        if (c.alert.empty()) {
            EXPECT_TRUE(alertTexts().empty());
            ++submitted;
        } else {
            EXPECT_EQ(alertTexts(), std::vector<std::string>{c.alert});
        }
        // The server counts requests over the whole test, so submitted accumulates the cases that
        // sent an order.
        EXPECT_EQ(requestsTo("order/submit"), submitted);
    }
}

TEST_F(FillOrderTest, TotalsFollowPassengersPricesAndTheInvoice) {
    reply("detail", TestHTTPResponse::stall());
    screen = makeScreen();
    openOnPortal(screen, sampleFlightInfo());
    addPassengers({adult("甲"), adult("乙"), child("丙")});
    // The prices are stalled, so with passengers but no fares the total reads 0.00.
    EXPECT_EQ(screen->priceInfoLabel()->text(), "0.00") << "no prices yet";

    // The prices arrive after the passengers: the totals follow at once.
    replyJSON("detail", kPricesReply);
    orderSteps->pushViewControllerWithDataAnimated(std::make_shared<QDTripViewController>(), Value(), false);
    orderSteps->popViewControllerAnimatedWithData(false, Value::dictionary({{"other", 1}}));
    ASSERT_TRUE(pumpUntil([&] { return !screen->ticketInfo().isNil(); }));
    // Two adults at 1170 and one child at 560 make 2900.00. The breakdown lists each fare with its
    // count, one line per fare, separated by CRLF.
    EXPECT_EQ(screen->orderInfoLabel()->text(), "共3人 价格:");
    EXPECT_EQ(screen->priceInfoLabel()->text(), "2900.00");
    EXPECT_EQ(screen->adultInfoLabel()->text(),
              "成人(含机票￥1000+机建￥50+燃油￥120)x2\r\n儿童(含机票￥500+机建￥0+燃油￥60)x1");

    switchInvoice(true);
    EXPECT_TRUE(trackedControl(home.path(), "Button_IfInvoice"));
    // The invoice adds a courier fee of 10 to the total and an address row to section 2; switching
    // it off removes both.
    EXPECT_EQ(screen->priceInfoLabel()->text(), "2910.00 (含发票快递费用10元)");
    window->layoutIfNeeded();
    EXPECT_EQ(screen->fillInfoTableView()->numberOfRowsInSection(2), 1);
    EXPECT_EQ(addressRowText(), "请选择行程单地址 | ");
    settle();
    RenderedView(*window).save("FillOrderTest_totals");
    switchInvoice(false);
    EXPECT_EQ(screen->priceInfoLabel()->text(), "2900.00");
    EXPECT_EQ(screen->fillInfoTableView()->numberOfRowsInSection(2), 0);

    removeAllPassengers();
    // With no passengers all three labels are empty rather than showing zeros.
    EXPECT_EQ(screen->orderInfoLabel()->text(), "");
    EXPECT_EQ(screen->priceInfoLabel()->text(), "");
    EXPECT_EQ(screen->adultInfoLabel()->text(), "");
}

TEST_F(FillOrderTest, LargeAmountsKeepTheirCents) {
    // Each ticket costs 123456.78 + 0.01 = 123456.79, and three of them make 370370.37 with the
    // cents intact.
    replyJSON("detail", R"({"status": "ok", "results": {"ticket_prices": [{"type": 0, "price": 123456.78, "fees": 0.01, "taxes": 0}]}})");
    open();
    addPassengers({adult("甲"), adult("乙"), adult("丙")});
    EXPECT_EQ(screen->priceInfoLabel()->text(), "370370.37");
}

TEST_F(FillOrderTest, PassengersComingBackAreAddedOnce) {
    open();
    // Through the passenger step: its form's new passenger comes back to the list.
    window->layoutIfNeeded();
    // The add button pushes the passenger container as a 320-wide step, already given the flight
    // information.
    ASSERT_TRUE(UITouchInjector::tap(screen->addPassengerButton()));
    settle();
    auto container = std::dynamic_pointer_cast<QDFlightPassgenerController>(orderSteps->vozViewController());
    ASSERT_TRUE(container);
    ASSERT_TRUE(orderSteps->vozContentInfo());
    EXPECT_EQ(orderSteps->vozContentInfo()->width(), 320);
    ASSERT_TRUE(container->contentController()) << "the form was opened with the flight information";
    // Posting the form's notification, as its confirmation does, pops the step and appends the
    // passenger list the notification carries.
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
        QDFlightAddPassgenerController::kAddPassgenerNotification, Value(),
        Value::dictionary({{"passengers", Value::array({adult("新人")})}}));
    settle();
    EXPECT_EQ(orderSteps->vozViewController(), screen);
    ASSERT_EQ(screen->passengers().count(), 1u);
    EXPECT_EQ(screen->passengers()[0]["name"].stringValue(), "新人");

    // A stored passenger twice keeps one row; two new ones of one name are both kept.
    addPassengers({adult("存", Value(7))});
    addPassengers({adult("存", Value("7"))});
    Value twin = adult("同名");
    twin.setObjectForKey(Value("ID同名2"), "certificate_id");
    addPassengers({adult("同名"), twin});
    EXPECT_EQ(screen->passengers().count(), 4u);
    EXPECT_EQ(screen->fillInfoTableView()->numberOfRowsInSection(0), 4);

    // A flight without child tickets takes nobody of a list holding a child.
    enter.setObjectForKey(Value(0), "support_children");
    addPassengers({adult("成人"), child("孩子")});
    EXPECT_EQ(screen->passengers().count(), 4u);
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"不支持儿童票 / 亲，本航班不支持儿童票 / ok"});
    EXPECT_TRUE(trackedControl(home.path(), "Button_AddFromMaillist"));
}

// One certificate is one traveller: the passenger just added (and kept by 保存登机人) comes
// back from 选择登机人 with an "id" of his own, and stays one row, one ticket.
TEST_F(FillOrderTest, ATravellerListedByHisCertificateIsNotAddedAgain) {
    // The form starts with 张三 and 李四 and their two numbers. Each case adds its list and states the
    // passenger count afterwards.
    open();
    auto traveller = [](const char* name, Value type, const char* number, Value id = Value()) {
        Value p = adult(name, std::move(id));
        p.setObjectForKey(std::move(type), "certificate_type");
        p.setObjectForKey(Value(number), "certificate_id");
        return p;
    };
    addPassengers({traveller("张三", Value(0), "110105198001010024")});
    addPassengers({traveller("李四", Value(0), "44010419900101123X")});
    // Inner or surrounding blanks, hyphens, full-width digits, no-break and zero-width spaces, a
    // lower-case x, and a type given as "0" or "0 " all match an existing certificate. The same
    // number under type 1 is a new certificate, and a certificate listed twice in one list is
    // added once, bringing the count to four.
    struct Case {
        const char* what;
        Value incoming;
        size_t rows;  // after it
    } cases[] = {
        {"the new passenger again, kept with an id", Value::array({traveller("张三", Value("0"), "110105198001010024", Value(7))}), 2},
        {"his number with a blank and a small x", Value::array({traveller("李四", Value(0), " 44010419900101123x", Value(8))}), 2},
        {"his number with a blank inside", Value::array({traveller("张三", Value(0), "110105 198001010024")}), 2},
        {"his number in full-width digits", Value::array({traveller("张三", Value(0), "１１０１０５１９８００１０１００２４")}), 2},
        {"his number with a no-break space inside", Value::array({traveller("张三", Value(0), "110105\u00A0198001010024")}), 2},
        {"his number with a zero-width space inside", Value::array({traveller("张三", Value(0), "110105\u200B198001010024")}), 2},
        {"his number with hyphens", Value::array({traveller("张三", Value(0), "110105-19800101-0024")}), 2},
        {"his certificate type with a blank", Value::array({traveller("张三", Value("0 "), "110105198001010024")}), 2},
        {"the same number of another certificate", Value::array({traveller("张三", Value(1), "110105198001010024")}), 3},
        {"one certificate twice in one list", Value::array({traveller("王五", Value(0), "G1234567"), traveller("王五", Value(0), "G1234567")}), 4},
    };
    for (const auto& c : cases) {
        screen->processaAddPassengerBack(c.incoming);
        EXPECT_EQ(screen->passengers().count(), c.rows) << c.what;
        EXPECT_EQ(screen->fillInfoTableView()->numberOfRowsInSection(0), int64_t(c.rows)) << c.what;
    }
    EXPECT_EQ(screen->orderInfoLabel()->text(), "共4人 价格:");
}

TEST_F(FillOrderTest, TheChoosersOpenAsStepsOfTheirWidth) {
    open();
    struct Case {
        std::function<std::shared_ptr<UIButton>()> button;
        const char* screenClass;
        const char* control;
    } cases[] = {
        {[&] { return screen->selectedPassengerButton(); }, "QDFlightSelectPassgenerController", "Button_SelectFromMaillist"},
        {[&] { return screen->contactButton(); }, "QDFlightSelectRelationController", "Button_FlightDetail_StockUser"},
    };
    // Each chooser button must push a step of the named class, 320 wide, and record its control.
    // The step is popped before the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenClass);
        window->layoutIfNeeded();
        ASSERT_TRUE(c.button());
        ASSERT_TRUE(UITouchInjector::tap(c.button()));
        settle();
        auto top = orderSteps->vozViewController();
        ASSERT_NE(top, screen);
        EXPECT_EQ(top->getClass()->name, c.screenClass);
        EXPECT_EQ(orderSteps->vozContentInfo()->width(), 320);
        EXPECT_TRUE(trackedControl(home.path(), c.control));
        orderSteps->popViewControllerAnimatedWithData(false, Value());
        settle();
    }

    // The address chooser's right button opens the new-address form, 740 wide.
    screen->performSelectorWithObject("addAddressBtnClicked:", Value());
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<FillOrderNewAddressForm>(orderSteps->vozViewController()));
    EXPECT_EQ(orderSteps->vozContentInfo()->width(), 740);
}

TEST_F(FillOrderTest, ContactAndAddressComeBackFromTheirSteps) {
    open();
    // A step popped with "relations" data fills the contact name and phone from relation_name and
    // relation_phone.
    orderSteps->pushViewControllerWithDataAnimated(std::make_shared<QDTripViewController>(), Value(), false);
    orderSteps->popViewControllerAnimatedWithData(
        false, Value::dictionary({{"relations", Value::dictionary({{"relation_name", "王五"}, {"relation_phone", "137"}})}}));
    EXPECT_EQ(screen->contactNameField()->text(), "王五");
    EXPECT_EQ(screen->contactPhoneField()->text(), "137");

    // Editing a contact field scrolls the form past the passengers at once.
    addPassengers({adult("甲"), adult("乙")});
    screen->textFieldDidBeginEditing(screen->contactPhoneField().get());
    // Two passenger rows of 44 plus 20 give 108, which scrolls the form just past the passengers.
    EXPECT_DOUBLE_EQ(screen->fillInfoTableView()->contentOffset().y, 2 * 44 + 20);

    switchInvoice(true);
    window->layoutIfNeeded();
    auto row = screen->fillInfoTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 2));
    ASSERT_TRUE(row);
    ASSERT_TRUE(UITouchInjector::tap(row));
    settle();
    auto chooser = std::dynamic_pointer_cast<QDXCreateOrderAddressSelectViewController>(orderSteps->vozViewController());
    ASSERT_TRUE(chooser);
    // The address chooser is a 324-wide step with its own title, and the form is its select
    // delegate.
    EXPECT_EQ(orderSteps->vozContentInfo()->width(), 324);
    EXPECT_EQ(chooser->title(), "收货地址");
    EXPECT_EQ(chooser->selectDelegate(), static_cast<QDXCreateOrderSelectDelegate*>(screen.get()));

    chooseAddress();
    EXPECT_EQ(orderSteps->vozViewController(), screen);
    window->layoutIfNeeded();
    // The row shows the full name with province, city and area, and the street line as its detail
    // text.
    EXPECT_EQ(addressRowText(), "张三 浙江杭州西湖区 | 文三路-1号");
}

TEST_F(FillOrderTest, OrderParametersAndTheItineraryAddress) {
    struct Case {
        const char* what;
        bool invoice;
        QDText city;
        std::string trafficAddress;  // "" for none
    } cases[] = {
        {"no invoice", false, "杭州", ""},
        {"invoice", true, "杭州", "浙江-杭州-西湖区-文三路 1号"},
        {"invoice without a city", true, std::nullopt, "浙江--西湖区-文三路 1号"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A form that has sent its order sends no other: each case fills a form of its own.
        open();
        fillContact();
        addPassengers({adult("甲", Value(3)), child("丙")});
        // The expected passengers field is whatever the helper builds from the form's own list, so
        // it follows how the form stores passengers.
        const std::string passengers = QDFlightHelper::passengerStringFromArray(screen->passengers());
        switchInvoice(c.invoice);
        if (c.invoice) chooseAddress(c.city);
        submit();
        ASSERT_TRUE(waitFor([&] { return shownHUDText().empty(); }));
        auto sent = requestsOf("order/submit");
        ASSERT_FALSE(sent.empty());
        auto form = sent.back().formItems();
        const std::map<std::string, std::string> expected{
            {"depart_date", "2026-12-20"}, {"depart_flight_id", "F100"}, {"depart_cabin_id", "C7"},
            {"depart_cabin_type", "Y"}, {"depart_cabin_class", "2"}, {"depart_seller_id", "S9"}, {"cabin_type", "Y"},
            {"depart_contact_name", "李四"}, {"depart_contact_phone", "13900000000"}, {"token", "page-test-sid"},
            {"depart_passengers", passengers}};
        for (const auto& [key, value] : expected) EXPECT_EQ(form[key], value) << key;
        // Neither sp_id nor op_id was in the flight information, so neither field is sent.
        EXPECT_EQ(form.count("depart_sp_id") + form.count("depart_op_id"), 0u);
        if (c.trafficAddress.empty()) {
            // rfind with position 0 matches only at the start, so this checks that no field begins
            // with "traffic_".
            for (const auto& [key, value] : form) EXPECT_NE(key.rfind("traffic_", 0), 0u) << key;
        } else {
            // The street's hyphen becomes a blank, and the parts are joined with hyphens. Without
            // a city, its place stays empty between two hyphens.
            EXPECT_EQ(form["traffic_address"], c.trafficAddress);
            EXPECT_EQ(form["traffic_address_id"], "88");
            EXPECT_EQ(form["traffic_phone"], "13800000000");
            EXPECT_EQ(form["traffic_postcode"], "310000");
            EXPECT_EQ(form["traffic_receiver"], "张三");
        }
    }
}

TEST_F(FillOrderTest, TheHUDShowsWhileTheOrderIsSent) {
    // The submission never answers, so the HUD stays up long enough to be read.
    reply("order/submit", TestHTTPResponse::stall());
    open();
    fillContact();
    addPassengers({adult("甲")});
    submit();
    ASSERT_TRUE(pumpUntil([&] { return requestsTo("order/submit") > 0; }));
    EXPECT_EQ(shownHUDText(), "提交订单中");
}

TEST_F(FillOrderTest, ACreatedOrderGoesToThePaymentOnTheOrderSteps) {
    // The cashier's page comes from the loopback server: a host that does not resolve would
    // make the page's own failure alert race the check below.
    Configuration::setOverride("serviceClient.paymentSiteURL", Value("http://127.0.0.1:" + std::to_string(server.port())));
    // Semicolons, commas and blanks around the ids all split into the same two ids, and a trailing
    // separator adds none. The cashier URL therefore equals VOX::batchPayURL of a and b.
    for (const char* ids : {"a;b", "a,b", " a ; b ;"}) {
        SCOPED_TRACE(ids);
        replyJSON("order/submit", std::string(R"({"status": "ok", "results": {"coinwell_ids": ")") + ids + "\"}}");
        open();
        fillContact();
        addPassengers({adult("甲")});
        submit();
        ASSERT_TRUE(pumpUntil([&] { return main->tripTradeController() != nullptr; }));
        settle();
        EXPECT_EQ(main->tripTradeController(), orderSteps);
        auto cashier = std::dynamic_pointer_cast<QDXTradeCoinwellWapController>(orderSteps->vozViewController());
        ASSERT_TRUE(cashier) << "the web cashier on the order's steps: " << orderSteps->viewControllers().size() << " "
                             << orderSteps->vozViewController()->getClass()->name;
        EXPECT_EQ(cashier->url(), VOX::batchPayURL({"a", "b"}));
        EXPECT_EQ(orderAlertTexts(), std::vector<std::string>{});
        EXPECT_EQ(shownHUDText(), "");
        // Clearing the trip steps, popping the portal and resetting the coinwell state give the
        // next case a clean main screen.
        main->trips.reset();
        main->portal->popViewController();
        settle();
        QDXCoinwellUtility::resetForTesting();
    }
}

TEST_F(FillOrderTest, OnceTheOrderExistsATapPaysForItAgainAndCreatesNothing) {
    Configuration::setOverride("serviceClient.paymentSiteURL", Value("http://127.0.0.1:" + std::to_string(server.port())));
    replyJSON("order/submit", R"({"status": "ok", "results": {"coinwell_ids": "F7000001"}})");
    open();
    fillContact();
    addPassengers({adult("甲")});
    // A second confirmation before the answer (the HUD covers the button) sends nothing.
    submit();
    // confirmOrder is called directly, bypassing the button the HUD covers.
    screen->confirmOrder(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return main->tripTradeController() != nullptr; }));
    // Any second submission would now return another id, so the single request and the
    // createdOrderIds check below show that no second order was made.
    replyJSON("order/submit", R"({"status": "ok", "results": {"coinwell_ids": "F7000002"}})");
    settle();
    EXPECT_EQ(requestsTo("order/submit"), 1u) << "one order for two taps before the answer";
    auto cashier = std::dynamic_pointer_cast<QDXTradeCoinwellWapController>(orderSteps->vozViewController());
    ASSERT_TRUE(cashier);
    const auto paidAt = cashier->url();

    // The buyer leaves the cashier and taps the form's button again: the same order's
    // payment opens again and no order is created.
    orderSteps->popToRootViewControllerAnimated(false);
    settle();
    ASSERT_EQ(orderSteps->vozViewController(), screen);
    submit();
    settle();
    EXPECT_EQ(requestsTo("order/submit"), 1u) << "one order in all";
    auto again = std::dynamic_pointer_cast<QDXTradeCoinwellWapController>(orderSteps->vozViewController());
    ASSERT_TRUE(again) << "the order's payment opens again";
    // A fresh cashier controller is opened, but on the same URL as the first.
    EXPECT_NE(again, cashier);
    EXPECT_EQ(again->url(), paidAt);
    EXPECT_EQ(screen->createdOrderIds(), std::vector<std::string>{"F7000001"});
    EXPECT_EQ(orderAlertTexts(), std::vector<std::string>{});
    main->trips.reset();
    main->portal->popViewController();
    settle();
    QDXCoinwellUtility::resetForTesting();
}

// Paid is paid: once the order list tells the created order paid, the form offers no second
// payment. Whether the buyer leaves the cashier after paying or taps 提交订单 again, the form
// says "订单已付款", its button is off, and "机票订单" opens in its place.
TEST_F(FillOrderTest, APaidOrderSaysSoAndOpensTheOrderListInsteadOfAnotherPayment) {
    Configuration::setOverride("serviceClient.paymentSiteURL", Value("http://127.0.0.1:" + std::to_string(server.port())));
    const std::string paidAlert = std::string(QDFlightFillOrderViewController::kPaidTitle) + " / " +
                                  QDFlightFillOrderViewController::kPaidMessage + " / " +
                                  QDFlightFillOrderViewController::kPaidButton;
    // Builds an order list in which order 7000001 has the given status. Status 1 leaves the form
    // unpaid and status 3 makes it paid, as the checks below show.
    auto listReply = [](const char* status) {
        return std::string(R"({"status": "ok", "results": {"next_page": false, "orders": [{"id": 7000002, "status": 1},
            {"id": 7000001, "status": )") + status + "}]}}";
    };
    for (const bool leaveByTap : {false, true}) {
        SCOPED_TRACE(leaveByTap ? "tap again" : "cashier left");
        replyJSON("order/submit", R"({"status": "ok", "results": {"coinwell_ids": "F7000001", "order_id": "7000001"}})");
        replyJSON("orders", listReply("1"));
        open();
        fillContact();
        addPassengers({adult("甲")});
        submit();
        ASSERT_TRUE(pumpUntil([&] { return std::dynamic_pointer_cast<QDXTradeCoinwellWapController>(orderSteps->vozViewController()) != nullptr; }));
        settle();
        // Counts are taken once the cashier is up, so later requests can be told apart.
        const size_t asked = requestsTo("orders"), submitted = requestsTo("order/submit");

        // Not paid yet: leaving the cashier changes nothing, and a tap pays again.
        orderSteps->popToRootViewControllerAnimated(true);
        settle();
        EXPECT_TRUE(pumpUntil([&] { return requestsTo("orders") > asked; }))
            << "the order's state is asked once the cashier has gone";
        settle();
        EXPECT_EQ(orderAlertTexts(), std::vector<std::string>{});
        EXPECT_FALSE(screen->orderPaid());
        if (leaveByTap) {
            submit();
            ASSERT_TRUE(pumpUntil([&] { return std::dynamic_pointer_cast<QDXTradeCoinwellWapController>(orderSteps->vozViewController()) != nullptr; }));
            settle();
            orderSteps->popToRootViewControllerAnimated(false);
            // The reply turns to paid only after the cashier has been left. The short settle stops
            // before the refresh that follows the hand-off, so the tap itself has to find the paid
            // state.
            replyJSON("orders", listReply("3"));
            settle(0.2);  // before the hand-off's refresh
            submit();
        } else {
            submit();
            ASSERT_TRUE(pumpUntil([&] { return std::dynamic_pointer_cast<QDXTradeCoinwellWapController>(orderSteps->vozViewController()) != nullptr; }));
            settle();
            // Here the reply turns to paid while the cashier is still shown, so the refresh after
            // leaving it finds the order paid.
            replyJSON("orders", listReply("3"));
            orderSteps->popToRootViewControllerAnimated(true);
        }
        // Once the order is paid, the alert shows once and the submit button is disabled. No
        // further order is submitted, and the order list's steps replace the order steps on the
        // portal.
        ASSERT_TRUE(waitFor([&] { return screen->orderPaid(); }));
        settle();
        EXPECT_EQ(orderAlertTexts(), std::vector<std::string>{paidAlert});
        EXPECT_FALSE(screen->submitButton()->isEnabled());
        EXPECT_EQ(requestsTo("order/submit"), submitted);
        auto listSteps = std::dynamic_pointer_cast<QDStepNavigationController>(portalTop());
        ASSERT_TRUE(listSteps);
        EXPECT_TRUE(std::dynamic_pointer_cast<QDFlightOrderViewController>(listSteps->rootViewController()))
            << "机票订单 opens";
        for (const auto& under : main->portal->viewControllers()) EXPECT_NE(under, orderSteps) << "in place of the form";
        main->portal->popViewController();
        main->trips.reset();
        settle();
        // Any remaining alerts are answered by their first button, so none carries over into the
        // next case.
        for (const auto& alert : UIAlertView::visibleAlerts()) alert->pressButtonAtIndex(0);
        UIAlertView::resetForTesting();
        QDXCoinwellUtility::resetForTesting();
    }
}

TEST_F(FillOrderTest, ASellerThatConfirmsFirstGetsTheReminderAndNoCashier) {
    Value info = sampleFlightInfo();
    // With paytype 2 the order is submitted, but the buyer only gets a reminder to pay later. No
    // cashier opens, the trip settings stay 0 and no HUD remains.
    info.setObjectForKey(Value(2), "paytype");
    open(info);
    fillContact();
    addPassengers({adult("甲")});
    submit();
    ASSERT_TRUE(pumpUntil([&] { return !alertTexts().empty(); }));
    settle();
    EXPECT_EQ(alertTexts(), std::vector<std::string>{
                                "机票特别提醒 / 收到商家通知后请到“我的订单-机票订单”中完成付款，申请期间一小时内请保持手机畅通！ / 我知道了"});
    EXPECT_EQ(main->tripSettings, 0);
    EXPECT_EQ(orderSteps->vozViewController(), screen);
    EXPECT_EQ(shownHUDText(), "");
}

TEST_F(FillOrderTest, FailuresOfPricesAreToldAndCloseTheOrderAndOfTheOrderKeepTheForm) {
    // The connection is closed without an answer, which brings the network alert and closes the
    // order.
    reply("detail", TestHTTPResponse::closeConnection());
    screen = makeScreen();
    openOnPortal(screen, sampleFlightInfo());
    ASSERT_TRUE(pumpUntil([&] { return !alertTexts().empty(); }));
    settle();
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"温馨提示 / 亲，请检查网络连接状态 / 确定"});
    EXPECT_NE(portalTop(), orderSteps) << "the order is closed";

    // Prices that cannot be read (a gateway's error page, a list nested deep where a price
    // belongs, values of another type) are told in the message table's words, never closed in
    // silence; the fare's 在线支付 opens the form again.
    std::string deep = "1000";
    // Wraps the price in 400 levels of brackets.
    for (int i = 0; i < 400; ++i) deep = "[" + deep + "]";
    // Every reply here comes with status 200 and a JSON content type, so only the body makes it
    // unreadable.
    for (const std::string& damaged : {
             std::string("<html><body><h1>502 Bad Gateway</h1></body></html>"),
             R"({"status": "ok", "results": {"ticket_prices": [{"type": 0, "price": )" + deep + "}]}}",
             std::string(R"({"status": 7, "results": {"ticket_prices": []}})"),
             std::string(R"({"status": "ok", "results": [1, 2]})"),
             std::string(R"({"status": "ok", "results": {"ticket_prices": "1000"}})"),
             std::string(R"({"status": "ok", "results": {"ticket_prices": [1000]}})"),
         }) {
        SCOPED_TRACE(damaged.substr(0, 80));
        UIAlertView::resetForTesting();
        reply("detail", TestHTTPResponse::text(damaged, 200, "application/json"));
        screen = makeScreen();
        openOnPortal(screen, sampleFlightInfo());
        ASSERT_TRUE(pumpUntil([&] { return !alertTexts().empty(); }));
        settle();
        EXPECT_EQ(alertTexts(), std::vector<std::string>{"温馨提示 / 服务暂时不可用，请稍后再试 / OK"});
        EXPECT_NE(portalTop(), orderSteps) << "the order is closed";
    }

    UIAlertView::resetForTesting();
    replyJSON("detail", kPricesReply);
    // A failed submission keeps the order open with its passengers and contact intact, and the HUD
    // is gone.
    reply("order/submit", TestHTTPResponse::closeConnection());
    open();
    fillContact();
    addPassengers({adult("甲")});
    submit();
    ASSERT_TRUE(pumpUntil([&] { return !alertTexts().empty(); }));
    settle();
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"温馨提示 / 亲，请检查网络连接状态 / 确定"});
    EXPECT_EQ(portalTop(), orderSteps);
    EXPECT_EQ(screen->passengers().count(), 1u);
    EXPECT_EQ(screen->contactNameField()->text(), "李四");
    EXPECT_EQ(shownHUDText(), "");

    // Answered with a gateway's error page (no reply to read): the failure is told, the form
    // stays, and it is submitted again.
    for (const int status : {502, 200}) {
        // An HTML body under status 502 and under status 200 both count as failures. sent + 1
        // shows that each tap reached the server.
        SCOPED_TRACE(status);
        UIAlertView::resetForTesting();
        reply("order/submit", TestHTTPResponse::text("<html><body><h1>502 Bad Gateway</h1></body></html>", status,
                                                     "text/html; charset=utf-8"));
        const size_t sent = requestsOf("order/submit").size();
        submit();
        ASSERT_TRUE(pumpUntil([&] { return !alertTexts().empty(); }));
        settle();
        EXPECT_EQ(alertTexts(), std::vector<std::string>{"温馨提示 / 服务暂时不可用，请稍后再试 / OK"});
        EXPECT_EQ(requestsOf("order/submit").size(), sent + 1);
        EXPECT_EQ(portalTop(), orderSteps);
        EXPECT_EQ(screen->passengers().count(), 1u);
        EXPECT_EQ(shownHUDText(), "");
    }
}

// ---------------------------------------------------------------- the detail panel

class FlightDetailPanelTest : public FlightPageTest {};

TEST_F(FlightDetailPanelTest, PriceTerminalsAndTheRowsThatMayBeMissing) {
    QDFlightDetailView panel(CGRectMake(0, 0, 320, 700));
    Value info = sampleFlightInfo();
    panel.setFlightInfo(info);
    // 1000 + 50 + 120 is shown as 1170, and the departure terminal "T-2" appears as "T2" after the
    // airport name.
    EXPECT_EQ(panel.priceLabel()->text(), "价格：￥1170");
    EXPECT_EQ(panel.priceDetailLabel()->text(), "(含机票￥1000+机建费￥50+燃油￥120)");
    EXPECT_EQ(panel.departairPortLable()->text(), "首都机场T2");
    EXPECT_EQ(panel.timeLabel()->text(), "08:00      10:10");
    EXPECT_FALSE(panel.cabinClassLabel()->isHidden());
    EXPECT_EQ(panel.cabinClassLabel()->text(), "舱位等级：经济舱");
    EXPECT_TRUE(panel.tuigaiqianLabel()->isHidden()) << "no rules yet";
    EXPECT_TRUE(panel.specialLabel()->isHidden());
    // The positions of the rows below are measured from the class label's top.
    const double classTop = panel.cabinClassLabel()->frame().origin.y;

    // Each optional row shown moves the agent label 34 further down from the class label's top.
    // The class row alone gives +34, adding a known share row gives +68, and with class 3 the
    // class row hides and the agent label takes its place. A share of an unknown airline shows no
    // share row, and a missing terminal leaves the airport name bare.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, Value>> changes;
        bool classShown, shareShown;
        double agentTop;
        std::string arrivalAirport;
    } cases[] = {
        {"no terminal", {{"arrive_airport_terminal", Value()}}, true, false, classTop + 34, "虹桥机场"},
        {"class 3", {{"cabin_class", 3}}, false, false, classTop, "虹桥机场T2"},
        {"known share", {{"share", "MU5101"}}, true, true, classTop + 68, "虹桥机场T2"},
        {"share of an unknown airline", {{"share", "ZZ5101"}}, true, false, classTop + 34, "虹桥机场T2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A deep copy, so each case changes only its own copy and info stays intact.
        Value changed = info.deepCopy();
        for (const auto& [key, value] : c.changes)
            value.isNil() ? changed.removeObjectForKey(key) : changed.setObjectForKey(value, key);
        panel.setFlightInfo(changed);
        EXPECT_EQ(!panel.cabinClassLabel()->isHidden(), c.classShown);
        EXPECT_EQ(!panel.shareLabel()->isHidden(), c.shareShown);
        EXPECT_DOUBLE_EQ(panel.agentLabel()->frame().origin.y, c.agentTop);
        EXPECT_EQ(panel.arriveairPortLable()->text(), c.arrivalAirport);
        if (c.shareShown) {
            EXPECT_EQ(panel.shareLabel()->text(), "共享信息：与东航MU5101共享航班");
        }
    }
}

}  // namespace

// A person types the contact: the form scrolls past the passengers while a contact field
// edits, and once the keyboard has gone it stands where it stood, so the next tap lands in the
// field drawn under it (a form left past its end jumped back under the finger).
TEST_F(FillOrderTest, TheFormReturnsWhenTheKeyboardGoesAndTapsLandWhereAimed) {
    open();
    addPassengers({adult("甲")});
    window->layoutIfNeeded();
    auto table = screen->fillInfoTableView();
    auto name = screen->contactNameField(), phone = screen->contactPhoneField();
    auto keyboard = UIKeyboard::sharedKeyboard();
    ASSERT_DOUBLE_EQ(table->contentOffset().y, 0);

    ASSERT_TRUE(UITouchInjector::tap(name));
    settle();
    EXPECT_TRUE(name->isFirstResponder());
    // One passenger row of 44 plus 20 gives 64.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 44 + 20) << "past the passengers while it edits";
    ASSERT_TRUE(keyboard->typeText("李四"));
    ASSERT_TRUE(keyboard->pressDismissKey());
    settle();
    EXPECT_FALSE(keyboard->isVisible());
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 0) << "back where it was";

    ASSERT_TRUE(UITouchInjector::tap(phone));
    settle();
    EXPECT_TRUE(phone->isFirstResponder()) << "the tap aimed at the phone lands in the phone field";
    ASSERT_TRUE(keyboard->typeText("13900000000"));
    // From the phone straight to the name: the form stays past the passengers meanwhile.
    ASSERT_TRUE(UITouchInjector::tap(name));
    settle();
    EXPECT_TRUE(name->isFirstResponder());
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 44 + 20);
    ASSERT_TRUE(keyboard->pressDismissKey());
    settle();
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(name->text(), "李四");
    EXPECT_EQ(phone->text(), "13900000000");
}
