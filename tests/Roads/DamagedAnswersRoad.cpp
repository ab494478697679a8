// The damaged-answers road: the search-to-cart walk (portal, search, item, login, SKU, cart,
// rates, deal records) and the flight-booking walk (flight search form, results with their
// price calendar, a flight's fares, login, fill order; the suite DamagedFlightsRoad) against
// a marketplace that spoils a share of its answers, once per seed. A seed fails on a crash
// or a sanitizer report (the program dies), on the main thread blocked for more than a
// second of real time (a watchdog posts to the main loop and times the answer, less the
// time a loaded machine kept the threads waiting for a CPU), or on a silent dead end:
// after a step the screen shows neither what the step leads to nor an error the user can
// read and act on. An error ends the walk of that seed.
//
// QD_DAMAGE_SEEDS picks the seeds: "N" for 1..N, "A-B", or a list "3,7,12" (default "1,2,3,58":
// 58 sends a megabyte app token, which the log-in request once escaped in seconds);
// QD_DAMAGE_RATE the share of damaged answers (default 0.15). Each seed prints what was
// damaged and where its walk ended.
#include "RoadFinders.h"
#include "RoadTest.h"

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDLeftImageErrorView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailHeaderView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailTabBarController.h"
#include "Libraries/QDXScreens/Search/QDXItemListViewController.h"
#include "Libraries/QDXScreens/Search/QDXSearchBar.h"
#include "Libraries/QDPageKit/QDPageModel.h"
#include "Libraries/QDShell/Portal/QDXHomeViewController.h"
#include "Libraries/QDShell/Portal/QDXPortalViewController.h"
#include "Libraries/QDShell/QDXUserGuideViewController.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUI/Views/QDSegmentActionControl.h"
#include "Libraries/QDUI/Views/QDToolbarNoticeView.h"
#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/QDURLAction.h"
#include "Libraries/QDShell/QDUINavigator.h"
#include "Libraries/QDTrip/Page/Controller/QDCabinInfoCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightCell.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightFillOrderViewController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightListViewController.h"
#include "Libraries/QDTrip/Page/Controller/QDPriceButton.h"
#include "Platform/Renderer/ScreenRenderer.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

constexpr const char* kDamagedKeyword = "连衣裙";
constexpr const char* kDamagedItem = "1000000037";
constexpr const char* kDamagedItemTitle = "简约连衣裙 女装1号";
constexpr const char* kDamagedSkuColor = "米白";
constexpr const char* kDamagedSkuSize = "S";
constexpr const char* kDamagedSkuConfirm = "确   定";
constexpr const char* kDamagedSkuAdded = "加入购物车成功";
constexpr const char* kDamagedRateWords = "质量很好，和描述一致。";
constexpr const char* kDamagedDealBuyer = "买**371";
// Words of the texts that tell the user something went wrong.
constexpr const char* kDamagedErrorWords[] = {"失败", "错误", "网络", "异常", "无法", "出错", "重试",
                                             "稍后", "超时", "不可用", "不匹配", "不正确"};
// How far a step's outcome may lie in virtual time (a stalled answer ends at its time-out),
// and how much faster than real time virtual time may move meanwhile (an answer slow in real
// time on a loaded machine must not time out for it); the real time a step may take at most.
constexpr double kOutcomeVirtualSeconds = 60, kOutcomeStep = 0.25, kOutcomeVirtualPace = 2;
// The portal asks the network for its configuration 3 s after it showed the kept one; a start
// settles past it, so that a damaged configuration is met.
constexpr double kPortalNetworkReload = 4;
constexpr double kOutcomeSliceSeconds = 0.01, kOutcomeRealSeconds = 90;

std::vector<uint64_t> damageSeeds() {
    const char* given = std::getenv("QD_DAMAGE_SEEDS");
    std::string text = given && *given ? given : "1,2,3,58";
    std::vector<uint64_t> seeds;
    if (text.find_first_of(",-") == std::string::npos) {
        for (uint64_t s = 1, n = std::strtoull(text.c_str(), nullptr, 10); s <= n; ++s) seeds.push_back(s);
    } else if (auto dash = text.find('-'); dash != std::string::npos && text.find(',') == std::string::npos) {
        for (uint64_t s = std::strtoull(text.c_str(), nullptr, 10), last = std::strtoull(text.c_str() + dash + 1, nullptr, 10);
             s <= last; ++s)
            seeds.push_back(s);
    } else {
        for (size_t at = 0; at < text.size();) {
            size_t comma = text.find(',', at);
            if (comma == std::string::npos) comma = text.size();
            seeds.push_back(std::strtoull(text.substr(at, comma - at).c_str(), nullptr, 10));
            at = comma + 1;
        }
    }
    return seeds;
}

double damageRate() {
    const char* given = std::getenv("QD_DAMAGE_RATE");
    return given && *given ? std::strtod(given, nullptr) : 0.15;
}

// The nanoseconds a thread has run on a CPU and has waited, ready to run, for one (the first
// two fields of its schedstat); zeros where the system does not tell.
struct DamagedThreadTimes {
    int64_t onCPU = 0, queued = 0;
};
DamagedThreadTimes damagedThreadTimes(pid_t tid) {
    std::FILE* file = std::fopen(("/proc/self/task/" + std::to_string(tid) + "/schedstat").c_str(), "r");
    if (!file) return {};
    long long onCPU = 0, waiting = 0;
    const bool read = std::fscanf(file, "%lld %lld", &onCPU, &waiting) == 2;
    std::fclose(file);
    return read ? DamagedThreadTimes{onCPU, waiting} : DamagedThreadTimes{};
}

// The nanoseconds each thread of the process has waited, ready to run, for a CPU.
std::map<pid_t, int64_t> damagedQueuedByThread() {
    std::map<pid_t, int64_t> queued;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return queued;
    while (const dirent* entry = readdir(tasks)) {
        const pid_t tid = pid_t(std::strtol(entry->d_name, nullptr, 10));
        if (tid > 0) queued[tid] = damagedThreadTimes(tid).queued;
    }
    closedir(tasks);
    return queued;
}

// The longest any one thread has waited for a CPU since `before` (a thread started since
// counts from nothing).
int64_t damagedLongestQueuedSince(const std::map<pid_t, int64_t>& before) {
    int64_t longest = 0;
    for (const auto& [tid, queued] : damagedQueuedByThread()) {
        auto earlier = before.find(tid);
        longest = std::max(longest, queued - (earlier == before.end() ? 0 : earlier->second));
    }
    return longest;
}

