/*
 * Checks the image codecs and bitmap drawing. PNG, JPEG and GIF data are decoded through
 * CGImageSource and compared with known pixels, delays and type identifiers, and damaged or
 * oversized data must come back as errors in the image-source domain. Further tests draw and blend
 * images in a scaled bitmap context, clip in a grey context, and check rectangle and
 * affine-transform arithmetic. The test images are built in memory from RGBA buffers or by the GIF
 * test helper.
 */
#include <gtest/gtest.h>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreGraphics/CGImageDestination.h"
#include "Platform/CoreGraphics/CGImageSource.h"
#include "Support/CoreGraphics/TestGif.h"

namespace {

// Builds a checkerboard of 4×4-pixel blocks that alternate between red and blue; the left half of
// the columns is opaque and the right half has alpha 128.
CGImageRef checkerImage(int w, int h) {
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            // For example, (0,0) and (4,4) are red, while (4,0) is blue.
            bool on = ((x / 4) + (y / 4)) % 2 == 0;
            p[0] = on ? 255 : 0;
            p[1] = 0;
            p[2] = on ? 0 : 255;
            // With w = 37, w / 2 is 18, so column 30 falls in the half-transparent part.
            p[3] = x < w / 2 ? 255 : 128;
        }
    // Rows are packed with no padding, so each row is w * 4 bytes long.
    return CGImage::createFromRGBA(w, h, rgba.data(), size_t(w) * 4);
}

}  // namespace

TEST(ImageCodec, PngRoundTripKeepsSizeAndPixels) {
    auto img = checkerImage(37, 21);
    auto png = CGImageEncodePNG(*img);
    ASSERT_TRUE(png.ok());
    auto src = CGImageSource::createWithData(*png);
    ASSERT_TRUE(src.ok()) << src.error()->description();
    EXPECT_EQ((*src)->type(), "public.png");
    ASSERT_EQ((*src)->count(), 1u);
    auto back = (*src)->imageAtIndex(0);
    EXPECT_EQ(back->width(), 37);
    EXPECT_EQ(back->height(), 21);
    EXPECT_EQ(back->pixelAt(0, 0), (CGPixel{255, 0, 0, 255}));
    EXPECT_EQ(back->pixelAt(4, 0), (CGPixel{0, 0, 255, 255}));
    // Alpha survives the round trip, so PNG keeps transparency.
    EXPECT_EQ(back->pixelAt(30, 0).a, 128);
}

TEST(ImageCodec, JpegDecodesToSizeAndQualityChangesTheData) {
    auto img = CGImage::createFilled(64, 48, {200, 100, 50, 255});
    auto best = CGImageEncodeJPEG(*img, 1.0);
    // Quality is compared on the checkerboard, whose sharp edges cost bytes: quality 0 must make a
    // smaller file than quality 1.
    auto worst = CGImageEncodeJPEG(*checkerImage(64, 48), 0.0);
    auto bestChecker = CGImageEncodeJPEG(*checkerImage(64, 48), 1.0);
    ASSERT_TRUE(best.ok() && worst.ok() && bestChecker.ok());
    EXPECT_LT(worst->size(), bestChecker->size());
    auto src = CGImageSource::createWithData(*best);
    ASSERT_TRUE(src.ok());
    EXPECT_EQ((*src)->type(), "public.jpeg");
    auto back = (*src)->imageAtIndex(0);
    EXPECT_EQ(back->width(), 64);
    EXPECT_EQ(back->height(), 48);
    auto p = back->pixelAt(10, 10);
    // A tolerance of 3 per channel allows for JPEG's loss on the flat colour.
    EXPECT_NEAR(p.r, 200, 3);
    EXPECT_NEAR(p.g, 100, 3);
    EXPECT_NEAR(p.b, 50, 3);
    EXPECT_EQ(p.a, 255);
}

