// The picture host draws every picture as what it stands for: a table of served paths,
// each decoded and checked at a few points that tell the figures apart (where the figure
// is and where the light ground shows through), at the size asked, the same bytes for
// the same path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGImageSource.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Tools/LocalMarketplace/LocalMarketplace.h"

namespace {

// How a point of a picture looks, against the ground seen in its upper-left corner.
enum class Look {
    Ground,  // the corner's colour
    Figure,  // clearly another colour
    White,   // near white
    Red,     // red well above green and blue
    Blue,    // blue well above red
};

struct Point {
    double x, y;  // fractions of the width and height
    Look look;
};

struct PictureCase {
    const char* what;
    const char* path;
    int width, height;
    std::vector<Point> points;
};

int difference(const CGPixel& a, const CGPixel& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

bool looks(const CGPixel& pixel, const CGPixel& ground, Look look) {
    switch (look) {
    case Look::Ground: return difference(pixel, ground) <= 24;
    case Look::Figure: return difference(pixel, ground) >= 60;
    case Look::White: return pixel.r > 225 && pixel.g > 225 && pixel.b > 225;
    case Look::Red: return pixel.r > pixel.g + 60 && pixel.r > pixel.b + 60;
    case Look::Blue: return pixel.b > pixel.r + 60;
    }
    return false;
}

const char* nameOf(Look look) {
    static const char* kNames[] = {"ground", "figure", "white", "red", "blue"};
    return kNames[int(look)];
}

class MarketplacePicturesTest : public ::testing::Test {
protected:
    TemporaryHome home;
    std::unique_ptr<LocalMarketplace> market;

    void SetUp() override {
        LocalMarketplace::Options options;
        options.dataFolder = home.path() + "/market";
        market = std::make_unique<LocalMarketplace>(options);
        auto prepared = market->prepare();
        ASSERT_TRUE(prepared) << prepared.error()->localizedDescription();
    }

    std::string served(const std::string& path) {
        TestHTTPRequest request;
        request.method = "GET";
        request.target = path;
        request.path = path;
        TestHTTPResponse answer = market->respond(LocalMarketplace::Host::Pictures, request);
        EXPECT_EQ(answer.status, 200) << path;
        return answer.body;
    }

    CGImageRef picture(const std::string& path) {
        const std::string body = served(path);
        auto source = CGImageSource::createWithData(reinterpret_cast<const uint8_t*>(body.data()), body.size());
        if (!source) return nullptr;
        EXPECT_EQ((*source)->type(), "public.png");
        return (*source)->imageAtIndex(0);
    }
};

}  // namespace

TEST_F(MarketplacePicturesTest, EachPictureShowsWhatItStandsForAtTheSizeAsked) {
    using enum Look;
    const PictureCase cases[] = {
        // 简约连衣裙: a dress closed at the neck, narrow at the waist, the ground beside it.
        {"dress", "/pic/1000000037_0.jpg_160x160.jpg", 160, 160,
         {{0.5, 0.22, Figure}, {0.5, 0.4, Figure}, {0.5, 0.75, Figure}, {0.22, 0.6, Ground}, {0.1, 0.3, Ground},
          {0.9, 0.5, Ground}}},
        // 轻薄针织开衫: a cardigan open at the neck, with sleeves where the dress has none.
        {"cardigan", "/pic/1000000074_0.jpg_160x160.jpg", 160, 160,
         {{0.5, 0.22, Ground}, {0.22, 0.6, Figure}, {0.78, 0.6, Figure}, {0.42, 0.7, Figure}, {0.1, 0.3, Ground}}},
        // 精选半身裙: a skirt from the waistband down.
        {"skirt", "/pic/1000000148_0.jpg_160x160.jpg", 160, 160,
         {{0.5, 0.14, Ground}, {0.5, 0.24, Figure}, {0.5, 0.6, Figure}, {0.22, 0.4, Ground}}},
        // 新款风衣 from the search list's picture: a long coat with sleeves.
        {"trench coat", "/pic/1000000111_0.jpg_80x80.jpg", 80, 80,
         {{0.5, 0.6, Figure}, {0.5, 0.88, Figure}, {0.2, 0.6, Figure}, {0.5, 0.05, Ground}}},
        // 轻薄休闲板鞋: a shoe, wide and low.
        {"shoe", "/pic/1000000481_0.jpg_160x160.jpg", 160, 160,
         {{0.25, 0.6, Figure}, {0.8, 0.5, Figure}, {0.5, 0.25, Ground}, {0.5, 0.8, Ground}}},
        // 新款蓝牙耳机: headphones, open between the ear cups.
        {"headphones", "/pic/1000000925_0.jpg_160x160.jpg", 160, 160,
         {{0.5, 0.21, Figure}, {0.2, 0.6, Figure}, {0.8, 0.6, Figure}, {0.5, 0.55, Ground}}},
        // 春季陶瓷马克杯: a mug with its handle on the right.
        {"mug", "/pic/1000001406_0.jpg_160x160.jpg", 160, 160,
         {{0.4, 0.6, Figure}, {0.79, 0.56, Figure}, {0.9, 0.56, Ground}, {0.15, 0.5, Ground}}},
        // The home page's tiles: a white plane on blue, a red map pin.
        {"flight tile", "/modules/flight_80x80.png", 80, 80,
         {{0.5, 0.5, White}, {0.12, 0.5, Blue}, {0.02, 0.02, Ground}}},
        {"brand map tile", "/modules/brands_80x80.png", 80, 80,
         {{0.5, 0.55, Red}, {0.5, 0.4, White}, {0.12, 0.4, Figure}, {0.02, 0.02, Ground}}},
        {"top-up tile", "/modules/topup_80x80.png", 80, 80, {{0.34, 0.5, White}, {0.12, 0.5, Figure}}},
        // A shop's badge: a coloured disc (its character is checked below).
        {"shop badge", "/shop/70001.png", 310, 310, {{0.5, 0.12, Figure}, {0.02, 0.02, Ground}}},
        // An avatar: a white head and shoulders on a coloured disc.
        {"avatar", "/avatar/880001.jpg_60x60.jpg", 60, 60,
         {{0.5, 0.4, White}, {0.5, 0.88, White}, {0.5, 0.12, Figure}, {0.2, 0.5, Figure}}},
        // About's icon: a white "i" on a blue disc.
        {"about icon", "/icons/about.png", 310, 310, {{0.5, 0.28, White}, {0.5, 0.6, White}, {0.3, 0.5, Blue}}},
        // Sizes: wide and tall, and a path it knows nothing of.
        {"wide item", "/pic/1000000037_1.jpg_120x80.jpg", 120, 80, {{0.5, 0.5, Figure}, {0.05, 0.5, Ground}}},
        {"tall tile", "/modules/album_60x90.png", 60, 90, {{0.5, 0.05, Ground}, {0.5, 0.5, Figure}}},
        {"unknown", "/misc/anything_50x40.png", 50, 40, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGImageRef image = picture(c.path);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), c.width);
        EXPECT_EQ(image->height(), c.height);
        const CGPixel ground = image->pixelAt(1, 1);
        for (const Point& p : c.points) {
            const int x = std::min(int(p.x * c.width), c.width - 1), y = std::min(int(p.y * c.height), c.height - 1);
            const CGPixel pixel = image->pixelAt(x, y);
            EXPECT_TRUE(looks(pixel, ground, p.look))
                << "(" << p.x << ", " << p.y << ") is not " << nameOf(p.look) << ": " << int(pixel.r) << "," << int(pixel.g)
                << "," << int(pixel.b) << " on ground " << int(ground.r) << "," << int(ground.g) << "," << int(ground.b);
        }
    }
}

