// The sharer base: the share flow with its login and share forms, sending while
// offline, the reports of a sharer and of its delegate, and the services for the
// microblog sharers (multipart body, JPEG size).
#include <random>
#include <thread>

#include "Libraries/QDRelayer/Relayer/Core/UI/RLYActivityIndicator.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYFormController.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYFormFieldCell.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Network/NSMutableURLRequest.h"
#include "Platform/Storage/NSPropertyListSerialization.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWindow.h"
#include "SharingTestSupport.h"
#include "Support/Renderer/RenderedView.h"
#include "Platform/Renderer/ScreenRenderer.h"

using namespace relayer_test;

namespace {

// A delegate other than the sharer: it records the reports.
class SharerFlowDelegate : public NSObject, public RLYSharerDelegate {
public:
    // One entry per delegate call, in call order; a failure entry holds the error's localized
    // description, plus " relogin" when a login was asked for.
    std::vector<std::string> reports;
    void sharerStartedSending(const std::shared_ptr<RLYSharer>&) override { reports.push_back("started"); }
    void sharerFinishedSending(const std::shared_ptr<RLYSharer>&) override { reports.push_back("finished"); }
    void sharerFailedWithErrorShouldRelogin(const std::shared_ptr<RLYSharer>&, const std::shared_ptr<NSError>& error,
                                            bool relogin) override {
        reports.push_back("failed " + error->localizedDescription() + (relogin ? " relogin" : ""));
    }
    void sharerCancelledSending(const std::shared_ptr<RLYSharer>&) override { reports.push_back("cancelled"); }
};

// Fixture for the sharer base; its helpers read what the shared TestSendScript recorded, the
// offline queue and the forms' rows, while authorize, sharer, shownForm, boxText, notes and
// lastAlert come from SharingTest.
class SharerFlow : public SharingTest {
protected:
    // The class of the test sharer, which the class-level share calls and isServiceAuthorized
    // take.
    static Class testClass() { return RLYTestSharer::staticClass(); }
    static std::shared_ptr<RLYItem> link() {
        return RLYItem::URLTitle(NSURL::URLWithString("http://item.example/i/1"), "宝贝");
    }
    // The arguments come as (section, row), but indexPathForRowInSection takes the row first,
    // hence the swapped order in the call.
    static std::shared_ptr<RLYFormFieldCell> cellOf(const std::shared_ptr<RLYFormController>& form, int64_t section,
                                                    int64_t row) {
        return std::dynamic_pointer_cast<RLYFormFieldCell>(
            form->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(row, section)));
    }
    // Each row is written as "label:key:type:start", with "-" when there is no start value; for
    // example the link's title row gives "标题:title:0:宝贝".
    static std::vector<std::string> labelsOf(const RLYFormSection& section) {
        std::vector<std::string> out;
        for (const auto& row : section.rows)
            out.push_back(row->label() + ":" + row->key() + ":" + std::to_string(row->type()) + ":" +
                          row->start().value_or("-"));
        return out;
    }
    // Counts the sends recorded by the shared TestSendScript; tests that loop reset it by
    // assigning a new TestSendScript.
    static size_t sendCount() { return TestSendScript::shared().sends.size(); }
    static std::shared_ptr<RLYSharer> lastSender() {
        auto& sends = TestSendScript::shared().sends;
        // Locks the weak pointer of the newest send, giving null when nothing was sent or that
        // sharer has already been released.
        return sends.empty() ? nullptr : sends.back().lock();
    }
    // A missing offline queue counts as empty.
    static size_t queuedCount() { return RLY::getOfflineQueueList().value_or(Array()).size(); }
    // Builds an error in domain "QDRelayer" with code 7 and the detail under "error"; the failure
    // alert shows that detail, while localizedDescription stays the generic text (see the delegate
    // test).
    static std::shared_ptr<NSError> errorWithDetail(const char* detail) {
        return NSError::errorWithDomainCodeUserInfo("QDRelayer", 7, Value::dictionary({{"error", Value(detail)}}));
    }
};

}  // namespace

