// My information in a step panel of the main screen, against the loopback open platform
// and gateway: the rows before and after the models answer, the head cell's layout, the
// address row per address answer, the refresh notification, the safety-code and sound
// rows, the logout panel; and the share-accounts row and the share account detail.
#include <map>

#include "AddressTestSupport.h"
#include "Libraries/QDRelayer/Relayer/Core/RLY.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDShell/QDUserInfoModel.h"
#include "Libraries/QDXScreens/Cart/QDAddressModel.h"
#include "Libraries/QDUI/Controllers/QDListDataSource.h"
#include "Libraries/QDUI/Controllers/QDXVerifyViewController.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDTableControlItem.h"
#include "Libraries/QDXScreens/Account/QDAddressItem.h"
#include "Libraries/QDXScreens/Account/QDAddressItemCell.h"
#include "Libraries/QDXScreens/Account/QDShareAccountItem.h"
#include "Libraries/QDXScreens/Account/QDShareAccountItemCell.h"
#include "Libraries/QDXScreens/Account/QDShareItem.h"
#include "Libraries/QDXScreens/Account/QDShareItemCell.h"
#include "Libraries/QDXScreens/Account/QDUserCreditView.h"
#include "Libraries/QDXScreens/Account/QDUserHeadItem.h"
#include "Libraries/QDXScreens/Account/QDUserHeadItemCell.h"
#include "Libraries/QDXScreens/Account/QDXAddNewAddressViewController.h"
#include "Libraries/QDXScreens/Account/QDXAddressViewController.h"
#include "Libraries/QDXScreens/Account/QDXSafetyCodeSettingViewController.h"
#include "Libraries/QDXScreens/Account/QDXShareViewController.h"
#include "Libraries/QDXScreens/Account/QDXUserInfoViewController.h"
#include "Platform/Runtime/ClassRegistryTesting.h"
#include "Platform/Storage/NSKeyedArchiver.h"
#include "Platform/Storage/NSKeyedUnarchiver.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISwitch.h"
#include "Support/Renderer/RenderedView.h"
#include "Libraries/QDRelayer/Relayer/Core/RLYSharer.h"
#include "Platform/UIKit/PangoTextMeasurer.h"
#include "Platform/UIKit/UIImage.h"
#include "Support/UserTrack/TrackedRecords.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "Platform/ObjectStore/NSManagedObject.h"

using namespace address_test;

namespace {

// This gateway method is counted on "/rest/api3.do" by its "api" query item.
constexpr const char* kUserInfoAddressMethod = "com.quenda.kapi.deliver.getAddressList";
// This open-platform method is counted on "/router/rest" by its form "method" item.
constexpr const char* kUserGetMethod = "quenda.user.get";
// Buyer and seller credit differ in total and level. The head cell's labels and level views are
// checked against these numbers.
constexpr const char* kUserInfoUser = R"({"user":{"nick":"buyer","avatar":"AVATAR",
    "buyer_credit":{"level":3,"total_num":12,"score":40},"seller_credit":{"level":7,"total_num":1024,"score":300}}})";

// The chat helper: kept so that a test decides when (whether) it reports.
class UserInfoTestChatHelper : public NSObject {
    QD_CLASS(UserInfoTestChatHelper, NSObject)
public:
    std::weak_ptr<NSObject> delegate;  // not retained, as a delegate is not
    bool started = false;
    // This is a function-local static list shared by all tests. `SetUp` and `TearDown` clear it so
    // helpers from one test never show up in the next.
    static std::vector<std::shared_ptr<UserInfoTestChatHelper>>& made() {
        static std::vector<std::shared_ptr<UserInfoTestChatHelper>> list;
        return list;
    }
    // Called by the screen through the class selector, this ignores the nick and the parent and
    // records a new helper.
    static std::shared_ptr<UserInfoTestChatHelper> chatHelper(const std::optional<std::string>&,
                                                              const std::shared_ptr<NSObject>&) {
        made().push_back(std::make_shared<UserInfoTestChatHelper>());
        return made().back();
    }
    void setDelegate(const std::shared_ptr<NSObject>& d) { delegate = d; }
    void startChat() { started = true; }
    // The delegate is only weakly held. If it is still alive, it receives the chat-opening
    // selector, and that report is what makes the screen store the sound setting.
    void report() {
        if (auto d = delegate.lock()) d->performSelectorWithObject("openChatViewWithTargetUserId:", Value());
    }
};

