// The browsing history store in the user defaults of a temporary home: records of items
// and shops newest first, unique, at most 18, written at once (a relaunch reads them
// back), the clear, what favourites and data items record, and the recording by name.
#include <gtest/gtest.h>

#include "Libraries/QDSDK/Classes/Models/QDFavoriteItem.h"
#include "Libraries/QDSDK/Classes/Models/QDItem.h"
#include "Libraries/QDSDK/Classes/Models/QDShop.h"
#include "Libraries/QDXScreens/Account/QDXBrowsingHistoryHelper.h"
#include "Platform/Foundation/NSDecimalNumber.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Support/Runtime/TestJSON.h"

using test_support::json;

namespace {

using Helper = QDXBrowsingHistoryHelper;

// Each test gets its own temporary home, so the user defaults start empty. relaunch reopens them
// from disk to show that what was written persisted.
class BrowsingHistoryStore : public ::testing::Test {
protected:
    TemporaryHome home;

    // The dictionary an item record is expected to be stored as, with its "type" fixed to
    // "auction".
    static Value item(const std::string& numId, const std::string& price, const std::string& promotion,
                      const std::string& pic) {
        return Value::dictionary({{"numId", Value(numId)},
                                  {"price", Value(price)},
                                  {"promotion", Value(promotion)},
                                  {"pic", Value(pic)},
                                  {"type", Value("auction")}});
    }
    // The same for a shop record, whose "type" is "shop".
    static Value shop(const std::string& shopId, const std::string& sellerId, const std::string& title,
                      const std::string& pic) {
        return Value::dictionary({{"shopId", Value(shopId)},
                                  {"sellerId", Value(sellerId)},
                                  {"title", Value(title)},
                                  {"pic", Value(pic)},
                                  {"type", Value("shop")}});
    }
    // The "numId" (or "shopId") of each stored entry, in order.
    static std::vector<std::string> idsOf(const Value& list, const char* key) {
        // A list that is not an array, such as the nil of an empty store, yields no ids. An entry
        // without a string under the key yields "?".
        std::vector<std::string> ids;
        if (list.isArray())
            for (const Value& entry : *list.arrayPtr()) ids.push_back(entry[key].asString().value_or("?"));
        return ids;
    }
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(BrowsingHistoryStore, ItemRecordsAreNewestFirstUniqueAndAtMostEighteen) {
    struct Record {
        // Each field is a QDText, so std::nullopt in a case stands for a nil argument.
        QDText numId, price, promotion, pic;
    };
    struct Case {
        const char* name;
        std::vector<Record> records;
        Strings ids;
        Value first;  // the entry at the front, when checked
    };
    std::vector<Record> nineteen;
    Strings newestEighteen;
    // Items 1 to 19 are recorded in order. The expected list runs from 19 down to 2, the eighteen
    // newest, with item 1 dropped.
    for (int i = 1; i <= 19; ++i) nineteen.push_back({std::to_string(i), "1.00", "", "http://p/" + std::to_string(i)});
    for (int i = 19; i >= 2; --i) newestEighteen.push_back(std::to_string(i));
    // In the "exact texts" case "01" and "1" are different ids, so both stay, with "1" first as
    // the newer.
    const Case cases[] = {
        {"the same item twice keeps one entry, first, with the newer values",
         {{"1", "10.00", "8.00", "http://p/a"}, {"2", "5.00", "", "http://p/b"}, {"1", "12.00", "9.50", "http://p/c"}},
         {"1", "2"},
         item("1", "12.00", "9.50", "http://p/c")},
        {"a nineteenth distinct item drops the oldest", nineteen, newestEighteen, {}},
        {"a nil promotion is stored as an empty text",
         {{"7", "3.00~4.00", std::nullopt, "http://p/7"}},
         {"7"},
         item("7", "3.00~4.00", "", "http://p/7")},
        {"ids are compared as exact texts", {{"01", "1", "", "http://p"}, {"1", "1", "", "http://p"}}, {"1", "01"}, {}},
        {"an empty or nil id, price or picture records nothing",
         {{"", "1", "", "http://p"},
          {std::nullopt, "1", "", "http://p"},
          {"3", "", "", "http://p"},
          {"3", std::nullopt, "", "http://p"},
          {"3", "1", "", ""},
          {"3", "1", "", std::nullopt}},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty store in the same home.
        Helper::clearBrowsingHistory();
        for (const Record& r : c.records)
            Helper::addAuctionItemWithNumIdPricePromotionPricePicURL(r.numId, r.price, r.promotion, r.pic);
        home.relaunch();  // written at once
        EXPECT_EQ(idsOf(Helper::auctionArray(), "numId"), c.ids);
        EXPECT_EQ(Helper::auctionHistoryCount(), c.ids.size());
        // canShowAuctionHistory follows whether any item was kept.
        EXPECT_EQ(Helper::canShowAuctionHistory(), !c.ids.empty());
        if (!c.first.isNil()) {
            EXPECT_EQ(Helper::auctionArray()[0], c.first);
        }
        // A list is absent rather than empty.
        if (c.ids.empty()) {
            EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->objectForKey(Helper::kAuctionHistoryKey).isNil());
        }
        // Item records never touch the shop list, which stays absent.
        EXPECT_TRUE(Helper::shopArray().isNil());
    }
}

// A shop matches an earlier one by seller id when the seller id is not empty, and by shop id
// otherwise. In the first case seller 100 returns with shop 3, so shop 1 is removed and the list
// reads 3, 2.
TEST_F(BrowsingHistoryStore, ShopRecordsAreUniqueBySellerIdOrByShopIdWithoutOne) {
    struct Record {
        QDText sellerId, title, pic, shopId;
    };
    struct Case {
        const char* name;
        std::vector<Record> records;
        Strings shopIds;
        Value first;
    };
    std::vector<Record> nineteen;
    Strings newestEighteen;
    // Seller ids s1 to s19 are all distinct, so no two records match and only the limit of
    // eighteen drops the first.
    for (int i = 1; i <= 19; ++i) nineteen.push_back({"s" + std::to_string(i), "t", "http://p", std::to_string(i)});
    for (int i = 19; i >= 2; --i) newestEighteen.push_back(std::to_string(i));
    const Case cases[] = {
        {"the same seller with another shop id replaces it at the front",
         {{"100", "老店", "http://p/a", "1"}, {"200", "别家", "http://p/b", "2"}, {"100", "新店", "http://p/c", "3"}},
         {"3", "2"},
         shop("3", "100", "新店", "http://p/c")},
        {"two shops with empty seller ids and different shop ids both stay",
         {{"", "一", "http://p/a", "1"}, {"", "二", "http://p/b", "2"}},
         {"2", "1"},
         shop("2", "", "二", "http://p/b")},
        {"an empty seller id with the same shop id replaces it",
         {{"", "一", "http://p/a", "1"}, {"", "一号", "http://p/b", "1"}},
         {"1"},
         shop("1", "", "一号", "http://p/b")},
        {"a nineteenth distinct shop drops the oldest", nineteen, newestEighteen, {}},
        {"a nil seller id, an empty title, picture or shop id records nothing",
         {{std::nullopt, "t", "http://p", "1"},
          {"9", "", "http://p", "1"},
          {"9", "t", "", "1"},
          {"9", "t", "http://p", ""},
          {"9", std::nullopt, "http://p", "1"},
          {"9", "t", "http://p", std::nullopt}},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Helper::clearBrowsingHistory();
        for (const Record& r : c.records) Helper::addShopItemWithSellerIdTitlePicURLShopId(r.sellerId, r.title, r.pic, r.shopId);
        home.relaunch();
        EXPECT_EQ(idsOf(Helper::shopArray(), "shopId"), c.shopIds);
        EXPECT_EQ(Helper::shopHistoryCount(), c.shopIds.size());
        EXPECT_EQ(Helper::canShowShopHistory(), !c.shopIds.empty());
        // The item list stays empty here, so whether history can be shown at all depends on the
        // shop list alone.
        EXPECT_EQ(Helper::canShowBrowsingHistory(), !c.shopIds.empty());
        if (!c.first.isNil()) {
            EXPECT_EQ(Helper::shopArray()[0], c.first);
        }
        if (c.shopIds.empty()) {
            EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->objectForKey(Helper::kShopHistoryKey).isNil());
        }
    }
}

// Records one item and one shop, then checks that the clear leaves neither list in memory nor on
// disk.
TEST_F(BrowsingHistoryStore, ClearingRemovesBothListsOnDisk) {
    Helper::addAuctionItemWithNumIdPricePromotionPricePicURL("1", "2.00", "", "http://p/1");
    Helper::addShopItemWithSellerIdTitlePicURLShopId("9", "店", "http://p/s", "5");
    home.relaunch();
    ASSERT_TRUE(Helper::canShowBrowsingHistory());
    ASSERT_EQ(Helper::auctionHistoryCount(), 1u);

    Helper::clearBrowsingHistory();
    // Checked both on the defaults already open and after a relaunch, so the removal must have
    // reached disk.
    for (bool relaunched : {false, true}) {
        SCOPED_TRACE(relaunched ? "a defaults instance opened afresh" : "the same instance");
        if (relaunched) home.relaunch();
        auto defaults = NSUserDefaults::standardUserDefaults();
        // The stored key names are spelled out here rather than taken from the helper's constants.
        EXPECT_TRUE(defaults->objectForKey("QDXBrowsingHistoryHelper__auctionHistory").isNil());
        EXPECT_TRUE(defaults->objectForKey("QDXBrowsingHistoryHelper__shopHistory").isNil());
        EXPECT_TRUE(Helper::auctionArray().isNil());
        EXPECT_TRUE(Helper::shopArray().isNil());
        EXPECT_EQ(Helper::auctionHistoryCount(), 0u);
        EXPECT_EQ(Helper::shopHistoryCount(), 0u);
        EXPECT_FALSE(Helper::canShowBrowsingHistory());
    }
}

// An item favourite (itemType "1") becomes an item record. A shop favourite (itemType "0") becomes
// a shop record, taking its shop id from itemNumId and its seller id from ownerNumid. A QDShop's
// sid fills both the shop id and the seller id.
TEST_F(BrowsingHistoryStore, FavouritesAndDataItemsRecordWhatTheyHold) {
    auto itemFavourite = QDModel::modelWithJSON<QDFavoriteItem>(
        json(R"({"itemType":"1","num_iid":"123456789012","title":"耳机","price":"99.00","pic_url":"http://p/f.jpg"})"));
    auto shopFavourite = QDModel::modelWithJSON<QDFavoriteItem>(json(
        R"({"itemType":"0","itemNumId":"5566","title":"小店","ownerNumid":"777","pic_url":"http://p/shop.jpg"})"));
    auto shopItem = QDModel::modelWithJSON<QDShop>(json(R"({"sid":"4321","title":"旗舰店","pic_path":"http://p/logo.png"})"));
    auto plainItem = QDModel::modelWithJSON<QDItem>(json(R"({"num_iid":"42","price":"5.50","pic_url":"http://p/i.jpg"})"));

    Helper::addHistoryWithFavoriteItem(itemFavourite);
    Helper::addHistoryWithFavoriteItem(shopFavourite);
    Helper::addShopItemWithShopItem(shopItem);
    Helper::addAuctionItemWith(plainItem);
    // Anything else records nothing.
    Helper::addHistoryWithFavoriteItem(plainItem);
    Helper::addHistoryWithFavoriteItem(nullptr);
    Helper::addShopItemWithShopItem(plainItem);
    Helper::addAuctionItemWith(shopItem);
    home.relaunch();

    // Newest first: the plain item was recorded after the item favourite, and the QDShop after the
    // shop favourite. No promotion price is stored as an empty text.
    EXPECT_EQ(Helper::auctionArray(), Value::array({item("42", "5.50", "", "http://p/i.jpg"),
                                                    item("123456789012", "99.00", "", "http://p/f.jpg")}));
    EXPECT_EQ(Helper::shopArray(), Value::array({shop("4321", "4321", "旗舰店", "http://p/logo.png"),
                                                 shop("5566", "777", "小店", "http://p/shop.jpg")}));
    // The shared helper is the same object on every call.
    EXPECT_EQ(Helper::shareHelper(), Helper::shareHelper());
}

TEST_F(BrowsingHistoryStore, TheItemDetailAndTheShopScreenRecordByName) {
    // Looks the helper up by name and calls its class methods by selector, passing each argument
    // as a Value.
    Class helper = NSClassFromString("QDXBrowsingHistoryHelper");
    ASSERT_TRUE(helper);
    // The empty Value stands for a nil promotion price, which is stored as "".
    const Value auction[] = {Value("8"), Value("18.00~20.00"), Value(), Value("http://p/8")};
    bool ok = false;
    performClassSelector(helper, "addAuctionItemWithNumId:price:promotionPrice:picURL:", auction, &ok);
    EXPECT_TRUE(ok);
    const Value shopArgs[] = {Value("66"), Value("好店"), Value("http://p/66"), Value("6")};
    performClassSelector(helper, "addShopItemWithSellerId:title:picURL:shopId:", shopArgs, &ok);
    EXPECT_TRUE(ok);
    // A nil seller id by name is still nil: nothing is recorded.
    const Value noSeller[] = {Value(), Value("无名"), Value("http://p/0"), Value("0")};
    // No ok flag is passed; the outcome is checked through the stored lists below.
    performClassSelector(helper, "addShopItemWithSellerId:title:picURL:shopId:", noSeller);
    home.relaunch();
    EXPECT_EQ(Helper::auctionArray(), Value::array({item("8", "18.00~20.00", "", "http://p/8")}));
    // The first argument is the seller id, so seller "66" owns shop "6".
    EXPECT_EQ(Helper::shopArray(), Value::array({shop("6", "66", "好店", "http://p/66")}));
}

TEST_F(BrowsingHistoryStore, StoredEntriesOfAnotherShapeAreKeptAndSkipped) {
    // A list changed outside the app: entries that are not records never match.
    auto defaults = NSUserDefaults::standardUserDefaults();
    // Neither the plain text "1" nor the dictionary whose numId is the number 1 matches the text
    // "1"; only the real record item("1", "1", "", "p") does.
    defaults->setObjectForKey(Value::array({Value("1"), Value::dictionary({{"numId", Value(1)}}), item("1", "1", "", "p")}),
                              Helper::kAuctionHistoryKey);
    Helper::addAuctionItemWithNumIdPricePromotionPricePicURL("1", "2.00", "", "http://p/new");
    home.relaunch();
    Value list = Helper::auctionArray();
    ASSERT_EQ(list.count(), 3u);
    // The matching record is replaced by the new one at the front, and the two foreign entries
    // keep their order behind it.
    EXPECT_EQ(list[0], item("1", "2.00", "", "http://p/new"));
    EXPECT_EQ(list[1], Value("1"));
    EXPECT_EQ(list[2], Value::dictionary({{"numId", Value(1)}}));
}