TEST(ImageCodec, TwoFrameGifGivesComposedFramesAndDelays) {
    // Each frame's last field is its delay in hundredths of a second: 20 gives 0.2 s and 1 gives
    // 0.01 s.
    auto gif = makeTestGif(20, 10, {{0, 0, 10, 10, 1, 20}, {10, 0, 10, 10, 3, 1}});
    auto src = CGImageSource::createWithData(gif);
    ASSERT_TRUE(src.ok()) << src.error()->description();
    EXPECT_EQ((*src)->type(), "com.compuserve.gif");
    ASSERT_EQ((*src)->count(), 2u);
    auto f0 = (*src)->imageAtIndex(0), f1 = (*src)->imageAtIndex(1);
    EXPECT_EQ(f0->width(), 20);
    EXPECT_EQ(f0->height(), 10);
    EXPECT_DOUBLE_EQ((*src)->delayAtIndex(0), 0.2);
    // A delay of 1/100 s is shown as 0.1 s; the file's value stays readable.
    EXPECT_DOUBLE_EQ((*src)->delayAtIndex(1), 0.1);
    EXPECT_DOUBLE_EQ((*src)->unclampedDelayAtIndex(1), 0.01);
    EXPECT_EQ(f0->pixelAt(2, 2), (CGPixel{255, 0, 0, 255}));
    // Pixels outside the first frame's rectangle are left transparent.
    EXPECT_EQ(f0->pixelAt(15, 2).a, 0);
    // The second frame is drawn over the first.
    EXPECT_EQ(f1->pixelAt(2, 2), (CGPixel{255, 0, 0, 255}));
    // The second frame keeps the first frame's red and adds its own pixels on the right half.
    EXPECT_EQ(f1->pixelAt(15, 2), (CGPixel{0, 0, 255, 255}));
}

TEST(ImageCodec, BadDataIsAnErrorNotACrash) {
    struct Case {
        const char* name;
        Bytes data;
        int code;
    };
    auto png = *CGImageEncodePNG(*checkerImage(8, 8));
    auto jpeg = *CGImageEncodeJPEG(*checkerImage(8, 8), 0.5);
    auto gif = makeTestGif(8, 8, {{0, 0, 8, 8, 1, 5}});
    Bytes hugePng = png;
    // IHDR width and height set to 100000 x 100000 (CRC left wrong on purpose too).
    hugePng[16] = 0x00, hugePng[17] = 0x01, hugePng[18] = 0x86, hugePng[19] = 0xa0;
    hugePng[20] = 0x00, hugePng[21] = 0x01, hugePng[22] = 0x86, hugePng[23] = 0xa0;
    Bytes hugeGif = gif;
    // Overwrites bytes 6 to 9 of the GIF header so that its size is too large.
    hugeGif[6] = 0xff, hugeGif[7] = 0xff, hugeGif[8] = 0xff, hugeGif[9] = 0xff;
    std::vector<Case> cases = {
        {"empty", {}, CGImageSource::UnknownType},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, CGImageSource::UnknownType},
        {"truncated png", Bytes(png.begin(), png.begin() + png.size() / 2), CGImageSource::CorruptData},
        {"truncated jpeg", Bytes(jpeg.begin(), jpeg.begin() + 20), CGImageSource::CorruptData},
        {"truncated gif", Bytes(gif.begin(), gif.begin() + 8), CGImageSource::CorruptData},
        {"huge png", hugePng, 0},
        {"huge gif", hugeGif, CGImageSource::TooLarge},
    };
    for (auto& c : cases) {
        auto r = CGImageSource::createWithData(c.data);
        EXPECT_FALSE(r.ok()) << c.name;
        // A case that wrongly decoded has no error to inspect, so the loop moves on after the
        // failed expectation.
        if (r.ok()) continue;
        // A code of 0, used for the huge PNG, means only the error domain is checked.
        if (c.code) {
            EXPECT_EQ(r.error()->code(), c.code) << c.name;
        }
        EXPECT_EQ(r.error()->domain(), kCGImageSourceErrorDomain) << c.name;
    }
}

