/*
 * Implements the sharing fixture and the test sharers declared in SharingTestSupport.h.
 * RLYTestSharer::send writes into the process-wide TestSendScript, which SetUp and TearDown both
 * reset so one test's sends and flags never reach the next. SetUp installs the measurer,
 * resources, online status and a key window, then records six sharing notifications into notes.
 * TearDown first removes that observer, then dismisses screens and the progress box by moving
 * virtual time, and only then releases the window and global settings.
 */
#include "SharingTestSupport.h"

#include "Libraries/QDRelayer/Relayer/Core/UI/RLYActivityIndicator.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYFormController.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSNotification.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"

namespace relayer_test {

QD_IMPLEMENT_CLASS(RLYTestSharer)
QD_IMPLEMENT_CLASS(RLYTestOnlineSharer)

TestSendScript& TestSendScript::shared() {
    static TestSendScript script;
    return script;
}

bool RLYTestSharer::send() {
    auto& script = TestSendScript::shared();
    // A false answer records nothing, so sends and items only list sends that succeeded.
    if (!script.answer) return false;
    // Image and data are set on the copy explicitly, so the record carries them whatever the
    // dictionary representation holds.
    auto copy = RLYItem::itemFromDictionary(item()->dictionaryRepresentation());
    copy->setImage(item()->image());
    copy->setData(item()->data());
    script.items.push_back(copy);
    // The script keeps only a weak pointer, so recording a send never keeps the sharer alive.
    script.sends.push_back(self<RLYSharer>());
    // With the default script, start is reported but not finish, so the sharer stays mid-send
    // until the test finishes it.
    if (script.reportStart) sendDidStart();
    if (script.finishAtOnce) sendDidFinish();
    return true;
}

void RLYTestSharer::authorizationFormValidate(std::shared_ptr<RLYFormController> form) {
    if (form) form->saveForm();
}

void SharingTest::SetUp() {
    RelayerTest::SetUp();
    TestSendScript::shared() = TestSendScript();
    TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
    UIApplication::sharedApplication()->resetForTesting();
    UIImage::setResourceDirectories({QD_REPO_RESOURCES});
    setOnline(true);
    root = std::make_shared<UIViewController>();
    window = std::make_shared<UIWindow>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    observer = std::make_shared<NSObject>();
    for (const char* name : {kRLYSendDidStartNotification, kRLYSendDidFinishNotification, kRLYSendDidFailedNotification,
                             kRLYSendDidFailWithErrorNotification, kRLYSendDidCancelNotification, kRLYSharedNotification})
        NSNotificationCenter::defaultCenter()->addObserver(
            observer, name, Value(), [this](const std::shared_ptr<NSNotification>& note) {
                notes.emplace_back(note->name(), note->object());
            });
    main->runUntilIdle();
}

void SharingTest::TearDown() {
    NSNotificationCenter::defaultCenter()->removeObserver(observer);
    // Screens go, the box goes, sharers let go of themselves.
    auto helper = RLY::currentHelper();
    // At most four rounds: one hide may leave a view pending or still dismissing, and each round
    // advances a second so the dismissal can finish.
    for (int i = 0; i < 4 && (helper->currentView() || helper->pendingView() || helper->isDismissingView()); ++i) {
        helper->hideCurrentViewControllerAnimated(false);
        advance(1);
    }
    if (auto box = RLYActivityIndicator::existingIndicator()) {
        box->hide();
        advance(1);
    }
    // Only sharers still alive get their delegate cleared; expired weak entries are skipped.
    for (auto& weak : made)
        if (auto sharer = weak.lock()) sharer->setShareDelegate(nullptr);
    made.clear();
    TestSendScript::shared() = TestSendScript();
    notes.clear();
    window->setHidden(true);
    window.reset();
    root.reset();
    // Lets work queued by hiding and releasing the window run before the application is reset.
    main->runUntilIdle();
    UIApplication::sharedApplication()->resetForTesting();
    UIImage::setResourceDirectories({});
    TextMeasurer::setShared(nullptr);
    Reachability::setSimulatedStatus(std::nullopt);
    RelayerTest::TearDown();
}

void SharingTest::advance(double seconds) {
    clock->advance(seconds);
    main->runUntilIdle();
}

// Null from sharerOfClass passes through untracked.
std::shared_ptr<RLYSharer> SharingTest::sharer(Class cls) { return track(RLYSharer::sharerOfClass(cls)); }

std::shared_ptr<RLYSharer> SharingTest::track(std::shared_ptr<RLYSharer> sharer) {
    if (sharer) made.push_back(sharer);
    return sharer;
}

void SharingTest::authorize(const std::string& sharerId) { RLY::setAuthValueForKeyForSharer("name", "username", sharerId); }

std::string SharingTest::lastAlert() {
    const auto& alerts = UIAlertView::shownAlerts();
    if (alerts.empty()) return "";
    const auto& alert = alerts.back();
    // For title "T", message "M" and buttons "OK", "Cancel" the result is "T / M / OK Cancel".
    std::string text = alert->title() + " / " + alert->message() + " /";
    for (int64_t i = 0; i < alert->numberOfButtons(); ++i) text += " " + alert->buttonTitleAtIndex(i);
    return text;
}

std::shared_ptr<RLYFormController> SharingTest::shownForm() {
    auto current = RLY::currentHelper()->currentView();
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(current);
    // A controller that is neither a navigation controller nor a form yields null.
    if (!navigation) return std::dynamic_pointer_cast<RLYFormController>(current);
    return std::dynamic_pointer_cast<RLYFormController>(navigation->topViewController());
}

std::string SharingTest::boxText() {
    auto box = RLYActivityIndicator::existingIndicator();
    // A box that exists but is not in a window counts as no box.
    if (!box || !box->window()) return "";
    std::string centre = box->centerMessageLabel() ? box->centerMessageLabel()->text() : "";
    std::string sub = box->subMessageLabel() ? box->subMessageLabel()->text() : "";
    // A centre label "A" with no sub label gives "A|".
    return centre + "|" + sub;
}

}  // namespace relayer_test