// These selectors let the screen call `setDelegate:` and `startChat` on the helper by name.
QD_REGISTER_CLASS(UserInfoTestChatHelper, b) {
    b.selector("setDelegate:", &UserInfoTestChatHelper::setDelegate);
    b.selector("startChat", &UserInfoTestChatHelper::startChat);
}

// An authorised service of the sharing registry.
class UserInfoTestSharer : public RLYSharerProtocol {
public:
    explicit UserInfoTestSharer(std::string id) : id(std::move(id)) {}
    std::string id;
    bool autoShare = false;
    std::string sharerId() const override { return id; }
    bool isAuthorized() override { return true; }
    void setShouldAutoShare(bool share) override { autoShare = share; }
    void logoutOfClass() override {}
};

// The logout notifications posted while it lives, with their user info.
class UserInfoTestLogouts {
public:
    // The observer is added when the object is built and removed when it is destroyed. It appends
    // each logout's user info in posting order.
    UserInfoTestLogouts() {
        token_ = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            "QDXUserDidLogoutNotification", Value(),
            [this](const std::shared_ptr<NSNotification>& n) { posted.push_back(n->userInfo()); });
    }
    ~UserInfoTestLogouts() { NSNotificationCenter::defaultCenter()->removeObserver(token_); }
    std::vector<Value> posted;

private:
    std::shared_ptr<NSObject> token_;
};

class UserInfoScreen : public AddressScreenTest {
protected:
    std::shared_ptr<QDXUserInfoViewController> info;

    // The session, sid and nick "buyer" are logged in, and the VOX user id is set. Every
    // "/router/rest" request is answered by its form "method", so the served answers take effect
    // per method.
    void SetUp() override {
        AddressScreenTest::SetUp();
        logIn("sess-42", "sid-77", "buyer");
        VOX::setUserId("2001");
        server.route("/router/rest", [this](const TestHTTPRequest& r) { return serve(r.formItems()["method"]); });
        UserInfoTestChatHelper::made().clear();
    }
    void TearDown() override {
        // The screen is released before the base fixture's teardown runs.
        info.reset();
        UserInfoTestChatHelper::made().clear();
        AddressScreenTest::TearDown();
    }

    // A failed `ASSERT_TRUE` here only returns from `open()`; the calling test goes on.
    void open() {
        // As the main screen makes it: by name.
        info = std::dynamic_pointer_cast<QDXUserInfoViewController>(
            NSObjectCreateByName("QDXUserInfoViewController", UIViewController::staticClass()));
        ASSERT_TRUE(info);
        showInSteps(info);
        info->tableView()->layoutIfNeeded();
    }
    // Waits until the user and the addresses have answered and the screen has settled.
    void waitForModels() {
        // Waiting for a user and an address list means both answers were read. The result of
        // `runUntil` is not asserted here.
        auto user = info->userInfoModel();
        auto addresses = info->addressModel();
        runUntil([&] {
            return !user->isLoading() && !addresses->isLoading() && user->userInfo() && addresses->addressList();
        });
        waitForTheGateway();
        letAnimationsEnd();
        info->tableView()->layoutIfNeeded();
    }
    std::shared_ptr<UITableViewCell> row(int64_t r) { return info->tableView()->cellForRowAtIndexPath(NSIndexPath(0, r)); }
    template <class T>
    std::shared_ptr<T> rowAs(int64_t r) { return std::dynamic_pointer_cast<T>(row(r)); }
    // For "/router/rest" the form "method" is compared; for any other path, the "api" query item.
    size_t requestsTo(const std::string& path, const std::string& method) {
        size_t n = 0;
        for (const auto& r : server.requests()) {
            if (r.path != path) continue;
            if ((path == "/router/rest" ? r.formItems()["method"] : r.queryItem("api")) == method) ++n;
        }
        return n;
    }
    // Every view lays itself out again (its texts measured afresh).
    static void relayOut(UIView& view) {
        view.setNeedsLayout();
        for (const auto& sub : view.subviews()) relayOut(*sub);
    }
    // Saves a picture of the view drawn with the real fonts (the fixed metrics measure differently).
    void saveLook(TableViewController& screen, const std::string& name) {
        TextMeasurer::setShared(std::make_shared<PangoTextMeasurer>());
        screen.tableView()->reloadData();
        relayOut(*screen.view());
        settle();
        screen.view()->layoutIfNeeded();
        screen.tableView()->layoutIfNeeded();
        RenderedView(*screen.view()).save(name);
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        screen.tableView()->reloadData();
        settle();
    }
    // A record counts when its fifth field equals the name; records with fewer than five fields
    // are skipped.
    size_t clicks(const std::string& name) {
        size_t n = 0;
        for (const auto& record : trackedRecords(home.path())) {
            auto f = trace_test::fields(record);
            if (f.size() >= 5 && f[4] == name) ++n;
        }
        return n;
    }
};

}  // namespace

