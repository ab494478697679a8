/*
 * Tests for NSNotificationCenter. They cover how a sender filter matches the posted object, the
 * order in which selector, any-name and block observers are called, removal during a delivery,
 * posting from inside a callback, and posting from several threads at once. NCObserver records
 * each selector delivery as "name:userNick". NCSender only supplies distinct sender objects. Most
 * tests remove every observer they added and then check that observerCount() is back to zero.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSThread.h"

namespace {

class NCObserver : public NSObject {
    QD_CLASS(NCObserver, NSObject)
public:
    std::vector<std::string> seen;
    // Builds one entry per call from the notification's name and the "userNick" entry of its
    // userInfo. A login post carrying userNick "tom" gives "QDXUserDidLoginNotification:tom".
    void didLogin(std::shared_ptr<NSNotification> n) {
        seen.push_back(n->name() + ":" + n->userInfo()["userNick"].stringValue());
    }
};

class NCSender : public NSObject {
    QD_CLASS(NCSender, NSObject)
};

}  // namespace

// Registers the member under the selector name "didLogin:", so that addObserverSelectorNameObject
// can find it by text. NCSender has no selectors and only needs its class implemented.
QD_REGISTER_CLASS(NCObserver, b) { b.selector("didLogin:", &NCObserver::didLogin); }
QD_IMPLEMENT_CLASS(NCSender)

TEST(NotificationCenterTest, SenderFilterComparesByIdentityAsATable) {
    auto senderA = std::make_shared<NCSender>();
    auto senderB = std::make_shared<NCSender>();
    Value dict = Value::dictionary({{"k", 1}});
    Value equalDict = Value::dictionary({{"k", 1}});
    // Each row pairs the filter given at registration with the object posted. An empty filter
    // accepts any sender, nil included. Per the rows, objects and dictionaries match only when
    // they are the same instance, while text and numbers match by value.
    struct Case {
        const char* what;
        Value filter;
        Value sender;
        bool delivered;
    } cases[] = {
        {"any sender, object", {}, Value(senderA), true},
        {"any sender, nil", {}, {}, true},
        {"same object", Value(senderA), Value(senderA), true},
        {"other object of the same class", Value(senderA), Value(senderB), false},
        {"object filter, nil sender", Value(senderA), {}, false},
        {"same dictionary instance", dict, dict, true},
        {"equal but other dictionary", dict, equalDict, false},
        {"equal text (the sharer id)", Value("sina"), Value("sina"), true},
        {"other text", Value("sina"), Value("qq"), false},
        {"number", Value(5), Value(5), true},
    };
    NSNotificationCenter center;
    for (auto& c : cases) {
        int calls = 0;
        // The block only counts calls. The returned token is the handle that removeObserver takes.
        auto token = center.addObserverForNameObjectUsingBlock("SharedNotification", c.filter, [&](auto&) { ++calls; });
        center.postNotificationNameObjectUserInfo("SharedNotification", c.sender, {});
        // A post under another name must never reach the observer, so it adds nothing to calls.
        center.postNotificationNameObject("OtherName", c.sender);
        EXPECT_EQ(calls, c.delivered ? 1 : 0) << c.what;
        // Removing the observer on each pass means the next row starts with a single observer, and
        // the final observerCount() check proves every token was removed.
        center.removeObserver(token);
    }
    EXPECT_EQ(center.observerCount(), 0u);
}

TEST(NotificationCenterTest, SelectorCallbackAndBlockObserversInRegistrationOrder) {
    NSNotificationCenter center;
    auto observer = std::make_shared<NCObserver>();
    std::vector<std::string> order;
    // Three registrations in this order: a selector for one name, a callback for any name, and a
    // block for one name. The expected vectors show delivery follows registration order.
    center.addObserverSelectorNameObject(observer, "didLogin:", "QDXUserDidLoginNotification");
    // An empty name with a nil object subscribes this callback to every notification from any
    // sender.
    center.addObserver(observer, "", {}, [&](const std::shared_ptr<NSNotification>& n) { order.push_back("any:" + n->name()); });
    auto token = center.addObserverForNameObjectUsingBlock("QDXUserDidLoginNotification", {}, [&](auto&) { order.push_back("block"); });
    center.postNotificationNameObjectUserInfo("QDXUserDidLoginNotification", {}, Value::dictionary({{"userNick", "tom"}}));
    EXPECT_EQ(observer->seen, (std::vector<std::string>{"QDXUserDidLoginNotification:tom"}));
    EXPECT_EQ(order, (std::vector<std::string>{"any:QDXUserDidLoginNotification", "block"}));

    // Remove one name only: the any-name callback of the same observer stays.
    center.removeObserverNameObject(observer, "QDXUserDidLoginNotification");
    // Only the any-name callback and the block are still subscribed, so order grows from 2 to 4
    // entries while seen stays at 1.
    center.postNotificationNameObject("QDXUserDidLoginNotification");
    EXPECT_EQ(observer->seen.size(), 1u);
    EXPECT_EQ(order.size(), 4u);
    // Removing the observer object drops its remaining any-name entry. The block is separate and
    // is removed through its token.
    center.removeObserver(observer);
    center.removeObserver(token);
    center.postNotificationNameObject("QDXUserDidLoginNotification");
    EXPECT_EQ(order.size(), 4u);
    EXPECT_EQ(center.observerCount(), 0u);
}

TEST(NotificationCenterTest, RemovalDuringDeliveryAndObserversThatWentAway) {
    NSNotificationCenter center;
    std::vector<std::string> calls;
    std::shared_ptr<NSObject> second;
    // During the first post, "first" removes "second" before second's turn, and "self" removes
    // itself after running once. The second post therefore reaches only "first", which gives
    // first, self, first.
    auto first = center.addObserverForNameObjectUsingBlock("n", {}, [&](auto&) {
        calls.push_back("first");
        center.removeObserver(second);  // removed while this post is being delivered
    });
    // second is assigned after the first block was created, but the block captures it by
    // reference, so it sees the token when it runs.
    second = center.addObserverForNameObjectUsingBlock("n", {}, [&](auto&) { calls.push_back("second"); });
    // An observer that removes itself from its own callback.
    std::shared_ptr<NSObject> self;
    self = center.addObserverForNameObjectUsingBlock("n", {}, [&](auto&) {
        calls.push_back("self");
        center.removeObserver(self);
    });
    center.postNotificationNameObject("n");
    center.postNotificationNameObject("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self", "first"}));

    // A selector observer that is gone without removing itself is skipped and forgotten.
    auto observer = std::make_shared<NCObserver>();
    center.addObserverSelectorNameObject(observer, "didLogin:", "n");
    size_t before = center.observerCount();
    // The observer is dropped without being removed. The test expects the next post to skip it and
    // drop its entry, so the count falls by exactly one.
    observer.reset();
    center.postNotificationNameObject("n");
    EXPECT_EQ(center.observerCount(), before - 1);
    // "second" and "self" are already gone, so removing "first" leaves the center empty.
    center.removeObserver(first);
}

TEST(NotificationCenterTest, ObserverThatPostsFromItsCallbackDoesNotDeadlock) {
    NSNotificationCenter center;
    std::vector<std::string> calls;
    // Posting from inside a callback runs nested. While "EasyActionFinish" is being delivered, the
    // post of "TimingTask_End" calls b at once.
    auto a = center.addObserverForNameObjectUsingBlock("EasyActionFinish", {}, [&](auto&) {
        calls.push_back("finish");
        center.postNotificationNameObject("TimingTask_End");
    });
    // Added during a delivery: called from the next post on.
    std::shared_ptr<NSObject> late;
    auto b = center.addObserverForNameObjectUsingBlock("TimingTask_End", {}, [&](auto&) {
        calls.push_back("end");
        // The first nested delivery adds late, but late is not called by the post that is already
        // under way. The next post calls b, which adds nothing now that late is set, and then
        // late. That yields finish, end, end, late.
        if (!late) late = center.addObserverForNameObjectUsingBlock("TimingTask_End", {}, [&](auto&) { calls.push_back("late"); });
    });
    center.postNotificationNameObject("EasyActionFinish");
    center.postNotificationNameObject("TimingTask_End");
    EXPECT_EQ(calls, (std::vector<std::string>{"finish", "end", "end", "late"}));
    // late is set by now, so all three observers are removed.
    for (auto& t : {a, b, late}) center.removeObserver(t);
}

TEST(NotificationCenterTest, PostsFromSeveralThreadsAtOnceAreDeliveredOnThePostingThread) {
    NSNotificationCenter center;
    std::mutex m;
    std::vector<std::pair<int, std::thread::id>> seen;
    // The observer records each payload index with the id of the thread that called it, under m
    // because four threads call it at once.
    auto token = center.addObserverForNameObjectUsingBlock("RLYSendDidFinish", {}, [&](const std::shared_ptr<NSNotification>& n) {
        std::lock_guard lock(m);
        seen.emplace_back(n->userInfo()["i"].intValue(), std::this_thread::get_id());
    });
    constexpr int kThreads = 4, kPosts = 200;
    std::vector<std::shared_ptr<NSThread>> threads;
    std::vector<std::thread::id> ids(kThreads);
    std::atomic<int> churn{0};
    for (int t = 0; t < kThreads; ++t) {
        // Each thread posts indexes t*kPosts+i, so i/kPosts recovers the thread. For example,
        // thread 2's sixth post is 405, and 405/200 gives 2.
        threads.push_back(NSThread::detachNewThreadWithBlock([&, t] {
            ids[t] = std::this_thread::get_id();
            for (int i = 0; i < kPosts; ++i) {
                center.postNotificationNameObjectUserInfo("RLYSendDidFinish", {}, Value::dictionary({{"i", t * kPosts + i}}));
                // Adding and removing observers meanwhile is safe too.
                auto extra = center.addObserverForNameObjectUsingBlock("RLYSendDidFinish", {}, [&](auto&) { ++churn; });
                // The extra observer lives for one iteration only. It never touches seen, so seen
                // still holds exactly one entry per post.
                center.removeObserver(extra);
            }
        }));
    }
    // Joining every thread first makes the reads of seen and ids below race-free.
    for (auto& t : threads) t->join();
    center.removeObserver(token);
    ASSERT_EQ(seen.size(), size_t(kThreads * kPosts));
    // Starting at -1 lets each thread's first index pass the greater-than check, since every index
    // is at least zero.
    std::vector<int> lastPerThread(kThreads, -1);
    for (auto& [i, id] : seen) {
        int t = i / kPosts;
        EXPECT_EQ(id, ids[t]) << "delivered on the posting thread";
        EXPECT_GT(i, lastPerThread[t]) << "one thread's posts arrive in order";
        lastPerThread[t] = i;
    }
}
