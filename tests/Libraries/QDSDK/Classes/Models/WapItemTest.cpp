/*
 * Tests QDWapItem, a catalogue item whose setters and getters rework what the server sends. It
 * rewrites picture hosts, strips the price sign, falls back from mobile keys to item keys, and
 * converts promoted services between a bit mask and a list. It also covers the limit-promotion
 * rate and price range, location text, postage modes built by QDPostage, and export and archiving.
 * The favourite-entry test shows QDFavoriteItem turning a shop entry into a QDShop, both when
 * built by type and when built by class name. The last test drives all of these operations over
 * models filled by fillWithHostileAnswers.
 */
#include "Libraries/QDSDK/Classes/Models/QDFavoriteItem.h"
#include "Libraries/QDSDK/Classes/Models/QDPostage.h"
#include "Libraries/QDSDK/Classes/Models/QDShop.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "ModelsTestSupport.h"

using namespace models_test;

namespace {

class WapItemTest : public ModelsTest {};

// Shorthand used by most tests to build an item from JSON text.
std::shared_ptr<QDWapItem> wapItem(const char* text) { return QDModel::modelWithJSON<QDWapItem>(json(text)); }

TEST_F(WapItemTest, PicturePathMovesToTheItHost) {
    struct Case {
        const char* path;
        const char* stored;
    } cases[] = {
        {"http://img01.mpic.test/bao/a.jpg_60x60.jpg", "http://itimg01.mpic.test/bao/a.jpg_60x60.jpg"},
        {"https://img01.mpic.test:8080/a.jpg?x=1#top", "https://itimg01.mpic.test/a.jpg"},
        {"http://img01.other.test/a.jpg", "http://img01.other.test/a.jpg"},
        {"not a url", "not a url"},
        {"", ""},
    };
    // Only the img01.mpic.test host moves to itimg01, and the rewrite also drops the port, query
    // and fragment. Other hosts, texts that are not URLs and empty texts are stored unchanged.
    for (auto& c : cases) {
        auto i = QDModel::modelWithJSON<QDWapItem>(Value::dictionary({{"pic_path", c.path}}));
        EXPECT_EQ(i->pic_path(), QDText(c.stored)) << c.path;
    }
}

TEST_F(WapItemTest, PictureAndIdFallBackToTheMobileKeys) {
    struct Case {
        const char* json;
        QDText picUrl;
    } cases[] = {
        {R"({"pic_path":"0123456789"})", std::nullopt},  // ten characters: nothing but a suffix
        {R"({"pic_path":"http://x/a.jpg_60x60.jpg"})", "http://x/a.jpg"},
        {R"({"pic_path":"http://x/图片.jpg_60x60.jpg"})", "http://x/图片.jpg"},
        {R"({"pic_url":"P","pic_path":"http://x/a.jpg_60x60.jpg"})", "P"},
        {R"({})", std::nullopt},
    };
    // Without pic_url the getter cuts the last ten characters of pic_path, the length of
    // "_60x60.jpg". An empty remainder gives no URL, the non-ASCII file name keeps its characters,
    // and an explicit pic_url always wins.
    for (auto& c : cases) EXPECT_EQ(wapItem(c.json)->pic_url(), c.picUrl) << c.json;
    // num_iid falls back to item_id, an explicit num_iid (here the number 9) wins over it, and
    // with neither key there is none.
    EXPECT_EQ(wapItem(R"({"item_id":"123"})")->num_iid()->stringValue(), "123");
    EXPECT_EQ(wapItem(R"({"item_id":"123","num_iid":9})")->num_iid()->stringValue(), "9");
    EXPECT_FALSE(wapItem("{}")->num_iid());
}

TEST_F(WapItemTest, PromotedServicesBothWays) {
    struct Case {
        const char* json;
        QDText list;
        QDText mask;
    } cases[] = {
        {R"({"promotedService":"6"})", "1,2", "6"},
        {R"({"promoted_service":"1,2"})", "1,2", "3"},
        {R"({"promotedService":"1"})", "", "1"},  // bit 0 names no service
        {R"({"promotedService":"1022"})", "1,2,3,4,5,6,7,8,9", "1022"},
        {R"({})", "", std::nullopt},
        {R"({"promoted_service":""})", "", std::nullopt},
        {R"({"promoted_service":"4,x,1"})", "4,x,1", "5"},
    };
    // A mask given directly turns into the list of its set bit positions: 6 is binary 110, giving
    // "1,2", and 1022 gives 1 through 9. A list given directly is kept verbatim, and its mask
    // combines the numbers it holds: "1,2" gives 3, "4,x,1" gives 5 with x skipped. An absent or
    // empty value gives an empty list and no mask.
    for (auto& c : cases) {
        auto i = wapItem(c.json);
        EXPECT_EQ(i->promoted_service(), c.list) << c.json;
        EXPECT_EQ(i->promotedService(), c.mask) << c.json;
    }
}

TEST_F(WapItemTest, PricesLoseTheirYuanSign) {
    struct Case {
        const char* price;
        const char* stored;
    } cases[] = {{"12元", "12"}, {"元", ""}, {"12", "12"}, {"元12", "元12"}, {"", ""}};
    // Only a trailing 元 is removed, so "元" becomes empty and a leading 元 stays.
    for (auto& c : cases) {
        auto i = QDModel::modelWithJSON<QDWapItem>(Value::dictionary({{"price", c.price}, {"priceWithRate", c.price}}));
        EXPECT_EQ(i->price(), QDText(c.stored)) << c.price;
        EXPECT_EQ(i->priceWithRate(), QDText(c.stored)) << c.price;
    }
}

TEST_F(WapItemTest, LimitPromotionRateAndRange) {
    struct Case {
        const char* json;
        double rate;
        const char* range;
    } cases[] = {
        {R"({"isInLimitPromotion":"true","priceWithRate":"8","price":"10"})", 0.8, "8.00"},
        {R"({"isInLimitPromotion":"false","priceWithRate":"8","price":"10"})", 1.0, "10"},
        {R"({"priceWithRate":"8","price":"10"})", 1.0, "10"},
        {R"({"isInLimitPromotion":"true","priceWithRate":"8","price":"0"})", 1.0, "0"},  // no price: no rate
        {R"({"isInLimitPromotion":"true","priceWithRate":"8元","price":"10元",
             "skus":[{"price":"8.5"},{"price":"12"}]})", 0.8, "6.80~9.60"},
    };
    // The rate is priceWithRate over price, used only when isInLimitPromotion is the text "true"
    // and price is non-zero, and 1.0 otherwise. A promoted range has two decimals, and without a
    // promotion the raw price text is returned. With skus the range spans the lowest to highest
    // sku price times the rate: 8.5 × 0.8 = 6.80 up to 12 × 0.8 = 9.60.
    for (auto& c : cases) {
        auto i = wapItem(c.json);
        EXPECT_DOUBLE_EQ(i->limitPromotionRate(), c.rate) << c.json;
        EXPECT_EQ(i->limitPromotionPriceRange(), c.range) << c.json;
    }
}

TEST_F(WapItemTest, LocationTextPostFeeAndDirectionalPromotion) {
    // A location dictionary joins state and city with a space, a text is kept as is, and any other
    // type gives an empty text.
    EXPECT_EQ(wapItem(R"({"location":{"state":"浙江","city":"杭州"}})")->locationString(), "浙江 杭州");
    EXPECT_EQ(wapItem(R"({"location":"杭州 西湖"})")->locationString(), "杭州 西湖");
    EXPECT_EQ(wapItem(R"({"location":5})")->locationString(), "");
    EXPECT_EQ(wapItem(R"({})")->locationString(), "");

    auto i = wapItem(R"({"fastPostFee":"12","ems_fee":"20","directionalPromotion":{"promPrice":"1999"}})");
    // fastPostFee is read into post_fee.
    EXPECT_EQ(i->post_fee(), QDText("12"));
    auto modes = QDPostage::postageModesForAuction(*i);
    // Two modes come out, ems first and then post, with the post mode priced by the fast post fee.
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0]->type, QDText("ems"));
    EXPECT_EQ(modes[1]->type, QDText("post"));
    EXPECT_EQ(modes[1]->price, QDText("12"));
    ASSERT_TRUE(i->directionalPromotion);
    // promPrice "1999" is divided by 100 to give "19.99".
    EXPECT_EQ(i->directionalPromotion->priceRange(), "19.99");
}

TEST_F(WapItemTest, ArchiveKeepsTheMobileAndItemKeys) {
    auto i = wapItem(R"({"pic_path":"http://x/a.jpg_60x60.jpg","item_id":"42","sold":"7","promotedService":"6",
                         "title":"t","ratesum":"9","num":3})");
    // The export carries the derived pic_url and the num_iid taken from item_id, and leaves
    // ratesum out.
    auto d = i->toDictionary();
    EXPECT_EQ(d.get("pic_url"), Value("http://x/a.jpg"));
    EXPECT_EQ(d.get("num_iid").description(), "42");
    EXPECT_FALSE(d.contains("ratesum"));
    // The archive keeps item_id, sold and the promotion mask, but not ratesum.
    auto copy = roundTrip(Value(i)).objectAs<QDWapItem>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->item_id, QDText("42"));
    EXPECT_EQ(copy->sold, QDText("7"));
    EXPECT_EQ(copy->promotedService(), QDText("6"));
    EXPECT_FALSE(copy->ratesum);
}