TEST_F(UserInfoScreen, RowsBeforeTheModelsAnswerThenTheUserHead) {
    // The stored sound preference is true, so the switch starts on before any model answers.
    QDPrefsHelper::setEnableHolloNewMessageSound(true);
    const std::string avatar = server.url("/pic/avatar_100x100.jpg");
    std::string user = kUserInfoUser;
    // 6 is the length of "AVATAR", so the whole word is replaced by the served picture's URL.
    user.replace(user.find("AVATAR"), 6, avatar);
    auto userGate = serveHeld(kUserGetMethod, openPlatformAnswer(kUserGetMethod, user));
    auto addressGate = serveHeld(kUserInfoAddressMethod, gatewayAnswer(R"({"addressList":[]})"));
    open();
    // Five rows exist before any answer: head, address, safety code, share and sound. The head and
    // address rows show "..." until then.
    ASSERT_EQ(info->tableView()->numberOfRowsInSection(0), 5);
    auto head = rowAs<QDUserHeadItemCell>(0);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->textLabel()->text(), "...");
    EXPECT_EQ(head->buyerNumLabel()->text(), "买家信用:");
    auto address = rowAs<QDAddressItemCell>(1);
    ASSERT_TRUE(address);
    EXPECT_EQ(address->textLabel()->text(), "...");
    EXPECT_EQ(address->subtitleLabel()->text(), "...");
    EXPECT_EQ(row(2)->textLabel()->text(), "安全码设置");
    EXPECT_EQ(row(3)->textLabel()->text(), "分享设置");
    EXPECT_EQ(row(4)->textLabel()->text(), "霍洛消息声音提醒");
    EXPECT_TRUE(info->soundSwitch()->isOn());
    EXPECT_EQ(info->logoutButton()->titleForState(UIControlStateNormal), "注\t销");
    // The table is 392 by 372, 174 from the top, and centred as a 398-wide card shifted 3 to the
    // right. For a width of 1024, x is (1024 − 398) / 2 + 3 = 316.
    EXPECT_EQ(info->tableView()->frame(), CGRectMake((info->view()->bounds().size.width - 398) / 2 + 3, 174, 392, 372));

    userGate->open();
    addressGate->open();
    waitForModels();
    auto asked = server.requests();
    auto sent = std::find_if(asked.begin(), asked.end(), [](const TestHTTPRequest& r) { return r.path == "/router/rest"; });
    ASSERT_NE(sent, asked.end());
    // The user request asks for these four fields and the logged-in nick.
    EXPECT_EQ(sent->formItems()["fields"], "avatar,buyer_credit,seller_credit,nick");
    EXPECT_EQ(sent->formItems()["nick"], "buyer");

    head = rowAs<QDUserHeadItemCell>(0);
    ASSERT_TRUE(head);
    head->layoutIfNeeded();
    EXPECT_EQ(head->textLabel()->text(), "buyer");
    EXPECT_EQ(head->imageView2()->urlPath(), avatar);
    EXPECT_EQ(head->imageView2()->frame(), CGRectMake(22, 19, 60, 60));
    EXPECT_EQ(head->buyerNumLabel()->text(), "买家信用:12");
    EXPECT_EQ(head->sellerNumLabel()->text(), "卖家信用:1024");
    EXPECT_EQ(head->buyerNumLabel()->frame().origin, CGPointMake(105, 45));
    EXPECT_EQ(head->sellerNumLabel()->frame().origin, CGPointMake(105, 65));
    // The level views start 15 points past the wider number label (labels at x 105, views at 120 +
    // wider), so both columns line up.
    const double wider = std::max(head->buyerNumLabel()->frame().size.width, head->sellerNumLabel()->frame().size.width);
    EXPECT_EQ(head->sellerNumLabel()->frame().size.width, wider) << "the seller's number is the longer text";
    EXPECT_EQ(head->buyerLevelView()->frame(), CGRectMake(120 + wider, 45, 80, 16));
    EXPECT_EQ(head->sellerLevelView()->frame(), CGRectMake(120 + wider, 65, 80, 16));
    EXPECT_EQ(head->buyerLevelView()->subviews().size(), 3u);
    EXPECT_EQ(head->sellerLevelView()->subviews().size(), 2u);
    // The head row is 101 points high.
    EXPECT_EQ(info->tableView()->rectForRowAtIndexPath(NSIndexPath(0, 0)).size.height, 101);
    waitForTheGateway();
    saveLook(*info, "UserInfo_rows");
    RenderedView shot(*info->view());
    // A 20-point square inside the avatar is converted to the screen's coordinates, and every
    // pixel in it must match the served picture's colour.
    const CGRect avatarRect = head->imageView2()->convertRectToView(CGRectMake(20, 20, 20, 20), info->view().get());
    EXPECT_EQ(shot.countDiffering(avatarRect, kOrderPictureColour), 0) << "the avatar shows the picture";
    // The card's head above the rows carries the title ("我的信息"), not an empty band.
    auto title = info->titleImageView();
    ASSERT_TRUE(title);
    // The title lies above the table and no further left than it. More than 150 of its pixels must
    // differ from white, which rules out an empty band.
    const CGRect titleRect = title->superview()->convertRectToView(title->frame(), info->view().get());
    EXPECT_LE(CGRectGetMaxY(titleRect), info->tableView()->frame().origin.y);
    EXPECT_GE(titleRect.origin.x, info->tableView()->frame().origin.x);
    EXPECT_GT(shot.countDiffering(titleRect, CGPixel{255, 255, 255, 255}, 60), 150) << "the title's words";

    // Each model loads once per life of the view, not at every appearance.
    info->viewWillAppear(false);
    waitForTheGateway();
    EXPECT_EQ(requestsTo("/router/rest", kUserGetMethod), 1u);
    EXPECT_EQ(requestsTo("/rest/api3.do", kUserInfoAddressMethod), 1u);

    // The head item keeps its text and avatar in an archive.
    auto item = QDUserHeadItem::itemWithTextImageURLBuyerNumSellerNumBuyerLevelSellerLevel("n", "u", "1", "2", 3, 4);
    auto archive = NSKeyedArchiver::archivedDataWithRootObject(Value(item));
    ASSERT_TRUE(archive.ok());
    auto copy = NSKeyedUnarchiver::unarchiveObjectWithData(*archive);
    ASSERT_TRUE(copy.ok());
    ASSERT_TRUE(copy->objectAs<QDUserHeadItem>());
    EXPECT_EQ(copy->objectAs<QDUserHeadItem>()->text(), "n");
    EXPECT_EQ(copy->objectAs<QDUserHeadItem>()->imageURL, "u");
}