// What a thread is doing now, by the system call it waits in (its syscall file): "running",
// a call's name for the common ones, else its number; "" where the system does not tell.
std::string damagedThreadActivity(pid_t tid) {
    std::FILE* file = std::fopen(("/proc/self/task/" + std::to_string(tid) + "/syscall").c_str(), "r");
    if (!file) return "";
    char word[32] = {};
    const bool read = std::fscanf(file, "%31s", word) == 1;
    std::fclose(file);
    if (!read) return "";
    static const std::map<std::string, std::string> kNames = {
        {"0", "read"}, {"1", "write"}, {"7", "poll"}, {"23", "select"}, {"35", "nanosleep"}, {"74", "fsync"},
        {"75", "fdatasync"}, {"202", "futex"}, {"230", "clock_nanosleep"}, {"232", "epoll_wait"}, {"257", "openat"},
        {"271", "ppoll"}, {"281", "epoll_pwait"}};
    auto named = kNames.find(word);
    return named == kNames.end() ? std::string(word) : named->second;
}

// Posts a beat to the main run loop whenever the last one has run, and keeps the longest
// time a beat waited: how long the main thread went without turning its loop. The time the
// thread stood ready while other processes had the CPUs does not count (a loaded machine is
// no freeze), nor, of a wait over half a second, the longest time any other thread of the
// process stood ready (the main thread waiting on a helper's work, as the text layout's font
// matching does, waits as long as the helper waits for a CPU); working and waiting (for the
// network, a lock) do.
class MainLoopWatchdog {
public:
    explicit MainLoopWatchdog(std::shared_ptr<NSRunLoop> main)
        : state_(std::make_shared<State>()), mainThread_(pid_t(syscall(SYS_gettid))) {
        thread_ = std::thread([state = state_, main = std::move(main), tid = mainThread_] {
            std::unique_lock lock(state->mutex);
            while (!state->stopping) {
                if (!state->pending) {
                    state->pending = true;
                    state->startBeat(tid);
                    main->post([state, tid] {
                        const DamagedThreadTimes now = damagedThreadTimes(tid);
                        std::lock_guard beat(state->mutex);
                        state->pending = false;
                        state->keepLongest(now);
                    });
                } else {
                    ++state->activities[damagedThreadActivity(tid)];
                    state->keepLongest(damagedThreadTimes(tid));
                }
                state->wake.wait_for(lock, std::chrono::milliseconds(20));
            }
        });
    }
    ~MainLoopWatchdog() {
        {
            std::lock_guard lock(state_->mutex);
            state_->stopping = true;
        }
        state_->wake.notify_all();
        thread_.join();
    }
    // The longest wait since the last reset, in seconds; a beat that has not run yet counts.
    double longestSeconds() {
        std::lock_guard lock(state_->mutex);
        return state_->longest;
    }
    // Of the longest wait, the seconds the main thread spent working on a CPU (the rest it
    // slept: on the network, a lock, the disk).
    double longestOnCPUSeconds() {
        std::lock_guard lock(state_->mutex);
        return state_->longestOnCPU;
    }
    // What the main thread was seen doing during the longest wait, sampled every 20 ms:
    // "futex 40, running 12".
    std::string longestActivities() {
        std::lock_guard lock(state_->mutex);
        std::string text;
        for (const auto& [activity, count] : state_->longestActivities)
            text += (text.empty() ? "" : ", ") + activity + " " + std::to_string(count);
        return text;
    }
    // Forgets the waits so far (the beat under way counts from now).
    void reset() {
        std::lock_guard lock(state_->mutex);
        state_->longest = 0;
        state_->longestOnCPU = 0;
        state_->longestActivities.clear();
        if (state_->pending) state_->startBeat(mainThread_);
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        bool stopping = false;
        bool pending = false;
        std::chrono::steady_clock::time_point postedAt;
        DamagedThreadTimes atPost;
        std::map<pid_t, int64_t> queuedAtPost;
        std::map<std::string, int> activities, longestActivities;  // of the beat under way, of the longest
        double longest = 0, longestOnCPU = 0;
        // A beat's waiting counts from now.
        void startBeat(pid_t tid) {
            postedAt = std::chrono::steady_clock::now();
            atPost = damagedThreadTimes(tid);
            queuedAtPost = damagedQueuedByThread();
            activities.clear();
        }
        // Keeps the seconds since the beat was posted, less the time the main thread stood in
        // the run queue, when they are the longest yet.
        void keepLongest(const DamagedThreadTimes& now) {
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - postedAt).count();
            double blocked = wall - double(std::max<int64_t>(0, now.queued - atPost.queued)) / 1e9;
            if (blocked <= longest) return;
            if (blocked > 0.5) blocked = std::min(blocked, wall - double(damagedLongestQueuedSince(queuedAtPost)) / 1e9);
            if (blocked <= longest) return;
            longest = blocked;
            longestOnCPU = double(std::max<int64_t>(0, now.onCPU - atPost.onCPU)) / 1e9;
            longestActivities = activities;
        }
    };
    std::shared_ptr<State> state_;
    pid_t mainThread_;
    std::thread thread_;
};

// The flight walk: the home's screen URL, the search form's button, the fill-order form's
// heading, the fares' buy title.
constexpr const char* kDamagedFlightHomeURL = "controller://QDFlightHomeViewController";
constexpr const char* kDamagedFlightForm = "机票查询";
constexpr const char* kDamagedFlightSearch = "查 询";
constexpr const char* kDamagedFillOrder = "乘机人信息";

// A visible view that tells the user of a failure: an alert, an error view, a form's red
// prompt banner with a text (the login panel's shows the server's message as it came, an
// HTTP status line too), or a text with words of failure (a HUD, a banner, a row).
bool damagedViewShowsError(const UIView& view) {
    if (view.isHidden() || view.alpha() <= 0.01) return false;
    if (dynamic_cast<const QDErrorView*>(&view) || dynamic_cast<const QDLeftImageErrorView*>(&view)) return true;
    if (auto prompt = dynamic_cast<const QDUserPromptView*>(&view))
        if (prompt->label() && !prompt->label()->isHidden() && !prompt->label()->text().empty()) return true;
    if (auto label = dynamic_cast<const UILabel*>(&view))
        for (const char* words : kDamagedErrorWords)
            if (label->text().find(words) != std::string::npos) return true;
    for (const auto& subview : view.subviews())
        if (damagedViewShowsError(*subview)) return true;
    return false;
}

class DamagedAnswersRoad : public road_test::RoadTest, public ::testing::WithParamInterface<uint64_t> {
protected:
    void adjustMarketplaceOptions(LocalMarketplace::Options& options) override {
        options.damageSeed = GetParam();
        options.damageRate = damageRate();
    }

    void SetUp() override {
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        watchdog_ = std::make_unique<MainLoopWatchdog>(main);
    }
    void TearDown() override {
        std::printf("[ damage   ] seed %llu: %s\n", static_cast<unsigned long long>(GetParam()), ended_.c_str());
        if (market)
            for (const auto& damage : market->damageLog()) std::printf("[ damage   ]   %s\n", damage.c_str());
        watchdog_.reset();
        RoadTest::TearDown();
    }

    static bool errorShown() {
        if (!UIAlertView::visibleAlerts().empty()) return true;
        for (const auto& window : UIApplication::sharedApplication()->windows())
            if (window && !window->isHidden() && damagedViewShowsError(*window)) return true;
        return false;
    }

