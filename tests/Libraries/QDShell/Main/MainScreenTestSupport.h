// What the main screen tests share: the page kit's view fixture (virtual clock, window,
// loopback server playing the main web host), and recording stand-ins put under the names
// the main screen reaches by name: the login gate, the payment guard, the sharing registry and
// the module screens.
// The stand-ins replace whatever the test program registers under those names for the
// fixture's lifetime.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDPageKit/PageModelTestSupport.h"
#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Platform/Runtime/ClassRegistryTesting.h"
#include "Platform/Runtime/NSBlock.h"
#include "Platform/Storage/Configuration.h"

// A module screen: remembers how it was made and what it was given.
class MainTestScreen : public UIViewController {
    QD_CLASS(MainTestScreen, UIViewController)
public:
    std::string madeAs;
    // -1 marks a value nothing has set. makeFavorite fills favoriteType, and the main screen
    // writes tradeType and type by name, so a test expecting 0 or 1 can see whether they were set.
    int64_t favoriteType = -1;
    int64_t tradeType = -1;
    int64_t type = -1;
    // makeChat fills this for both initWithTargetHolloId: and initWithCheckCodeURL:, so the text
    // alone does not tell which initialiser made the screen.
    std::string madeWith;  // the text of an initialiser taking one
    // Written only through the setDetailViewController: selector. It stays empty until the main
    // screen calls it, which lets the chat test time a delayed call.
    std::shared_ptr<UIViewController> detail;
    std::string keyword;
    std::shared_ptr<UIViewController> preContentViewController;

    // The answer shouldAutorotateToInterfaceOrientation gives for any orientation. Tests set it
    // false to see whether the main screen asks this screen before turning.
    bool turns = true;
    // Counted after the base class has run, so a test can see that screens on hidden stacks are
    // still told of a rotation.
    int rotationAnimations = 0;

    void setDetailViewController(const std::shared_ptr<UIViewController>& controller) { detail = controller; }
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return turns; }
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override {
        UIViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
        ++rotationAnimations;
    }
};

// The chat helper: remembers the nick, its delegate and whether it was started.
class MainTestChatHelper : public NSObject {
    QD_CLASS(MainTestChatHelper, NSObject)
public:
    std::string nick;
    std::shared_ptr<NSObject> delegate;
    bool started = false;

    // Every helper chatHelper made, in order. It is a function-local static that outlives each
    // test, so the fixture clears it on set-up and tear-down.
    static std::vector<std::shared_ptr<MainTestChatHelper>>& made() {
        static std::vector<std::shared_ptr<MainTestChatHelper>> list;
        return list;
    }
    // Answers the class selector the main screen uses to start a chat. The parent argument is
    // dropped, and delegate and started stay unset until the caller writes the property and sends
    // startChat.
    static std::shared_ptr<MainTestChatHelper> chatHelper(const std::string& nick, const std::shared_ptr<NSObject>&) {
        auto helper = std::make_shared<MainTestChatHelper>();
        helper->nick = nick;
        made().push_back(helper);
        return helper;
    }
    void startChat() { started = true; }
};

// The login gate: every request is kept with its completion, by selector.
struct MainTestGate {
    // Completions of authorizeWithCompletion:, oldest first. Nothing runs them until a test calls
    // mainAnswerLogins, so the main screen keeps waiting on the login until then.
    static std::vector<std::function<void(bool)>>& logins() {
        static std::vector<std::function<void(bool)>> list;
        return list;
    }
    // Kept apart from logins() so a test can tell a session login from a full one.
    // mainAnswerLogins never runs these, so tests call them by hand.
    static std::vector<std::function<void(bool)>>& sessionLogins() {
        static std::vector<std::function<void(bool)>> list;
        return list;
    }
    static void authorizeWithCompletion(std::function<void(bool)> completion) { logins().push_back(std::move(completion)); }
    static void authorizeBySessionWithCompletion(std::function<void(bool)> completion) {
        sessionLogins().push_back(std::move(completion));
    }
    // Calls of clearQDSession since the fixture set this to 0.
    static int& sessionClears() {
        static int count = 0;
        return count;
    }
    // What the next clearings answer: NO as when the keychain could not give the login up.
    static bool& sessionClearable() {
        static bool clearable = true;
        return clearable;
    }
    // The call is counted before the answer, so a refused clearing (sessionClearable false) still
    // counts.
    static bool clearQDSession() {
        ++sessionClears();
        return sessionClearable();
    }
};

