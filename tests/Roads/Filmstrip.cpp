/*
 * Takes numbered screenshots of one road into its own directory and turns them into a single
 * contact sheet. The constructor empties that directory. Each shoot writes the display as the next
 * picture and records its path and caption in two parallel lists. finish reloads those files and
 * lays them out in a grid of quarter-scale thumbnails, each captioned with its step. It writes the
 * grid beside the road's directory, and fails if no picture has been taken.
 */
#include "Filmstrip.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/Renderer/ScreenRenderer.h"
#include "Platform/Renderer/ViewSnapshot.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

namespace {

constexpr const char* kFilmstripErrorDomain = "FilmstripErrorDomain";
constexpr double kSheetThumbnailScale = 0.25;
constexpr int kSheetColumns = 4;
constexpr double kSheetGap = 8, kSheetCaptionHeight = 18, kSheetCaptionFontSize = 12;

}  // namespace

Filmstrip::Filmstrip(std::string folder, std::string road) : folder_(std::move(folder)), road_(std::move(road)) {
    // Filesystem errors land in ec and are ignored, so construction never throws.
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(folder_) / road_, ec);
    std::filesystem::create_directories(std::filesystem::path(folder_) / road_, ec);
}

Result<std::string> Filmstrip::shoot(const std::string& step) {
    char number[8];
    // The number is the count so far plus one. The third shot of step "pay" becomes "03-pay.png"
    // with caption "03 pay".
    std::snprintf(number, sizeof number, "%02zu", pictures_.size() + 1);
    std::string path = (std::filesystem::path(folder_) / road_ / (std::string(number) + "-" + step + ".png")).string();
    // A failed write records nothing, so the next shot reuses the same number.
    if (Status written = ScreenRenderer::writeDisplayPNG(path); !written) return written.error();
    pictures_.push_back(path);
    steps_.push_back(std::string(number) + " " + step);
    return path;
}

Result<std::string> Filmstrip::finish() const {
    if (pictures_.empty()) return NSError::make(kFilmstripErrorDomain, 1, "no pictures for the road " + road_);
    std::vector<std::shared_ptr<UIImage>> images;
    double cellWidth = 0, cellHeight = 0;
    for (const auto& path : pictures_) {
        auto image = UIImage::imageWithContentsOfFile(path);
        if (!image) return NSError::make(kFilmstripErrorDomain, 2, "unreadable picture " + path);
        // Each cell fits the largest picture: 750x1334 scales to 187.5x333.5 and rounds up to
        // 188x334.
        cellWidth = std::max(cellWidth, std::ceil(image->CGImage()->width() * kSheetThumbnailScale));
        cellHeight = std::max(cellHeight, std::ceil(image->CGImage()->height() * kSheetThumbnailScale));
        images.push_back(image);
    }
    // With 6 pictures this gives 4 columns and 2 rows, so the sheet is 8+4*196=792 wide and
    // 8+2*360=728 high.
    const int columns = std::min<int>(kSheetColumns, int(images.size()));
    const int rows = (int(images.size()) + columns - 1) / columns;
    CGSize size{kSheetGap + columns * (cellWidth + kSheetGap),
                kSheetGap + rows * (cellHeight + kSheetCaptionHeight + kSheetGap)};
    auto sheet = CGContext::createBitmap(size, 1, true);
    if (!sheet) return NSError::make(kFilmstripErrorDomain, 3, "the contact sheet is too large");
    sheet->setFillColor(CGColor::rgba(0.93, 0.93, 0.93, 1));
    sheet->fillRect({{0, 0}, size});
    for (size_t i = 0; i < images.size(); ++i) {
        // Picture i sits in column i%columns and row i/columns, so i=5 lands at column 1, row 1.
        double x = kSheetGap + double(i % size_t(columns)) * (cellWidth + kSheetGap);
        double y = kSheetGap + double(i / size_t(columns)) * (cellHeight + kSheetCaptionHeight + kSheetGap);
        const auto& picture = *images[i]->CGImage();
        sheet->drawImage({{x, y}, {picture.width() * kSheetThumbnailScale, picture.height() * kSheetThumbnailScale}},
                         picture);
        auto caption = std::make_shared<UILabel>();
        caption->setFrame({{0, 0}, {cellWidth, kSheetCaptionHeight}});
        caption->setBackgroundColor(UIColor::clearColor());
        caption->setFont(UIFont::systemFontOfSize(kSheetCaptionFontSize));
        caption->setText(steps_[i]);
        // The caption is drawn under the cell's thumbnail, and it is silently left out if the
        // label cannot be rendered.
        if (auto text = ViewSnapshot::imageOfView(*caption)) sheet->drawImage({{x, y + cellHeight}, {cellWidth, kSheetCaptionHeight}}, *text);
    }
    auto image = sheet->makeImage();
    std::string path = (std::filesystem::path(folder_) / (road_ + ".png")).string();
    if (Status written = ViewSnapshot::writePNG(*image, path); !written) return written.error();
    return path;
}
