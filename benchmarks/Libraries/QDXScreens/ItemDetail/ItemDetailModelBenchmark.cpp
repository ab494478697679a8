// The item-detail model filled from a realistic answer with 200 SKUs (records, SPU
// rows, price range, promotion price) and its derived texts, next to the raw JSON
// parse of the same text.
#include <benchmark/benchmark.h>

#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/JSON.h"
#include "PeerRatio.h"

namespace {

const std::string& detailAnswer() {
    // Built once, on first call: 20 colours, 10 sizes, one SKU for each of the 200 pairs, 5
    // pictures and 12 plain properties. Each list is comma-joined with no leading comma.
    static const std::string text = [] {
        std::string colours, sizes, skus, pics, props;
        // Colour ids run from 28300 to 28319. Every third colour (c = 0, 3, …, 18, seven in all)
        // gets an alias and the others get an empty alias.
        for (int c = 0; c < 20; ++c)
            colours += NSString::stringWithFormat("%@{\"valueId\":\"%d\",\"name\":\"颜色%d\",\"valueAlias\":\"%@\","
                                                  "\"imgUrl\":\"https://img.example/c%d.jpg\"}",
                                                  c ? "," : "", 28300 + c, c, c % 3 ? "" : "经典款", c);
        for (int s = 0; s < 10; ++s)
            sizes += NSString::stringWithFormat("%@{\"valueId\":\"%d\",\"name\":\"%d码\"}", s ? "," : "", 20500 + s, 35 + s);
        // SKU prices are 12800 + c*100 + s*10, from 12800 at c=0, s=0 to 14790 at c=19, s=9.
        // Quantities are (c*7 + s) % 50, so some are 0, as at c=0, s=0. Each ppath names the
        // colour and size ids built above.
        for (int c = 0; c < 20; ++c)
            for (int s = 0; s < 10; ++s)
                skus += NSString::stringWithFormat(
                    "%@{\"skuId\":\"%lld\",\"price\":\"%d\",\"quantity\":\"%d\",\"ppath\":\"1627207:%d;20509:%d\"}",
                    (c || s) ? "," : "", 30000000000LL + c * 10 + s, 12800 + c * 100 + s * 10, (c * 7 + s) % 50,
                    28300 + c, 20500 + s);
        // Picture paths are bare strings, not objects like the other lists.
        for (int i = 0; i < 5; ++i) pics += NSString::stringWithFormat("%@\"https://img.example/p%d.jpg\"", i ? "," : "", i);
        for (int p = 0; p < 12; ++p)
            props += NSString::stringWithFormat("%@{\"propId\":\"%d\",\"propName\":\"属性%d\",\"values\":"
                                                "[{\"valueId\":\"1\",\"name\":\"值甲\"},{\"valueId\":\"2\",\"name\":\"值乙\",\"valueAlias\":\"别名\"}]}",
                                                p ? "," : "", 1000 + p, p);
        // The five %@ slots are filled in order: pictures, colours, sizes, SKUs, then properties.
        // The second promotion has no type and no price.
        return NSString::stringWithFormat(
            "{\"item\":{\"itemNumId\":\"16234567890\",\"title\":\"2013春装新款 韩版修身 纯棉连衣裙 包邮\",\"price\":\"12800\","
            "\"itemStatus\":\"正常\",\"stuffStatus\":\"全新\",\"location\":\"浙江杭州\",\"picsPath\":[%@],"
            "\"totalSoldQuantity\":\"1523\",\"evaluateCount\":\"866\",\"sku\":\"true\",\"quantity\":\"4210\","
            "\"favcount\":\"9120\",\"tag\":{\"value\":\"4\",\"params\":{}},\"params\":{}},"
            "\"trade\":{\"tag\":\"0\",\"cartSupport\":\"true\",\"buySupport\":\"true\",\"url\":\"https://buy.example/\"},"
            "\"promotion\":[{\"name\":\"满就送\",\"type\":\"1\",\"description\":\"满200减20\",\"price\":\"108.00-148.00元\","
            "\"ext\":{\"gift\":\"送运费险\"}},{\"name\":\"满就送\",\"description\":\"满400减50\",\"ext\":{}}],"
            "\"delivery\":{\"deliveryFeeType\":\"1\",\"destination\":\"杭州\",\"deliveryFees\":[{\"title\":\"快递 10.00元\"},"
            "{\"title\":\"EMS 20.00元\"}]},"
            "\"sku\":{\"props\":[{\"propId\":\"1627207\",\"propName\":\"颜色分类\",\"values\":[%@]},"
            "{\"propId\":\"20509\",\"propName\":\"尺码\",\"values\":[%@]}],\"skus\":[%@]},"
            "\"props\":[%@],\"guarantees\":[{\"title\":\"七天退换\",\"icon\":\"https://img.example/g.png\"}],"
            "\"seller\":{\"userNumId\":\"123456789\",\"nick\":\"小店掌柜\",\"type\":\"C\",\"credit\":{\"level\":\"12\"}}}",
            pics, colours, sizes, skus, props);
    }();
    return text;
}

const Value& parsedAnswer() {
    // Parsed once, so the fill benchmarks time the model alone.
    static const Value v = JSON::parse(detailAnswer()).value();
    return v;
}

void BM_ParseDetailAnswer(benchmark::State& state) {
    for (auto _ : state) {
        // One parse per iteration, so each reported time is for a single answer.
        auto parsed = JSON::parse(detailAnswer());
        benchmark::DoNotOptimize(parsed);
    }
    // detailAnswer() is called again only to read the size of the cached text.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(detailAnswer().size()));
    state.counters["answer_bytes"] = double(detailAnswer().size());
}
BENCHMARK(BM_ParseDetailAnswer)->Unit(benchmark::kMicrosecond);

void BM_FillModel(benchmark::State& state) {
    const Value& data = parsedAnswer();
    for (auto _ : state) {
        // A new model is made on each iteration, and its construction is timed along with the
        // fill. The id is the same as the answer's itemNumId.
        auto model = std::make_shared<QDKapiItemDetailModel>("16234567890");
        model->itemDetailRequestDidSucceed(data);
        benchmark::DoNotOptimize(model);
    }
}
BENCHMARK(BM_FillModel)->Unit(benchmark::kMicrosecond);

void BM_FillModelAndDerive(benchmark::State& state) {
    const Value& data = parsedAnswer();
    for (auto _ : state) {
        auto model = std::make_shared<QDKapiItemDetailModel>("16234567890");
        model->itemDetailRequestDidSucceed(data);
        // The derived texts are computed after the fill, and each result is kept so its work can't
        // be dropped.
        benchmark::DoNotOptimize(model->deliveryInfo());
        benchmark::DoNotOptimize(model->promotionInfo());
        benchmark::DoNotOptimize(model->titleForBuyButton());
        benchmark::DoNotOptimize(model->qdWapItem());
    }
}
BENCHMARK(BM_FillModelAndDerive)->Unit(benchmark::kMicrosecond);

// Pairs the model fill with the parse of the same text.
QD_PEER_RATIO("item-detail model filled (200 SKUs)", "BM_FillModel", "the parse alone", "BM_ParseDetailAnswer");

}  // namespace