TEST_F(UserInfoScreen, TheAddressRowFollowsTheAddressAnswer) {
    struct Case {
        const char* what;
        std::string answer;
        const char* caption;
        const char* subtitle;
        bool opensBook;
    };
    // The address whose status is "1" is shown even when it is not first. Without one, the first
    // address is shown. The error answer shows "无", and a tap then opens the add-address page and
    // tracks no click.
    const Case cases[] = {
        {"a default address",
         gatewayAnswer(R"({"addressList":[{"deliverId":"1","fullName":"李四","addressDetail":"延安路 2 号","status":"0"},
                                          {"deliverId":"2","fullName":"张三","addressDetail":"文三路 1 号","status":"1"}]})"),
         "收货地址", "张三\t文三路 1 号", true},
        {"no default: the first",
         gatewayAnswer(R"({"addressList":[{"deliverId":"1","fullName":"李四","addressDetail":"延安路 2 号","status":"0"}]})"),
         "收货地址", "李四\t延安路 2 号", true},
        {"no address", gatewayAnswer("{}", "ADDRESS_EMPTY::没有地址"), "收货地址", "无", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens a new screen and counts its own requests.
        server.clearRequests();
        serveInTurn(kUserGetMethod, {openPlatformAnswer(kUserGetMethod, kUserInfoUser)});
        serveInTurn(kUserInfoAddressMethod, {c.answer});
        open();
        waitForModels();
        auto cell = rowAs<QDAddressItemCell>(1);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), c.caption);
        EXPECT_EQ(cell->subtitleLabel()->text(), c.subtitle);
        const size_t before = clicks("Page_MyInformation_Button-AddressManagement");
        tapRow(info->tableView(), 1);
        letAnimationsEnd();
        if (c.opensBook) {
            EXPECT_TRUE(std::dynamic_pointer_cast<QDXAddressViewController>(topPanel()));
            EXPECT_EQ(clicks("Page_MyInformation_Button-AddressManagement"), before + 1);
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<QDXAddNewAddressViewController>(topPanel()));
            EXPECT_EQ(clicks("Page_MyInformation_Button-AddressManagement"), before);
        }
        // Detaching the root and dropping the screen ends the case, so the next case starts clean.
        window->setRootViewController(nullptr);
        waitForTheGateway();
        info.reset();
    }
}

