// What a page document costs the main thread by its shape. Each shape is a document within
// every limit of the page kit (PageShapes below, the general forms of the shapes that held
// the main thread): its page objects are made beforehand (that is the parsing thread's
// work); measured is what a page table does on the main thread: every row's height, the
// views of the rows a screen shows, then three relayouts (each asks every row's height
// again). Its peer is the JSON parse of the same text, so that the ratio says whether the
// main thread's work follows the document's size rather than its shape.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDPageKit/NSDictionary+PageView.h"
#include "Libraries/QDPageKit/QDLayout.h"
#include "Libraries/QDPageKit/QDPageParsing.h"
#include "Libraries/QDPageKit/QDPageTable.h"
#include "Libraries/QDPageKit/QDShapeMeasures.h"
#include "Libraries/QDPageKit/QDTableRow.h"
#include "Libraries/QDPageKit/QDTableSection.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/UIKit/TextMeasurementCache.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/Renderer/PangoTextDrawer.h"
#include "Platform/TableFramework/Style/TextStyle.h"
#include "Platform/TableFramework/Views/Label.h"
#include "Platform/UIKit/ShrinkToFit.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIStringDrawing.h"
#include "PeerRatio.h"

namespace {

std::string joined(size_t count, const std::function<std::string(size_t)>& entry) {
    std::string out;
    for (size_t i = 0; i < count; ++i) out += (i ? "," : "") + entry(i);
    return out;
}

// A text of about `bytes` bytes, words of Chinese and Latin letters, its own for each seed (alike
// items share their measurements: alike texts would hide the work).
std::string shapeText(size_t bytes, size_t seed) {
    static const char* const kWords[] = {"连衣裙 ", "spring ", "纯棉 ", "dress ", "韩版修身 ", "2013 ", "新款 "};
    std::string text = std::to_string(seed) + " ";
    for (size_t i = seed; text.size() < bytes; ++i) text += kWords[(i * 3 + seed) % 7];
    return text;
}

std::string shapeTable(const std::string& rows) {
    return R"({"QDPageTable": {"_sections": [{"QDTableSection": {"_rows": [)" + rows + "]}}]}}";
}

std::string shapeRow(const std::string& layout) { return R"({"QDTableRow": {"_layout": )" + layout + "}}"; }

std::string shapeLabel(const std::string& text, int lines, int fontSize, int width) {
    return R"({"QDViewItem": {"_viewClass": "UILabel", "_width": )" + std::to_string(width) + R"(, "numberOfLines": )" +
           std::to_string(lines) + R"(, "font": ")" + std::to_string(fontSize) + R"(", "text": ")" + text + "\"}}";
}

std::string shapeLine(const std::string& items, int orientation) {
    return R"({"QDLinerLayout": {"_orientation": )" + std::to_string(orientation) + R"(, "_viewItems": [)" + items + "]}}";
}

std::string shapePictureRow(size_t pictures, size_t perLine, size_t titleBytes, size_t seed) {
    return R"({"QDMultiImageButtonsRow": {"_rowItemCount": )" + std::to_string(perLine) +
           R"(, "_imageWidth": 60, "_imageHeight": 60, "_titleFont": "12", "_imageURLs": [)" +
           joined(pictures, [](size_t i) { return "\"bundle://item_" + std::to_string(i % 10) + ".png\""; }) +
           R"(], "_titles": [)" + joined(pictures, [&](size_t i) { return "\"" + shapeText(titleBytes, seed + i) + "\""; }) +
           "]}}";
}

std::string shapeTree(int depth, size_t& leaf) {
    if (depth == 0) return shapeLabel(shapeText(24, leaf++), 1, 12, 0);
    return shapeLine(shapeTree(depth - 1, leaf) + "," + shapeTree(depth - 1, leaf), depth % 2);
}

struct PageShape {
    const char* name;
    std::string document;
    // The fonts it names are new to the process each round (the text layer keeps every font it
    // made; a document of sizes of its own meets them for the first time).
    bool freshFonts = false;
    // The views of the rows a screen shows are drawn as well (a text that shrinks to fit finds its
    // size when it is drawn).
    bool draws = false;
};