TEST_F(SharerFlow, AnAuthorisedSharerWithAutomaticSharingSendsATextAtOnce) {
    authorize();
    auto sharer = this->sharer();
    sharer->setShouldAutoShare(true);
    sharer->setItem(RLYItem::text("你好"));
    // With authorisation and automatic sharing, the send happens inside share() itself, before any
    // time is advanced.
    sharer->share();
    ASSERT_EQ(sendCount(), 1u);
    EXPECT_EQ(TestSendScript::shared().items.back()->text(), "你好");
    advance(0.5);
    EXPECT_FALSE(RLY::currentHelper()->currentView());
    EXPECT_FALSE(root->presentedViewController());
    // A pendingAction of 0 means nothing is waiting for a login.
    EXPECT_EQ(sharer->pendingAction(), 0);
}

TEST_F(SharerFlow, AFormOrASendDependsOnTheTypeAutomaticSharingAndTheSendsAnswer) {
    // Inputs are a link or a text, automatic sharing and the send's answer; outputs are whether
    // the sharer is on show as a form and how many sends were recorded.
    struct Row {
        bool link, autoShare, answer;
        bool form;
        size_t sends;
    };
    for (const Row& row : std::initializer_list<Row>{
             {true, false, true, true, 0},    // a link asks for its title first
             {false, false, true, false, 1},  // a text has no fields: straight to the send
             {true, true, true, false, 1},    // automatic sharing skips the form
             {true, true, false, true, 0},    // ... unless the send answers NO
             {false, true, false, false, 0},  // a text then has no form either
         }) {
        SCOPED_TRACE(std::to_string(row.link) + std::to_string(row.autoShare) + std::to_string(row.answer));
        authorize();
        // Resetting the shared script keeps the sends and the answer of one row from reaching the
        // next.
        TestSendScript::shared() = TestSendScript();
        TestSendScript::shared().answer = row.answer;
        auto sharer = this->sharer();
        sharer->setShouldAutoShare(row.autoShare);
        sharer->setItem(row.link ? link() : RLYItem::text("你好"));
        sharer->share();
        advance(0.5);
        // The form is on show exactly when the presenter's current view is the sharer itself.
        EXPECT_EQ(RLY::currentHelper()->currentView() == sharer, row.form);
        EXPECT_EQ(sendCount(), row.sends);
        // Closing between rows leaves the presenter empty for the next row.
        RLY::currentHelper()->hideCurrentViewControllerAnimated(false);
        advance(0.5);
    }
}