TEST_F(UserInfoScreen, TheRefreshNotificationReloadsOnlyTheAddresses) {
    serveInTurn(kUserGetMethod, {openPlatformAnswer(kUserGetMethod, kUserInfoUser)});
    serveInTurn(kUserInfoAddressMethod, {gatewayAnswer("{}", "ADDRESS_EMPTY::没有地址"),
                                         gatewayAnswer(R"({"addressList":[{"fullName":"张三","addressDetail":"文三路 1 号","status":"1"}]})")});
    open();
    waitForModels();
    EXPECT_EQ(rowAs<QDAddressItemCell>(1)->subtitleLabel()->text(), "无");
    // Only the address model asks again. The user count stays 1, and the head keeps the nick.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject("QDXRefreshDefaultAddressNotification");
    ASSERT_TRUE(runUntil([&] { return requestsTo("/rest/api3.do", kUserInfoAddressMethod) == 2; }));
    waitForModels();
    EXPECT_EQ(rowAs<QDAddressItemCell>(1)->subtitleLabel()->text(), "张三\t文三路 1 号");
    EXPECT_EQ(requestsTo("/rest/api3.do", kUserInfoAddressMethod), 2u);
    EXPECT_EQ(requestsTo("/router/rest", kUserGetMethod), 1u);
    EXPECT_EQ(rowAs<QDUserHeadItemCell>(0)->textLabel()->text(), "buyer");
}

TEST_F(UserInfoScreen, AFailedModelShowsTheErrorViewAndLoadsAgain) {
    // A raw error body, not wrapped by `openPlatformAnswer`, with code 7.
    const std::string userFails = R"({"error_response":{"code":7,"msg":"Remote service error"}})";
    const std::string addressFails = gatewayAnswer("{}", "FAIL_BIZ_BUSY::服务器忙");
    const std::string addresses =
        gatewayAnswer(R"({"addressList":[{"deliverId":"2","fullName":"张三","addressDetail":"文三路 1 号","status":"1"}]})");
    struct Case {
        const char* what;
        std::vector<std::string> userAnswers, addressAnswers;
        bool byButton;  // else by coming back on screen
    };
    // A model that fails has two answers queued, the failure first. A model with one answer
    // succeeds on its first request.
    const Case cases[] = {
        {"the user fails, the button", {userFails, openPlatformAnswer(kUserGetMethod, kUserInfoUser)}, {addresses}, true},
        {"the addresses fail, the button", {openPlatformAnswer(kUserGetMethod, kUserInfoUser)}, {addressFails, addresses}, true},
        {"both fail, back on screen",
         {userFails, openPlatformAnswer(kUserGetMethod, kUserInfoUser)},
         {addressFails, addresses},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        serveInTurn(kUserGetMethod, c.userAnswers);
        serveInTurn(kUserInfoAddressMethod, c.addressAnswers);
        open();
        auto user = info->userInfoModel();
        auto book = info->addressModel();
        // The error view appears once both models have settled and at least one has failed.
        ASSERT_TRUE(runUntil([&] { return !user->isLoading() && !book->isLoading() && info->errorView(); }));
        letAnimationsEnd();
        auto error = std::dynamic_pointer_cast<QDErrorView>(info->errorView());
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->window()) << "the error view is on screen";
        EXPECT_FALSE(error->titleLabel()->text().empty());
        ASSERT_TRUE(error->actionButton());
        EXPECT_EQ(error->actionButton()->titleForState(UIControlStateNormal), "重新加载");
        const size_t usersAsked = requestsTo("/router/rest", kUserGetMethod);
        const size_t booksAsked = requestsTo("/rest/api3.do", kUserInfoAddressMethod);

        if (c.byButton) {
            tap(error->actionButton());
        } else {
            info->viewWillDisappear(false);
            info->viewWillAppear(false);
        }
        // A failed address answer leaves an empty list behind: wait for the answers asked
        // again, not for a list.
        const size_t usersExpected = usersAsked + (c.userAnswers.size() > 1);
        const size_t booksExpected = booksAsked + (c.addressAnswers.size() > 1);
        ASSERT_TRUE(runUntil([&] {
            return requestsTo("/router/rest", kUserGetMethod) >= usersExpected &&
                   requestsTo("/rest/api3.do", kUserInfoAddressMethod) >= booksExpected && !user->isLoading() &&
                   !book->isLoading() && user->userInfo() && book->addressList() && !info->errorView();
        }));
        waitForTheGateway();
        letAnimationsEnd();
        info->tableView()->layoutIfNeeded();
        // Only the failed models were asked again.
        EXPECT_EQ(requestsTo("/router/rest", kUserGetMethod), usersExpected);
        EXPECT_EQ(requestsTo("/rest/api3.do", kUserInfoAddressMethod), booksExpected);
        EXPECT_FALSE(info->errorView());
        ASSERT_EQ(info->tableView()->numberOfRowsInSection(0), 5);
        EXPECT_EQ(rowAs<QDUserHeadItemCell>(0)->textLabel()->text(), "buyer");
        EXPECT_EQ(rowAs<QDAddressItemCell>(1)->subtitleLabel()->text(), "张三\t文三路 1 号");
        window->setRootViewController(nullptr);
        waitForTheGateway();
        info.reset();
    }
}