    // Runs the application until the step's outcome or an error shows; virtual time moves
    // faster than real time here, so that a stalled answer reaches its time-out.
    enum class Outcome { Reached, Error, DeadEnd };
    Outcome outcomeOf(const std::function<bool()>& reached) {
        const auto started = std::chrono::steady_clock::now();
        for (double moved = 0;;) {
            if (main->runUntil(reached, kOutcomeSliceSeconds)) return Outcome::Reached;
            if (errorShown()) {
                // An error that a late answer replaces is no end yet: look again a little later.
                for (double settle = 0; settle < 1 && !reached(); settle += kOutcomeStep) {
                    clock->advance(kOutcomeStep);
                    main->runUntilIdle();
                }
                return reached() ? Outcome::Reached : Outcome::Error;
            }
            const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            if (moved >= kOutcomeVirtualSeconds || real > kOutcomeRealSeconds) break;
            if (moved + kOutcomeStep <= kOutcomeVirtualPace * real) {
                clock->advance(kOutcomeStep);
                moved += kOutcomeStep;
            }
        }
        return reached() ? Outcome::Reached : Outcome::DeadEnd;
    }

    // One step of the walk: the user's action, then its outcome. Answers whether the walk goes
    // on (the step reached its state); an error shown ends it, a dead end fails the seed. The
    // control of a step `fromAnswer` is made of an answer's data (an item's title, a SKU's
    // value): a damaged answer may take it away while the screen stays usable, which ends the
    // walk; any other control missing without an error is a dead end.
    enum class Control { OfTheScreen, FromAnswer };
    bool walk(const std::string& name, const std::function<bool()>& act, const std::function<bool()>& reached,
              Control control = Control::OfTheScreen) {
        if (walkEnded_) return false;
        bool goesOn = false;
        step(name, [&] {
            watchdog_->reset();
            closeNoticeStrip();
            if (!act()) {
                if (errorShown()) {
                    endWalk(name + ": an error instead of the control to go on");
                    return;
                }
                if (control == Control::FromAnswer) {
                    endWalk(name + ": the damaged answer took the step's control away");
                    return;
                }
                ADD_FAILURE() << "seed " << GetParam() << ", step " << name
                              << ": the control to go on is missing and no error shows";
                endWalk(name + ": dead end (no control)");
                return;
            }
            switch (outcomeOf(reached)) {
            case Outcome::Reached: goesOn = true; break;
            case Outcome::Error: endWalk(name + ": an error shown"); break;
            case Outcome::DeadEnd:
                ADD_FAILURE() << "seed " << GetParam() << ", step " << name
                              << ": a silent dead end (neither the next state nor an error)";
                endWalk(name + ": silent dead end");
                break;
            }
            expectTheMainThreadFree(name);
        });
        if (!goesOn) walkEnded_ = true;
        return goesOn && !HasFailure();
    }
    // The main thread turned its loop within a second all through the step so far.
    void expectTheMainThreadFree(const std::string& name) {
        const double blocked = watchdog_->longestSeconds();
        EXPECT_LE(blocked, 1.0) << "seed " << GetParam() << ", step " << name << ": the main thread was blocked for "
                                << blocked << " s of real time (not counting waits for a CPU), "
                                << watchdog_->longestOnCPUSeconds() << " s of it working; seen in: "
                                << watchdog_->longestActivities();
    }
    void endWalk(const std::string& how) {
        walkEnded_ = true;
        ended_ = how;
    }

    bool resultRowsShown() const {
        auto list = onMainScreen<QDXItemListViewController>();
        if (!list || !list->isViewLoaded() || !list->view()->window()) return false;
        auto table = list->tableView();
        return table && table->window() && table->numberOfSections() > 0 && table->numberOfRowsInSection(0) > 0;
    }
    std::shared_ptr<QDXItemDetailTabBarController> itemPage() const {
        return onMainScreen<QDXItemDetailTabBarController>();
    }
    bool tapItemTab(int row) {
        auto page = itemPage();
        if (!page || !page->tabItemsTableView()) return false;
        auto cell = page->tabItemsTableView()->cellForRowAtIndexPath(NSIndexPath(0, row));
        return cell && tapView(cell);
    }
    bool tapItemAction(int action) {
        auto page = itemPage();
        if (!page || !page->detailHeaderView() || !page->detailHeaderView()->actionSegmentControl()) return false;
        auto buttons = page->detailHeaderView()->actionSegmentControl()->buttons();
        return size_t(action) < buttons.size() && tapView(buttons[size_t(action)]);
    }

    // The flight list on the screen (the data source of its table), or nullptr.
    static QDFlightListViewController* flightList() {
        for (const auto& table : road_test::shownViewsOnScreen<UITableView>())
            if (auto list = dynamic_cast<QDFlightListViewController*>(table->dataSource())) return list;
        return nullptr;
    }
    // The flights shown, and the list waits for nothing: the calendar is in (its days shown),
    // or it failed without a word, which its Part allows (a transport failure; the next search
    // asks again), and no flight is still being searched.
    static bool flightResultsShown() {
        auto list = flightList();
        if (!list || list->isSearching() || list->isLoadingPrices() || road_test::shownViewsOnScreen<QDFlightCell>().empty())
            return false;
        return !road_test::shownViewsOnScreen<QDPriceButton>().empty() || list->priceInfoArray().isNil();
    }
    static bool flightFaresShown() { return !road_test::shownViewsOnScreen<QDCabinInfoCell>().empty(); }
    bool tapFirstFlight() {
        auto flights = road_test::shownViewsOnScreen<QDFlightCell>();
        return !flights.empty() && tapView(flights.front());
    }
    bool tapFirstFare() {
        auto fares = road_test::shownViewsOnScreen<QDCabinInfoCell>();
        return !fares.empty() && tapView(fares.front()->buyBtn());
    }

    // The application started: the main screen with its search field (the portal shows what
    // it could load, or its built-in page, its failover, and the user goes on from the
    // toolbar), and the notice strip closed when it comes, since it covers the top of the
    // screens; without it the walk goes on.
    void walkStartUp() {
        walk("start-up",
             [&] {
                 if (!mainScreen()) return false;
                 UIApplication::sharedApplication()->simulateBecomeActive();
                 return true;
             },
             [&] { return showsText(QDXSearchBar::kItemPlaceholder) && portalTop() && portalTop()->isViewLoaded(); });
        if (!walkEnded_ && waitUntil([&] { return noticeStrip() != nullptr; }, 2)) closeNoticeStrip();
    }
    // The toolbar's notice strip on the screen, or nullptr. Whatever it says, a person closes
    // it when it lies over what they want to tap: a long notice covers most of the screens
    // below the toolbar, and a strip that comes late (the portal asks the server a few seconds
    // after its start) would take the next tap.
    std::shared_ptr<QDToolbarNoticeView> noticeStrip() {
        auto screen = mainScreen();
        auto toolbar = screen ? screen->toolbarController() : nullptr;
        auto notice = toolbar ? toolbar->noticeView() : nullptr;
        return notice && notice->window() && !notice->isHidden() ? notice : nullptr;
    }
    void closeNoticeStrip() {
        if (auto notice = noticeStrip()) EXPECT_TRUE(tapView(notice->closeButton()) && !noticeStrip());
    }