TEST_F(SharerFlow, TheShareFormOfALinkEditsTheTitleAndTheAutomaticSharing) {
    authorize();
    // shareItem creates and presents the sharer and, before any time passes, puts it at the front
    // of the favourites read for type 1.
    auto sharer = track(RLYSharer::shareItem(testClass(), link()));
    EXPECT_EQ(RLY::favoriteSharersForType(1).front(), "RLYTestSharer");
    advance(0.5);
    ASSERT_EQ(RLY::currentHelper()->currentView(), sharer);
    EXPECT_EQ(root->presentedViewController(), sharer);  // presented as it is
    // The sharer is presented as a form sheet, with the share form at the root of its navigation
    // stack.
    EXPECT_EQ(sharer->modalPresentationStyle(), UIModalPresentationFormSheet);
    auto form = shownForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(sharer->viewControllers().front(), form);
    EXPECT_EQ(form->tableViewStyle(), UITableViewStyleGrouped);
    EXPECT_EQ(form->title(), "");
    EXPECT_EQ(form->navigationItem()->rightBarButtonItem()->title(), "发送到");
    ASSERT_EQ(form->sections().size(), 2u);
    // Section 0 is a text row (type 0) that starts with the item's title and has the URL as its
    // footer; section 1 is the automatic-sharing switch (type 2), which starts at "0".
    EXPECT_EQ(labelsOf(form->sections()[0]), (std::vector<std::string>{"标题:title:0:宝贝"}));
    EXPECT_FALSE(form->sections()[0].header);
    EXPECT_EQ(form->sections()[0].footer, "http://item.example/i/1");
    EXPECT_EQ(labelsOf(form->sections()[1]), (std::vector<std::string>{"自动分享:autoShare:2:0"}));
    EXPECT_EQ(form->sections()[1].footer, "选择自动分享在将来跳过这一步.");
    // formValues() holds only the title row, and the switch's value is read from section 1
    // separately.
    EXPECT_EQ(form->formValues(), (std::map<std::string, std::string>{{"title", "宝贝"}}));
    EXPECT_EQ(form->formValuesForSection(1), (std::map<std::string, std::string>{{"autoShare", "0"}}));
    RenderedView(ScreenRenderer::renderDisplay(1)).save("SharerFlow_shareForm");

    // The user adds to the title, turns automatic sharing on and sends.
    auto title = cellOf(form, 0, 0);
    ASSERT_TRUE(title && title->textField());
    ASSERT_TRUE(UITouchInjector::tap(title->textField()));
    // Typing appends to the prefilled text, so the title becomes "宝贝" + "!".
    ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText("!"));
    auto toggle = cellOf(form, 1, 0)->toggle();
    ASSERT_TRUE(toggle);
    ASSERT_TRUE(UITouchInjector::tap(toggle));
    EXPECT_EQ(sendCount(), 0u);
    // Tapping the "发送到" button sends synchronously, as the count right after the tap shows.
    ASSERT_TRUE(UITouchInjector::tap(form->navigationItem()->rightBarButtonItem()->itemView()));
    ASSERT_EQ(sendCount(), 1u);
    EXPECT_EQ(TestSendScript::shared().items[0]->title(), "宝贝!");
    // The switch is not passed on as a custom value of the item; it turns automatic sharing on for
    // the sharer and stores it in the defaults under "RLYTestSharer_shouldAutoShare".
    EXPECT_FALSE(TestSendScript::shared().items[0]->customValueForKey("autoShare"));
    EXPECT_TRUE(sharer->shouldAutoShare());
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->boolForKey("RLYTestSharer_shouldAutoShare"));
    advance(0.5);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(RLY::currentHelper()->currentView());
}

TEST_F(SharerFlow, ShareFormValuesOfOtherKeysBecomeCustomValues) {
    // A sharer whose form asks for text, tags and a key of its own.
    authorize();
    auto sharer = this->sharer();
    sharer->setItem(link());
    // show() presents the share form without going through share(), so nothing is sent yet.
    sharer->show();
    advance(0.5);
    auto form = shownForm();
    ASSERT_TRUE(form);
    form->setValueForKey("x", "unused");  // not a row: not a form value
    cellOf(form, 0, 0)->setValue("新标题");
    // shareFormSave reads the form's rows and sends at once; the title row replaces the item's
    // title.
    sharer->shareFormSave(form);
    ASSERT_EQ(sendCount(), 1u);
    EXPECT_EQ(TestSendScript::shared().items[0]->title(), "新标题");
    EXPECT_FALSE(TestSendScript::shared().items[0]->customValueForKey("unused"));
    EXPECT_FALSE(sharer->shouldAutoShare());  // the switch was left off

    // A form built by hand with three text rows: "text" and "tags" fill the item's own fields, and
    // any other key, here "mood", becomes a custom value.
    auto custom = std::make_shared<RLYFormController>(UITableViewStyleGrouped, "", "发送到");
    custom->addSectionHeaderFooter({RLYFormFieldSettings::labelKeyTypeStart("文字", "text", 0, "说点什么"),
                                    RLYFormFieldSettings::labelKeyTypeStart("标签", "tags", 0, "a b"),
                                    RLYFormFieldSettings::labelKeyTypeStart("心情", "mood", 0, "好")},
                                   std::nullopt, std::nullopt);
    // setValueForKey takes the value first and the key second.
    custom->setValueForKey("说点什么", "text");
    custom->setValueForKey("a b", "tags");
    custom->setValueForKey("好", "mood");
    sharer->shareFormSave(custom);
    ASSERT_EQ(sendCount(), 2u);
    EXPECT_EQ(TestSendScript::shared().items[1]->text(), "说点什么");
    EXPECT_EQ(TestSendScript::shared().items[1]->tags(), "a b");
    EXPECT_EQ(TestSendScript::shared().items[1]->customValueForKey("mood"), "好");
}