// The shapes, each scaled to what a document may hold within the page kit's limits.
const std::vector<PageShape>& pageShapes() {
    static const std::vector<PageShape> shapes = [] {
        std::vector<PageShape> all;
        // Labels of ten thousand bytes wrapped without a line limit, and with one of 400 lines
        // (as many as the budget lets in).
        all.push_back({"long labels without a line limit", shapeTable(joined(23, [](size_t i) {
                           return shapeRow(shapeLine(shapeLabel(shapeText(10000, i), 0, 14, 700), 1));
                       }))});
        all.push_back({"long labels of 400 lines", shapeTable(joined(23, [](size_t i) {
                           return shapeRow(shapeLine(shapeLabel(shapeText(10000, i), 400, 14, 700), 1));
                       }))});
        // One label of 600,000 bytes, of two lines.
        all.push_back({"one label of 600 KB", shapeTable(shapeRow(shapeLine(shapeLabel(shapeText(600000, 1), 2, 14, 700), 1)))});
        // Pictures with long titles (a picture row is a row of its own, not a row's layout).
        all.push_back({"pictures with titles of 3 KB", shapeTable(shapePictureRow(189, 10, 3000, 0))});
        // Rows with their own widths, fonts and texts: nothing is shared between rows.
        all.push_back({"rows each of its own shape", shapeTable(joined(400, [](size_t i) {
                           return shapeRow(shapeLine(shapeLabel(shapeText(60 + i % 40, i), 2, 10 + int(i % 12), 300 + int(i)), 0));
                       }))});
        // Rows of pictures, each with its own count a line and its own titles.
        all.push_back({"picture rows each of its own count a line", shapeTable(joined(8, [](size_t i) {
                           return shapePictureRow(100, 3 + i * 9, 40, i * 100);
                       }))});
        // A binary tree of linear layouts ten levels deep.
        size_t leaf = 0;
        all.push_back({"a binary tree of linear layouts 10 deep", shapeTable(shapeRow(shapeTree(10, leaf)))});
        // Two rows of 490 pictures, 100 a line.
        all.push_back({"2 rows of 490 pictures, 100 a line", shapeTable(joined(2, [](size_t i) {
                           return shapePictureRow(490, 100, 12, i);
                       }))});
        // One-character labels, each in a font size of its own, six a row (as many as the budget
        // lets in): the work is making the fonts.
        all.push_back({"90 one-character labels, each in a font size of its own", shapeTable(joined(15, [](size_t row) {
                           return shapeRow(shapeLine(joined(6, [row](size_t i) {
                                                         return R"({"QDViewItem": {"_viewClass": "UILabel", "font": ")" +
                                                                std::to_string(10 + double(row * 6 + i) / 8) +
                                                                R"(", "text": "价"}})";
                                                     }),
                                                     0));
                       })),
                       true});
        // Labels whose text style shrinks a line from 1,500 points to fit, down to 1, their line
        // count written "1e5", which the style's integer property reads as one line (as many as
        // the budget lets in), drawn: the work is the fonts each label's search makes.
        all.push_back({"4 labels shrinking from 1,500 points, their line count written \"1e5\"", shapeTable(joined(4, [](size_t i) {
                           return shapeRow(R"({"QDLinerLayout": {"_orientation": 1, "_viewItems": [{"QDViewItem": )"
                                           R"({"_viewClass": "Label", "_width": 600, "_height": 120, "style": {"TextStyle": )"
                                           R"({"font": "1500", "minimumFontSize": 1, "numberOfLines": "1e5"}}, "text": ")" +
                                           shapeText(400, i) + R"("}}]}})");
                       })),
                       true, true});
        return all;
    }();
    return shapes;
}

const Value& shapeDocument(size_t shape) {
    static std::vector<Value> documents = [] {
        std::vector<Value> parsed;
        for (const auto& s : pageShapes()) parsed.push_back(JSON::parse(s.document).value());
        return parsed;
    }();
    return documents[shape];
}

// Draws a view and the views in it, each at its bounds, into the bitmap.
void drawShapeViews(UIView& view, CGContext& bitmap) {
    UIGraphicsPushContext(&bitmap);
    view.drawRect(view.bounds());
    UIGraphicsPopContext();
    for (const auto& subview : view.subviews()) drawShapeViews(*subview, bitmap);
}

// The rows' layouts of a page table made of the document.
std::vector<std::shared_ptr<QDLayout>> shapeRowLayouts(const std::shared_ptr<QDPageTable>& table) {
    std::vector<std::shared_ptr<QDLayout>> layouts;
    if (!table) return layouts;
    for (auto& section : table->sections())
        for (auto& row : section->rows())
            if (auto& layout = row->layout()) layouts.push_back(layout);
    return layouts;
}