    // The guide the first search brings up, over the results, tapped away.
    void dismissUserGuide() {
        auto guide = onMainScreen<QDXUserGuideViewController>();
        if (guide && guide->isViewLoaded() && guide->view()->window()) tapView(guide->view());
    }

    // From the start to the SKU panel of the item, logged in on the way.
    void walkToTheSkuPanel() {
        walkStartUp();
        walk("search",
             [&] {
                 return typeInto(QDXSearchBar::kItemPlaceholder, kDamagedKeyword) &&
                        UIKeyboard::sharedKeyboard()->pressReturnKey();
             },
             // The item among the results, or at least rows of results (a damaged answer may have
             // changed the item's title; then the walk cannot find it to go on).
             [&] { return showsText(kDamagedItemTitle) || resultRowsShown(); });
        if (!walkEnded_) dismissUserGuide();
        walk(
            "open-item", [&] { return tap(kDamagedItemTitle); },
            [&] {
                auto page = itemPage();
                return page && page->itemId() == kDamagedItem && showsText("立即购买");
            },
            Control::FromAnswer);
        walk("add-to-cart-gate", [&] { return tapItemAction(QDXItemDetailHeaderView::kActionAddToCart); },
             [&] { return showsText(kLoginButtonTitle); });
        walk("log-in",
             [&] {
                 if (!typeInto("用户名", kBuyer) || !typeInto("用户密码", kBuyerPassword)) return false;
                 return tap(kLoginButtonTitle);
             },
             [&] { return VOX::isLoggedIn() && showsText(kDamagedSkuConfirm); });
    }

    std::unique_ptr<MainLoopWatchdog> watchdog_;
    bool walkEnded_ = false;
    std::string ended_ = "walked to the end";
};

}  // namespace

TEST_P(DamagedAnswersRoad, SearchToCartUnderDamage) {
    setRoad("damaged-answers-seed" + std::to_string(GetParam()));
    walkToTheSkuPanel();
    walk("choose-sku-and-add", [&] { return tap(kDamagedSkuColor) && tap(kDamagedSkuSize) && tap(kDamagedSkuConfirm); },
         [&] { return showsText(kDamagedSkuAdded); }, Control::FromAnswer);
    if (!walkEnded_) waitUntil([&] { return !showsText(kDamagedSkuAdded); });
    walk("rates", [&] { return tapItemTab(1); }, [&] { return showsText(kDamagedRateWords); });
    walk("deal-records", [&] { return tapItemTab(2); }, [&] { return showsText(kDamagedDealBuyer); });
}

// The add to cart lost on its way (its connection closed without an answer, or answered with
// a redirect to itself), the marketplace's other answers whole: at the end of the add the
// SKU panel tells that it failed, still after the passing notice has gone, and the add was
// sent once. The parameter picks the loss (kLostAdds).
constexpr const char* kLostAdds[] = {"closed", "redirect-self"};
constexpr const char* kDamagedAddCartMethod = "kapi.cart.addCart";
constexpr const char* kDamagedAddFailed = "添加到购物车失败";

class DamagedAddToCartRoad : public DamagedAnswersRoad {
protected:
    static std::string lost() { return kLostAdds[GetParam() % std::size(kLostAdds)]; }
    void adjustMarketplaceOptions(LocalMarketplace::Options& options) override {
        options.damageSeed = 1;
        options.damageRate = 1;
        options.damageOnly = lost();
        options.damageOn = kDamagedAddCartMethod;
    }
};

TEST_P(DamagedAddToCartRoad, ALostAddIsToldOnThePanel) {
    setRoad("damaged-add-to-cart-" + lost());
    walkToTheSkuPanel();
    ASSERT_FALSE(walkEnded_) << ended_;
    EXPECT_FALSE(walk("choose-sku-and-add",
                      [&] { return tap(kDamagedSkuColor) && tap(kDamagedSkuSize) && tap(kDamagedSkuConfirm); },
                      [&] { return showsText(kDamagedSkuAdded); }));
    EXPECT_EQ(ended_, "choose-sku-and-add: an error shown");
    // The notice passes; the panel, still open with its confirm button, keeps telling.
    for (int i = 0; i < 12; ++i) {
        clock->advance(0.25);
        main->runUntilIdle();
    }
    step("told-on-the-panel", [&] {
        EXPECT_TRUE(showsText(kDamagedAddFailed));
        EXPECT_TRUE(showsText(kDamagedSkuConfirm));
        EXPECT_TRUE(errorShown());
    });
    // Only the adds are damaged: one damaged answer, one add sent.
    EXPECT_EQ(market->damageLog().size(), 1u) << "the add is sent once";
}

// The flight walk, a suite of its own so that it runs beside the search-to-cart walk.
class DamagedFlightsRoad : public DamagedAnswersRoad {
protected:
    void walkFlightBooking();
    // On the order form: the passenger kept for the buyer (keepThePassenger) ticked in 选择登机人
    // and a contact typed.
    void keepThePassenger() { ASSERT_TRUE(market->keepPassenger(kBuyer, "张三", "110105198001010024", "1980-01-01")); }
    void fillTheOrderForm() {
        ASSERT_TRUE(tap("选择登机人"));
        ASSERT_TRUE(waitForText("常用登机人"));
        ASSERT_TRUE(waitForText("张三"));
        ASSERT_TRUE(tap("张三"));
        ASSERT_TRUE(tap("确 定"));
        ASSERT_TRUE(waitUntil([&] { return !showsText("常用登机人"); }));
        ASSERT_TRUE(typeInto("请输入联系人姓名", "李四"));
        ASSERT_TRUE(typeInto("请输入联系人电话", "13800000000"));
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressDismissKey());
    }
};

TEST_P(DamagedFlightsRoad, FlightBookingUnderDamage) {
    setRoad("damaged-flights-seed" + std::to_string(GetParam()));
    walkFlightBooking();
}

// The flight walk with a plan of damages seen together with a shared count touched after
// its object had gone at exit: every flight search answer with a megabyte text, every price
// calendar, home document and portal configuration damaged as named; the seed picks the places.
constexpr std::pair<const char*, const char*> kFlightDamagePlan[] = {
    {"/api/ticket/search?", "huge-string"},
    {"/api/ticket/onsale/price_calendar", "retyped"},
    {"/go/rgn/quenda4ipad/home.php", "truncated"},
    {"/go/rgn/quenda4ipad/portal_configuration.php", "retyped"},
};

class DamagedFlightsPlanRoad : public DamagedFlightsRoad {
protected:
    void adjustMarketplaceOptions(LocalMarketplace::Options& options) override {
        options.damageSeed = GetParam();
        options.damageRate = 0;
        options.damagePlan.assign(std::begin(kFlightDamagePlan), std::end(kFlightDamagePlan));
    }
};