TEST_F(WapItemTest, FavouriteEntriesOfShopsAndItems) {
    auto shopEntry = QDModel::modelWithJSON<QDFavoriteItem>(json(
        R"({"itemType":"0","itemNumId":"5566","title":"小店","ownernick":"掌柜","sellerSum":"95","picurl":"i1/shop.png"})"));
    // itemType "0" marks a shop entry. ownernick fills nick, and the relative picurl gets the
    // picture base in front.
    EXPECT_EQ(shopEntry->favoriteType(), 0);
    EXPECT_EQ(shopEntry->nick, QDText("掌柜"));
    EXPECT_EQ(shopEntry->pic_url(), QDText("http://img.test/tps/i1/shop.png"));
    // shopItem takes the shop id from itemNumId, and sellerSum 95 falls in the 91–150 band of
    // grade 4.
    auto shop = shopEntry->shopItem();
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->sid->stringValue(), "5566");
    EXPECT_EQ(shop->title, QDText("小店"));
    EXPECT_EQ(shop->nick, QDText("掌柜"));
    EXPECT_EQ(shop->sellerGrade(), 4u);  // a score of 95
    EXPECT_EQ(shop->pic_path(), QDText("http://img.test/tps/i1/shop.png"));

    auto itemEntry = QDModel::modelWithJSON<QDFavoriteItem>(
        json(R"({"itemType":"1","nick":"own","ownernick":"o","num_iid":"1","itemNumId":"2","pic_url":"p"})"));
    // For an item entry, nick, num_iid and pic_url take priority over ownernick, itemNumId and
    // picurl, and no shop is made. An empty entry defaults to type 1.
    EXPECT_EQ(itemEntry->favoriteType(), 1);
    EXPECT_FALSE(itemEntry->shopItem());
    EXPECT_EQ(itemEntry->nick, QDText("own"));
    EXPECT_EQ(itemEntry->num_iid()->stringValue(), "1");
    EXPECT_EQ(itemEntry->pic_url(), QDText("p"));
    EXPECT_EQ(QDModel::modelWithJSON<QDFavoriteItem>(json("{}"))->favoriteType(), 1);

    // Made by class name (as nested items and archives are), the entry still runs its own filling.
    auto byName = std::dynamic_pointer_cast<QDFavoriteItem>(
        QDModel::modelWithJSON(NSClassFromString("QDFavoriteItem"), json(R"({"ownernick":"掌柜","itemNumId":"5566"})")));
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->nick, QDText("掌柜"));
    // With no num_iid key, itemNumId still supplies num_iid here.
    EXPECT_EQ(byName->num_iid()->stringValue(), "5566");
}

TEST_F(WapItemTest, HostileAnswersNeverCrash) {
    // These operations are shared, so a favourite entry is driven exactly like a catalogue item,
    // plus shopItem.
    auto operations = [](QDWapItem& i) {
        i.limitPromotionPriceRange();
        i.limitPromotionRate();
        i.locationString();
        i.promotedService();
        i.promoted_service();
        i.pic_url();
        i.num_iid();
        QDPostage::postageModesForAuction(i);
        i.toDictionary();
    };
    fillWithHostileAnswers<QDWapItem>(operations);
    fillWithHostileAnswers<QDFavoriteItem>([&](QDFavoriteItem& f) {
        operations(f);
        f.shopItem();
    }, {"picurl", "itemNumId"});
}

}  // namespace