TEST(BitmapContext, DrawsOneImageOverAnotherAndCrops) {
    auto ctx = CGContext::createBitmap({10, 10}, 2);
    ASSERT_TRUE(ctx);
    // A 10-point context at scale 2 is 20 pixels wide; drawing uses points and pixelAt uses
    // pixels.
    EXPECT_EQ(ctx->pixelWidth(), 20);
    auto red = CGImage::createFilled(4, 4, {255, 0, 0, 255});
    auto halfBlue = CGImage::createFilled(4, 4, {0, 0, 255, 128});
    ctx->drawImage(CGRectMake(0, 0, 10, 10), *red);
    // Alpha 128 blue drawn over opaque red gives about 255 × (1 − 128/255) ≈ 127 red and 128 blue,
    // and the result stays opaque.
    ctx->drawImage(CGRectMake(5, 0, 5, 10), *halfBlue);
    auto img = ctx->makeImage();
    EXPECT_EQ(img->pixelAt(2, 2), (CGPixel{255, 0, 0, 255}));
    auto mixed = img->pixelAt(15, 2);
    EXPECT_NEAR(mixed.r, 127, 2);
    EXPECT_NEAR(mixed.b, 128, 2);
    EXPECT_EQ(mixed.a, 255);
    // The crop rectangle is in pixels and is clipped to the image: x from 10 to 40 in a 20-pixel
    // image leaves a width of 10.
    auto crop = img->createWithImageInRect(CGRectMake(10, 0, 30, 4));
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->width(), 10);
    EXPECT_EQ(crop->height(), 4);
    // A rectangle wholly outside the image gives no image.
    EXPECT_EQ(img->createWithImageInRect(CGRectMake(50, 50, 4, 4)), nullptr);
}

TEST(BitmapContext, GreyContextAndClipping) {
    // In a grey colour space a red fill is stored as a grey level, so r, g and b come back equal.
    auto ctx = CGContext::createBitmap({4, 4}, 1, false, CGColorSpace::DeviceGray);
    ctx->setFillColor(CGColor::rgba(1, 0, 0, 1));
    ctx->addRoundedRect(CGRectMake(0, 0, 4, 4), 2);
    ctx->clip();
    ctx->fillRect(CGRectMake(0, 0, 4, 4));
    auto img = ctx->makeImage();
    auto centre = img->pixelAt(2, 2);
    EXPECT_EQ(centre.r, centre.g);
    EXPECT_EQ(centre.g, centre.b);
    EXPECT_NEAR(centre.r, 76, 1);  // luminance of pure red
    EXPECT_LT(img->pixelAt(0, 0).a, 128);  // the rounded corner is (mostly) outside the clip
    // A zero width and a size too large to allocate both give no context.
    EXPECT_FALSE(CGContext::createBitmap({0, 5}));
    EXPECT_FALSE(CGContext::createBitmap({100000, 100000}));
}

TEST(Geometry, RectOperations) {
    CGRect a = CGRectMake(0, 0, 10, 10), b = CGRectMake(5, 5, 10, 10);
    EXPECT_EQ(CGRectIntersection(a, b), CGRectMake(5, 5, 5, 5));
    EXPECT_TRUE(CGRectIsNull(CGRectIntersection(a, CGRectMake(20, 20, 1, 1))));
    EXPECT_EQ(CGRectUnion(a, b), CGRectMake(0, 0, 15, 15));
    EXPECT_TRUE(CGRectContainsPoint(a, {0, 0}));
    // A rectangle holds its minimum edge but not its maximum one, so x = 10 is outside a 10-wide
    // rectangle at 0.
    EXPECT_FALSE(CGRectContainsPoint(a, {10, 5}));
    EXPECT_EQ(CGRectStandardize(CGRectMake(10, 10, -5, -5)), CGRectMake(5, 5, 5, 5));
    EXPECT_EQ(CGRectInset(a, 2, 3), CGRectMake(2, 3, 6, 4));
    // Turning a 20×10 rectangle a quarter turn gives a bounding box from x = -10 to 0 that is 10
    // wide and 20 high.
    auto rot = CGAffineTransformMakeRotation(M_PI / 2);
    auto r = CGRectApplyAffineTransform(CGRectMake(0, 0, 20, 10), rot);
    EXPECT_NEAR(r.origin.x, -10, 1e-9);
    EXPECT_NEAR(r.size.width, 10, 1e-9);
    EXPECT_NEAR(r.size.height, 20, 1e-9);
    // The scale acts before the translation: (1,1) becomes (2,2) and then (7,2).
    auto t = CGAffineTransformScale(CGAffineTransformMakeTranslation(5, 0), 2, 2);
    auto p = CGPointApplyAffineTransform({1, 1}, t);
    EXPECT_EQ(p, (CGPoint{7, 2}));
    auto back = CGPointApplyAffineTransform(p, CGAffineTransformInvert(t));
    EXPECT_NEAR(back.x, 1, 1e-12);
    EXPECT_EQ(NSStringFromCGRect(CGRectMake(1, 2.5, 3, 4)), "{{1, 2.5}, {3, 4}}");
}