TEST_F(UserInfoScreen, SafetyCodeRowAndTheSoundSwitch) {
    // Making the class registers it: what the program registered under the name first, to put back after the test.
    const ::Class previous = NSClassFromString("QDHolloChatHelper");
    // Classes live for the whole process, as registered classes do.
    static const ::Class helperClass = ::qdMakeClass<UserInfoTestChatHelper>(
        "QDHolloChatHelper", NSObject::staticClass(), +[](ClassBuilder<UserInfoTestChatHelper>& b) {
            b.classSelector("chatHelperWithTargetQuendaUserNickName:parentViewController:", &UserInfoTestChatHelper::chatHelper);
        });
    // Installs the test class under the helper's name for as long as this test runs.
    ClassRegistry::add(helperClass);
    // The destructor runs when the test body ends, even after a failed ASSERT. It puts back the
    // earlier class, or removes the name if there was none.
    struct HelperRemoval {
        ~HelperRemoval() {
            if (previous) ClassRegistry::add(previous);
            else ClassRegistryTesting::removeClassNamed("QDHolloChatHelper");
        }
        ::Class previous;
    } removal{previous};

    // The messaging user whose record takes the sound.
    auto env = DataEnvironment::sharedDataEnvironment();
    // A logged-in messaging user gives the sound setting a user record to be stored in.
    env->saveLoginedUserInfoUseridNicknameLogintokenLoginSrvs("buyer", "cntaobaobuyer", "buyer", "token", Value());
    env->updateUserInfo();
    ASSERT_TRUE(env->getUserInfo());

    // The preference starts off, so a stored value of true can only come from the helper's report.
    QDPrefsHelper::setEnableHolloNewMessageSound(false);
    serveInTurn(kUserGetMethod, {openPlatformAnswer(kUserGetMethod, kUserInfoUser)});
    serveInTurn(kUserInfoAddressMethod, {gatewayAnswer("{}", "ADDRESS_EMPTY::没有地址")});
    open();
    waitForModels();

    // Without the helper's report nothing is stored.
    info->soundSwitch()->setOn(true);
    info->soundSwitch()->sendActionsForControlEvents(UIControlEventValueChanged);
    ASSERT_EQ(UserInfoTestChatHelper::made().size(), 1u);
    EXPECT_TRUE(UserInfoTestChatHelper::made()[0]->started);
    EXPECT_FALSE(QDPrefsHelper::enableHolloNewMessageSound());
    // Reloading rebuilds the rows from the stored preference, which turns the switch off again.
    info->reloadData();
    EXPECT_FALSE(info->soundSwitch()->isOn()) << "the rows show the stored value again";

    // A second change makes a new helper; its report stores the switch.
    info->soundSwitch()->setOn(true);
    info->soundSwitch()->sendActionsForControlEvents(UIControlEventValueChanged);
    ASSERT_EQ(UserInfoTestChatHelper::made().size(), 2u);
    // The screen keeps the newest helper, not the first one.
    EXPECT_EQ(info->holloSettingHelper(), UserInfoTestChatHelper::made()[1]);
    UserInfoTestChatHelper::made()[1]->report();
    EXPECT_TRUE(QDPrefsHelper::enableHolloNewMessageSound());
    // The report stores the value both in the preference and in the messaging user's
    // `messageSound`.
    EXPECT_EQ(env->getUserInfo()->valueForKey("messageSound").boolValue(), true);

    // Row 2 opens the safety-code settings panel.
    tapRow(info->tableView(), 2);
    letAnimationsEnd();
    EXPECT_TRUE(std::dynamic_pointer_cast<QDXSafetyCodeSettingViewController>(topPanel()));
}

