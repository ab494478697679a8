// The e-card confirmation screens: their rows and headers, the game's choices with the
// server list of the chosen area, and the order with its hand-off to the payment kit.
#include <gtest/gtest.h>

#include "ChargeScreenTestSupport.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Libraries/QDXScreens/Charge/QDEcardInfoTableViewDelegate.h"
#include "Libraries/QDXScreens/Charge/QDXGameEcardInfoViewController.h"
#include "Libraries/QDXScreens/Charge/QDXMobileEcardInfoViewController.h"
#include "Libraries/QDXScreens/Charge/QDXQQEcardInfoViewController.h"
#include "Platform/TableFramework/DataSources/SectionedDataSource.h"
#include "Platform/TableFramework/Items/TableCaptionItem.h"
#include "Platform/TableFramework/Items/TableControlItem.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

using namespace charge_screen_test;

namespace {

constexpr const char* kEcardGameCard =
    R"({"itemId":"g-1","brandId":"b-9","name":"魔兽点卡","price":"30.00","sellerNick":"游戏店","needZwAccount":"true",)"
    R"("skuInfo":[{"name":"包月","skuId":"s-1"},{"name":"计点","skuId":"s-2"}]})";
// The server picker shows these two sections. Choosing row 1 gives 网通一服.
constexpr const char* kEcardServers = R"({"sections":[{"id":"v1","name":"电信一服"},{"id":"v2","name":"网通一服"}]})";

template <class T>
std::shared_ptr<T> ecardRecord(const char* json) {
    // The JSON text is parsed and then built into a model of type T.
    return QDModel::modelWithJSON<T>(test_support::json(json));
}

class EcardInfo : public ChargeScreenTest {
public:
    // Shows the screen over a voz-up form of the kind.
    void showOver(int kind, const std::shared_ptr<QDStylizeMTViewController>& screen) {
        // Kind 1 loads the phone catalogue and other kinds the category one, so the form under the
        // screen loads as it would for its kind.
        showForm(kind, gatewayAnswer(kind == 1 ? kPhoneCatalogue : kCategoryCatalogue));
        // The screen goes on as the second panel, above the form.
        steps->pushViewControllerAnimated(screen, true);
        settle();
        screen->tableView()->layoutIfNeeded();
    }

    std::shared_ptr<QDXGameEcardInfoViewController> game(const char* card,
                                                         const char* areas = R"([{"id":"a1","name":"一区"},{"id":"a2","name":"二区"}])") {
        std::vector<std::shared_ptr<QDGameSectionInfo>> sections;
        const Value list = test_support::json(areas);
        // An areas text that is not an array, or "[]", gives no sections. The bare game case uses
        // this to show no area row.
        if (list.isArray())
            for (const auto& area : *list.arrayPtr()) sections.push_back(QDModel::modelWithJSON<QDGameSectionInfo>(area));
        // The type, account, category name and face name passed here reappear as the rows "充值账号",
        // "游戏名称" and "充值金额".
        return QDXGameEcardInfoViewController::initWithTypeGameQQEcardGameSectionAccountStringAccountCatNameAccountFaceName(
            "2", ecardRecord<QDGameQQEcard>(card), sections, "player", "魔兽世界", "30点");
    }

    // "caption text" of every row of a section ("caption [control]" for a control row).
    static std::vector<std::string> rowsOf(QDStylizeMTViewController& screen, size_t section) {
        std::vector<std::string> rows;
        auto source = std::dynamic_pointer_cast<SectionedDataSource>(screen.dataSource());
        // A screen without a SectionedDataSource, or a section out of range, gives an empty list.
        // The comparison then fails with a readable difference.
        if (!source || section >= source->items().size()) return rows;
        for (const auto& object : source->items()[section]) {
            // A control row reads as its caption plus "[control]". Rows of neither item type are
            // left out of the list.
            if (auto control = std::dynamic_pointer_cast<TableControlItem>(object))
                rows.push_back(control->caption() + " [control]");
            else if (auto caption = std::dynamic_pointer_cast<TableCaptionItem>(object))
                rows.push_back(caption->caption() + " " + caption->text());
        }
        return rows;
    }
};

}  // namespace

