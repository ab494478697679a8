/*
 * Builds and tears down the fixture the order confirmation tests share, and the helpers that drive
 * its screen in virtual time. SetUp layers on the address gateway fixture: it installs the payment
 * kit quietly, turns the secure-pay switch on, clears badge counts and records every badge
 * notification, then makes a landscape main screen the root of the window, the orientation helper
 * and the container helper. open queues the gateway answers before pushing the confirmation, then
 * waitForTheQueue and letAnimationsEnd run the loop until it is ready. TearDown undoes SetUp, from
 * the observer back to the base fixture.
 */
#include "CartConfirmTestSupport.h"

#include "Libraries/QDUI/Controllers/QDStepNavigationContentInfo.h"
#include "Libraries/QDUI/Views/QDNotificationCountView.h"
#include "Support/Payment/QuietPaymentKit.h"

namespace cart_confirm_test {

// Registers these methods under their selector names, so code that calls the main screen by
// selector reaches the recording versions.
QD_REGISTER_CLASS(QDXMainViewController, b) {
    b.selector("gotoModulePageWithType:", &QDXMainViewController::gotoModulePageWithType);
    b.selector("cartViewController", &QDXMainViewController::cartViewController);
    b.selector("cartStepNavigationController", &QDXMainViewController::cartStepNavigationController);
}

void CartConfirmTest::SetUp() {
    AddressGatewayTest::SetUp();
    installQuietPaymentKit(server);
    QDPrefsHelper::setCoinwellSecurityEnabled(true);
    // Cleared so a test's badge counts do not start from those an earlier test left behind.
    QDNotificationCountView::forgetAllCountsForTesting();
    // The token is kept because the block captures this; TearDown must remove it before the
    // fixture goes away.
    badgeObserver = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        QDXCartConfirmViewController::kBadgeNotification, Value(),
        [this](const std::shared_ptr<NSNotification>& note) { badges.push_back(note->userInfo()); });

    auto app = UIApplication::sharedApplication();
    app->setStatusBarHidden(true);
    app->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    // The step navigation starts on a plain placeholder panel, and open pushes the confirmation on
    // top of it.
    mainScreen = std::make_shared<QDXMainViewController>(
        QDStepNavigationController::initWithRootViewController(std::make_shared<UIViewController>()));
    QDOrientation::setRootViewController(mainScreen);
    QDXVozContainerHelper::setMainViewController(mainScreen);
    window->setRootViewController(mainScreen);
    settle();
}

void CartConfirmTest::TearDown() {
    // Removed first, so no notification posted during the rest of TearDown reaches a block whose
    // fixture is being torn down.
    NSNotificationCenter::defaultCenter()->removeObserver(badgeObserver);
    QDXVozContainerHelper::setMainViewController(nullptr);
    window->setRootViewController(nullptr);
    QDOrientation::setRootViewController(nullptr);
    confirm.reset();
    mainScreen.reset();
    endQuietPaymentKit(server, *main);
    QDPrefsHelper::setCoinwellSecurityEnabled(false);
    AddressGatewayTest::TearDown();
}

void CartConfirmTest::open(const std::vector<std::string>& cartIds, const std::string& addressAnswer,
                           const std::string& build) {
    // Queued before the push, because the confirmation asks for the addresses and the build as
    // soon as it appears.
    serveInTurn(kAddressListMethod, {addressAnswer});
    serveInTurn(kBuildMethod, {build});
    confirm = QDXCartConfirmViewController::initWithCartIds(cartIds);
    auto info = QDStepNavigationContentInfo::defaultContentInfo();
    info->setWidthForLandscape(718);
    info->setWidthForPortrait(718);
    // Pushed without animation. letAnimationsEnd then lets the delayed work run that the push
    // leaves behind.
    mainScreen->steps->pushViewControllerWithContentInfoAnimated(confirm, info, false);
    letAnimationsEnd();
    waitForTheQueue();
}

void CartConfirmTest::waitForTheQueue() {
    runUntil([&] {
        auto queue = dataSource()->queneModel();
        // Stops on a model error; otherwise it stops only when the build is loaded, the queue has
        // stopped loading and no build request is busy.
        return confirm->modelError() || (dataSource()->buildModel()->isLoaded() && !queue->isLoading() &&
                                         !QDRequestModelSupport::isBusy(*dataSource()->buildModel(),
                                                                        dataSource()->buildModel()->request()));
    });
    letAnimationsEnd();
}

void CartConfirmTest::letAnimationsEnd() {
    // Settles, moves virtual time on by one second so slides and delayed calls fire, then settles
    // the work they queued.
    settle();
    advance(1);
    settle();
}

void CartConfirmTest::tap(const std::shared_ptr<UIView>& view) {
    // A failed ASSERT returns from this helper only. The test itself goes on, so a missing view
    // shows up as a failure here.
    ASSERT_TRUE(view);
    ASSERT_TRUE(UITouchInjector::tap(view));
    main->runUntilIdle();
}

void CartConfirmTest::tapAt(CGPoint pointInWindow) {
    UITouchInjector::tapAt(window, pointInWindow);
    main->runUntilIdle();
}

std::vector<std::string> CartConfirmTest::kitOrderNumbers() {
    std::vector<std::string> out;
    // Numbers are kept in the order of the kit's order list.
    for (auto& order : SPForQuendaLib::shareLib()->oderlist()) out.push_back(order->tradeNum());
    return out;
}

}  // namespace cart_confirm_test