TEST_F(UserInfoScreen, LogoutAsksInAPanelThatOnlyItsButtonsClose) {
    serveInTurn(kUserGetMethod, {openPlatformAnswer(kUserGetMethod, kUserInfoUser)});
    serveInTurn(kUserInfoAddressMethod, {gatewayAnswer("{}", "ADDRESS_EMPTY::没有地址")});
    open();
    waitForModels();
    // The observer lives from here to the end of the test, so the one-time logout click is
    // recorded before any notification.
    UserInfoTestLogouts logouts;

    tap(info->logoutButton());
    letAnimationsEnd();
    // The panel is the main screen's slid-up modal, and its bottom edge meets the bottom of the
    // main screen.
    auto panel = std::dynamic_pointer_cast<QDXVerifyViewController>(mainScreen->qdSlidedModalViewController());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->titleLabel()->text(), "确定要退出登录吗");
    const CGRect frame = panel->view()->frame();
    EXPECT_EQ(frame.origin.y + frame.size.height, mainScreen->view()->bounds().size.height) << "slid up from the bottom";
    EXPECT_EQ(clicks("Page_MyInformation_Button-Logout"), 1u);

    // A tap on the dimmed backdrop leaves the same panel shown.
    UITouchInjector::tapAt(window, CGPointMake(20, 20));  // the dimmed backdrop
    letAnimationsEnd();
    EXPECT_EQ(mainScreen->qdSlidedModalViewController(), panel);

    // The cross closes the panel without posting a logout.
    tap(panel->crossButton());
    letAnimationsEnd();
    EXPECT_FALSE(mainScreen->qdSlidedModalViewController());
    EXPECT_TRUE(logouts.posted.empty());

    struct Case {
        const char* what;
        std::optional<std::string> userId;
        Value expected;
    };
    // The nick is always in the user info, while `userId` appears only when VOX holds one.
    const Case cases[] = {{"nick and id", "2001", Value(Dictionary{{"userNick", Value("buyer")}, {"userId", Value("2001")}})},
                          {"no stored id", std::nullopt, Value(Dictionary{{"userNick", Value("buyer")}})}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // `std::nullopt` clears the stored id for the second case.
        VOX::setUserId(c.userId);
        logouts.posted.clear();
        tap(info->logoutButton());
        letAnimationsEnd();
        // Each tap shows the same panel object again.
        ASSERT_EQ(mainScreen->qdSlidedModalViewController(), panel);
        tap(panel->checkButton());
        letAnimationsEnd();
        EXPECT_FALSE(mainScreen->qdSlidedModalViewController());
        ASSERT_EQ(logouts.posted.size(), 1u);
        EXPECT_EQ(logouts.posted[0], c.expected);
    }
}

