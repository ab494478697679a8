// Items from the JSON of an item-detail answer: the text parsed into values, 10,000
// QDItems filled from the parsed answer, and both, next to each other.
#include <benchmark/benchmark.h>

#include "Libraries/QDSDK/Classes/Models/QDItem.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/JSON.h"
#include "PeerRatio.h"

namespace {

// Each timed iteration repeats its work this many times, so one reported time covers 10,000 parses
// or fills and the items counter grows by 10,000 per iteration.
constexpr int kItems = 10000;

// One item as a detail answer gives it: texts with mark-up, a long description, the
// property names and aliases, five pictures, twelve SKUs, a location and the flags.
const std::string& detailAnswer() {
    // The lambda runs once, on first call, and its text is kept for the process, so every
    // benchmark here reads the same answer. Each built piece gets a leading comma except the
    // first, which keeps the arrays valid JSON.
    static const std::string text = [] {
        std::string desc;
        // Twelve paragraphs, with picture hosts cycling through i % 4 + 1, that is 1 to 4. The
        // quotes stay backslash-escaped in the text, so the description remains legal inside the
        // quoted "desc" string the outer format wraps it in.
        for (int i = 0; i < 12; ++i)
            desc += NSString::stringWithFormat("<p><img src=\\\"http://img01.pic.example/tps/i%d/T1detail%d.jpg\\\"/>"
                                               "纯棉面料，舒适透气，第%d段说明。</p>",
                                               i % 4 + 1, i, i + 1);
        std::string imgs;
        // Five pictures, with ids 2012110100 to 2012110104 and positions 0 to 4.
        for (int i = 0; i < 5; ++i)
            imgs += NSString::stringWithFormat(
                "%@{\"id\":\"%d\",\"url\":\"http://img0%d.pic.example/bao/uploaded/i%d/T1pic%d.jpg\","
                "\"position\":%d,\"created\":\"2012-11-0%d 10:00:00\"}",
                i ? "," : "", 2012110100 + i, i % 4 + 1, i % 4 + 1, i, i, i + 1);
        std::string skus;
        const char* colours[] = {"28341", "28340", "28338"};
        const char* sizes[] = {"28314", "28315", "28316", "28317"};
        // Three colours by four sizes give twelve SKUs. Each price is (128 + c*10 + s).(50 + s),
        // so c=0, s=0 gives 128.50 and c=2, s=3 gives 151.53, the two ends the fill check expects.
        // Quantities run from 10 to 21.
        for (int c = 0; c < 3; ++c)
            for (int s = 0; s < 4; ++s)
                skus += NSString::stringWithFormat(
                    "%@{\"sku_id\":\"%lld\",\"properties\":\"1627207:%@;20509:%@\",\"quantity\":%d,"
                    "\"price\":\"%d.%02d\",\"outer_id\":\"OUT-%d-%d\",\"status\":\"normal\","
                    "\"created\":\"2012-11-01 10:00:00\",\"modified\":\"2012-12-01 10:00:00\"}",
                    (c || s) ? "," : "", 12345678901LL + c * 4 + s, colours[c], sizes[s], 10 + c * 4 + s,
                    128 + c * 10 + s, 50 + s, c, s);
        // The three built pieces fill the three %@ slots in order: the description, then
        // item_imgs, then skus.
        return NSString::stringWithFormat(
            "{\"num_iid\":\"16234567890\",\"iid\":\"a1b2c3d4e5f6\",\"detail_url\":\"http://item.example/item.htm?id=16234567890\","
            "\"title\":\"<span class=H>2013</span>春装新款 韩版修身 纯棉连衣裙&amp;打底裙&mdash;包邮\","
            "\"nick\":\"小店掌柜\",\"type\":\"fixed\",\"cid\":50010850,\"seller_cids\":\",1001,1002,\","
            "\"props\":\"1627207:28341;1627207:28340;1627207:28338;20509:28314;20509:28315;20509:28316;20509:28317\","
            "\"input_pids\":\"\",\"input_str\":\"\",\"desc\":\"%@\",\"pic_url\":\"http://img01.pic.example/bao/uploaded/i1/T1main.jpg\","
            "\"num\":240,\"valid_thru\":14,\"list_time\":\"2013-01-01 10:00:00\",\"delist_time\":\"2013-01-15 10:00:00\","
            "\"stuff_status\":\"new\",\"location\":{\"state\":\"浙江\",\"city\":\"杭州\"},\"price\":\"138.00\","
            "\"post_fee\":\"10.00\",\"express_fee\":\"15.00\",\"ems_fee\":\"25.00\",\"has_discount\":true,"
            "\"freight_payer\":\"buyer\",\"has_invoice\":false,\"has_warranty\":true,\"has_showcase\":true,"
            "\"modified\":\"2013-01-02 10:00:00\",\"increment\":\"0.00\",\"approve_status\":\"onsale\",\"postage_id\":0,"
            "\"product_id\":0,\"auction_point\":5,\"property_alias\":\"1627207:28341:曜石黑;20509:28317:加大码\","
            "\"item_imgs\":{\"item_img\":[%@]},\"prop_imgs\":{\"prop_img\":[{\"id\":1,\"url\":\"http://img01.pic.example/p1.jpg\","
            "\"properties\":\"1627207:28341\",\"position\":0}]},\"skus\":{\"sku\":[%@]},\"outer_id\":\"DRESS-2013\","
            "\"is_virtual\":false,\"is_quenda\":true,\"is_ex\":false,\"is_timing\":false,\"one_station\":false,"
            "\"videos\":{\"video\":[]},\"is_3D\":\"false\",\"score\":12,\"volume\":356,\"second_kill\":\"false\","
            "\"auto_fill\":\"false\",\"props_name\":\"1627207:28341:颜色分类:黑色;1627207:28340:颜色分类:白色;"
            "1627207:28338:颜色分类:红色;20509:28314:尺码:S;20509:28315:尺码:M;20509:28316:尺码:L;20509:28317:尺码:XL\","
            "\"promoted_service\":\"2,4\"}",
            desc, imgs, skus);
    }();
    return text;
}

const Value& parsedAnswer() {
    // Parsed once for the fill benchmarks, so their timed loops measure filling alone and not
    // parsing.
    static const Value v = JSON::parse(detailAnswer()).value();
    return v;
}

void BM_ParseDetailAnswer(benchmark::State& state) {
    const std::string& text = detailAnswer();
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i) {
            // Only the parse result is kept from being optimised away; nothing in it is checked
            // here.
            auto parsed = JSON::parse(text);
            benchmark::DoNotOptimize(parsed);
        }
    }
    // Counters scale by kItems: 3 iterations report 30,000 items and 30,000 times the answer's
    // length in bytes.
    state.SetItemsProcessed(int64_t(state.iterations()) * kItems);
    state.SetBytesProcessed(int64_t(state.iterations()) * kItems * int64_t(text.size()));
    // The size of one answer is reported as its own counter, so the byte rate can be related to a
    // single answer.
    state.counters["answer_bytes"] = double(text.size());
}
BENCHMARK(BM_ParseDetailAnswer)->Unit(benchmark::kMillisecond);