void BM_PageShapeLayout(benchmark::State& state) {
    static bool rooted = [] {
        QDOrientation::setRootViewController(std::make_shared<UIViewController>());
        return true;
    }();
    (void)rooted;
    const size_t shape = size_t(state.range(0));
    const Value& document = shapeDocument(shape);
    if (auto reason = QDPageParsing::documentBeyondLimits(document); !reason.empty()) {
        state.SkipWithError(("the shape is beyond the limits: " + reason).c_str());
        return;
    }
    double height = 0;
    size_t rows = 0;
    static auto bitmap = CGContext::createBitmap(CGSizeMake(1024, 768));
    if (pageShapes()[shape].draws) PangoTextDrawer::install();
    for (auto _ : state) {
        state.PauseTiming();
        // Nothing measured in an earlier round is kept.
        TextMeasurer::cache().clear();
        if (pageShapes()[shape].freshFonts) TextMeasurer::cache().fontsChanged();
        auto table = std::dynamic_pointer_cast<QDPageTable>(NSDictionaryPageView::toObject(*document.dictionaryPtr()));
        auto layouts = shapeRowLayouts(table);
        rows = layouts.size();
        state.ResumeTiming();
        for (int pass = 0; pass < 4; ++pass) {
            {
                QDShapeMeasures::Scope turn(QDShapeMeasures::thisTurn());
                height = 0;
                for (auto& layout : layouts) height += layout->fittedSize().height;
            }
            // The rows a screen shows are built once.
            if (pass == 0)
                for (size_t i = 0; i < layouts.size() && i < 10; ++i) {
                    auto view = layouts[i]->view();
                    if (view && pageShapes()[shape].draws) drawShapeViews(*view, *bitmap);
                    benchmark::DoNotOptimize(view);
                }
            NSRunLoop::mainRunLoop()->runUntilIdle();
        }
        state.PauseTiming();
        layouts.clear();
        table = nullptr;
        state.ResumeTiming();
    }
    if (rows == 0 || height <= 0) state.SkipWithError("no row was measured");
    state.counters["rows"] = double(rows);
    state.counters["work"] = double(QDPageParsing::documentLayoutWork(document));
    state.SetLabel(pageShapes()[shape].name);
}

