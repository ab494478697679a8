// JSON into dynamic values and declared objects: a 1 MB answer of 10,000 items is
// parsed, then every item fills a declared object by property name. The parse is
// measured beside RapidJSON's own document parse (the reader ours is built on) and
// beside nlohmann-json's order-keeping parse of the same bytes; filling beside the
// parse alone.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <nlohmann/json.hpp>

#include "PeerRatio.h"

#include "Platform/Foundation/NSDecimalNumber.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/JSON.h"

namespace {

class BenchItem : public NSObject {
    QD_CLASS(BenchItem, NSObject)
public:
    std::shared_ptr<NSDecimalNumber> num_iid;
    std::string title;
    float price = 0;
    uint32_t quantity = 0;
    bool has_discount = false;
    int64_t volume = 0;
};

constexpr int kItems = 10000;

const std::string& document() {
    static const std::string doc = [] {
        std::string out = "{\"total_results\":10000,\"items\":[";
        for (int i = 0; i < kItems; ++i) {
            if (i) out += ',';
            out += NSString::stringWithFormat(
                "{\"num_iid\":\"%lld\",\"title\":\"连衣裙%d\",\"price\":\"%d.5\",\"quantity\":%d,"
                "\"has_discount\":%@,\"volume\":\"%d\"}",
                123456789012LL + i, i, 10 + i % 500, i % 100, Value(i % 2 == 0), i * 3);
        }
        out += "]}";
        return out;
    }();
    return doc;
}

void BM_ParseJSON(benchmark::State& state) {
    const std::string& doc = document();
    for (auto _ : state) {
        auto parsed = JSON::parse(doc);
        if (!parsed.ok()) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
    state.counters["doc_bytes"] = double(doc.size());
}
BENCHMARK(BM_ParseJSON)->Unit(benchmark::kMillisecond);

// The same bytes into RapidJSON's DOM, checking the UTF-8 as ours does.
void BM_ParseJSON_RapidJSON(benchmark::State& state) {
    const std::string& doc = document();
    for (auto _ : state) {
        rapidjson::Document parsed;
        parsed.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(doc.data(), doc.size());
        if (parsed.HasParseError()) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}
BENCHMARK(BM_ParseJSON_RapidJSON)->Unit(benchmark::kMillisecond);

// The same bytes into nlohmann-json's objects that keep their key order, as ours do.
void BM_ParseJSON_NlohmannOrdered(benchmark::State& state) {
    const std::string& doc = document();
    for (auto _ : state) {
        auto parsed = nlohmann::ordered_json::parse(doc, nullptr, false);
        if (parsed.is_discarded()) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}
BENCHMARK(BM_ParseJSON_NlohmannOrdered)->Unit(benchmark::kMillisecond);

// Every item fills a new object of the declared class named by the caller's data.
std::vector<std::shared_ptr<NSObject>> fillObjects(const Array& items) {
    std::vector<std::shared_ptr<NSObject>> objects;
    objects.reserve(items.size());
    for (const Value& item : items) {
        auto o = NSObjectCreateByName("BenchItem");
        o->setValuesForKeysWithDictionary(*item.dictionaryPtr());
        objects.push_back(std::move(o));
    }
    return objects;
}

void BM_FillDeclaredObjects(benchmark::State& state) {
    auto parsed = JSON::parse(document());
    const Array& items = *(*parsed)["items"].arrayPtr();
    for (auto _ : state) benchmark::DoNotOptimize(fillObjects(items));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(items.size()));
}
BENCHMARK(BM_FillDeclaredObjects)->Unit(benchmark::kMillisecond);

void BM_ParseAndFill(benchmark::State& state) {
    const std::string& doc = document();
    for (auto _ : state) {
        auto parsed = JSON::parse(doc);
        benchmark::DoNotOptimize(fillObjects(*(*parsed)["items"].arrayPtr()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}
BENCHMARK(BM_ParseAndFill)->Unit(benchmark::kMillisecond);

void BM_WriteJSON(benchmark::State& state) {
    auto parsed = JSON::parse(document());
    for (auto _ : state) benchmark::DoNotOptimize(JSON::write(*parsed));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(document().size()));
}
BENCHMARK(BM_WriteJSON)->Unit(benchmark::kMillisecond);

QD_PEER_RATIO("JSON text to values (1.1 MB)", "BM_ParseJSON", "RapidJSON document", "BM_ParseJSON_RapidJSON", 1.3);
QD_PEER_RATIO("JSON text to values (1.1 MB)", "BM_ParseJSON", "nlohmann ordered_json", "BM_ParseJSON_NlohmannOrdered", 1.0);
QD_PEER_RATIO("10,000 declared objects filled by name", "BM_FillDeclaredObjects", "the parse alone", "BM_ParseJSON");

}  // namespace

QD_PROPERTIES(BenchItem, num_iid, title, price, quantity, has_discount, volume)