TEST_P(DamagedFlightsPlanRoad, FlightBookingUnderPlannedDamage) {
    setRoad("damaged-flights-plan-seed" + std::to_string(GetParam()));
    walkFlightBooking();
}

// The flight walk under a served notice of a megabyte: its strip grows to its greatest height
// over the screens below the toolbar, the flight list among them, until it is closed.
class DamagedFlightsNoticeRoad : public DamagedFlightsRoad {
protected:
    void adjustMarketplaceOptions(LocalMarketplace::Options& options) override {
        options.damageSeed = GetParam();
        options.damageRate = 0;
        options.notice = std::string(size_t(1) << 20, 'x');
    }
};

TEST_P(DamagedFlightsNoticeRoad, FlightBookingUnderAMegabyteNotice) {
    setRoad("damaged-flights-notice");
    walkFlightBooking();
    EXPECT_EQ(ended_, "walked to the end");
}

// The flight walk to the order's submit, answered with a gateway's error page: the failure is
// told and the form stays; answered whole again, the same form is submitted and goes to the
// payment.
class DamagedFlightOrderRoad : public DamagedFlightsRoad {
protected:
    void adjustMarketplaceOptions(LocalMarketplace::Options& options) override {
        options.damageSeed = GetParam();
        options.damageRate = 0;
        options.damagePlan = {{"/api/ticket/order/submit", "html"}};
    }
};

TEST_P(DamagedFlightOrderRoad, AnUnreadableOrderAnswerIsToldAndTheFormSubmitsAgain) {
    setRoad("damaged-flight-order");
    keepThePassenger();
    walkFlightBooking();
    ASSERT_TRUE(showsText(kDamagedFillOrder)) << ended_;
    step("order-filled", [&] { fillTheOrderForm(); });
    step("unreadable-answer-told", [&] {
        ASSERT_TRUE(tap("提交订单"));
        ASSERT_TRUE(waitForText("服务暂时不可用，请稍后再试")) << "the submit ends with its error shown";
        const auto log = market->damageLog();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
            return line.find(" html ") != std::string::npos && line.find("order/submit") != std::string::npos;
        })) << "the damage was served";
        EXPECT_TRUE(showsText("110105198001010024")) << "the form stays";
        ASSERT_TRUE(tap("OK"));
        ASSERT_TRUE(waitUntil([&] { return !showsText("服务暂时不可用，请稍后再试"); }));
    });
    step("submitted-again", [&] {
        market->setDamagePlan({});
        ASSERT_TRUE(tap("提交订单"));
        ASSERT_TRUE(waitUntil([&] { return mainScreen()->tripTradeController() != nullptr; }))
            << "the order goes to the payment";
        EXPECT_FALSE(showsText("服务暂时不可用，请稍后再试"));
    });
}

// The fares of the order form (the ticket prices) answered damaged, the seed picking the place:
// a list nested 400 deep in a field. A tap on a fare's 在线支付
// opens the form; prices that cannot be read are told in the message table's words and the
// form closes back to the fares; once the prices are answered whole, 在线支付 opens the form
// again and the order goes to the payment.
struct DamagedFaresCase {
    const char* damage;
    uint64_t seed;
};
constexpr const char* kDamagedFaresPath = "/api/ticket/detail";
constexpr const char* kDamagedFaresWords = "服务暂时不可用，请稍后再试";
constexpr DamagedFaresCase kDamagedFaresCases[] = {{"deep-array", 1}};

class DamagedFaresRoad : public DamagedFlightsRoad {
protected:
    static const DamagedFaresCase& damaged() { return kDamagedFaresCases[GetParam()]; }
    void adjustMarketplaceOptions(LocalMarketplace::Options& options) override {
        options.damageSeed = damaged().seed;
        options.damageRate = 0;
        options.damagePlan = {{kDamagedFaresPath, damaged().damage}};
    }
    std::shared_ptr<QDFlightFillOrderViewController> orderForm() const {
        auto form = onMainScreen<QDFlightFillOrderViewController>();
        return form && form->isViewLoaded() && form->view()->window() ? form : nullptr;
    }
    // The form with the fare's prices read.
    bool formWithPrices() const {
        auto form = orderForm();
        return form && form->ticketInfo()["adultPrice"].isDictionary();
    }
};

TEST_P(DamagedFaresRoad, UnreadablePricesAreToldAndTheFareIsBoughtOnceTheyAreWhole) {
    setRoad(std::string("damaged-fares-") + damaged().damage + "-seed" + std::to_string(damaged().seed));
    keepThePassenger();
    walkFlightBooking();
    ASSERT_EQ(ended_, "walked to the end");
    step("prices-told", [&] {
        ASSERT_TRUE(waitUntil([&] { return showsText(kDamagedFaresWords) || formWithPrices(); }))
            << "neither the prices nor their failure";
        const auto log = market->damageLog();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
            return line.find(std::string(" ") + damaged().damage + " ") != std::string::npos &&
                   line.find(kDamagedFaresPath) != std::string::npos;
        })) << "the damage was served";
        ASSERT_TRUE(showsText(kDamagedFaresWords)) << "the damaged prices are read as prices";
        ASSERT_TRUE(waitUntil([&] { return !orderForm() && flightFaresShown(); })) << "back on the fares";
        ASSERT_TRUE(tap("OK"));
        ASSERT_TRUE(waitUntil([&] { return !showsText(kDamagedFaresWords); }));
    });
    step("fare-again-once-whole", [&] {
        market->setDamagePlan({});
        ASSERT_TRUE(tapFirstFare());
        ASSERT_TRUE(waitUntil([&] { return formWithPrices(); })) << "the form with its prices";
    });
    step("order-filled", [&] { fillTheOrderForm(); });
    step("order-goes-to-payment", [&] {
        ASSERT_TRUE(tap("提交订单"));
        ASSERT_TRUE(waitUntil([&] { return mainScreen()->tripTradeController() != nullptr; }))
            << "the order goes to the payment";
    });
}

void DamagedFlightsRoad::walkFlightBooking() {
    walkStartUp();
    // The search form with its default cities (北京 to 杭州) and date; the hot prices beside it
    // load on their own.
    walk("flight-search-form",
         [&] {
             auto open = QDURLAction::actionWithURLPathTargetTransitionStyleSourceView(kDamagedFlightHomeURL, "_portal",
                                                                                       0, nullptr);
             return QDUINavigator::navigator()->openURLAction(open);
         },
         [&] { return showsText(kDamagedFlightForm) && showsText(kDamagedFlightSearch); });
    // The results: the flights of the day and the price calendar's days.
    walk("flight-results", [&] { return tap(kDamagedFlightSearch); }, [&] { return flightResultsShown(); });
    // A flight opened: its fares (agents and cabins).
    walk("flight-fares", [&] { return tapFirstFlight(); }, [&] { return flightFaresShown(); }, Control::FromAnswer);
    walk("flight-fare-asks-login", [&] { return tapFirstFare(); }, [&] { return showsText(kLoginButtonTitle); },
         Control::FromAnswer);
    walk("flight-log-in",
         [&] {
             if (!typeInto("用户名", kBuyer) || !typeInto("用户密码", kBuyerPassword)) return false;
             return tap(kLoginButtonTitle);
         },
         [&] { return VOX::isLoggedIn() && !showsText(kLoginButtonTitle) && flightFaresShown(); });
    // The order form of the fare, with its prices asked for.
    walk("flight-fill-order", [&] { return tapFirstFare(); }, [&] { return showsText(kDamagedFillOrder); },
         Control::FromAnswer);
}

