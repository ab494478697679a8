// Applying whole contact lists to the messaging store on the main thread, where
// this work holds up the screens: a product-site list of 5,000 contacts in 50
// groups and a friend list of 2,000 people, each into an empty store (the first
// sync) and into a store that already holds the list with a tenth of the names
// changed (a later sync).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Storage/TemporaryHome.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizDB.h"

namespace {

constexpr int kProductSiteContacts = 5000;
constexpr int kGroups = 50;
constexpr int kFriends = 2000;

Array productSiteList(int variant) {
    Array list;
    list.reserve(kProductSiteContacts);
    for (int i = 0; i < kProductSiteContacts; ++i) {
        std::string nick = (i % 3 == 0 ? "张三" : i % 3 == 1 ? "Seller " : "李小") + std::to_string(i);
        if (variant != 0 && i % 10 == 0) nick += " new";
        list.push_back(Value::dictionary({{"cntid", Value("vovudura" + std::to_string(100000 + i))},
                                          {"nickname", Value(nick)},
                                          {"groupid", Value(uint64_t(1000 + i % kGroups))}}));
    }
    return list;
}

Array friendList(int variant) {
    Array list;
    list.reserve(kFriends);
    for (int i = 0; i < kFriends; ++i) {
        std::string nick = "Friend " + std::to_string(i) + (variant != 0 && i % 10 == 0 ? " new" : "");
        list.push_back(Value::dictionary({{"cntid", Value("cnhkelpo" + std::to_string(100000 + i))},
                                          {"nickname", Value(nick)},
                                          {"md5phone", Value("<" + std::to_string(i) + ">")}}));
    }
    return list;
}

// A fresh messaging user (so a new, empty store) in a home of its own.
struct Account {
    TemporaryHome home;
    explicit Account(int n) {
        MessengerLog::setSink([](const std::string&) {});
        DataEnvironment::sharedDataEnvironment()->saveLoginedUserInfoUseridNicknameLogintokenLoginSrvs(
            "bench", "vovudurabench" + std::to_string(n), "bench", "token", Value::array());
        DataEnvironment::sharedDataEnvironment()->updateUserInfo();
    }
};

using Apply = std::function<std::vector<std::string>(const Array& list)>;

// Each iteration applies the list to a new, empty store (made outside the timing).
void intoEmptyStore(benchmark::State& state, const Array& list, const Apply& apply) {
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto account = std::make_unique<Account>(++n);
        state.ResumeTiming();
        benchmark::DoNotOptimize(apply(list));
        state.PauseTiming();
        account.reset();
        state.ResumeTiming();
    }
}

// Each iteration applies the list to a store that holds the other variant of it.
void again(benchmark::State& state, const Array (&lists)[2], const Apply& apply) {
    Account account(0);
    apply(lists[0]);
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(apply(lists[++n % 2]));
}

std::vector<std::string> applyProductSiteList(const Array& list) {
    return BuddyBizDB::sharedInstance()->resetHolloContactListForList(1, list);
}
std::vector<std::string> applyFriendList(const Array& list) {
    return BuddyBizDB::sharedInstance()->resetBuddyListForList(1, list);
}

void BM_ProductSiteListIntoEmptyStore(benchmark::State& state) {
    intoEmptyStore(state, productSiteList(0), applyProductSiteList);
}
void BM_ProductSiteListAgain(benchmark::State& state) {
    const Array lists[2] = {productSiteList(0), productSiteList(1)};
    again(state, lists, applyProductSiteList);
}
void BM_FriendListIntoEmptyStore(benchmark::State& state) { intoEmptyStore(state, friendList(0), applyFriendList); }
void BM_FriendListAgain(benchmark::State& state) {
    const Array lists[2] = {friendList(0), friendList(1)};
    again(state, lists, applyFriendList);
}
BENCHMARK(BM_ProductSiteListIntoEmptyStore)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ProductSiteListAgain)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FriendListIntoEmptyStore)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FriendListAgain)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
