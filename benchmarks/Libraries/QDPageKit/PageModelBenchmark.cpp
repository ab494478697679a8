// A realistic page document (templates, local data, 300 rows of a linear layout with a
// label and an image button) loaded by the page model from the URL cache: the parse and
// every pass run on the model's own thread, the main thread only installs the pages.
// Real time is the whole load; the main thread's CPU time is what the screen pays.
// Next to it, the raw JSON parse of the same text.
//
// A row of many pictures a line (the home page's picture grid at the most a document may
// ask, 100 a line) measured and built as the table does: the same pictures 4 a line are
// its peer, so that the figure shows whether measuring a line grows faster than its items.
#include <benchmark/benchmark.h>

#include <string>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDPageKit/NSDictionary+PageView.h"
#include "Libraries/QDPageKit/QDLayout.h"
#include "Libraries/QDPageKit/QDMultiImageButtonsRow.h"
#include "Libraries/QDPageKit/QDPage.h"
#include "Libraries/QDPageKit/QDPageModel.h"
#include "Libraries/QDPageKit/QDPageTable.h"
#include "Libraries/QDPageKit/QDTableSection.h"
#include "Platform/Network/URLCache.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/TableFramework/Model/ModelDelegate.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/UIKit/UIViewController.h"
#include "PeerRatio.h"

namespace {

constexpr int kPageBenchmarkRows = 300;
constexpr const char* kPageBenchmarkURL = "http://pages.example/go/rgn/quenda4ipad/home.php";

const std::string& pageDocument() {
    static const std::string text = [] {
        std::string rows, items;
        for (int i = 0; i < kPageBenchmarkRows; ++i) {
            rows += std::string(i ? "," : "") + "\"{#row#}\"";
            items += std::string(i ? "," : "") + "{\"url\": \"quenda://go/item?id=" + std::to_string(16000000 + i) +
                     "\", \"code\": \"home_row_" + std::to_string(i) + "\", \"title\": \"2013春装新款 韩版修身 纯棉连衣裙 第" +
                     std::to_string(i) + "款\", \"pic\": \"bundle://item_" + std::to_string(i % 10) + ".png\"}";
        }
        return std::string(R"({"_templates": {"row": {"QDTableRow": {"_url": "{$items[#n]$$url@local$}",
            "_trackCode": "{$items[#n]$$code@local$}", "_height": 90,
            "_layout": {"QDLinerLayout": {"_orientation": 0, "_gravity": 3, "_width": 768, "_height": 90, "_viewItems": [
                {"QDImageButtonItem": {"_width": 80, "_height": 80, "_margins": "{5, 10, 5, 10}",
                    "_imageURL": "{$items[#n]$$pic@local$}", "_url": "{$items[#n]$$url@local$}"}},
                {"QDLabelItem": {"_text": "{$items[#n]$$title@local$}", "_font": "system 16", "_textColor": "#333333",
                    "_numberOfLines": 2, "_width": 600, "_height": 50}}]}}}}},
            "_local_data": {"items": [)") + items + R"(]},
            "QDPageTable": {"_trackCode": "home", "_navigationTitle": "首页", "_backgroundColor": "white",
                "_sections": [{"QDTableSection": {"_rows": [)" + rows + "]}}]}}";
    }();
    return text;
}

class PageBenchmarkDelegate : public ModelDelegate {
public:
    bool ended = false;
    void modelDidFinishLoad(const std::shared_ptr<Model>&) override { ended = true; }
    void modelDidFailLoadWithError(const std::shared_ptr<Model>&, const std::shared_ptr<NSError>&) override { ended = true; }
};

struct PageBenchmarkEnvironment {
    TemporaryHome home;
    std::shared_ptr<URLCache> cache = std::make_shared<URLCache>("PageModelBenchmark");
    std::shared_ptr<URLRequestQueue> queue = std::make_shared<URLRequestQueue>();
    PageBenchmarkEnvironment() {
        QDOrientation::setRootViewController(std::make_shared<UIViewController>());
        queue->setCache(cache);
        URLRequestQueue::setMainQueue(queue);
        const std::string& text = pageDocument();
        cache->storeDataForURL(Bytes(text.begin(), text.end()), kPageBenchmarkURL);
    }
};

void BM_PageModelLoad(benchmark::State& state) {
    static PageBenchmarkEnvironment environment;
    size_t rows = 0;
    for (auto _ : state) {
        auto model = QDPageModel::initWithPageURLPageExpirationAge(kPageBenchmarkURL, 21600);
        auto delegate = std::make_shared<PageBenchmarkDelegate>();
        model->addDelegate(delegate);
        model->loadMore(7, false);
        NSRunLoop::mainRunLoop()->runUntil([&] { return delegate->ended; }, 30);
        auto table = std::dynamic_pointer_cast<QDPageTable>(model->page());
        rows = table && !table->sections().empty() ? table->sections()[0]->rows().size() : 0;
    }
    if (rows != size_t(kPageBenchmarkRows)) state.SkipWithError("the page was not built");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pageDocument().size()));
}
BENCHMARK(BM_PageModelLoad)->Unit(benchmark::kMillisecond);
// Real time: the whole load with the parse on its own thread.
BENCHMARK(BM_PageModelLoad)->Name("BM_PageModelLoad_RealTime")->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PageDocumentJSON(benchmark::State& state) {
    const std::string& text = pageDocument();
    for (auto _ : state) benchmark::DoNotOptimize(JSON::parse(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_PageDocumentJSON)->UseRealTime()->Unit(benchmark::kMillisecond);

// A picture row of 499 pictures with their titles, `perLine` a line, made from its class
// object; its height measured twice (a table asks again on every reload) and its view built.
void BM_PictureRowLayout(benchmark::State& state) {
    const int64_t perLine = state.range(0);
    std::string pictures, titles;
    for (int i = 0; i < 499; ++i) {
        pictures += std::string(i ? "," : "") + "\"bundle://item_" + std::to_string(i % 10) + ".png\"";
        titles += std::string(i ? "," : "") + "\"连衣裙 第" + std::to_string(i) + "款\"";
    }
    const std::string text = R"({"QDMultiImageButtonsRow": {"_rowItemCount": )" + std::to_string(perLine) +
                             R"(, "_imageWidth": 60, "_imageHeight": 60, "_titleFont": "12", "_imageURLs": [)" + pictures +
                             R"(], "_titles": [)" + titles + "]}}";
    const Value document = JSON::parse(text).value();
    double height = 0;
    for (auto _ : state) {
        auto row = std::dynamic_pointer_cast<QDMultiImageButtonsRow>(NSDictionaryPageView::toObject(*document.dictionaryPtr()));
        if (!row) break;
        auto& layout = row->layout();
        for (int pass = 0; pass < 2; ++pass) {
            layout->sizeToFit();
            height = layout->size().height;
        }
        benchmark::DoNotOptimize(layout->view());
    }
    if (height <= 0) state.SkipWithError("the row was not measured");
}
BENCHMARK(BM_PictureRowLayout)->Arg(100)->Arg(4)->Unit(benchmark::kMillisecond);

QD_PEER_RATIO("499 pictures 100 a line, measured twice and built", "BM_PictureRowLayout/100",
              "the same pictures 4 a line", "BM_PictureRowLayout/4", 1.5);
QD_PEER_RATIO("page document loaded, every pass and the page objects (real time)", "BM_PageModelLoad_RealTime",
              "the JSON parse alone", "BM_PageDocumentJSON", 4.0);
QD_PEER_RATIO("page document load: main-thread CPU", "BM_PageModelLoad", "the JSON parse alone", "BM_PageDocumentJSON");

}  // namespace
