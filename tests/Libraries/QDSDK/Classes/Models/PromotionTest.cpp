/*
 * Checks an item's promotion set: which of its group-buy, directional, limit and gift promotions
 * is in force, and how that promotion turns the item's prices, or the chosen SKU's price, into a
 * price range. Sets are built from JSON and tied to an item through setItemPromotion, so
 * priceRange reads prices from that item; the group-buy promotion is set only in code. Further
 * tests cover how item references are handed on and cleared, the mobile-site directional
 * promotion, group-buy items, groups and join results. Every model is then filled from hostile
 * answers.
 */
#include "Libraries/QDSDK/Classes/Models/QDItem.h"
#include "Libraries/QDSDK/Classes/Models/QDItemPromotion.h"
#include "Libraries/QDSDK/Classes/Models/QDSwarmItem.h"
#include "Libraries/QDSDK/Classes/Models/QDWapPromotionInfo.h"
#include "ModelsTestSupport.h"

using namespace models_test;

namespace {

class PromotionTest : public ModelsTest {};

using Strings = std::vector<std::string>;

std::shared_ptr<QDItem> promotedItem(const char* text) { return QDModel::modelWithJSON<QDItem>(json(text)); }

// A promotion set filled from JSON and handed its item.
std::shared_ptr<QDItemPromotion> promotionFor(const std::shared_ptr<QDItem>& i, const char* text) {
    // Giving the set to the item hands the item to the promotions already in the set; the set is
    // then read back from the item.
    i->setItemPromotion(QDModel::modelWithJSON<QDItemPromotion>(json(text)));
    return i->itemPromotion();
}

// Built in code because an answer's swarm_prom key is not read; a null key or null item JSON
// leaves that field unset.
std::shared_ptr<QDItemSwarmPromotion> swarm(const char* key, const char* itemJSON) {
    auto p = QDModel::model<QDItemSwarmPromotion>();
    if (key) p->swarmKey = key;
    if (itemJSON) p->swarmItem = QDModel::modelWithJSON<QDSwarmItem>(json(itemJSON));
    return p;
}

// Order of precedence: group-buy, then directional, then limit. While the group-buy promotion is
// in force there is no promotion id and no buy limit, pay_postage makes the seller pay, and
// activity_price 1990 gives 19.90.
TEST_F(PromotionTest, GroupBuyWinsOverTheOthers) {
    auto i = promotedItem(R"({"price":"100"})");
    auto set = QDModel::modelWithJSON<QDItemPromotion>(json(R"({
        "limit_prom":{"idValue":"L1","isInlimitPromotion":"true","lpp":"850","lpc":"2"},
        "fix_prom":{"promId":"F1","policyId":"P1","promPrice":"5000"}})"));
    set->setSwarm_prom(swarm("k", R"({"activity_price":1990,"pay_postage":"true"})"));
    i->setItemPromotion(set);
    EXPECT_TRUE(set->hasSwarmsalePromotion());
    EXPECT_EQ(set->effectedPricePromotion(), set->swarm_prom());
    EXPECT_FALSE(set->promotionId());
    EXPECT_EQ(set->limitBuyCount(), 0);
    EXPECT_TRUE(set->isSellerPayPostage());
    EXPECT_EQ(set->priceRange(), (Strings{"19.90"}));

    set->setSwarm_prom(nullptr);  // then the directional promotion
    // The directional id is the policyId, not the promId, and promPrice 5000 gives 50.00.
    EXPECT_EQ(set->promotionId(), QDText("P1"));
    EXPECT_EQ(set->priceRangeString(), "50.00");
    EXPECT_FALSE(set->isSellerPayPostage());
    set->fix_prom->promId = "";  // then the limit promotion
    EXPECT_EQ(set->promotionId(), QDText("L1"));
    // The limit promotion applies: lpc 2 is the buy limit, and lpp 850 is a rate of 0.85, so price
    // 100 gives 85.00.
    EXPECT_EQ(set->limitBuyCount(), 2);
    EXPECT_EQ(set->priceRange(), (Strings{"85.00"}));
}

TEST_F(PromotionTest, WhichPromotionsCount) {
    struct Case {
        const char* json;
        bool price;
        bool any;
    } cases[] = {
        {R"({"limit_prom":{"idValue":"1","isInlimitPromotion":"false"}})", false, false},
        {R"({"limit_prom":{"idValue":"","isInlimitPromotion":"true"}})", true, true},  // present, even empty
        {R"({"limit_prom":{"isInlimitPromotion":"true"}})", false, false},
        {R"({"fix_prom":{"promId":"","attributes":"price_range:10-20"}})", false, false},
        {R"({"fix_prom":{"promId":"9"}})", true, true},
        {R"({"mjs_prom":[{"mjsInfo":"满100送礼"}]})", false, true},
        {R"({"mjs_prom":[]})", false, false},
        {R"({"swarm_prom":{"swarmKey":"from the answer"}})", false, false},  // only the client sets it
        {R"({})", false, false},
    };
    // A limit promotion counts when it is in force and has an idValue key, even an empty one. A
    // directional one needs a non-empty promId. Gifts count as a promotion but not as a price
    // promotion. In each case here effectedPricePromotion is set exactly when a price promotion
    // counts.
    for (auto& c : cases) {
        auto set = QDModel::modelWithJSON<QDItemPromotion>(json(c.json));
        EXPECT_EQ(set->hasPricePromotion(), c.price) << c.json;
        EXPECT_EQ(set->hasPromotion(), c.any) << c.json;
        EXPECT_EQ(bool(set->effectedPricePromotion()), c.price) << c.json;
    }
}

TEST_F(PromotionTest, LimitRateOnThePriceRange) {
    struct Case {
        const char* lpp;
        const char* item;
        Strings range;
    } cases[] = {
        {"850", R"({"price":"100","skus":[{"price":"100"},{"price":"200"}]})", {"85.00", "170.00"}},
        {"1000", R"({"price":"100","skus":[{"price":"100"},{"price":"200"}]})", {"100.00", "200.00"}},
        {"1000", R"({"price":"99.9"})", {"99.9"}},  // a full rate keeps the texts
        {nullptr, R"({"price":"100","skus":[{"price":"100"},{"price":"200"}]})", {"0.00", "0.00"}},
        {"333", R"({"price":"99999999.99"})", {"33300000.00"}},
        {"999", R"({"price":"16777217.03"})", {"16760439.81"}},
        {"850", R"({})", {}},
    };
    // lpp is per thousand: 850 on SKUs 100 and 200 gives 85.00 and 170.00. No lpp gives rate 0 and
    // so 0.00. 333 on 99999999.99 is 33299999.9967, shown as 33300000.00. 999 on 16777217.03 is
    // 16760439.81297, shown as 16760439.81. An item with no price gives no range.
    for (auto& c : cases) {
        auto i = promotedItem(c.item);
        // Built as a dictionary so that a missing lpp can leave the key out entirely.
        Dictionary limit{{"idValue", "1"}, {"isInlimitPromotion", "true"}};
        if (c.lpp) limit.set("lpp", Value(c.lpp));
        auto set = QDModel::modelWithJSON<QDItemPromotion>(Value::dictionary({{"limit_prom", Value(limit)}}));
        i->setItemPromotion(set);
        EXPECT_EQ(set->priceRange(), c.range) << (c.lpp ? c.lpp : "nil") << " " << c.item;
    }
    auto limit = QDModel::modelWithJSON<QDItemLimitPromotion>(json(R"({"lpp":"850"})"));
    // Both rate getters give 850 / 1000.
    EXPECT_DOUBLE_EQ(limit->limitPromotionRate(), 0.85);
    EXPECT_DOUBLE_EQ(limit->limitPromotionRatio(), 0.85);
    EXPECT_TRUE(limit->priceRange().empty());  // without an item
}

// Only the chosen SKU counts: 40 × 0.5 gives 20.00, and the 200 SKU drops out.
TEST_F(PromotionTest, LimitRateFollowsTheChosenSku) {
    auto i = promotedItem(R"({"price":"100","skus":[{"price":"40"},{"price":"200"}]})");
    auto set = promotionFor(i, R"({"limit_prom":{"idValue":"1","isInlimitPromotion":"true","lpp":"500"}})");
    i->setSelectedSku(i->skus()[0]);
    EXPECT_EQ(set->priceRange(), (Strings{"20.00"}));
}

TEST_F(PromotionTest, DirectionalPriceRanges) {
    struct Case {
        const char* promotion;
        const char* item;
        Strings range;
    } cases[] = {
        {R"({"promId":"1","attributes":"price_range:30.00-30.00"})", "{}", {"30.00"}},
        {R"({"promId":"1","attributes":"price_range:10-20;x:y"})", "{}", {"10", "20"}},
        {R"({"promId":"1","attributes":"price_range:10-20-30"})", "{}", {"10", "20", "30"}},
        {R"({"promId":"1","attributes":"price_range:1:2-3;a:b","promPrice":"1999"})", "{}", {"19.99"}},  // two colons
        {R"({"promId":"1","promPrice":"1999"})", "{}", {"19.99"}},
        {R"({"promId":"1","promPrice":"123456789012"})", "{}", {"1234567890.12"}},
        {R"({"promId":"1"})", R"({"price":"88"})", {"88"}},
        {R"({"promId":"1"})", "{}", {}},
    };
    // The price_range attribute wins. Its parts are split on '-' and keep their texts, and two
    // equal parts collapse into one. An entry with two colons is dropped, so promPrice 1999 / 100
    // = 19.99 applies. With neither, the item's price text 88 is used; with nothing there is no
    // range.
    for (auto& c : cases) {
        auto i = promotedItem(c.item);
        auto set = QDModel::modelWithJSON<QDItemPromotion>(json("{}"));
        // fix_prom is set before setItemPromotion so that the item is handed to it.
        set->fix_prom = QDModel::modelWithJSON<QDItemDirectionalPromotion>(json(c.promotion));
        i->setItemPromotion(set);
        EXPECT_EQ(set->priceRange(), c.range) << c.promotion;
    }
    // Entries split on ';' and then ':'. Empty entries, c with no colon and b with two colons are
    // dropped, and the later a:4 replaces a:1.
    auto fix = QDModel::modelWithJSON<QDItemDirectionalPromotion>(json(R"({"attributes":";a:1;;b:2:3;a:4;c"})"));
    EXPECT_EQ(fix->attributesDict(), (std::map<std::string, std::string>{{"a", "4"}}));
    fix->attributes = "z:9";
    EXPECT_EQ(fix->attributesDict().count("z"), 0u);  // parsed once
}

// Gifts set no price, so the range spans every SKU with two decimals even while a SKU is chosen;
// each gift entry still gets the item.
TEST_F(PromotionTest, GiftPromotionsLeaveTheItemsOwnRange) {
    auto i = promotedItem(R"({"price":"10","skus":[{"price":"8"},{"price":"12"}]})");
    auto set = promotionFor(i, R"({"mjs_prom":[{"mjsGiftUrl":"g","mjsInfo":"送"}]})");
    i->setSelectedSku(i->skus()[0]);
    EXPECT_TRUE(set->hasPromotion());
    EXPECT_FALSE(set->hasPricePromotion());
    EXPECT_FALSE(set->effectedPricePromotion());
    EXPECT_EQ(set->priceRangeString(), "8.00~12.00");  // not the chosen SKU's
    EXPECT_EQ(set->mjs_prom[0]->item(), i.get());
}

TEST_F(PromotionTest, ItemReferencesAreHandedOnAndCleared) {
    auto i = promotedItem(R"({"price":"1"})");
    auto set = promotionFor(i, R"({"limit_prom":{"idValue":"1"},"fix_prom":{"promId":"2"}})");
    auto late = swarm("k", nullptr);
    set->setSwarm_prom(late);
    EXPECT_EQ(set->fix_prom->item(), i.get());
    EXPECT_EQ(late->item(), nullptr);  // added after the item: not handed on
    set->setItem(i.get());             // the same item: nothing happens
    EXPECT_EQ(late->item(), nullptr);
    // valueForKey gives back the item as the same shared object the test holds.
    EXPECT_EQ(set->valueForKey("item").objectAs<QDItem>(), i);

    auto fix = set->fix_prom;
    i.reset();  // the item goes: its promotions forget it
    EXPECT_EQ(fix->item(), nullptr);
    // With no item there are no prices, so the range is empty.
    EXPECT_TRUE(fix->priceRange().empty());

    auto other = promotedItem("{}");
    auto kept = QDModel::modelWithJSON<QDItemPromotion>(json(R"({"limit_prom":{"idValue":"1"}})"));
    kept->setItem(other.get());
    auto limit = kept->limit_prom;
    kept.reset();  // a set released first clears its promotions' item
    EXPECT_EQ(limit->item(), nullptr);
}

TEST_F(PromotionTest, MobileSiteDirectionalPromotion) {
    struct Case {
        const char* json;
        const char* range;
        double price;
        QDText lower;
    } cases[] = {
        {R"({"attributes":"price_range:30-30"})", "30.00", 0, "30.00"},
        {R"({"attributes":"price_range:30-30.0"})", "30.00", 0, "30.00"},
        {R"({"attributes":"price_range:10.5-20"})", "10.5~20", 0, "10.50"},
        {R"({"attributes":"price_range:15"})", "15", 0, "15.00"},
        {R"({"attributes":"price_range:1-2-3"})", "1~2~3", 0, "1.00"},
        {R"({"promPrice":"1999"})", "19.99", 19.99, "19.99"},
        {R"({"promPrice":"1999","attributes":"price_range:10-20"})", "10~20", 19.99, "19.99"},
        {R"({})", "0.00", 0, std::nullopt},
    };
    // Equal parts, such as 30 and 30.0, collapse to 30.00; otherwise the parts keep their texts
    // and are joined with '~'. promPrice sets the range only when there are no attributes, yet it
    // is the lower price whenever it is present. With nothing, the range is 0.00 and there is no
    // lower price.
    for (auto& c : cases) {
        auto info = QDModel::modelWithJSON<QDWapPromotionInfo>(json(c.json));
        EXPECT_EQ(info->priceRange(), c.range) << c.json;
        EXPECT_DOUBLE_EQ(info->promotionPrice(), c.price) << c.json;
        EXPECT_EQ(info->lowerPriceOfRange(), c.lower) << c.json;
    }
}

// Status texts map to 1 to 5 with their titles; anything else gives 0 and an empty title. The host
// digit comes from a leading 'i' plus digit in the path and is 3 otherwise, as for i./evil. It
// fills the configured pattern, followed by /tps/ and the path. A missing wide picture falls back
// to the picture, but an empty one still builds a URL.
TEST_F(PromotionTest, GroupBuyItems) {
    struct Case {
        const char* json;
        int32_t status;
        const char* title;
        QDText picture;
        QDText widePicture;
    } cases[] = {
        {R"({"item_status":"WAIT_FOR_START","pic_url":"i1/a.jpg","pic_wide_url":"i2/w.jpg"})", 1, "即将开始",
         "http://img01.pic.test/tps/i1/a.jpg", "http://img02.pic.test/tps/i2/w.jpg"},
        {R"({"item_status":"AVAIL_BUY","pic_url":"x","pic_wide_url":""})", 2, "正在出售",
         "http://img03.pic.test/tps/x", "http://img03.pic.test/tps/"},
        {R"({"item_status":"EXIST_HOLDER","pic_url":""})", 3, "还有机会", "http://img03.pic.test/tps/", std::nullopt},
        {R"({"item_status":"NO_STOCK","pic_url":"i4/b.jpg"})", 4, "卖光了", "http://img04.pic.test/tps/i4/b.jpg",
         "http://img04.pic.test/tps/i4/b.jpg"},
        {R"({"item_status":"OUT_OF_TIME","pic_url":"i./evil"})", 5, "已结束", "http://img03.pic.test/tps/i./evil",
         std::nullopt},
        {R"({"item_status":"SOMETHING","pic_url":"a"})", 0, "", "http://img03.pic.test/tps/a", std::nullopt},
        {R"({})", 0, "", std::nullopt, std::nullopt},
    };
    for (auto& c : cases) {
        auto s = QDModel::modelWithJSON<QDSwarmItem>(json(c.json));
        EXPECT_EQ(s->itemStatus(), c.status) << c.json;
        EXPECT_EQ(s->itemStatusTitle(), c.title) << c.json;
        EXPECT_EQ(s->fullPicUrl(), c.picture) << c.json;
        EXPECT_EQ(s->fullWidePicUrl(), c.widePicture ? c.widePicture : c.picture) << c.json;
    }
    // Fields are read from strings or from numbers: the 12-digit id keeps every digit, and 1990
    // and 42 become integers.
    auto s = QDModel::modelWithJSON<QDSwarmItem>(json(R"({"item_id":"123456789012","activity_price":"1990",
        "exist_hold_stock":true,"online_end_time":1356969600000,"seller_id":"42"})"));
    EXPECT_EQ(s->item_id->stringValue(), "123456789012");
    EXPECT_EQ(s->activity_price, 1990);
    EXPECT_TRUE(s->exist_hold_stock);
    EXPECT_EQ(s->online_end_time->stringValue(), "1356969600000");
    EXPECT_EQ(s->seller_id, 42u);
}

// Items are read only from item_list.item_data when it is an array; a missing list, another key, a
// bare array or a string give no items.
TEST_F(PromotionTest, GroupBuyGroups) {
    struct Case {
        const char* json;
        size_t items;
    } cases[] = {
        {R"({"group_id":3,"item_list":{"total":2,"item_data":[{"short_name":"a"},{"short_name":"b"}]}})", 2},
        {R"({"group_name":"g"})", 0},
        {R"({"item_list":{"other":[{"short_name":"a"}]}})", 0},
        {R"({"item_list":[{"short_name":"a"}]})", 0},
        {R"({"item_list":{"item_data":"x"}})", 0},
    };
    for (auto& c : cases) {
        auto group = QDModel::modelWithJSON<QDSwarmGroup>(json(c.json));
        EXPECT_EQ(group->item_list.size(), c.items) << c.json;
    }
    auto group = QDModel::modelWithJSON<QDSwarmGroup>(json(cases[0].json));
    EXPECT_EQ(group->group_id, 3u);
    EXPECT_EQ(group->item_list[1]->short_name, QDText("b"));
}

TEST_F(PromotionTest, JoinResultBecomesAGroupBuyPromotion) {
    auto result = QDModel::modelWithJSON<QDSwarmJoinResult>(
        json(R"({"key":"ab%2Fcd%E4%B8%AD","result_code":"SUCCESS_APPLY","message":"ok","url":"u"})"));
    // The key is percent-decoded: %2F becomes / and the escaped bytes become 中. The set has no
    // item and no group-buy item, yet the promotion counts and its range is 0.00.
    auto set = result->itemPromotionObject();
    ASSERT_TRUE(set->swarm_prom());
    EXPECT_EQ(set->swarm_prom()->swarmKey, QDText("ab/cd中"));
    EXPECT_FALSE(set->swarm_prom()->swarmItem);
    EXPECT_EQ(set->item(), nullptr);
    EXPECT_TRUE(set->hasSwarmsalePromotion());  // in force before its group-buy item is known
    EXPECT_EQ(set->priceRange(), (Strings{"0.00"}));

    // A key with a bad escape gives no group-buy promotion, and an empty answer gives no promotion
    // at all.
    auto broken = QDModel::modelWithJSON<QDSwarmJoinResult>(json(R"({"key":"ab%zz"})"))->itemPromotionObject();
    EXPECT_FALSE(broken->hasSwarmsalePromotion());
    EXPECT_FALSE(QDModel::modelWithJSON<QDSwarmJoinResult>(json("{}"))->itemPromotionObject()->hasPromotion());
}

TEST_F(PromotionTest, HostileAnswersNeverCrash) {
    auto i = promotedItem(R"({"price":"10","skus":[{"price":"1"}]})");
    // The shared item is attached at the start of each call and detached at its end, so every
    // filled set starts without it.
    fillWithHostileAnswers<QDItemPromotion>([&](QDItemPromotion& set) {
        set.setItem(i.get());
        set.priceRangeString();
        set.promotionId();
        set.limitBuyCount();
        set.isSellerPayPostage();
        set.setItem(nullptr);
    });
    fillWithHostileAnswers<QDItemLimitPromotion>([&](QDItemLimitPromotion& p) {
        p.setItem(i.get());
        p.priceRange();
        p.limitBuyCount();
    });
    fillWithHostileAnswers<QDItemDirectionalPromotion>([&](QDItemDirectionalPromotion& p) {
        p.setItem(i.get());
        p.priceRange();
    });
    fillWithHostileAnswers<QDWapPromotionInfo>([](QDWapPromotionInfo& p) {
        p.priceRange();
        p.lowerPriceOfRange();
        p.promotionPrice();
    });
    fillWithHostileAnswers<QDSwarmItem>([](QDSwarmItem& s) {
        s.fullPicUrl();
        s.fullWidePicUrl();
        s.itemStatusTitle();
    });
    fillWithHostileAnswers<QDSwarmGroup>([](QDSwarmGroup&) {});
    fillWithHostileAnswers<QDSwarmJoinResult>([](QDSwarmJoinResult& r) { r.itemPromotionObject()->priceRange(); });
}

}  // namespace