// Lets every login the gate was asked for through (or not), oldest first.
inline void mainAnswerLogins(bool loggedIn) {
    // Moves the list out first, so a completion that asks for another login lands in a fresh list
    // and waits for the next call instead of joining this loop. The clear makes the moved-from
    // vector certainly empty, since a move leaves it valid but unspecified.
    auto pending = std::move(MainTestGate::logins());
    MainTestGate::logins().clear();
    // With two pending logins and false, both completions get false in the order they were asked
    // for. With none pending nothing runs.
    for (auto& completion : pending) completion(loggedIn);
}

// The payment guard: paying() tells whether a payment shows; every question is kept with its block.
struct MainTestGuard {
    // Read by isInCoinwelling each time it is asked. Tests set it true to make the main screen
    // hold a switch or the keyboard, and false before invoking the kept blocks.
    static bool& paying() {
        static bool flag = false;
        return flag;
    }
    // Blocks given to showInCoinwellAlertBackup:. They are never run here; a test calls invoke()
    // on one to let the held action go on.
    static std::vector<std::shared_ptr<NSBlock>>& questions() {
        static std::vector<std::shared_ptr<NSBlock>> list;
        return list;
    }
    static bool isInCoinwelling() { return paying(); }
    static void showInCoinwellAlertBackup(std::shared_ptr<NSBlock> block) { questions().push_back(std::move(block)); }
};

// The sharing registry: counts the logouts of every bound account.
class MainTestSharingRegistry : public NSObject {
    QD_CLASS(MainTestSharingRegistry, NSObject)
public:
    // Calls of logoutOfAll since the fixture set this to 0.
    static int& logoutsOfAll() {
        static int count = 0;
        return count;
    }
    static void logoutOfAll() { ++logoutsOfAll(); }
};

// The messaging user: counts its logouts.
class MainTestHolloUser : public NSObject {
    QD_CLASS(MainTestHolloUser, NSObject)
public:
    static int& logouts() {
        static int count = 0;
        return count;
    }
    // The same instance on every call, made on the first one, so the selector always reaches one
    // user object.
    static std::shared_ptr<MainTestHolloUser> currentUser() {
        static auto user = std::make_shared<MainTestHolloUser>();
        return user;
    }
    void logout() { ++logouts(); }
};

// Empty classes that give qdMakeClass a type for the gate and guard class objects. Their behaviour
// comes from MainTestGate and MainTestGuard through the class selectors bound in gateClass and
// guardClass.
class MainTestGateClass : public NSObject {
    QD_CLASS(MainTestGateClass, NSObject)
};
class MainTestGuardClass : public NSObject {
    QD_CLASS(MainTestGuardClass, NSObject)
};

// Every name the main screen makes a module screen by, and the stand-in classes.
class MainStandIns {
public:
    // screenClass builds a registered class from MainTestScreen for each name here, so making a
    // screen by any of these names gives a MainTestScreen.
    static inline const std::vector<std::string> kScreenNames = {
        "QDXUserInfoViewController",     "QDXCartViewController",         "QDXFavoriteViewController",
        "QDXTradeListViewController",    "QDXAllTraceViewController",     "QDXChirpyChatViewController",
        "QDChirpySplitViewController",   "QDXBrowsingHistoryViewController", "QDShopListSplitViewController",
        "QDXChargeViewController",       "QDChirpyCheckCodeViewController",
        // Screens of the user's data, never made by the main screen, only found on its stacks.
        "QDXCreateOrderSplitViewController", "QDXAddressViewController", "QDXItemDetailTabBarController",
        "QDXKapiItemBuyController", "QDShopSplitViewController", "QDFlightFillOrderViewController",
        "QDFlightSelectPassgenerController",
    };