// The search answer damaged the same way on every answer, the seed picking the place: an entry
// without what a listing needs is not shown as an item (every item shown is one of the keyword's,
// with a whole-number id and a price), and a result without a listing shows the list's error
// view, whose reload brings the results once the search answers whole. Each case's seed puts the
// damage where it names (found by applying the damage to the marketplace's answer).
struct DamagedSearchCase {
    const char* damage;
    uint64_t seed;
    const char* place;
};
constexpr const char* kDamagedSearchPath = "/search.htm";
constexpr DamagedSearchCase kDamagedSearchCases[] = {
    {"retyped", 17, "title_a_number"},
    {"retyped", 4, "entries_no_list"},
    {"removed-field", 21, "price_removed"},
    {"removed-field", 16, "title_removed"},
};

class DamagedSearchRoad : public DamagedAnswersRoad {
protected:
    static const DamagedSearchCase& damaged() { return kDamagedSearchCases[GetParam()]; }
    void adjustMarketplaceOptions(LocalMarketplace::Options& options) override {
        options.damageSeed = damaged().seed;
        options.damageRate = 0;
        options.damagePlan = {{kDamagedSearchPath, damaged().damage}};
    }
    std::shared_ptr<QDXItemListViewController> resultList() const {
        auto list = onMainScreen<QDXItemListViewController>();
        return list && list->isViewLoaded() && list->view()->window() ? list : nullptr;
    }
    // The list's error view with its reload.
    std::shared_ptr<QDErrorView> listError() const {
        auto list = resultList();
        auto error = list ? std::dynamic_pointer_cast<QDErrorView>(list->errorView()) : nullptr;
        return error && error->actionButton() && error->window() ? error : nullptr;
    }
    static bool isDigits(const std::string& text, bool fraction) {
        bool seen = false, point = false;
        for (char c : text) {
            if (c == '.' && fraction && seen && !point) point = true;
            else if (c < '0' || c > '9') return false;
            else seen = true;
        }
        return seen && text.back() != '.';
    }
};

TEST_P(DamagedSearchRoad, OnlyListingsAreShownAndAResultWithoutOneShowsTheErrorView) {
    setRoad(std::string("damaged-search-") + damaged().place);
    walkStartUp();
    ASSERT_FALSE(walkEnded_) << ended_;
    walk(
        "search",
        [&] {
            return typeInto(QDXSearchBar::kItemPlaceholder, kDamagedKeyword) &&
                   UIKeyboard::sharedKeyboard()->pressReturnKey();
        },
        [&] { return resultRowsShown() || listError(); });
    ASSERT_FALSE(walkEnded_) << ended_;
    dismissUserGuide();
    const auto log = market->damageLog();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find(std::string(" ") + damaged().damage + " ") != std::string::npos &&
               line.find(kDamagedSearchPath) != std::string::npos;
    })) << "the damage was never served";
    step("only-listings", [&] {
        auto list = resultList();
        ASSERT_TRUE(list);
        const auto items = list->itemDataSource()->itemList();
        if (listError()) {
            EXPECT_TRUE(items.empty());
            return;
        }
        EXPECT_EQ(items.size(), 2u) << "the damaged entry left out, the two whole ones shown";
        for (const auto& item : items) {
            ASSERT_TRUE(item);
            const std::string title = item->title().value_or("");
            EXPECT_NE(title.find(kDamagedKeyword), std::string::npos) << "shown as an item: \"" << title << "\"";
            EXPECT_TRUE(item->price() && isDigits(*item->price(), true)) << title << ": price " << item->price().value_or("none");
            auto id = item->num_iid();
            EXPECT_TRUE(id && isDigits(id->stringValue(), false)) << title;
        }
        EXPECT_TRUE(showsText(kDamagedItemTitle));
    });
    if (listError())
        step("error-view-reload", [&] {
            market->setDamagePlan({});
            ASSERT_TRUE(tapView(listError()->actionButton()));
            EXPECT_TRUE(waitUntil([&] { return showsText(kDamagedItemTitle); }, 30)) << "the reload does not bring the results";
        });
}

// The item's detail answered with a field removed, the seed picking the field: an answer without
// what an item page needs (the item's id, its price, its sale state, a SKU's price) shows the
// page's error view, whose reload brings the item once the detail answers whole; one without a
// field that may be missing shows the item. Never an item off sale ("此宝贝已下架") or from
// ¥0.00. Each case's seed removes a field of the kind it names (found by walking the seeds).
struct DamagedItemCase {
    uint64_t seed;
    const char* field;
    bool damaged;  // a field an item page needs
};
constexpr const char* kDamagedItemMethod = "kapi.wdetail.getItemDetail";
constexpr DamagedItemCase kDamagedItemCases[] = {{4, "needed_field_seed4", true}, {1, "optional_field_seed1", false}};

class DamagedItemRoad : public DamagedAnswersRoad {
protected:
    static const DamagedItemCase& damaged() { return kDamagedItemCases[GetParam()]; }
    void adjustMarketplaceOptions(LocalMarketplace::Options& options) override {
        options.damageSeed = damaged().seed;
        options.damageRate = 0;
        options.damagePlan = {{kDamagedItemMethod, "removed-field"}};
    }
    // The error view with its reload, on the screen.
    static std::shared_ptr<QDErrorView> shownErrorView(const std::shared_ptr<UIView>& view) {
        if (!view || view->isHidden() || view->alpha() <= 0.01) return nullptr;
        if (auto error = std::dynamic_pointer_cast<QDErrorView>(view); error && error->actionButton()) return error;
        for (const auto& subview : view->subviews())
            if (auto found = shownErrorView(subview)) return found;
        return nullptr;
    }
    static std::shared_ptr<QDErrorView> itemError() {
        for (const auto& window : UIApplication::sharedApplication()->windows())
            if (window && !window->isHidden())
                if (auto error = shownErrorView(window)) return error;
        return nullptr;
    }
    // The item page with its detail loaded and its title shown.
    bool itemShown() const {
        auto page = itemPage();
        auto model = page ? page->itemDetailModel() : nullptr;
        return model && page->itemId() == kDamagedItem && model->loadStatus() == QDKapiItemDetailModel::kLoaded &&
               showsText(kDamagedItemTitle);
    }
};