TEST_F(EcardInfo, EachScreenShowsItsRowsUnderTheTwoHeaders) {
    using Rows = std::vector<std::string>;
    const struct {
        const char* name;
        int kind;
        std::function<std::shared_ptr<QDStylizeMTViewController>(EcardInfo&)> make;
        Rows first, second;
        const char* title;
        const char* loading;
    } cases[] = {
        {"phone", 1,
         [](EcardInfo&) {
             return QDXMobileEcardInfoViewController::initWithTypeMobileEcardAccountStringFaceValue(
                 "1", ecardRecord<QDMobileEcard>(R"({"itemId":"m-1","price":"49.50","sellerNick":"话费店","areaAndCatName":"浙江移动"})"),
                 "13800000000", "50元");
         },
         {"充值号码: 13800000000", "归属地: 浙江移动", "充值金额: 50元"}, {"趣达价: 49.50元", "商家名称: 话费店"},
         "charge_title_mobile", "正在为手机充值下单..."},
        {"QQ", 3,
         [](EcardInfo&) {
             return QDXQQEcardInfoViewController::initWithTypeGameQQEcardAccountStringAccountCatNameAccountFaceName(
                 "3", ecardRecord<QDGameQQEcard>(R"({"itemId":"q-1","name":"QQ币","price":"9.80","sellerNick":"Q店"})"),
                 "10001", "Q币", "10个");
         },
         {"QQ号码: 10001", "充值类型: Q币", "充值面额: 10个"}, {"趣达价: 9.80", "宝贝名称: QQ币", "商家名称: Q店"},
         "charge_title_qq", "正在为QQ充值下单..."},
        {"game with pass, SKUs and areas", 2, [](EcardInfo& t) { return t.game(kEcardGameCard); },
         {"战网通行证: [control]", "游戏名称: 魔兽世界", "充值账号: player", "充值金额: 30点", "充值类型: 请选择",
          "游戏分区: 请选择"},
         {"趣达价: 30.00", "宝贝名称: 魔兽点卡", "商家名称: 游戏店"}, "charge_title_game", "正在为游戏充值下单..."},
        {"bare game", 2, [](EcardInfo& t) { return t.game(R"({"itemId":"g-2","name":"点卡","price":"5"})", "[]"); },
         {"游戏名称: 魔兽世界", "充值账号: player", "充值金额: 30点"}, {"趣达价: 5", "宝贝名称: 点卡", "商家名称: "},
         "charge_title_game", "正在为游戏充值下单..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // make gets the fixture so that the game cases can call game().
        auto screen = c.make(*this);
        showOver(c.kind, screen);
        EXPECT_EQ(rowsOf(*screen, 0), c.first);
        EXPECT_EQ(rowsOf(*screen, 1), c.second);
        EXPECT_EQ(screen->titleImageName(), c.title);
        EXPECT_EQ(screen->modelLoadingText(), c.loading);
        EXPECT_EQ(screen->confrmButtonTitle(), "确认充值");
        EXPECT_EQ(screen->dataSource()->tableViewTitleForHeaderInSection(screen->tableView().get(), 0), "充值信息");
        auto header = screen->tableView()->delegate()->tableViewViewForHeaderInSection(screen->tableView().get(), 1);
        ASSERT_TRUE(header);
        // The second section's header view is 392 by 32, and the table gives that header the same
        // 32 points.
        EXPECT_EQ(header->frame(), CGRectMake(0, 0, 392, 32));
        EXPECT_DOUBLE_EQ(screen->tableView()->rectForHeaderInSection(1).size.height, 32);
        // Only the first three cases are rendered to images.
        if (std::string(c.name) != "bare game")
            RenderedView(*screen->view()).save(std::string("EcardInfo_") + (c.kind == 1 ? "phone" : c.kind == 3 ? "qq" : "game"));
        // Each case tears down and rebuilds the fixture, so the next screen starts over a fresh
        // form and gateway.
        TearDown();
        SetUp();
    }
}

TEST_F(EcardInfo, GameChoicesAreCheckedInOrderAndTheAreaBringsItsServers) {
    QDPrefsHelper::setCoinwellSecurityEnabled(true);
    auto screen = game(kEcardGameCard);
    showOver(2, screen);
    // With the pass row first, the rows run pass, game, account, amount, type and area. Type is
    // therefore at 4 and area at 5, and with no server row yet secItemIndex is -1.
    const int sku = screen->skuItemIndex(), area = screen->fstItemIndex();
    EXPECT_EQ(sku, 4);
    EXPECT_EQ(area, 5);
    EXPECT_EQ(screen->secItemIndex(), -1);

    tapConfirmOf(*screen);
    EXPECT_EQ(prompt(*screen), "请输入战网通行证");
    screen->zwTextField()->setText("pass-1");
    tapConfirmOf(*screen);
    EXPECT_EQ(prompt(*screen), "请选择充值类型");
    tapRowOf(*screen, 0, sku);
    EXPECT_EQ(screen->pickerType(), QDXGameEcardInfoViewController::kSkuPicker);
    EXPECT_EQ(screen->pickViewController()->titlesArray(), (std::vector<std::string>{"包月", "计点"}));
    pickRowOf(*screen, 1);
    EXPECT_EQ(rowsOf(*screen, 0)[size_t(sku)], "充值类型: 计点");
    tapConfirmOf(*screen);
    EXPECT_EQ(prompt(*screen), "请选择游戏分区");
    EXPECT_EQ(requestsOf(QDChargeCreateOrderModel::kMethod), 0u);

    // An area asks for its servers, which bring the server row.
    serveInTurn(QDChargeGetSecSectionsModel::kMethod, {gatewayAnswer(kEcardServers)});
    tapRowOf(*screen, 0, area);
    EXPECT_EQ(screen->pickViewController()->titlesArray(), (std::vector<std::string>{"一区", "二区"}));
    pickRowOf(*screen, 0);
    runUntil([&] { return screen->secItemIndex() >= 0; });
    screen->tableView()->layoutIfNeeded();
    Value asked = lastSentDataOf(QDChargeGetSecSectionsModel::kMethod);
    EXPECT_EQ(asked["brandId"].stringValue(), "b-9");
    // The request carries the card's brandId and the id of the picked area, row 0, which is a1.
    EXPECT_EQ(asked["fstSectionId"].stringValue(), "a1");
    // The server row is appended after the area row, at index 6, giving seven rows.
    EXPECT_EQ(screen->secItemIndex(), 6);
    EXPECT_EQ(rowsOf(*screen, 0).back(), "游戏服务器: 请选择");
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 7);
    tapConfirmOf(*screen);
    EXPECT_EQ(prompt(*screen), "请选择游戏服务器");
    tapRowOf(*screen, 0, 6);
    pickRowOf(*screen, 1);
    EXPECT_EQ(rowsOf(*screen, 0).back(), "游戏服务器: 网通一服");
    RenderedView(*screen->view()).save("EcardInfo_gameChosen");

    // Another area resets the server row; an area without servers takes it away.
    auto noServers = serveHeld(QDChargeGetSecSectionsModel::kMethod, gatewayAnswer(R"({"sections":[]})"));
    tapRowOf(*screen, 0, area);
    pickRowOf(*screen, 1);
    EXPECT_EQ(rowsOf(*screen, 0).back(), "游戏服务器: 请选择");
    // Changing the area clears the chosen server id at once, before any answer.
    EXPECT_FALSE(screen->secSectionId());
    noServers->open();
    // An empty sections answer removes the server row, leaving six rows.
    runUntil([&] { return screen->secItemIndex() < 0; });
    screen->tableView()->layoutIfNeeded();
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 6);

    // The order carries the current choices.
    serveInTurn(QDChargeCreateOrderModel::kMethod, {gatewayAnswer(R"({"tradeNo":"T-9"})")});
    tapConfirmOf(*screen);
    // A created order pops the screen, leaving only the form in the steps.
    runUntil([&] { return steps->viewControllers().size() == 1; });
    ASSERT_EQ(requestsOf(QDChargeCreateOrderModel::kMethod), 1u);
    Value order = lastSentDataOf(QDChargeCreateOrderModel::kMethod);
    EXPECT_EQ(order["type"].stringValue(), "2");
    EXPECT_EQ(order["account"].stringValue(), "player");
    EXPECT_EQ(order["itemId"].stringValue(), "g-1");
    // The order sends s-2 for SKU row 1 and a2 for area row 1. It sends no secSectionId, since
    // that row was taken away.
    EXPECT_EQ(order["skuId"].stringValue(), "s-2");
    EXPECT_EQ(order["fstSectionId"].stringValue(), "a2");
    EXPECT_FALSE(order["secSectionId"]);
    EXPECT_EQ(order["zwAccount"].stringValue(), "pass-1");
}

