/*
 * Checks how shop answers fill the shop models. The mobile-site shop reads several of its fields
 * from renamed keys. Plain and mobile shops build logo URLs from the overridden hosts, with a
 * fixed fallback picture. Rate records clean their text and derive a grade from two levels, and
 * shop-page answers nest a score and a category tree. Each model is finally filled from hostile
 * answers, which must not crash it.
 */
#include "Libraries/QDSDK/Classes/Models/QDKapiShopInfo.h"
#include "Libraries/QDSDK/Classes/Models/QDRateRecord.h"
#include "Libraries/QDSDK/Classes/Models/QDShop.h"
#include "Libraries/QDSDK/Classes/Models/QDWapShop.h"
#include "ModelsTestSupport.h"

using namespace models_test;

namespace {

class ShopTest : public ModelsTest {};

// Expected whenever a shop has no usable path; it sits under the overridden picture host.
const char* kDefaultPicture = "http://img.test/tps/i3/T1N.tyXcNpXXXXXXXX-70-70.png";

TEST_F(ShopTest, MobileShopAnswersAreRenamed) {
    // sid goes to sellerId as text, and id goes to sid as a number. pureKeyBiz supplies keyBiz,
    // rateSum gives the grade, and isb "1" marks a mall shop.
    auto shop = QDModel::modelWithJSON<QDWapShop>(
        json(R"({"sid":778899,"id":"123456789012","pureKeyBiz":"女装","keyBiz":"old","rateSum":"12","isb":"1"})"));
    EXPECT_EQ(shop->sellerId, QDText("778899"));
    EXPECT_EQ(shop->sid->stringValue(), "123456789012");
    EXPECT_EQ(shop->keyBiz(), QDText("女装"));
    EXPECT_EQ(shop->sellerGrade(), 12u);
    EXPECT_TRUE(shop->isMallShop());

    // Without pureKeyBiz the key business is empty rather than the keyBiz value, and isb "true"
    // does not mark a mall shop.
    auto withoutPure = QDModel::modelWithJSON<QDWapShop>(json(R"({"keyBiz":"old","isb":"true"})"));
    EXPECT_EQ(withoutPure->keyBiz(), QDText(""));
    EXPECT_FALSE(withoutPure->isMallShop());
    EXPECT_FALSE(withoutPure->sid);
    EXPECT_EQ(withoutPure->sellerGrade(), 0u);
}

TEST_F(ShopTest, ShopPictures) {
    struct Case {
        const char* json;
        bool mobile;
        const char* picture;
    } cases[] = {
        {R"({"pic_path":"/a/b.png"})", false, "http://logo.test/shop-logo/a/b.png"},
        {R"({"pic_path":"x.png"})", false, "http://logo.test/shop-logox.png"},  // appended as it stands
        {R"({"pic_path":"http://cdn.test/l.png"})", false, "http://cdn.test/l.png"},
        {R"({"pic_path":"https://cdn.test/l.png"})", false, "https://cdn.test/l.png"},
        {R"({"pic_path":"http://"})", false, "http://logo.test/shop-logohttp://"},
        {R"({"pic_path":""})", false, kDefaultPicture},
        {R"({})", false, kDefaultPicture},
        {R"({"pic_path":"/a.png","picUrl":"i1/p.jpg"})", true, "http://logo.test/shop-logo/a.png"},
        {R"({"picUrl":"i1/p.jpg"})", true, "http://img.test/tps/i1/p.jpg"},
        {R"({"picUrl":""})", true, kDefaultPicture},
    };
    // A path starting with / goes under the logo host's shop-logo prefix. Any other path is
    // appended as it stands, unless it is a full http or https URL with more than the bare scheme.
    // An empty or missing path gives the default. For the mobile shop, pic_path wins over picUrl,
    // which goes under the picture host's tps folder.
    for (auto& c : cases) {
        // Both kinds are read through a QDShop pointer, so the mobile shop's picture rules apply
        // through the base type.
        std::shared_ptr<QDShop> shop = c.mobile ? QDModel::modelWithJSON<QDWapShop>(json(c.json))
                                                : QDModel::modelWithJSON<QDShop>(json(c.json));
        EXPECT_EQ(shop->pic_path(), QDText(c.picture)) << c.json;
    }
}

TEST_F(ShopTest, ShopScoreIsAlwaysThere) {
    // shop_score is created even when the answer has none, so it is non-null with empty fields.
    auto plain = QDModel::modelWithJSON<QDShop>(json("{}"));
    ASSERT_TRUE(plain->shop_score);
    EXPECT_FALSE(plain->shop_score->item_score);
    auto scored = QDModel::modelWithJSON<QDShop>(json(R"({"shop_score":{"item_score":"4.8"},"remain_count":3})"));
    EXPECT_EQ(scored->shop_score->item_score->stringValue(), "4.8");
    EXPECT_EQ(scored->remain_count->stringValue(), "3");
}

TEST_F(ShopTest, RateRecords) {
    struct Case {
        const char* content;
        const char* stored;
    } cases[] = {
        {"好&amp;快<br/>下次再来", "好&快下次再来"},
        {"&lt;br/&gt;ok", "ok"},  // entities are decoded first, then the tags removed
        {"<br/><br/>", ""},
        {"<br>", "<br>"},
    };
    // Only the <br/> form is removed; a bare <br> stays.
    for (auto& c : cases) {
        auto r = QDModel::modelWithJSON<QDRateRecord>(Value::dictionary({{"rateContent", c.content}}));
        EXPECT_EQ(r->rateContent(), QDText(c.stored)) << c.content;
    }
    auto rate = QDModel::modelWithJSON<QDRateRecord>(json(R"({"id":"90001","rateContent":"好&amp;快<br/>下次再来",
        "dispalyRateLevel1":"2","dispalyRateLevel2":3,"dispalyRateSum":"120","anony":"true"})"));
    EXPECT_EQ(rate->rateContent(), QDText("好&快下次再来"));
    EXPECT_EQ(rate->userGrade(), 8u);
    EXPECT_EQ(rate->dispalyRateSum, 120);
    EXPECT_TRUE(rate->anony);
    EXPECT_EQ(rate->id->stringValue(), "90001");
    // The grades fit (level1 − 1) × 5 + level2, with negative results giving 0: 2 and 3 give 8, 4
    // and 5 give 20, and 0 and 0 give 0.
    const std::tuple<int, int, uint32_t> grades[] = {{1, 1, 1}, {4, 5, 20}, {0, 0, 0}, {-3, 2, 0}};
    for (auto& [level1, level2, grade] : grades) {
        rate->dispalyRateLevel1 = level1;
        rate->dispalyRateLevel2 = level2;
        EXPECT_EQ(rate->userGrade(), grade) << level1 << "/" << level2;
    }
}

TEST_F(ShopTest, ShopPagesAnswers) {
    auto info = QDModel::modelWithJSON<QDKapiShopInfo>(json(R"({"id":"55","title":"店","rankType":"2",
        "shopDSRScore":{"merchandisScore":"4.9","mg":"0.3"}})"));
    // The answer's id becomes shopId, and the DSR score is filled only when the answer has one.
    EXPECT_EQ(info->shopId, QDText("55"));
    ASSERT_TRUE(info->shopDSRScore);
    EXPECT_EQ(info->shopDSRScore->merchandisScore, QDText("4.9"));
    EXPECT_FALSE(QDModel::modelWithJSON<QDKapiShopInfo>(json(R"({"id":1})"))->shopDSRScore);

    auto rate = QDModel::modelWithJSON<QDShopRateItem>(json(R"({"id":7,"rateResult":"2","dispalyRateLevel1":"1"})"));
    // The numeric id 7 becomes the text rateId.
    EXPECT_EQ(rate->rateId, QDText("7"));
    EXPECT_EQ(rate->rateResult, QDText("2"));

    // Categories nest through subCats to any depth, each id becoming catId; a leaf has an empty
    // list.
    auto tree = QDModel::modelWithJSON<QDShopCategory>(json(R"({"id":"1","name":"上装","subCats":[
        {"id":"11","name":"T恤","subCats":[{"id":"111","name":"短袖"}]},{"id":"12","name":"衬衫"}]})"));
    EXPECT_EQ(tree->catId, QDText("1"));
    ASSERT_EQ(tree->subCats.size(), 2u);
    ASSERT_EQ(tree->subCats[0]->subCats.size(), 1u);
    EXPECT_EQ(tree->subCats[0]->subCats[0]->name, QDText("短袖"));
    EXPECT_TRUE(tree->subCats[0]->subCats[0]->subCats.empty());
}

TEST_F(ShopTest, HostileAnswersNeverCrash) {
    fillWithHostileAnswers<QDShop>([](QDShop& s) { s.pic_path(); });
    // The mobile shop also gets the raw id and sid keys, so hostile values reach its renamed
    // reads.
    fillWithHostileAnswers<QDWapShop>([](QDWapShop& s) {
        s.pic_path();
        s.keyBiz();
        s.sellerGrade();
    }, {"sid", "id"});
    fillWithHostileAnswers<QDRateRecord>([](QDRateRecord& r) { r.userGrade(); });
    fillWithHostileAnswers<QDShopCategory>([](QDShopCategory&) {}, {"id"});
}

}  // namespace