TEST_F(UserInfoScreen, ShareRowAndShareAccountDetail) {
    RLY::sharedService();
    auto sina = std::make_shared<UserInfoTestSharer>("RLYSina");
    auto douban = std::make_shared<UserInfoTestSharer>("RLYDouban");
    RLY::registerAuthorizedService(sina);  // no account name stored: "default"
    RLY::registerAuthorizedService(douban);
    // Only RLYDouban gets a stored account name.
    RLY::setAuthValueForKeyForSharer("douban-user", "account", "RLYDouban");

    serveInTurn(kUserGetMethod, {openPlatformAnswer(kUserGetMethod, kUserInfoUser)});
    serveInTurn(kUserInfoAddressMethod, {gatewayAnswer("{}", "ADDRESS_EMPTY::没有地址")});
    open();
    waitForModels();
    // Each authorised sharer id maps to its stored account, or to "default" when none is stored.
    EXPECT_EQ(info->accountDictionary(),
              (Dictionary{{"RLYSina", Value("default")}, {"RLYDouban", Value("douban-user")}}));
    ASSERT_EQ(info->tableView()->numberOfRowsInSection(0), 5);

    // The share row, below the safety code: both services bound; each button sends its action.
    auto shareCell = rowAs<QDShareItemCell>(3);
    ASSERT_TRUE(shareCell) << "the share row is listed";
    EXPECT_EQ(shareCell->textLabel()->text(), "分享设置");
    // The last row ends inside the table's bounds.
    EXPECT_LE(CGRectGetMaxY(info->tableView()->rectForRowAtIndexPath(NSIndexPath(0, 4))),
              info->tableView()->bounds().size.height)
        << "every row fits the table, which does not scroll";
    EXPECT_EQ(info->shareItem()->text, "分享设置");
    EXPECT_EQ(info->shareItem()->sinaIconName, "user_image_sina_icon");
    EXPECT_EQ(info->shareItem()->doubanIconName, "user_image_douban_icon");
    EXPECT_EQ(shareCell->sinaBtn()->frame(), CGRectMake(105, 14, 24, 20));
    EXPECT_TRUE(shareCell->sinaBtn()->backgroundImageForState(UIControlStateNormal));
    EXPECT_EQ(shareCell->tableViewRowHeightForObject(nullptr, info->shareItem()), 51);
    tap(shareCell->sinaBtn());
    letAnimationsEnd();
    auto sinaDetail = std::dynamic_pointer_cast<QDXShareViewController>(topPanel());
    ASSERT_TRUE(sinaDetail);
    // The detail opened by one service's button receives only that service's entry.
    EXPECT_EQ(sinaDetail->accountDic(), (Dictionary{{"RLYSina", Value("default")}}));
    steps->popViewControllerAnimated(false);
    letAnimationsEnd();

    // Row 3's cell is looked up again after returning, rather than reusing the earlier pointer.
    shareCell = rowAs<QDShareItemCell>(3);
    ASSERT_TRUE(shareCell);
    tap(shareCell->doubanBtn());
    letAnimationsEnd();
    auto detail = std::dynamic_pointer_cast<QDXShareViewController>(topPanel());
    ASSERT_TRUE(detail);
    EXPECT_EQ(clicks("Page_MyInformation_Button-Douban"), 1u);
    auto table = detail->tableView();
    table->layoutIfNeeded();
    // One row for the one account of RLYDouban.
    ASSERT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 0)).size.height, 51);
    auto accountCell = std::dynamic_pointer_cast<QDShareAccountItemCell>(table->cellForRowAtIndexPath(NSIndexPath(0, 0)));
    ASSERT_TRUE(accountCell);
    accountCell->layoutIfNeeded();
    EXPECT_EQ(accountCell->textLabel()->text(), "douban-user");
    EXPECT_EQ(accountCell->iconView()->image(), UIImage::imageNamed("user_image_douban_icon"));
    EXPECT_EQ(accountCell->iconView()->frame().origin, CGPointMake(20, 14));
    saveLook(*detail, "UserInfo_shareDetail");

    // Unbinding: logged out, popped, and my information shows Douban not bound.
    size_t refreshes = 0;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        "QDXRefreshShareAccountNotification", Value(), [&](const std::shared_ptr<NSNotification>&) { ++refreshes; });
    std::shared_ptr<UIButton> confirm;
    // The loop keeps the last `UIButton` found among the footer's subviews.
    for (const auto& view : table->tableFooterView()->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(view)) confirm = button;
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->titleForState(UIControlStateNormal), "注销此账号");
    // The tap posts one refresh, returns to my information, removes RLYDouban from the authorised
    // services and shows its icon as not bound, while RLYSina stays bound.
    tap(confirm);
    letAnimationsEnd();
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    EXPECT_EQ(refreshes, 1u);
    EXPECT_EQ(topPanel(), info);
    EXPECT_FALSE(RLY::authorizedService()->at("RLYDouban"));
    EXPECT_EQ(info->shareItem()->doubanIconName, "user_image_douban_not_bound_icon");
    EXPECT_EQ(info->shareItem()->sinaIconName, "user_image_sina_icon");

    // An authorised service shares automatically from then on.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject("SERVICE_AUTHORIZED", Value("RLYSina"));
    EXPECT_TRUE(sina->autoShare);
    // Removes the service and the account name registered by this test from the shared registry.
    RLY::removeAuthorizedService("RLYSina");
    RLY::removeAuthValueForKeyForSharer("account", "RLYDouban");
}