TEST_P(DamagedItemRoad, AnItemWithoutWhatItsPageNeedsShowsTheErrorViewAndItsReload) {
    setRoad(std::string("damaged-item-") + damaged().field);
    walkStartUp();
    walk(
        "search",
        [&] {
            return typeInto(QDXSearchBar::kItemPlaceholder, kDamagedKeyword) && UIKeyboard::sharedKeyboard()->pressReturnKey();
        },
        [&] { return showsText(kDamagedItemTitle); });
    ASSERT_FALSE(walkEnded_) << ended_;
    dismissUserGuide();
    step("open-item", [&] {
        ASSERT_TRUE(tap(kDamagedItemTitle));
        ASSERT_TRUE(waitUntil([&] { return itemShown() || itemError(); })) << "neither the item nor an error";
        const auto log = market->damageLog();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
            return line.find(" removed-field ") != std::string::npos && line.find(kDamagedItemMethod) != std::string::npos;
        })) << "the damage was never served";
        EXPECT_FALSE(showsText("此宝贝已下架")) << "an item on sale shown off sale";
        EXPECT_FALSE(showsText("¥0.00")) << "an item shown from ¥0.00";
        EXPECT_EQ(itemError() != nullptr, damaged().damaged) << (itemError() ? "the error view" : "the item");
    });
    if (itemError())
        step("error-view-reload", [&] {
            market->setDamagePlan({});
            ASSERT_TRUE(tapView(itemError()->actionButton()));
            EXPECT_TRUE(waitUntil([&] { return itemShown() && showsText("立即购买"); }, 30))
                << "the reload does not bring the item";
            EXPECT_FALSE(itemError());
        });
}

// The home's failures, one at a time: the home document, the portal configuration or the app
// configuration damaged the same way on every answer, at start-up (nothing kept yet) and later
// (a home shown, then a pull to refresh and a restart with the damage on). Wherever no home can be shown, the
// first screen shows the error view, whose reload loads the home once the server answers
// again; a home shown never leaves a blank pane ("下拉可以刷新..." alone) behind. The home
// document of many font sizes is refused, one of labels shrinking from 1,500 points to fit is
// shown, and one of 80 such labels whose line count a 32-bit count wraps to one line is
// refused, without holding the main thread: no step, a frame of what shows drawn at its end,
// holds it over a second (a megabyte app configuration, kept, held it at every later write of
// the defaults).
struct DamagedHomeCase {
    const char* call;
    const char* damage;
};
constexpr const char* kDamagedHomePath = "/go/rgn/quenda4ipad/home.php";
constexpr const char* kDamagedPortalPath = "/go/rgn/quenda4ipad/portal_configuration.php";
constexpr const char* kDamagedAppConfigurationPath = "/go/rgn/quenda4ipad/app_configurations.php";
constexpr DamagedHomeCase kDamagedHomeCases[] = {
    {kDamagedHomePath, "status-500"},   {kDamagedHomePath, "html"},          {kDamagedHomePath, "closed"},
    {kDamagedHomePath, "retyped"},      {kDamagedHomePath, "truncated"},     {kDamagedPortalPath, "truncated"},
    {kDamagedPortalPath, "deep-array"}, {kDamagedPortalPath, "huge-string"}, {kDamagedPortalPath, "retyped"},
    {kDamagedPortalPath, "status-500"}, {kDamagedPortalPath, "closed"},      {kDamagedHomePath, "many-fonts"},
    {kDamagedPortalPath, "very-deep"},  {kDamagedHomePath, "very-deep"},     {kDamagedHomePath, "shrinking-labels"},
    {kDamagedAppConfigurationPath, "huge-string"}, {kDamagedHomePath, "wrapped-line-count"},
};
// How many places of each damaged document the walks try (the seed picks the place).
constexpr uint64_t kDamagedHomeSeeds = 2;
// "home_status500_seed1": the document, the damage and the seed of a case.
std::string damagedHomeCaseName(uint64_t index) {
    const DamagedHomeCase& damaged = kDamagedHomeCases[index / kDamagedHomeSeeds];
    std::string call = damaged.call;
    call = call.substr(call.rfind('/') + 1);
    std::string damage;
    for (const char* c = damaged.damage; *c; ++c)
        if (*c != '-') damage += *c;
    return call.substr(0, call.find('.')) + "_" + damage + "_seed" + std::to_string(index % kDamagedHomeSeeds + 1);
}

class DamagedHomeRoad : public DamagedAnswersRoad {
protected:
    static const DamagedHomeCase& damaged() { return kDamagedHomeCases[GetParam() / kDamagedHomeSeeds]; }
    static uint64_t seed() { return GetParam() % kDamagedHomeSeeds + 1; }
    static std::string caseName() { return damagedHomeCaseName(GetParam()); }
    std::vector<std::pair<std::string, std::string>> plan() const { return {{damaged().call, damaged().damage}}; }
    void adjustMarketplaceOptions(LocalMarketplace::Options& options) override {
        options.damageSeed = seed();
        options.damageRate = 0;
        if (damagedFromTheStart_) options.damagePlan = plan();
    }

    std::shared_ptr<QDXPortalViewController> portal() const { return onMainScreen<QDXPortalViewController>(); }
    // The home page on screen with rows of a document.
    bool homeShown() const {
        auto home = onMainScreen<QDXHomeViewController>();
        if (!home || !home->isViewLoaded() || !home->view()->window() || home->pageModel()->isLoading()) return false;
        auto table = home->pageTable() ? home->tableView() : nullptr;
        if (!table || !table->window() || table->isHidden() || table->numberOfSections() == 0) return false;
        for (int64_t section = 0; section < table->numberOfSections(); ++section)
            if (table->numberOfRowsInSection(section) > 0) return true;
        return false;
    }
    // The error view with its reload button, on the first screen.
    static std::shared_ptr<QDErrorView> errorViewIn(const std::shared_ptr<UIView>& view) {
        if (!view || view->isHidden() || view->alpha() <= 0.01) return nullptr;
        if (auto error = std::dynamic_pointer_cast<QDErrorView>(view); error && error->actionButton()) return error;
        for (const auto& subview : view->subviews())
            if (auto found = errorViewIn(subview)) return found;
        return nullptr;
    }
    std::shared_ptr<QDErrorView> firstScreenError() const {
        auto shown = portal();
        if (!shown || !shown->isViewLoaded() || !shown->view()->window()) return nullptr;
        return errorViewIn(shown->view());
    }
    // The home's pane tells something: a home or the error view.
    bool homeOrError() const { return homeShown() || firstScreenError(); }
    // The served home: a home with the marketplace's modules' section.
    bool servedHomeShown() const { return homeShown() && showsText(LocalMarketplace::kModulesSectionTitle); }
    // The served home, or the error view.
    bool servedHomeOrError() const { return servedHomeShown() || firstScreenError(); }

