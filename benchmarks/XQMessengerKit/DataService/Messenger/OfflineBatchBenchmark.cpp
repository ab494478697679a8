// Storing one offline batch on the messaging client's work thread: 2,000
// product-site chat entries from 50 senders, into an empty store (the first
// download) and once more into the store that already holds them (a batch the
// server sent again: every entry meets the duplicate check).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/TemporaryHome.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"
#include "XQMessengerKit/DataService/Utility/Base64.h"
#include "XQMessengerKit/inet/IosNet.h"
#include "XQMessengerKit/inet/inetcore/INetImpl.h"
#include "XQMessengerKit/inet/inetcore/MessageRecords.h"

namespace {

// Entries carry msgId 1000000 + i and gmtSend one second apart, so ids are distinct within the
// batch: entry 7 gets msgId 1000007, sent at 1400000000000 + 7000.
constexpr int kEntries = 2000;
// Entry i comes from sender 500 + i % 50, so each of the 50 senders has 2000 / 50 = 40 entries.
constexpr int kSenders = 50;

// The batch carries loginId, data and nickname as base64 of the raw bytes of the text.
std::string base64(const std::string& text) { return XQMessengerKit::Base64::encode(Bytes(text.begin(), text.end())); }

// Built once per benchmark, outside the timing. Every call to deal receives the same text:
// {"code":200,"data":[entries]}.
std::string offlineBatch() {
    Array entries;
    for (int i = 0; i < kEntries; ++i) {
        // Each body holds one item of type 0 whose content names its entry number. packStruct
        // encodes it, and the result goes in base64 as "data".
        SMessageBody body;
        SMsgItem item;
        item.type = 0;
        item.content = "offline message number " + std::to_string(i);
        body.items.push_back(item);
        const std::string sender = "vovudura" + std::to_string(500 + i % kSenders);
        entries.push_back(Value::dictionary({{"loginId", Value(base64(sender))},
                                             {"gmtSend", Value(1400000000000LL + i * 1000LL)},
                                             {"msgType", Value(0)},
                                             {"msgId", Value(1000000LL + i)},
                                             {"data", Value(base64(packStruct(body)))},
                                             {"nickname", Value(base64("nick " + sender))}}));
    }
    // The entries are moved into the reply rather than copied. The JSON is written once and then
    // reused.
    return JSON::write(Value::dictionary({{"code", Value(200)}, {"data", Value(std::move(entries))}}));
}

// A fresh messaging user (a new, empty store) and a client on a core of its own.
struct Client {
    // Declared first, so it is built before the engine and messenger and destroyed after the
    // destructor body and the other members.
    TemporaryHome home;
    // One engine per client, wrapped by its own IosNet.
    std::shared_ptr<INetImpl> engine = std::make_shared<INetImpl>();
    std::shared_ptr<IosNet> net = std::make_shared<IosNet>(engine);
    std::shared_ptr<Messenger> messenger;
    Client() {
        // Log lines are dropped, so logging does not count in the timing.
        MessengerLog::setSink([](const std::string&) {});
        auto env = DataEnvironment::sharedDataEnvironment();
        // The login info is saved and applied before the messenger starts, so the messenger opens
        // the store of this user.
        env->saveLoginedUserInfoUseridNicknameLogintokenLoginSrvs("bench", "vovudurabench", "bench", "token",
                                                                  Value::array());
        env->updateUserInfo();
        messenger = Messenger::startFreshSharedMessengerForTesting(net);
    }
    // Teardown runs in this order: our reference to the messenger goes, then the shared messenger
    // ends, then the network shuts down.
    ~Client() {
        messenger.reset();
        Messenger::endSharedMessengerForTesting();
        net->shutdown();
    }
    void deal(const std::string& text) {
        // postAndWait blocks until the lambda has run on the work thread. The time therefore
        // covers the whole storing, and the by-reference capture of text is used only while deal
        // is still running.
        messenger->workThread()->postAndWait([&] { messenger->dealOfflineMessagesInBackground(text); });
    }
};

// The first download: each iteration gets a new client and an empty store. Building and tearing it
// down is paused out of the timing.
void BM_OfflineBatchIntoEmptyStore(benchmark::State& state) {
    const std::string text = offlineBatch();
    for (auto _ : state) {
        state.PauseTiming();
        auto client = std::make_unique<Client>();
        state.ResumeTiming();
        client->deal(text);
        state.PauseTiming();
        client.reset();
        state.ResumeTiming();
    }
}

// The first deal stores all 2,000 entries outside the loop. Each timed deal then sends the same
// msgIds again.
void BM_OfflineBatchAgain(benchmark::State& state) {
    const std::string text = offlineBatch();
    Client client;
    client.deal(text);
    for (auto _ : state) client.deal(text);
}

// Three iterations each, with a whole client per iteration in the empty-store case.
BENCHMARK(BM_OfflineBatchIntoEmptyStore)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OfflineBatchAgain)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