// A shop's badge carries the first character of its name: two shops' badges differ where
// the characters are drawn, in white on the disc.
TEST_F(MarketplacePicturesTest, AShopsBadgeCarriesItsNamesFirstCharacter) {
    CGImageRef first = picture("/shop/70001.png_100x100.jpg"), second = picture("/shop/70002.png_100x100.jpg");
    ASSERT_TRUE(first && second);
    int white = 0, apart = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 30; x < 70; ++x) {
            const bool a = looks(first->pixelAt(x, y), {}, Look::White), b = looks(second->pixelAt(x, y), {}, Look::White);
            white += a;
            apart += a != b;
        }
    EXPECT_GT(white, 100);  // a character's strokes, not an empty disc
    EXPECT_GT(apart, 100);  // 青 and 山 are not alike
}

// The same path gives the same bytes; an item's pictures differ from one another; the
// short path of an item's picture shows the same picture as its full address.
TEST_F(MarketplacePicturesTest, PicturesAreTheSameForThePathAndDifferBetweenAnItemsViews) {
    const std::string first = served("/pic/1000000074_0.jpg_160x160.jpg");
    // (Compared as truths: the bytes of a picture are no message.)
    EXPECT_TRUE(served("/pic/1000000074_0.jpg_160x160.jpg") == first);
    EXPECT_TRUE(served("/img04/tps/i4/1000000074_0.jpg_160x160.jpg") == first);
    EXPECT_TRUE(served("/pic/1000000074_1.jpg_160x160.jpg") != first);
    EXPECT_TRUE(served("/pic/1000000074_2.jpg_160x160.jpg") != served("/pic/1000000074_3.jpg_160x160.jpg"));
    EXPECT_TRUE(served("/modules/flight_80x80.png") != served("/modules/brands_80x80.png"));
    EXPECT_TRUE(served("/avatar/880001.jpg") != served("/avatar/880002.jpg"));
}