// The answer must fill every part of an item, or the figures would measure less.
bool answerFillsEverything(const Value& answer) {
    // Fills one item outside any timed loop and checks counts that only a complete fill gives. It
    // expects twelve SKUs, five pictures, a location, two property lists with four values in the
    // second, and the price range running from the cheapest SKU to the dearest.
    auto item = QDModel::modelWithJSON<QDItem>(answer);
    auto lists = item->skuPropsList();
    return item->skus().size() == 12 && item->item_imgs.size() == 5 && item->locationItem() && lists &&
           lists->size() == 2 && (*lists)[1]->props.size() == 4 && item->priceRangeString() == "128.50~151.53";
}

void BM_FillItems(benchmark::State& state) {
    const Value& answer = parsedAnswer();
    // Skipping before the loop makes the range-for run no iterations, so a broken fill reports an
    // error instead of a time that is too fast.
    if (!answerFillsEverything(answer)) state.SkipWithError("the answer does not fill an item completely");
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i) {
            // Every fill reads the one shared parsed answer; only the item is new on each pass.
            auto item = QDModel::modelWithJSON<QDItem>(answer);
            benchmark::DoNotOptimize(item);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kItems);
}
BENCHMARK(BM_FillItems)->Unit(benchmark::kMillisecond);

void BM_ParseAndFillItems(benchmark::State& state) {
    const std::string& text = detailAnswer();
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i) {
            // The text is parsed afresh for every item, so this time includes both the parse and
            // the fill of each one.
            auto item = QDModel::modelWithJSON<QDItem>(JSON::parse(text).value());
            benchmark::DoNotOptimize(item);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kItems);
}
BENCHMARK(BM_ParseAndFillItems)->Unit(benchmark::kMillisecond);

// What a detail screen asks of each item after filling: its price range and SKU lists.
void BM_FillItemsAndSkuLists(benchmark::State& state) {
    const Value& answer = parsedAnswer();
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i) {
            auto item = QDModel::modelWithJSON<QDItem>(answer);
            // Both derived values are computed for each item and kept from being discarded, which
            // adds their cost to the fill's.
            benchmark::DoNotOptimize(item->priceRangeString());
            benchmark::DoNotOptimize(item->skuPropsList());
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kItems);
}
BENCHMARK(BM_FillItemsAndSkuLists)->Unit(benchmark::kMillisecond);

// Pairs the fill benchmark with the parse benchmark under these labels.
QD_PEER_RATIO("10,000 items filled from a parsed answer", "BM_FillItems", "the parse alone", "BM_ParseDetailAnswer");

}  // namespace