TEST_F(SharerFlow, AnUnauthorisedShareWaitsForTheLoginFormAndRunsOnce) {
    // Without stored credentials, shareItem sends nothing and marks one pending action; the login
    // form then appears wrapped, not as the sharer itself.
    auto sharer = track(RLYSharer::shareItem(testClass(), RLYItem::text("你好")));
    EXPECT_EQ(sharer->pendingAction(), 1);
    EXPECT_EQ(sendCount(), 0u);
    advance(0.5);
    auto form = shownForm();
    ASSERT_TRUE(form);
    EXPECT_NE(RLY::currentHelper()->currentView(), sharer);  // shown on its own, wrapped
    EXPECT_EQ(form->title(), "登陆");
    EXPECT_EQ(form->navigationItem()->rightBarButtonItem()->title(), "登陆");
    EXPECT_EQ(form->tableViewStyle(), UITableViewStyleGrouped);
    ASSERT_EQ(form->sections().size(), 1u);
    // A username text row (type 0) and a password row (type 1), neither with a start value.
    EXPECT_EQ(labelsOf(form->sections()[0]), (std::vector<std::string>{"用户名:username:0:-", "密码:password:1:-"}));
    EXPECT_FALSE(form->sections()[0].footer);
    EXPECT_TRUE(form->autoSelect());
    // The sharer is the login form's delegate, which is how the submitted form reaches it.
    EXPECT_EQ(form->delegate(), sharer);
    RenderedView(ScreenRenderer::renderDisplay(1)).save("SharerFlow_loginForm");

    // The name field has the keyboard; the password field is secure.
    auto name = cellOf(form, 0, 0)->textField();
    auto password = cellOf(form, 0, 1)->textField();
    // autoSelect gives the first field the keyboard as soon as the form appears.
    EXPECT_TRUE(name->isFirstResponder());
    EXPECT_TRUE(password->isSecureTextEntry());
    ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText("小明"));
    ASSERT_TRUE(UITouchInjector::tap(password));
    ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText("秘密"));
    // Return submits the form: both values are stored for the sharer under their field keys, and
    // the pending share runs exactly once.
    ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressReturnKey());

    EXPECT_EQ(RLY::getAuthValueForKeyForSharer("username", "RLYTestSharer"), "小明");
    EXPECT_EQ(RLY::getAuthValueForKeyForSharer("password", "RLYTestSharer"), "秘密");
    EXPECT_EQ(sendCount(), 1u);
    EXPECT_EQ(sharer->pendingAction(), 0);
    // A second try finds nothing pending and sends nothing more.
    sharer->tryPendingAction();
    EXPECT_EQ(sendCount(), 1u);
    advance(0.5);
    EXPECT_FALSE(root->presentedViewController());

    // The base validation accepts nothing; logout forgets both values.
    auto plain = this->sharer(RLYSharer::staticClass());
    auto other = std::make_shared<RLYFormController>(UITableViewStyleGrouped, "", "");
    plain->authorizationFormValidate(other);
    EXPECT_FALSE(plain->isAuthorized());
    // logout clears both stored values, so the service counts as unauthorised.
    sharer->logout();
    EXPECT_FALSE(RLY::getAuthValueForKeyForSharer("username", "RLYTestSharer"));
    EXPECT_FALSE(RLY::getAuthValueForKeyForSharer("password", "RLYTestSharer"));
    EXPECT_FALSE(RLYSharer::isServiceAuthorized(testClass()));
    // The argument order is value, key, sharer; one stored value, whatever its key, already makes
    // the service count as authorised, while a class that is not a sharer never does.
    RLY::setAuthValueForKeyForSharer("only", "password", "RLYTestSharer");
    EXPECT_TRUE(RLYSharer::isServiceAuthorized(testClass()));  // one stored field is enough
    EXPECT_FALSE(RLYSharer::isServiceAuthorized(UIViewController::staticClass()));
}

