// One frame of the application's display as the window asks for it (1024 x 768,
// landscape, scale 1, with the status bar), laid out and drawn: the table screen
// the shopping screens will look like (a navigation bar over a table of 200
// subtitle rows, each a Chinese title, a subtitle, a 40 x 40 picture and a
// chevron), at rest, while it scrolls and when nothing changed, beside the
// placeholder screen of today. Each figure also counts the frames drawn and the heap
// blocks over 64 KB that a frame asks for.
//
// QD_BENCH_PICTURES=DIR writes the screens measured as PNG files into DIR.
#include <benchmark/benchmark.h>

#include <string>

#include "AppFrames.h"
#include "PeerRatio.h"
#include "benchmarks/App/PlaceholderAppDelegate.h"
#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITableViewController.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

using namespace app_frames;

constexpr int kRows = 200;
constexpr int kPictures = 24;

// A 40 x 40 picture: a coloured square with a lighter band, one of a few dozen.
std::shared_ptr<UIImage> picture(int n) {
    auto ctx = CGContext::createBitmap({40, 40}, 1, true);
    ctx->setFillColor(CGColor::rgba(0.2 + 0.03 * (n % 20), 0.4 + 0.02 * (n % 13), 0.8 - 0.03 * (n % 17)));
    ctx->fillRect(CGRectMake(0, 0, 40, 40));
    ctx->setFillColor(CGColor::rgba(1, 1, 1, 0.5));
    ctx->fillRect(CGRectMake(0, 8 + n % 20, 40, 8));
    return UIImage::imageWithCGImage(ctx->makeImage());
}

class ItemListController : public UITableViewController {
    QD_CLASS(ItemListController, UITableViewController)
public:
    ItemListController() {
        setTitle("商品列表");
        for (int i = 0; i < kPictures; ++i) pictures_.push_back(picture(i));
    }
    int64_t tableViewNumberOfRowsInSection(UITableView*, int64_t) override { return kRows; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table,
                                                                  const NSIndexPath& indexPath) override {
        auto cell = table->dequeueReusableCellWithIdentifier("item");
        if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyleSubtitle, "item");
        int64_t row = indexPath.row();
        cell->textLabel()->setText("2013春装新款 韩版修身纯棉连衣裙 第" + std::to_string(row + 1) + "款");
        cell->detailTextLabel()->setText("¥" + std::to_string(128 + row % 50) + ".00  浙江杭州  已售" +
                                         std::to_string(300 + row * 7) + "件");
        cell->imageView()->setImage(pictures_[size_t(row % kPictures)]);
        cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
        return cell;
    }

private:
    std::vector<std::shared_ptr<UIImage>> pictures_;
};

std::shared_ptr<UINavigationController> tableScreen() {
    static auto nav = std::make_shared<UINavigationController>(std::make_shared<ItemListController>());
    return nav;
}

UITableView& tableOf(UINavigationController& nav) {
    return *std::static_pointer_cast<ItemListController>(nav.topViewController())->tableView();
}

void BM_PlaceholderFrame(benchmark::State& state) {
    show(placeholder());
    savePicture("placeholder");
    UIView& root = *placeholder()->view();
    frames(state, [&] { root.setNeedsLayout(); });
}
BENCHMARK(BM_PlaceholderFrame)->Unit(benchmark::kMillisecond);

void BM_TableFrame(benchmark::State& state) {
    auto nav = tableScreen();
    show(nav);
    tableOf(*nav).setContentOffset({0, 0});
    savePicture("table");
    UITableView& table = tableOf(*nav);
    frames(state, [&] { table.setNeedsLayout(); });
}
BENCHMARK(BM_TableFrame)->Unit(benchmark::kMillisecond);

// Nothing changed since the last frame: the renderer finds that out and draws nothing.
void BM_TableUnchangedFrame(benchmark::State& state) {
    auto nav = tableScreen();
    show(nav);
    tableOf(*nav).setContentOffset({0, 0});
    frames(state, [] {});
}
BENCHMARK(BM_TableUnchangedFrame)->Unit(benchmark::kMillisecond);

// Every frame the table has moved on by 7 points (over 40 screens of rows, then back).
void BM_TableScrolledFrame(benchmark::State& state) {
    auto nav = tableScreen();
    show(nav);
    UITableView& table = tableOf(*nav);
    double limit = table.contentSize().height - table.bounds().size.height;
    double y = 0;
    frames(state, [&] {
        y = y + 7 > limit ? 0 : y + 7;
        table.setContentOffset({0, y});
    });
    table.setContentOffset({0, 44 * 50});
    savePicture("table-scrolled");
}
BENCHMARK(BM_TableScrolledFrame)->Unit(benchmark::kMillisecond);

QD_PEER_RATIO("frame of the table screen (200 rows)", "BM_TableFrame", "placeholder screen", "BM_PlaceholderFrame");
QD_PEER_RATIO("scrolled frame of the table screen", "BM_TableScrolledFrame", "placeholder screen", "BM_PlaceholderFrame");
QD_PEER_RATIO("unchanged frame of the table screen", "BM_TableUnchangedFrame", "a drawn one", "BM_TableFrame");

}  // namespace

QD_IMPLEMENT_CLASS(ItemListController)