    // Resets every shared counter and list before installing, because they are statics that keep
    // values from earlier tests. install records what each name held before.
    MainStandIns() {
        MainTestGate::logins().clear();
        MainTestGate::sessionLogins().clear();
        MainTestGate::sessionClears() = 0;
        MainTestHolloUser::logouts() = 0;
        MainTestSharingRegistry::logoutsOfAll() = 0;
        MainTestGuard::paying() = false;
        MainTestGuard::questions().clear();
        for (const auto& name : kScreenNames) install(name, screenClass(name));
        install(QDXMainViewController::kAuthorizerClass, gateClass());
        install(QDXMainViewController::kPaymentGuardClass, guardClass());
        install("QDHolloUser", holloUserClass());
        install("QDHolloChatHelper", chatHelperClass());
        install(QDXMainViewController::kSharingRegistryClass, sharingRegistryClass());

        MainTestChatHelper::made().clear();
    }
    // Puts back the class each name held before, or removes the name when nothing was registered
    // under it. The counters are left as they are; the next constructor resets them.
    ~MainStandIns() {
        MainTestChatHelper::made().clear();
        for (auto& [name, previous] : previous_) {
            if (previous) ClassRegistry::add(previous);
            else ClassRegistryTesting::removeClassNamed(name);
        }
    }
    // Takes a name out again (the part without that screen).
    void remove(const std::string& name) { ClassRegistryTesting::removeClassNamed(name); }

private:
    // Only the first install of a name records its previous class. Installing the same name twice
    // therefore still restores the class from before the fixture, not the fixture's own.
    void install(const std::string& name, ::Class cls) {
        if (!previous_.count(name)) previous_[name] = NSClassFromString(name);
        ClassRegistry::add(cls);
    }
    // Keeps one class per name in a map that is never freed. A later fixture reuses the class
    // already registered under that name instead of making a second one.
    static ::Class screenClass(const std::string& name) {
        // Classes live for the whole process, as registered classes do.
        static auto* made = new std::map<std::string, ::Class>;
        // For a new name operator[] inserts an empty entry, which the check below then fills.
        auto& cls = (*made)[name];
        if (!cls) {
            cls = ::qdMakeClass<MainTestScreen>(name.c_str(), UIViewController::staticClass(),
                                                +[](ClassBuilder<MainTestScreen>& b) {
                                                    b.property("tradeType", &MainTestScreen::tradeType);
                                                    b.property("type", &MainTestScreen::type);
                                                    b.selector("setDetailViewController:",
                                                               &MainTestScreen::setDetailViewController);
                                                    b.initializer("init", &makeScreen);
                                                    b.initializer("initWithFavoriteType:", &makeFavorite);
                                                    b.initializer("initWithTargetHolloId:", &makeChat);
                                                    // Both chat initialisers go to makeChat, so the id
                                                    // and the check-code URL alike end up in madeWith.
                                                    b.initializer("initWithCheckCodeURL:", &makeChat);
                                                });
        }
        return cls;
    }
    static std::shared_ptr<MainTestScreen> makeScreen() { return std::make_shared<MainTestScreen>(); }
    // initWithFavoriteType: lands here, so a favourites row made with type 1 gives favoriteType 1.
    static std::shared_ptr<MainTestScreen> makeFavorite(int64_t type) {
        auto screen = std::make_shared<MainTestScreen>();
        screen->favoriteType = type;
        return screen;
    }
    static std::shared_ptr<MainTestScreen> makeChat(const std::string& id) {
        auto screen = std::make_shared<MainTestScreen>();
        screen->madeWith = id;
        return screen;
    }
    // Each class maker builds its class once, on the first call, through a function-local static.
    // Later fixtures reinstall that same class object.
    static ::Class gateClass() {
        static const ::Class cls = ::qdMakeClass<MainTestGateClass>(
            QDXMainViewController::kAuthorizerClass, NSObject::staticClass(), +[](ClassBuilder<MainTestGateClass>& b) {
                b.classSelector("authorizeWithCompletion:", &MainTestGate::authorizeWithCompletion);
                b.classSelector("authorizeBySessionWithCompletion:", &MainTestGate::authorizeBySessionWithCompletion);
                b.classSelector("clearQDSession", &MainTestGate::clearQDSession);
            });
        return cls;
    }
    static ::Class guardClass() {
        static const ::Class cls = ::qdMakeClass<MainTestGuardClass>(
            QDXMainViewController::kPaymentGuardClass, NSObject::staticClass(),
            +[](ClassBuilder<MainTestGuardClass>& b) {
                b.classSelector("isInCoinwelling", &MainTestGuard::isInCoinwelling);
                b.classSelector("showInCoinwellAlertBackup:", &MainTestGuard::showInCoinwellAlertBackup);
            });
        return cls;
    }
    static ::Class chatHelperClass() {
        static const ::Class cls = ::qdMakeClass<MainTestChatHelper>(
            "QDHolloChatHelper", NSObject::staticClass(), +[](ClassBuilder<MainTestChatHelper>& b) {
                // Binds the two-argument class selector to chatHelper, which ignores the parent
                // argument.
                b.classSelector("chatHelperWithTargetQuendaUserNickName:parentViewController:",
                                &MainTestChatHelper::chatHelper);
            });
        return cls;
    }
    static ::Class sharingRegistryClass() {
        static const ::Class cls = ::qdMakeClass<MainTestSharingRegistry>(
            QDXMainViewController::kSharingRegistryClass, NSObject::staticClass(),
            +[](ClassBuilder<MainTestSharingRegistry>& b) {
                b.classSelector("logoutOfAll", &MainTestSharingRegistry::logoutOfAll);
            });
        return cls;
    }
    static ::Class holloUserClass() {
        static const ::Class cls = ::qdMakeClass<MainTestHolloUser>(
            "QDHolloUser", NSObject::staticClass(), +[](ClassBuilder<MainTestHolloUser>& b) {
                b.classSelector("currentUser", &MainTestHolloUser::currentUser);
                b.selector("logout", &MainTestHolloUser::logout);
            });
        return cls;
    }
    // Maps each installed name to the class registered under it before this fixture, or to null
    // when there was none. Only the destructor reads it.
    std::map<std::string, ::Class> previous_;
};