    // Lets the application run `seconds` of virtual time (the answers of the loopback servers
    // come meanwhile), or until the served home or the error view shows, though no less than
    // `least` seconds.
    void settle(double seconds, double least = 0) {
        for (double moved = 0; moved < seconds; moved += kOutcomeStep) {
            if (main->runUntil([&] { return moved >= least && servedHomeOrError(); }, 0.05)) return;
            clock->advance(kOutcomeStep);
        }
    }
    // A step of the home's walk: the user's action and what follows, then a frame of what shows
    // drawn, as the window draws after a change; the main thread turns its loop all the while.
    void homeStep(const std::string& name, const std::function<void()>& body) {
        step(name, [&] {
            watchdog_->reset();
            body();
            ScreenRenderer::renderFrame();
            expectTheMainThreadFree(caseName() + " " + name);
        });
    }
    // The home pane once every answer of the start has come (the portal's reload from the
    // network 3 s after the kept configuration is shown, the home's fallback, their retries).
    void homePaneAfterTheStart(const std::string& name) {
        homeStep(name, [&] {
            ASSERT_TRUE(mainScreen());
            UIApplication::sharedApplication()->simulateBecomeActive();
            settle(20, kPortalNetworkReload);
            ASSERT_TRUE(waitUntil([&] { return homeOrError(); }, 30))
                << caseName() << ": the home pane is blank after the start, and no error shows";
        });
    }
    // The marketplace did answer the call with the case's damage: a walk that never met it
    // proves nothing.
    void expectTheDamageServed() const {
        const std::string damage = std::string(" ") + damaged().damage + " ";
        const auto log = market->damageLog();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& line) {
            return line.find(damage) != std::string::npos && line.find(damaged().call) != std::string::npos;
        })) << caseName() << ": the damage was never served";
    }
    // Where the error view shows, its reload loads the served home once the server answers again.
    void reloadFromTheErrorView() {
        if (!firstScreenError() || homeShown()) return;
        homeStep("error-view-reload", [&] {
            market->setDamagePlan({});
            auto error = firstScreenError();
            ASSERT_TRUE(error && tapView(error->actionButton()));
            EXPECT_TRUE(waitUntil([&] { return servedHomeShown(); }, 30))
                << caseName() << ": the reload does not bring the home";
        });
    }

    // Where a home from what the application keeps shows instead, a pull to refresh brings the
    // served home once the server answers again.
    void refreshToTheServedHome() {
        if (firstScreenError() || !homeShown() || servedHomeShown()) return;
        homeStep("pull-to-refresh-once-answered", [&] {
            market->setDamagePlan({});
            auto home = onMainScreen<QDXHomeViewController>();
            ASSERT_TRUE(home && home->tableView());
            ASSERT_TRUE(UITouchInjector::swipe(home->tableView(), CGSizeMake(0, 200), 10));
            EXPECT_TRUE(waitUntil([&] { return servedHomeShown(); }, 30))
                << caseName() << ": a pull to refresh does not bring the served home";
        });
    }

    bool damagedFromTheStart_ = true;
};

TEST_P(DamagedHomeRoad, AtStartUp) {
    setRoad("damaged-home-start-" + caseName());
    homePaneAfterTheStart("start-up");
    expectTheDamageServed();
    reloadFromTheErrorView();
    refreshToTheServedHome();
}

class DamagedHomeLaterRoad : public DamagedHomeRoad {
protected:
    void SetUp() override {
        damagedFromTheStart_ = false;
        DamagedHomeRoad::SetUp();
    }
};

TEST_P(DamagedHomeLaterRoad, AfterAHomeWasShown) {
    setRoad("damaged-home-later-" + caseName());
    homeStep("start-up", [&] {
        ASSERT_TRUE(mainScreen());
        UIApplication::sharedApplication()->simulateBecomeActive();
        ASSERT_TRUE(waitUntil([&] { return servedHomeShown(); }, 30));
    });
    // The user pulls the home down to refresh it while the server damages it.
    market->setDamagePlan(plan());
    homeStep("pull-to-refresh", [&] {
        auto home = onMainScreen<QDXHomeViewController>();
        ASSERT_TRUE(home && home->tableView());
        ASSERT_TRUE(UITouchInjector::swipe(home->tableView(), CGSizeMake(0, 200), 10));
        settle(10);
        EXPECT_TRUE(waitUntil([&] { return homeOrError(); }, 30))
            << caseName() << ": the home pane is blank after a refresh, and no error shows";
    });
    reloadFromTheErrorView();
    // A restart with what the application keeps, the server still damaging.
    market->setDamagePlan(plan());
    relaunch();
    homePaneAfterTheStart("restart");
    expectTheDamageServed();
    reloadFromTheErrorView();
    refreshToTheServedHome();
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedAnswersRoad, ::testing::ValuesIn(damageSeeds()),
                         [](const ::testing::TestParamInfo<uint64_t>& info) { return "seed" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(Seeds, DamagedFlightsRoad, ::testing::ValuesIn(damageSeeds()),
                         [](const ::testing::TestParamInfo<uint64_t>& info) { return "seed" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(Planned, DamagedFlightsPlanRoad, ::testing::Values(1),
                         [](const ::testing::TestParamInfo<uint64_t>& info) { return "seed" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(Notice, DamagedFlightsNoticeRoad, ::testing::Values(1),
                         [](const ::testing::TestParamInfo<uint64_t>& info) { return "seed" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(Order, DamagedFlightOrderRoad, ::testing::Values(1));
INSTANTIATE_TEST_SUITE_P(Damages, DamagedFaresRoad, ::testing::Range(uint64_t(0), uint64_t(std::size(kDamagedFaresCases))),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                             const DamagedFaresCase& c = kDamagedFaresCases[info.param];
                             std::string damage;
                             for (const char* at = c.damage; *at; ++at)
                                 if (*at != '-') damage += *at;
                             return damage + "_seed" + std::to_string(c.seed);
                         });
INSTANTIATE_TEST_SUITE_P(Lost, DamagedAddToCartRoad, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                             return std::string(info.param ? "redirected" : "closed");
                         });
INSTANTIATE_TEST_SUITE_P(Damages, DamagedSearchRoad, ::testing::Range(uint64_t(0), uint64_t(std::size(kDamagedSearchCases))),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                             const DamagedSearchCase& c = kDamagedSearchCases[info.param];
                             return std::string(c.place) + "_seed" + std::to_string(c.seed);
                         });
INSTANTIATE_TEST_SUITE_P(Damages, DamagedItemRoad, ::testing::Range(uint64_t(0), uint64_t(std::size(kDamagedItemCases))),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                             return std::string(kDamagedItemCases[info.param].field);
                         });
INSTANTIATE_TEST_SUITE_P(Damages, DamagedHomeRoad,
                         ::testing::Range(uint64_t(0), uint64_t(std::size(kDamagedHomeCases) * kDamagedHomeSeeds)),
                         [](const ::testing::TestParamInfo<uint64_t>& info) { return damagedHomeCaseName(info.param); });
INSTANTIATE_TEST_SUITE_P(Damages, DamagedHomeLaterRoad,
                         ::testing::Range(uint64_t(0), uint64_t(std::size(kDamagedHomeCases) * kDamagedHomeSeeds)),
                         [](const ::testing::TestParamInfo<uint64_t>& info) { return damagedHomeCaseName(info.param); });
