// What the voz-up screens' tests share: the payment hand-off's set-up (loopback gateway,
// key window in landscape, the main screen) with a step navigation of their own over
// the main screen whose root is the voz-up form of a kind, catalogues and cards to
// answer with, and taps on the form's rows, its confirm button and the picker.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Libraries/QDXScreens/Charge/QDXChargeViewController.h"
#include "Libraries/QDXScreens/Order/QDChargeCatListModel.h"
#include "Libraries/QDXScreens/Order/QDChargeCreateOrderModel.h"
#include "Libraries/QDXScreens/Order/QDChargeDataSource.h"
#include "Libraries/QDXScreens/Order/QDChargeGetSecSectionsModel.h"
#include "Libraries/QDXScreens/Order/QDGameQQEcardModel.h"
#include "Libraries/QDXScreens/Order/QDMobileEcardModel.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/TableFramework/Items/TableTextItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Coinwell/CoinwellTestSupport.h"

namespace charge_screen_test {

using gateway_test::gatewayAnswer;

// Two phone carriers, the first with five face values; two game or QQ categories.
inline constexpr const char* kPhoneCatalogue =
    R"({"catData":[{"id":"c1","name":"移动","faceValues":[{"faceName":"10元","faceVID":"v10"},)"
    R"({"faceName":"20元","faceVID":"v20"},{"faceName":"30元","faceVID":"v30"},{"faceName":"50元","faceVID":"v50"},)"
    R"({"faceName":"100元","faceVID":"v100"}]},{"id":"c2","name":"联通"}]})";
inline constexpr const char* kCategoryCatalogue =
    R"({"catData":[{"id":"k1","name":"魔兽世界","faceValues":[{"faceName":"30点","faceVID":"f30"},)"
    R"({"faceName":"60点","faceVID":"f60"}]},{"id":"k2","name":"梦幻西游","faceValues":[{"faceName":"15点","faceVID":"f15"}]}]})";
inline constexpr const char* kPhoneCard =
    R"({"itemData":{"itemId":"m-1","price":"49.50","sellerNick":"话费店","areaAndCatName":"浙江移动"}})";
inline constexpr const char* kQQCard = R"({"itemData":{"itemId":"q-1","name":"QQ币","price":"9.80","sellerNick":"Q店"}})";

class ChargeScreenTest : public coinwell_test::CoinwellTest {
protected:
    std::shared_ptr<QDStepNavigationController> steps;
    std::shared_ptr<QDXChargeViewController> charge;

    void SetUp() override {
        CoinwellTest::SetUp();
        for (int kind : {1, 2, 3})
            NSUserDefaults::standardUserDefaults()->removeObjectForKey(QDChargeDataSource::previousAccountKeyForType(kind));
    }

    void TearDown() override {
        charge.reset();
        steps.reset();
        CoinwellTest::TearDown();
    }

    // Shows the form of the kind as the root of a step navigation over the main screen and
    // runs until the catalogue's answer has arrived.
    void showForm(int kind, const std::string& catalogueAnswer) {
        serveInTurn(QDChargeCatListModel::kMethod, {catalogueAnswer});
        charge = QDXChargeViewController::init();
        charge->setType(kind);
        charge->chargeCatListModel()->addDelegate(events);
        steps = QDStepNavigationController::initWithRootViewController(charge);
        steps->view()->setFrame(mainScreen->view()->bounds());
        mainScreen->view()->addSubview(steps->view());
        UIViewControllerQDAdditions::addQdChildViewController(*mainScreen, steps);
        load([&] {
            steps->viewWillAppear(false);
            steps->viewDidAppear(false);
        });
        settle();
        layOut();
    }

    void layOut() {
        window->layoutIfNeeded();
        if (charge) charge->tableView()->layoutIfNeeded();
    }

    QDChargeDataSource& source() { return *charge->chargeDataSource(); }
    UITableView& table() { return *charge->tableView(); }
    UITextField& account() { return *source().accountTextField(); }
    std::string rowText(int row) {
        auto item = std::dynamic_pointer_cast<TableTextItem>(source().items().at(size_t(row)));
        return item ? item->text() : "(no text row)";
    }
    // What the row's cell shows as its choice (its detail label), as the person sees it.
    std::string shownText(int row) {
        auto cell = table().cellForRowAtIndexPath(NSIndexPath(0, row));
        if (!cell) return "(no cell)";
        auto detail = cell->detailTextLabel();
        return detail ? detail->text() : "(no detail)";
    }
    std::string prompt(QDStylizeMTViewController& screen) {
        auto label = screen.userPromptView()->label();
        return label->text();
    }
    std::string prompt() { return prompt(*charge); }

    // Taps the middle of a row of the screen's table.
    void tapRowOf(QDStylizeMTViewController& screen, int64_t section, int64_t row) {
        auto t = screen.tableView();
        t->layoutIfNeeded();
        const CGRect r = t->rectForRowAtIndexPath(NSIndexPath(section, row));
        t->scrollRectToVisibleAnimated(r, false);
        t->layoutIfNeeded();
        UITouchInjector::tapAt(window, t->convertPointToView(CGPointMake(CGRectGetMidX(r), CGRectGetMidY(r)), window.get()));
        settle();
        layOut();
    }
    void tapRow(int64_t row) { tapRowOf(*charge, 0, row); }

    // Taps the confirm button in the table's footer (scrolled to), or under the table.
    void tapConfirmOf(QDStylizeMTViewController& screen) {
        auto footer = screen.confirmFooterView();
        ASSERT_TRUE(footer);
        ASSERT_FALSE(footer->subviews().empty());
        auto button = footer->subviews().front();
        if (footer == screen.tableView()->tableFooterView())
            screen.tableView()->scrollRectToVisibleAnimated(footer->frame(), false);
        screen.tableView()->layoutIfNeeded();
        const CGRect r = button->convertRectToView(button->bounds(), window.get());
        UITouchInjector::tapAt(window, CGPointMake(CGRectGetMidX(r), CGRectGetMidY(r)));
        settle();
        layOut();
    }
    void tapConfirm() { tapConfirmOf(*charge); }

    // Chooses the row in the open picker and taps "完成".
    void pickRowOf(QDStylizeMTViewController& screen, int row) {
        auto picker = screen.pickViewController();
        ASSERT_TRUE(picker);
        ASSERT_TRUE(screen.PickViewOnView());
        picker->setSelectedRow(row);
        picker->confirmAction();
        settle();
        layOut();
    }
    void pickRow(int row) { pickRowOf(*charge, row); }

    size_t requestsOf(const std::string& method) { return gatewayRequests(method).size(); }
    Value sentDataOf(const std::string& method, size_t n) {
        return test_support::json(gatewayRequests(method).at(n).queryItem("data"));
    }
    Value lastSentDataOf(const std::string& method) {
        return test_support::json(gatewayRequests(method).back().queryItem("data"));
    }
    std::shared_ptr<UIViewController> topPanel() const { return steps->viewControllers().back(); }
};

}  // namespace charge_screen_test