// Confirm's warning of a missing choice goes once that choice is made (the pass once its field
// ends editing with text); choosing something else leaves it standing.
TEST_F(EcardInfo, AGameChoiceWarningGoesOnceItsChoiceIsMade) {
    using Step = std::function<void(QDXGameEcardInfoViewController&)>;
    // The field goes through focus, text and resign, because the pass warning clears only when
    // editing ends with text.
    auto typePass = [](QDXGameEcardInfoViewController& screen) {
        screen.zwTextField()->becomeFirstResponder();
        screen.zwTextField()->setText("pass-1");
        screen.zwTextField()->resignFirstResponder();
    };
    // Each step taps a row and picks a choice. It then waits for any server request to finish, so
    // the row count is settled before the prompt is read.
    auto pick = [this](int64_t row, int choice) {
        return [this, row, choice](QDXGameEcardInfoViewController& screen) {
            tapRowOf(screen, 0, row);
            pickRowOf(screen, choice);
            runUntil([&] { return !screen.secSectionsModel() || !screen.secSectionsModel()->isLoading(); });
            screen.tableView()->layoutIfNeeded();
        };
    };
    // The row indices 4, 5 and 6 follow the layout checked in
    // GameChoicesAreCheckedInOrderAndTheAreaBringsItsServers. The server pick takes row 1.
    const Step sku = pick(4, 0), area = pick(5, 0), server = pick(6, 1);
    const struct {
        const char* name;
        std::vector<Step> before;  // made before confirm
        const char* warning;
        Step choose;
        bool stays;
    } cases[] = {
        {"pass", {}, "请输入战网通行证", typePass, false},
        {"type", {typePass}, "请选择充值类型", sku, false},
        {"area", {typePass, sku}, "请选择游戏分区", area, false},
        {"server", {typePass, sku, area}, "请选择游戏服务器", server, false},
        {"type warned, area chosen", {typePass}, "请选择充值类型", area, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDPrefsHelper::setCoinwellSecurityEnabled(true);
        // Server sections are queued for every case, but only the steps that pick an area use
        // them.
        serveInTurn(QDChargeGetSecSectionsModel::kMethod, {gatewayAnswer(kEcardServers)});
        auto screen = game(kEcardGameCard);
        showOver(2, screen);
        // The choices made before confirm leave exactly one check unmet, so confirm shows that
        // case's warning.
        for (const auto& step : c.before) step(*screen);
        tapConfirmOf(*screen);
        EXPECT_EQ(prompt(*screen), c.warning);
        c.choose(*screen);
        EXPECT_EQ(prompt(*screen), c.stays ? c.warning : "");
        // The prompt's image stays shown only while its warning stands.
        EXPECT_EQ(screen->userPromptView()->imageView()->isHidden(), !c.stays);
        // No case sends an order, since confirm is tapped only before the last choice is made.
        EXPECT_EQ(requestsOf(QDChargeCreateOrderModel::kMethod), 0u);
        TearDown();
        SetUp();
    }
}

// The game's choices bring rows until they outgrow the card's table: "确认充值" then stands under
// them at the card's bottom, drawn and tapped where it is without a scroll; the rows scroll above it.
TEST_F(EcardInfo, TheConfirmButtonStaysOnTheCardWhateverRowsTheChoicesBring) {
    auto screen = game(kEcardGameCard);
    showOver(2, screen);
    // The card is taken to be the title image's superview. Its frame is the bound the button must
    // stay within.
    auto card = screen->titleImageView()->superview();
    ASSERT_TRUE(card);
    auto footer = screen->confirmFooterView();
    ASSERT_TRUE(footer);
    auto button = footer->subviews().front();
    // Where the person sees the button: inside the card and inside the table's shown part or under it.
    auto buttonOnCard = [&] {
        screen->view()->layoutIfNeeded();
        const CGRect shown = button->convertRectToView(button->bounds(), screen->view().get());
        const CGRect table = screen->tableView()->frame();
        // While the footer sits in the table, the button must also end above the table's bottom,
        // so it is visible without scrolling.
        const bool inTable = footer->superviewPointer() == screen->tableView().get();
        return CGRectContainsRect(card->frame(), shown) &&
               (!inTable || CGRectGetMaxY(shown) <= CGRectGetMaxY(table));
    };
    // Unlike tapConfirmOf, this taps without scrolling, so the button has to be hit where it is
    // drawn.
    auto tapButtonWhereItIs = [&] {
        const CGRect r = button->convertRectToView(button->bounds(), window.get());
        UITouchInjector::tapAt(window, CGPointMake(CGRectGetMidX(r), CGRectGetMidY(r)));
        settle();
        layOut();
    };
    // With six rows, the footer can still be inside the table.
    EXPECT_TRUE(buttonOnCard()) << "pass, game, account, amount, type and area";

    screen->zwTextField()->setText("pass-1");
    tapRowOf(*screen, 0, screen->skuItemIndex());
    pickRowOf(*screen, 0);
    serveInTurn(QDChargeGetSecSectionsModel::kMethod, {gatewayAnswer(kEcardServers)});
    tapRowOf(*screen, 0, screen->fstItemIndex());
    pickRowOf(*screen, 0);
    runUntil([&] { return screen->secItemIndex() >= 0; });
    layOut();
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 7);
    // Ten rows and two headers no longer leave the footer room in the table.
    EXPECT_NE(footer->superviewPointer(), screen->tableView().get());
    EXPECT_TRUE(buttonOnCard()) << "with the server row";
    // The table's bottom edge meets the footer's top, so the rows cannot cover the button.
    EXPECT_EQ(CGRectGetMaxY(screen->tableView()->frame()), footer->frame().origin.y) << "the rows end above it";
    {
        RenderedView shot(*screen->view());
        shot.save("EcardInfo_confirmOnCard");
        const CGRect r = button->convertRectToView(button->bounds(), screen->view().get());
        // This samples a point 60 points left of the button's centre and compares it with card
        // background 4 points below the button. The two must not fall within 30 of each other by
        // pixelNear.
        const CGPixel drawn = shot.at(CGRectGetMidX(r) - 60, CGRectGetMidY(r));  // beside the title
        const CGPixel cardWhite = shot.at(CGRectGetMidX(r) - 60, CGRectGetMaxY(r) + 4);
        EXPECT_FALSE(pixelNear(drawn, cardWhite, 30)) << "the button's picture is drawn on the card";
    }
    // Tapped where it shows, it asks for the server.
    tapButtonWhereItIs();
    // Tapped in place, the button reaches the server check.
    EXPECT_EQ(prompt(*screen), "请选择游戏服务器");
    // The picker opens clear of it.
    tapRowOf(*screen, 0, screen->secItemIndex());
    ASSERT_TRUE(screen->PickViewOnView());
    const CGRect picker = screen->pickViewController()->view()->frame();
    // The server picker's frame must not overlap the button's rect in the screen view.
    EXPECT_FALSE(CGRectIntersectsRect(picker, button->convertRectToView(button->bounds(), screen->view().get())));
    pickRowOf(*screen, 0);

    // An area without servers takes the row away: the button goes back under the rows.
    serveInTurn(QDChargeGetSecSectionsModel::kMethod, {gatewayAnswer(R"({"sections":[]})")});
    tapRowOf(*screen, 0, screen->fstItemIndex());
    pickRowOf(*screen, 1);
    runUntil([&] { return screen->secItemIndex() < 0; });
    layOut();
    EXPECT_TRUE(buttonOnCard()) << "without the server row";
}