TEST_F(SharerFlow, OfflineTheItemIsQueuedRefusedOrReportedAsTheSharerAllows) {
    // Per sharer class and quiet flag: what tryToSend answers, whether the item lands in the
    // offline queue, the alert shown (as "title / message / button", or "" for none) and whether
    // share() then brings the form.
    struct Row {
        Class cls;
        bool quiet;
        bool answer;
        bool queued;
        const char* alert;
        bool form;
    };
    // The test sharer queues the item and answers YES silently; the online-only sharer queues
    // nothing, answering NO silently when quiet, or showing the offline alert and answering YES
    // when not.
    for (const Row& row : std::initializer_list<Row>{
             {RLYTestSharer::staticClass(), false, true, true, "", false},
             {RLYTestOnlineSharer::staticClass(), true, false, false, "", true},
             {RLYTestOnlineSharer::staticClass(), false, true, false, "离线 / 你必须在线才能分享到测试 / 关闭", false},
         }) {
        SCOPED_TRACE(row.cls->name + (row.quiet ? " quiet" : ""));
        UIAlertView::resetForTesting();
        // Each row starts with no alerts and an empty offline queue.
        RLY::saveOfflineQueueList({});
        authorize(row.cls->name);
        setOnline(false);
        auto sharer = this->sharer(row.cls);
        sharer->setItem(link());
        sharer->setQuiet(row.quiet);
        EXPECT_EQ(sharer->tryToSend(), row.answer);
        EXPECT_EQ(queuedCount(), row.queued ? 1u : 0u);
        EXPECT_EQ(lastAlert(), row.alert);
        // Through share() with automatic sharing on, a NO brings the form.
        sharer->setShouldAutoShare(true);
        sharer->share();
        advance(0.5);
        EXPECT_EQ(RLY::currentHelper()->currentView() == sharer, row.form);
        // No row records a send while offline.
        EXPECT_EQ(sendCount(), 0u);
        RLY::currentHelper()->hideCurrentViewControllerAnimated(false);
        advance(0.5);
    }
}

TEST_F(SharerFlow, AuthorisingOfflineShowsTheOfflineAlertUnlessQuiet) {
    setOnline(false);
    auto sharer = this->sharer();
    sharer->setItem(RLYItem::text("t"));
    // Offline and without authorisation, share() leaves the action pending and shows the offline
    // login alert instead of the login form.
    sharer->share();
    advance(0.5);
    EXPECT_EQ(sharer->pendingAction(), 1);
    EXPECT_EQ(lastAlert(), "离线 / 你必须在线才能登陆到测试 / 关闭");
    EXPECT_FALSE(RLY::currentHelper()->currentView());
    UIAlertView::resetForTesting();
    sharer->setQuiet(true);
    // authorize() answers NO while offline, and a quiet sharer shows no alert while doing so.
    EXPECT_FALSE(sharer->authorize());
    EXPECT_EQ(lastAlert(), "");
}

