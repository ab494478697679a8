/*
 * Exercises image drawing and loading: resizable and stretchable caps, tiled middles, caps that
 * meet, lookup of named images by screen scale, JPEG and PNG round trips, greyscale conversion,
 * and image-view layout and animation. Test pictures come from framedImage or from inline RGBA
 * buffers wrapped by CGImage::createFromRGBA. Each drawing test opens an image context, draws,
 * takes the image out and ends the context before it reads pixels with pixelAt. The named-image
 * test writes PNGs into a per-process temporary directory, makes that the only resource directory,
 * and clears both at the end.
 */
#include <filesystem>
#include <fstream>

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"
#include "UIKitTestSupport.h"

namespace {

using ImageTest = UIKitTest;

// A w x h image: a red frame of `border` pixels round a blue middle.
std::shared_ptr<UIImage> framedImage(int w, int h, int border, double scale = 1) {
    // Four bytes per pixel in R, G, B, A order, with rows packed and no padding, so the stride
    // passed below is w * 4; for 10 by 10 that is 400 bytes.
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A pixel belongs to the frame when it lies within border of any edge: with w = 10 and
            // border = 3, columns 0-2 and 7-9 are red and columns 3-6 are blue.
            bool edge = x < border || y < border || x >= w - border || y >= h - border;
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            p[0] = edge ? 255 : 0, p[1] = 0, p[2] = edge ? 0 : 255, p[3] = 255;
        }
    // The scale goes to the UIImage, so a 20-pixel image at scale 2 measures 10 points.
    return UIImage::imageWithCGImage(CGImage::createFromRGBA(w, h, rgba.data(), size_t(w) * 4), scale);
}

}  // namespace

TEST_F(ImageTest, ResizableImagesKeepTheirCaps) {
    // Caps of 3 on a 10-pixel image leave a middle 4 pixels wide.
    auto image = framedImage(10, 10, 3)->resizableImageWithCapInsets(UIEdgeInsetsMake(3, 3, 3, 3));
    EXPECT_EQ(image->capInsets(), UIEdgeInsetsMake(3, 3, 3, 3));
    UIGraphicsBeginImageContextWithOptions({100, 40}, false, 1);
    image->drawInRect(CGRectMake(0, 0, 100, 40));
    auto out = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    ASSERT_TRUE(out);
    auto cg = out->CGImage();
    // The caps keep their 3 pixels; only the middle grows.
    EXPECT_EQ(cg->pixelAt(2, 20).r, 255);
    EXPECT_EQ(cg->pixelAt(4, 20).b, 255);
    // Stretched to 100 wide, the right cap covers columns 97-99, so 97 is red and 95 lies in the
    // grown blue middle; rows work the same way in the 40-high result.
    EXPECT_EQ(cg->pixelAt(97, 20).r, 255);
    EXPECT_EQ(cg->pixelAt(95, 20).b, 255);
    EXPECT_EQ(cg->pixelAt(50, 2).r, 255);
    EXPECT_EQ(cg->pixelAt(50, 4).b, 255);
    // The stretchable scheme: left and top caps, right and bottom what is left less one point.
    auto stretch = framedImage(10, 10, 3)->stretchableImageWithLeftCapWidthTopCapHeight(5, 4);
    EXPECT_EQ(stretch->leftCapWidth(), 5);
    // UIEdgeInsetsMake takes top, left, bottom, right: left 5 and top 4 on a 10-pixel image give
    // right 10 - 5 - 1 = 4 and bottom 10 - 4 - 1 = 5.
    EXPECT_EQ(stretch->capInsets(), UIEdgeInsetsMake(4, 5, 5, 4));
    // A pattern colour keeps its image.
    auto pattern = UIColor::colorWithPatternImage(image);
    EXPECT_TRUE(pattern->CGColor().isPattern());
}

TEST_F(ImageTest, TiledMiddlesStartAtTheirOwnCorner) {
    // Every column a different grey: a tile that starts anywhere but at the middle's own
    // corner shows the wrong columns.
    const int w = 20, h = 6;
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            // Column x gets grey x * 12, from 0 up to 228 at x = 19, so all 20 columns differ and
            // each value fits in a byte.
            p[0] = p[1] = p[2] = uint8_t(x * 12), p[3] = 255;
        }
    auto source = UIImage::imageWithCGImage(CGImage::createFromRGBA(w, h, rgba.data(), size_t(w) * 4));
    // Caps of 5 on the left and right leave a middle of source columns 5-14, ten pixels wide.
    auto image = source->resizableImageWithCapInsets(UIEdgeInsetsMake(2, 5, 2, 5));
    ASSERT_EQ(image->resizingMode(), UIImageResizingModeTile);
    UIGraphicsBeginImageContextWithOptions({40, 10}, false, 1);
    image->drawInRect(CGRectMake(3, 2, w, h));        // at its own size: the picture itself
    image->drawInRect(CGRectMake(0, 8, 2 * w - 10, 2));  // wider: the middle repeats from its corner
    auto out = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    ASSERT_TRUE(out);
    // Drawn at exactly 20 by 6 at (3, 2), source column x lands unchanged at output column 3 + x.
    for (int x = 0; x < w; ++x) EXPECT_EQ(out->CGImage()->pixelAt(3 + x, 4).r, x * 12) << x;
    // Drawn 30 wide, the middle spans output columns 5-24 and repeats every 10 columns starting at
    // column 5: output x = 17 shows source column 5 + 12 % 10 = 7, grey 84.
    for (int x = 5; x < 25; ++x) EXPECT_EQ(out->CGImage()->pixelAt(x, 8).r, (5 + (x - 5) % 10) * 12) << x;
}

