#include "BuyPanelTestSupport.h"

#include "Platform/Runtime/ClassRegistryTesting.h"

namespace buy_panel_stand_ins {

// What the libraries registered under the two names, read before the stand-ins below
// register themselves (one file's statics start in order; the libraries' before them).
const Class kLibraryLoginGate = NSClassFromString("QDXUserAuthorizer");
const Class kLibraryOrderScreen = NSClassFromString("QDXCreateOrderSplitViewController");

// Stands in for the account part's login gate, under its name.
class QDXUserAuthorizer : public NSObject {
    QD_CLASS(QDXUserAuthorizer, NSObject)
public:
    static void authorizeWithCompletion(std::function<void(bool)> completion) {
        buy_panel_test::loginGateCompletions().push_back(std::move(completion));
    }
};

QD_REGISTER_CLASS(QDXUserAuthorizer, b) {
    b.classSelector("authorizeWithCompletion:", &QDXUserAuthorizer::authorizeWithCompletion);
}

// Stands in for the order split screen, under its name and with its initialiser.
class QDXCreateOrderSplitViewController : public UIViewController {
    QD_CLASS(QDXCreateOrderSplitViewController, UIViewController)
public:
    static std::shared_ptr<QDXCreateOrderSplitViewController> initWithCreateOrderData(
        std::shared_ptr<QDCreateTradeInfo> info) {
        buy_panel_test::orderScreenRequests().push_back(info);
        return std::make_shared<QDXCreateOrderSplitViewController>();
    }
};

QD_REGISTER_CLASS(QDXCreateOrderSplitViewController, b) {
    b.initializer("initWithCreateOrderData:", &QDXCreateOrderSplitViewController::initWithCreateOrderData);
}

}  // namespace buy_panel_stand_ins

namespace buy_panel_test {

std::vector<std::function<void(bool)>>& loginGateCompletions() {
    static std::vector<std::function<void(bool)>> list;
    return list;
}

std::vector<std::shared_ptr<QDCreateTradeInfo>>& orderScreenRequests() {
    static std::vector<std::shared_ptr<QDCreateTradeInfo>> list;
    return list;
}

void registerStandIns() {
    ClassRegistry::add(buy_panel_stand_ins::QDXUserAuthorizer::staticClass());
    ClassRegistry::add(buy_panel_stand_ins::QDXCreateOrderSplitViewController::staticClass());
}

void removeLoginGate() { ClassRegistryTesting::removeClassNamed("QDXUserAuthorizer"); }

void restoreRegisteredClasses() {
    const std::pair<const char*, Class> names[] = {{"QDXUserAuthorizer", buy_panel_stand_ins::kLibraryLoginGate},
                                                   {"QDXCreateOrderSplitViewController",
                                                    buy_panel_stand_ins::kLibraryOrderScreen}};
    for (const auto& [name, cls] : names) {
        if (cls) ClassRegistry::add(cls);
        else ClassRegistryTesting::removeClassNamed(name);
    }
}

// Outside the buy panel tests the names are the libraries' from the start.
[[maybe_unused]] const bool kBuyPanelNamesRestored = (restoreRegisteredClasses(), true);

}  // namespace buy_panel_test