TEST_F(SharerFlow, AStartAndAFinishShowProgressAndAnnounceTheFirstShareOnce) {
    authorize();
    auto sharer = track(RLYSharer::shareText(testClass(), "你好"));
    // shareText starts sending at once: the progress box shows the saving text, and the start
    // notification carries the sharer as its object.
    EXPECT_EQ(boxText(), "|保存到测试");
    EXPECT_EQ(noteNames(), (std::vector<std::string>{"RLYSendDidStartNotification"}));
    EXPECT_EQ(lastNote("RLYSendDidStartNotification")->objectAs<RLYSharer>(), sharer);

    // Without an account name nothing is announced, and the next finish tries again.
    sharer->sendDidFinish();
    // A finish switches the box to the tick and the saved text and posts one finish notification.
    EXPECT_EQ(boxText(), "✓|已保存!");
    EXPECT_EQ(noteCount("RLYSendDidFinish"), 1u);
    EXPECT_EQ(noteCount("SharedNotification"), 0u);
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->boolForKey("RLYTestSharer_isShared"));
    // The box stays up until just under a second after the finish and is gone at 1.01 s, along
    // with its indicator.
    advance(0.99);
    EXPECT_NE(boxText(), "");
    advance(0.02);
    EXPECT_EQ(boxText(), "");
    EXPECT_FALSE(RLYActivityIndicator::existingIndicator());

    // With an account value stored, the first finish posts SharedNotification with the sharer's
    // type and account and sets "RLYTestSharer_isShared"; the second finish posts no second one,
    // which gives 3 finish notifications but only 1 shared one.
    RLY::setAuthValueForKeyForSharer("小明", "account", "RLYTestSharer");
    sharer->sendDidFinish();
    sharer->sendDidFinish();
    EXPECT_EQ(noteCount("RLYSendDidFinish"), 3u);
    ASSERT_EQ(noteCount("SharedNotification"), 1u);
    EXPECT_EQ(*lastNote("SharedNotification"),
              Value::dictionary({{"share_Type", "RLYTestSharer"}, {"share_Account", "小明"}}));
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->boolForKey("RLYTestSharer_isShared"));
}

TEST_F(SharerFlow, AFinishReportedFromAnotherThreadShowsTheBoxOnTheMainThread) {
    authorize();
    auto sharer = track(RLYSharer::shareText(testClass(), "你好"));
    // The thread is joined before the checks: its finish notification is already counted, while
    // the box keeps its start text until the main loop runs.
    std::thread([sharer] { sharer->sendDidFinish(); }).join();
    EXPECT_EQ(noteCount("RLYSendDidFinish"), 1u);
    EXPECT_EQ(boxText(), "|保存到测试");  // not touched from the other thread
    main->runUntilIdle();
    EXPECT_EQ(boxText(), "✓|已保存!");
    // After a finish reported from another thread the box is gone within 0.41 s.
    advance(0.41);  // hidden at once, not a second later
    EXPECT_EQ(boxText(), "");
}

TEST_F(SharerFlow, AFailureShowsTheErrorAndARequestedLoginFollows) {
    authorize();
    auto sharer = track(RLYSharer::shareText(testClass(), "你好"));
    // The alert shows the "error" detail, three notifications follow the start in this order, and
    // lastError keeps the error with its code of 7.
    sharer->sendDidFailWithError(errorWithDetail("容量已满"));
    EXPECT_EQ(lastAlert(), "错误 / 分享到测试发生错误:容量已满 / 关闭");
    EXPECT_EQ(noteNames(), (std::vector<std::string>{"RLYSendDidStartNotification", "RLYSendDidFailed",
                                                     "RLYSendDidFailWithError"}));
    EXPECT_EQ(sharer->lastError()->code(), 7);
    advance(0.5);
    // The box is gone after a failure.
    EXPECT_EQ(boxText(), "");

    // A login asked for by the service: the error has no detail text, then the login form.
    sharer->sendDidFailShouldRelogin();
    EXPECT_EQ(lastAlert(), "错误 / 分享到测试发生错误: / 关闭");
    EXPECT_EQ(sharer->lastError()->localizedDescription(), "不能授权,请重新登陆.");
    // The relogin error is built by the sharer in the "relayer" domain, and its description asks
    // for a new login.
    EXPECT_EQ(sharer->lastError()->domain(), "relayer");
    advance(0.5);
    auto form = shownForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), "登陆");

    // A quiet sharer only posts the failure with its error.
    notes.clear();
    UIAlertView::resetForTesting();
    sharer->setQuiet(true);
    // A quiet sharer posts only the error notification, and no alert, even when a login is asked
    // for.
    sharer->sendDidFailWithErrorShouldRelogin(errorWithDetail("x"), true);
    EXPECT_EQ(lastAlert(), "");
    EXPECT_EQ(noteNames(), (std::vector<std::string>{"RLYSendDidFailWithError"}));
}