TEST_F(ImageTest, CapsThatMeetStretchTheLineWhereTheyMeet) {
    // Caps of half the image on every side leave no middle: the frame must still run
    // along every edge, and the centre pixel fill the inside.
    for (const auto& [side, scale] : {std::pair<int, double>{9, 1}, {10, 1}, {18, 2}}) {
        // Half the image in points: side 9 at scale 1 gives 4.5, side 10 gives 5, and side 18 at
        // scale 2 gives 4.5, so two of the cases have caps that meet partway through a pixel; a
        // border of int(scale) pixels is always one point.
        const double half = side / scale / 2;
        auto image = framedImage(side, side, int(scale), scale)->resizableImageWithCapInsets(UIEdgeInsetsMake(half, half, half, half));
        UIGraphicsBeginImageContextWithOptions({60, 30}, false, 1);
        image->drawInRect(CGRectMake(0, 0, 60, 30));
        auto out = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        ASSERT_TRUE(out);
        auto cg = out->CGImage();
        // These are the midpoints of the top, bottom, left and right edges of the 60 by 30 result,
        // and each must be red frame.
        for (auto [x, y] : {std::pair{30, 0}, {30, 29}, {0, 15}, {59, 15}})
            EXPECT_EQ(cg->pixelAt(x, y).r, 255) << side << " at " << x << "," << y;
        EXPECT_EQ(cg->pixelAt(30, 15).b, 255) << side;
        EXPECT_EQ(cg->pixelAt(30, 15).a, 255) << side;
    }
}

TEST_F(ImageTest, NamedImagesPreferTheRetinaVariantOnAScaleTwoScreen) {
    // The process id keeps concurrent test runs from sharing a directory.
    auto dir = std::filesystem::temp_directory_path() / ("uikit-images-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&](const std::string& name, const std::shared_ptr<UIImage>& img) {
        auto png = UIImagePNGRepresentation(img.get());
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
    };
    // Two files for one name: 10 by 6 pixels at scale 1 and 20 by 12 pixels at scale 2, both 10 by
    // 6 points.
    write("badge.png", framedImage(10, 6, 1));
    write("badge@2x.png", framedImage(20, 12, 2));
    UIImage::setResourceDirectories({dir.string()});
    auto one = UIImage::imageNamed("badge");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->scale(), 1);
    EXPECT_EQ(one->size(), (CGSize{10, 6}));
    UIScreen::mainScreen()->setScale(2);
    // Even when the name is given with its extension, the @2x file is found once the screen scale
    // is 2.
    auto two = UIImage::imageNamed("badge.png");
    // The scale goes back to 1 before any ASSERT can end the test early, so later tests get a
    // scale-1 screen.
    UIScreen::mainScreen()->setScale(1);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->scale(), 2);
    EXPECT_EQ(two->size(), (CGSize{10, 6}));
    // A name with no file, and a name that reaches outside the resource directory, both give null.
    EXPECT_EQ(UIImage::imageNamed("missing"), nullptr);
    EXPECT_EQ(UIImage::imageNamed("../etc/passwd"), nullptr);
    UIImage::setResourceDirectories({});
    std::filesystem::remove_all(dir);
}

TEST_F(ImageTest, EncodingGreyCopyAndImageViews) {
    auto img = framedImage(8, 8, 2);
    auto jpeg = UIImageJPEGRepresentation(img.get(), 0.82);
    ASSERT_TRUE(jpeg);
    auto back = UIImage::imageWithData(*jpeg);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), (CGSize{8, 8}));
    // Three bytes that decode as no image give null rather than an empty image.
    EXPECT_EQ(UIImage::imageWithData(Bytes{1, 2, 3}), nullptr);
    // Only the equality of the three channels is checked, not any particular grey level.
    auto grey = img->grayscaleImage();
    auto p = grey->CGImage()->pixelAt(0, 0);
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.g, p.b);

    auto view = std::make_shared<UIImageView>(img);
    // A view built from an 8-point image takes the image's size as its frame.
    EXPECT_EQ(view->frame(), CGRectMake(0, 0, 8, 8));
    view->setFrame(CGRectMake(0, 0, 40, 20));
    view->setContentMode(UIViewContentModeScaleAspectFit);
    // Aspect fit in 40 by 20 scales the square image to 20 by 20 and centres it: x = (40 - 20) / 2
    // = 10.
    EXPECT_EQ(view->imageRect(), CGRectMake(10, 0, 20, 20));
    view->setContentMode(UIViewContentModeCenter);
    // Centre mode keeps the 8 by 8 size and offsets it by ((40 - 8) / 2, (20 - 8) / 2) = (16, 6).
    EXPECT_EQ(view->imageRect(), CGRectMake(16, 6, 8, 8));
    auto a = framedImage(2, 2, 1), b = framedImage(2, 2, 0);
    view->setAnimationImages({a, b});
    view->setAnimationDuration(0.3);
    view->setAnimationRepeatCount(1);
    // Two frames over 0.3 seconds give 0.15 seconds each. At 0.2 the second frame shows; at 0.4
    // the single repeat is over, so the view stops and shows its still image again.
    view->startAnimating();
    EXPECT_EQ(view->displayedImage(), a);
    advance(0.2);
    EXPECT_EQ(view->displayedImage(), b);
    advance(0.2);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->displayedImage(), img);
}