void BM_PageShapeJSON(benchmark::State& state) {
    const std::string& text = pageShapes()[size_t(state.range(0))].document;
    for (auto _ : state) benchmark::DoNotOptimize(JSON::parse(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.SetLabel(pageShapes()[size_t(state.range(0))].name);
}

void shapeArguments(benchmark::internal::Benchmark* b) {
    for (size_t i = 0; i < pageShapes().size(); ++i) b->Arg(int64_t(i));
}
// Shapes whose fonts are made afresh: Pango matches a new font on a thread of its own while the
// main thread waits, so their time is real time.
void shapeArgumentsOfFonts(benchmark::internal::Benchmark* b, bool fresh) {
    for (size_t i = 0; i < pageShapes().size(); ++i)
        if (pageShapes()[i].freshFonts == fresh) b->Arg(int64_t(i));
}
BENCHMARK(BM_PageShapeLayout)->Apply([](auto* b) { shapeArgumentsOfFonts(b, false); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageShapeLayout)
    ->Apply([](auto* b) { shapeArgumentsOfFonts(b, true); })
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageShapeJSON)->Apply(shapeArguments)->Unit(benchmark::kMillisecond);

// A label whose text style shrinks its one line to fit (a page document's label of 1,500 points
// allowed down to 1, 400 bytes of text in 700 points), drawn; its peer is the same label drawn
// in a style of the size it shrinks to. Each round's sizes are new to the text layer (a
// fraction of a point added), so every font its search tries is made, as a document's labels
// each make theirs: the ratio is what finding the size costs over drawing at it.
constexpr double kShrinkingFrom = 1500, kShrinkingTo = 1, kShrinkingWidth = 700;

const std::string& shrinkingLabelText() {
    static const std::string text = shapeText(400, 7);
    return text;
}

void BM_ShrinkingLabelDraw(benchmark::State& state) {
    static bool drawing = [] {
        PangoTextDrawer::install();
        return true;
    }();
    (void)drawing;
    const bool shrinks = state.range(0) == 0;
    CGFloat fitted = kShrinkingFrom;
    sizeWithFontMinFontSizeActualFontSizeForWidthLineBreakMode(shrinkingLabelText(), *UIFont::systemFontOfSize(kShrinkingFrom),
                                                               kShrinkingTo, &fitted, kShrinkingWidth,
                                                               UILineBreakModeTailTruncation);
    const CGRect bounds = CGRectMake(0, 0, kShrinkingWidth, 200);
    auto bitmap = CGContext::createBitmap(bounds.size);
    static unsigned round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double fraction = double(++round % 4096) / 4096;
        auto style = std::make_shared<TextStyle>();
        style->setFont(UIFont::systemFontOfSize((shrinks ? kShrinkingFrom : fitted) + fraction));
        if (shrinks) style->setMinimumFontSize(kShrinkingTo);
        auto label = std::make_shared<Label>(shrinkingLabelText());
        label->setFrame(bounds);
        label->setStyle(style);
        state.ResumeTiming();
        UIGraphicsPushContext(bitmap.get());
        label->drawRect(bounds);
        UIGraphicsPopContext();
    }
    state.counters["fonts"] = double(shrinks ? fontsToShrinkToFit(kShrinkingFrom, kShrinkingTo) : 1);
    state.SetLabel(shrinks ? "shrinking from 1,500 points" : "at the size it shrinks to");
}
BENCHMARK(BM_ShrinkingLabelDraw)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The budget: the page kit counts a shrinking label as the fonts its search may make
// (fontsToShrinkToFit: 13 from 1,500 points down to 1), the label at its size as one.
QD_PEER_RATIO("a label shrinking its line from 1,500 points to fit, drawn", "BM_ShrinkingLabelDraw/0",
              "the label drawn at the size it shrinks to", "BM_ShrinkingLabelDraw/1", 13);

// Budgets: 100 ms of the main thread (what a page may hold it) over the shape's JSON parse as
// long as it takes on a quiet machine (load 1 on 8 cores; the lower median of two runs): the
// ratio at which the shape would take 100 ms there. The shapes are scaled to what the limits
// and the layout budget let in, so these are the most a page document can cost.
QD_PEER_RATIO("page shape on the main thread: 23 labels of 10 KB without a line limit", "BM_PageShapeLayout/0",
              "its JSON parse", "BM_PageShapeJSON/0", 280);
QD_PEER_RATIO("page shape on the main thread: 23 labels of 10 KB of 400 lines", "BM_PageShapeLayout/1",
              "its JSON parse", "BM_PageShapeJSON/1", 280);
QD_PEER_RATIO("page shape on the main thread: one label of 600 KB", "BM_PageShapeLayout/2", "its JSON parse",
              "BM_PageShapeJSON/2", 115);
QD_PEER_RATIO("page shape on the main thread: 189 pictures with titles of 3 KB", "BM_PageShapeLayout/3",
              "its JSON parse", "BM_PageShapeJSON/3", 115);
QD_PEER_RATIO("page shape on the main thread: 400 rows each of its own shape", "BM_PageShapeLayout/4",
              "its JSON parse", "BM_PageShapeJSON/4", 155);
QD_PEER_RATIO("page shape on the main thread: 8 picture rows each of its own count a line and titles",
              "BM_PageShapeLayout/5", "its JSON parse", "BM_PageShapeJSON/5", 660);
QD_PEER_RATIO("page shape on the main thread: a binary tree of linear layouts 10 deep", "BM_PageShapeLayout/6",
              "its JSON parse", "BM_PageShapeJSON/6", 80);
QD_PEER_RATIO("page shape on the main thread: 2 rows of 490 pictures, 100 a line", "BM_PageShapeLayout/7",
              "its JSON parse", "BM_PageShapeJSON/7", 740);
QD_PEER_RATIO("page shape on the main thread: 90 one-character labels, each in a font size of its own",
              "BM_PageShapeLayout/8", "its JSON parse", "BM_PageShapeJSON/8", 1400);
// Not yet taken from a quiet machine: 100 ms over its parse at the rate of the rows above
// (a document of 2.4 KB, about 21 us).
QD_PEER_RATIO("page shape on the main thread: 4 labels shrinking from 1,500 points, their line count written \"1e5\", drawn",
              "BM_PageShapeLayout/9", "its JSON parse", "BM_PageShapeJSON/9", 4700);

}  // namespace