TEST_F(SharerFlow, AnotherDelegateHearsTheReportsAndTheBaseNotificationsStayAway) {
    authorize();
    // With a delegate other than itself, the sharer hands all four reports to it and posts only
    // the start, fail-with-error and cancel notifications, with no alert and no progress box.
    auto delegate = std::make_shared<SharerFlowDelegate>();
    auto sharer = this->sharer();
    sharer->setShareDelegate(delegate);
    EXPECT_FALSE(sharer->isOwnDelegate());
    EXPECT_EQ(sharer->shareDelegate(), delegate);
    sharer->setItem(RLYItem::text("t"));
    sharer->share();
    sharer->sendDidFinish();
    sharer->sendDidFailWithError(errorWithDetail("坏了"));
    sharer->sendDidCancel();
    // The failure report uses localizedDescription, the generic text for domain "QDRelayer" and
    // code 7, not the "error" detail.
    EXPECT_EQ(delegate->reports, (std::vector<std::string>{"started", "finished", "failed The operation couldn't be completed. (QDRelayer error 7.)", "cancelled"}));
    EXPECT_EQ(noteNames(), (std::vector<std::string>{"RLYSendDidStartNotification", "RLYSendDidFailWithError",
                                                     "RLYSendDidCancel"}));
    EXPECT_EQ(lastAlert(), "");
    EXPECT_EQ(boxText(), "");
}

TEST_F(SharerFlow, ASharerWhoseCreatorLetGoCompletesItsShare) {
    authorize();
    // Only a weak pointer is kept, to observe how long the sharer lives once the test's strong
    // pointers are gone.
    std::weak_ptr<RLYSharer> weak;
    {
        auto sharer = track(RLYSharer::shareText(testClass(), "你好"));
        weak = sharer;
    }
    // Running the loop lets the send start, so the script records the sharer that left the block.
    main->runUntilIdle();
    auto sending = lastSender();
    ASSERT_TRUE(sending);
    EXPECT_EQ(sending, weak.lock());
    // With every strong pointer the test held dropped, the sharer is still alive and can be told
    // its share finished.
    sending.reset();
    ASSERT_FALSE(weak.expired());
    weak.lock()->sendDidFinish();
    EXPECT_EQ(boxText(), "✓|已保存!");
    EXPECT_EQ(noteCount("RLYSendDidFinish"), 1u);
    // Another delegate ends the hold (once the box's delayed hiding has run).
    weak.lock()->setShareDelegate(std::make_shared<SharerFlowDelegate>());
    // Recorded notifications carry the sharer as their object (see the start notification check),
    // so they are cleared before expiry is checked.
    notes.clear();
    // 1.5 s covers the box's delayed hiding, after which the sharer is released.
    advance(1.5);
    EXPECT_TRUE(weak.expired());
}