class MainScreenTest : public PageModelTest {
protected:
    std::unique_ptr<MainStandIns> standIns;
    std::shared_ptr<QDXMainViewController> main;

    // The host override is set before the main screen is made, so it points at the loopback
    // server. The classes are installed before init so they are in place before the main screen
    // can ask for them.
    void SetUp() override {
        PageModelTest::SetUp();
        Configuration::setOverride("hosts.mainWebBaseURL", Value(server.url("")));
        standIns = std::make_unique<MainStandIns>();
        main = QDXMainViewController::init();
        QDXVozContainerHelper::setMainViewController(main);
        QDOrientation::setRootViewController(main);
    }
    // Tears down in reverse order. The main screen is unhooked from the helper, the orientation
    // root and the window, and the run loop is drained of pending work. Only then are the classes
    // restored, so no late work reaches a class that is gone.
    void TearDown() override {
        QDXVozContainerHelper::setMainViewController(nullptr);
        QDOrientation::setRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nullptr);
        main.reset();
        NSRunLoop::mainRunLoop()->runUntilIdle();
        standIns.reset();
        PageModelTest::TearDown();
    }
    // The main screen as the window's root, its view loaded and shown.
    void showMain() {
        // Setting the root loads and shows the view. Draining the run loop lets the appearance
        // work finish before the test looks.
        window->setRootViewController(main);
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
    // The controller the toolbar shows now, which tests compare against the module stacks.
    std::shared_ptr<UIViewController> content() { return main->toolbarController()->contentViewController(); }
    int32_t selectedIndex() { return main->toolbarController()->toolbar()->selectedIndex(); }
    static void answerLogins(bool loggedIn) { mainAnswerLogins(loggedIn); }
};