TEST_F(EcardInfo, ACreatedOrderGoesToThePaymentKitAndAFailedOneCanBeSentAgain) {
    QDPrefsHelper::setCoinwellSecurityEnabled(true);
    auto screen = QDXQQEcardInfoViewController::initWithTypeGameQQEcardAccountStringAccountCatNameAccountFaceName(
        "3", ecardRecord<QDGameQQEcard>(R"({"itemId":"q-1","name":"QQ币","price":"9.80"})"), "10001", "Q币", "10个");
    showOver(3, screen);

    // The refusal's text after "::" becomes the prompt.
    serveInTurn(QDChargeCreateOrderModel::kMethod, {gatewayAnswer("{}", "FAIL_BIZ_BUSY::下单失败")});
    tapConfirmOf(*screen);
    // The wait needs both the request and the end of the running order, so the failure has been
    // handled.
    runUntil([&] { return requestsOf(QDChargeCreateOrderModel::kMethod) == 1 && !screen->isOrderRunning(); });
    settle();
    EXPECT_EQ(prompt(*screen), "下单失败");
    EXPECT_EQ(topPanel(), screen);
    // A failed order leaves the screen on top and hands nothing to the payment kit.
    EXPECT_TRUE(kitOrders().empty());

    // A second tap while the order runs sends nothing.
    auto gate = serveHeld(QDChargeCreateOrderModel::kMethod, gatewayAnswer(R"({"tradeNo":"T-3"})"));
    tapConfirmOf(*screen);
    EXPECT_TRUE(screen->isOrderRunning());
    tapConfirmOf(*screen);
    gate->open();
    runUntil([&] { return steps->viewControllers().size() == 1; });
    settle();
    // Two requests in all, the failed one and the held one, show that the tap during the running
    // order sent nothing.
    EXPECT_EQ(requestsOf(QDChargeCreateOrderModel::kMethod), 2u);
    Value order = lastSentDataOf(QDChargeCreateOrderModel::kMethod);
    EXPECT_EQ(order["type"].stringValue(), "3");
    EXPECT_EQ(order["account"].stringValue(), "10001");
    EXPECT_EQ(order["itemId"].stringValue(), "q-1");
    auto orders = kitOrders();
    ASSERT_EQ(orders.size(), 1u);
    // The kit receives the tradeNo from the create-order answer.
    EXPECT_EQ(orders[0].second, "T-3");
    // After the hand-off, the steps go back to the form.
    EXPECT_EQ(topPanel(), charge);
}