TEST_F(SharerFlow, ItemsAreCheckedForTheFieldOfTheirType) {
    auto sharer = this->sharer();
    struct Row {
        std::shared_ptr<RLYItem> item;
        bool valid;
    };
    // Makes an item with only its share type set, so it lacks the field that type needs.
    auto empty = [](int type) {
        auto item = std::make_shared<RLYItem>();
        item->setShareType(type);
        return item;
    };
    // Types 1 to 4 are valid with their field and invalid without it; an empty text string still
    // counts as a text, and types 0 and 9 are invalid.
    for (const Row& row : std::initializer_list<Row>{
             {link(), true}, {empty(1), false}, {RLYItem::text(""), true}, {empty(2), false},
             {RLYItem::image(UIImage::imageWithCGImage(CGImage::createFilled(2, 2, {0, 0, 0, 255}))), true},
             {empty(3), false}, {RLYItem::fileFilenameMimeTypeTitle({}, "f", "m", std::nullopt), true},
             {empty(4), false}, {empty(0), false}, {empty(9), false}}) {
        sharer->setItem(row.item);
        EXPECT_EQ(sharer->validateItem(), row.valid) << row.item->shareType();
    }
    // The test sharer takes types 1 and 3 but not 4 or 0.
    EXPECT_TRUE(sharer->canShareType(1));
    EXPECT_TRUE(sharer->canShareType(3));
    EXPECT_FALSE(sharer->canShareType(4));
    EXPECT_FALSE(sharer->canShareType(0));
    // Both the id and the icon name are the class name.
    EXPECT_EQ(sharer->sharerId(), "RLYTestSharer");
    EXPECT_EQ(sharer->sharerIcon(), "RLYTestSharer");
    EXPECT_TRUE(sharer->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
}

TEST_F(SharerFlow, TheMultipartBodyHoldsThePictureAndTheText) {
    auto sharer = this->sharer();
    sharer->setItem(RLYItem::text("hi"));
    auto request = NSMutableURLRequest::requestWithURL(NSURL::URLWithString("http://api.example/upload"));
    const std::string picture = "JPEGDATA";
    // The arguments are the request, the picture's bytes and the key for the text part.
    sharer->prepareRequestWithMultipartFormDataAndContentKey(*request, Bytes(picture.begin(), picture.end()), "status");
    // The header has two spaces before "charset"; the comparison is exact, so they matter.
    EXPECT_EQ(request->valueForHTTPHeaderField("Content-Type"),
              "multipart/form-data;  charset=utf-8; boundary=0xKhTmLbOuNdArY");
    // The picture part comes first, named "pic" with type image/jpg, then the text part under the
    // given key; each part ends with CRLF, and the boundary followed by "--" closes the body.
    const std::string expected =
        "--0xKhTmLbOuNdArY\r\n"
        "Content-Disposition: form-data; name=\"pic\"; filename=\"pic\"\r\n"
        "Content-Type: image/jpg\r\n\r\n"
        "JPEGDATA"
        "\r\n"
        "--0xKhTmLbOuNdArY\r\n"
        "Content-Disposition: form-data; name=\"status\"\r\n\r\n"
        "hi"
        "\r\n"
        "--0xKhTmLbOuNdArY--\r\n";
    EXPECT_EQ(bytesText(request->HTTPBody()), expected);
}

TEST_F(SharerFlow, PicturesAreBroughtUnderTheUploadSizeInTenthsOfQuality) {
    auto sharer = this->sharer();
    // Noise does not compress: the quality goes down step by step.
    const int side = 1000;
    // 1000×1000 random colours with opaque alpha; the fixed seed 7 makes the noise, and so the
    // JPEG sizes, the same on every run.
    std::vector<uint8_t> rgba(size_t(side) * side * 4);
    std::mt19937 random(7);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = (i % 4 == 3) ? 255 : uint8_t(random());
    auto noisy = UIImage::imageWithCGImage(CGImage::createFromRGBA(side, side, rgba.data(), size_t(side) * 4));
    auto data = sharer->compressJPEGImageWithCompression(noisy, 0.9);
    ASSERT_TRUE(data);
    std::optional<Bytes> expected;
    // The expected bytes are the first encoding, going from 0.9 down in tenths, whose size is
    // within kMaxJPEGBytes, or the 0.1 encoding if none fits.
    for (int tenths = 9; tenths >= 1; --tenths) {
        expected = UIImageJPEGRepresentation(noisy.get(), tenths / 10.0);
        if (expected->size() <= RLYSharer::kMaxJPEGBytes) break;
    }
    EXPECT_EQ(*data, *expected);
    // Checks that the 0.9 encoding is too large, so the quality really did have to step down.
    EXPECT_GT(UIImageJPEGRepresentation(noisy.get(), 0.9)->size(), RLYSharer::kMaxJPEGBytes);

    // A small picture comes back as first encoded.
    auto small = UIImage::imageWithCGImage(CGImage::createFilled(40, 30, {10, 200, 30, 255}));
    // A picture that fits at the first quality comes back exactly as first encoded.
    EXPECT_EQ(*sharer->compressJPEGImageWithCompression(small, 0.75), *UIImageJPEGRepresentation(small.get(), 0.75));
    // A null image gives no data.
    EXPECT_FALSE(sharer->compressJPEGImageWithCompression(nullptr, 0.5));
}
