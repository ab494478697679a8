/*
 * Tests QDItem: title cleanup, the decimal id, picture fallback, price ranges from SKUs, SKU
 * property lists built from props_name and property_alias, voucher detection, defaults, postage
 * modes, links, promotion hand-over, location and archiving. The helper item() parses a JSON
 * literal into a QDItem so each case stays on one line. Some tests change the item after parsing
 * through setSelectedSku, setSkus, setPostage or postage_id, which shows which derived values
 * follow those changes. The last test calls each derived accessor on hostile answers.
 */
#include "Libraries/QDSDK/Classes/Models/QDAuctionDetailItem.h"
#include "Libraries/QDSDK/Classes/Models/QDItem.h"
#include "Libraries/QDSDK/Classes/Models/QDItemPromotion.h"
#include "Libraries/QDSDK/Classes/Models/QDLocation.h"
#include "Libraries/QDSDK/Classes/Models/QDPostage.h"
#include "ModelsTestSupport.h"

using namespace models_test;

namespace {

// Empty subclass of ModelsTest, giving the item tests their own suite name.
class ItemTest : public ModelsTest {};

using Strings = std::vector<std::string>;

// Shorthand used throughout: parses text and builds a QDItem from it.
std::shared_ptr<QDItem> item(const char* text) { return QDModel::modelWithJSON<QDItem>(json(text)); }

TEST_F(ItemTest, TitleLosesMarkupAndDecodesItsEntities) {
    // Tags are removed, &amp; becomes a space, &mdash; becomes a dash, and &lt; and &gt; are left
    // as written.
    struct Case {
        const char* title;
        const char* stored;
    } cases[] = {
        {"<span class=H>手机</span>壳&amp;膜&mdash;新款", "手机壳 膜—新款"},
        {"A&amp;amp;B", "A amp;B"},  // one pass, in order
        {"&lt;kept&gt; &mdash;", "&lt;kept&gt; —"},
        {"", ""},
    };
    for (auto& c : cases) {
        auto i = QDModel::modelWithJSON<QDItem>(Value::dictionary({{"title", c.title}}));
        EXPECT_EQ(i->title(), QDText(c.stored)) << c.title;
    }
    // A numeric title is turned into its text, and a missing title stays unset.
    EXPECT_EQ(item(R"({"title":12})")->title(), QDText("12"));
    EXPECT_FALSE(item("{}")->title());
}

TEST_F(ItemTest, NumericIdIsADecimalNumber) {
    // num_iid keeps every digit, whether given as a string or as a JSON number beyond 2^53.
    EXPECT_EQ(item(R"({"num_iid":"123456789012"})")->num_iid()->stringValue(), "123456789012");
    EXPECT_EQ(item(R"({"num_iid":98765432101234567})")->num_iid()->stringValue(), "98765432101234567");
    auto i = item(R"({"num_iid":"5"})");
    // The setter clears the id when given a Date or an array, and stores a decimal number as the
    // very same object.
    i->setNum_iid(Value(Date{1000}));
    EXPECT_FALSE(i->num_iid());
    auto kept = NSDecimalNumber::decimalNumberWithString("77");
    i->setNum_iid(Value(kept));
    EXPECT_EQ(i->num_iid(), kept);
    i->setNum_iid(Value::array());
    EXPECT_FALSE(i->num_iid());
    // Text that is no number gives NaN, not an unset id.
    EXPECT_TRUE(item(R"({"num_iid":"abc"})")->num_iid()->isNaN());
}

TEST_F(ItemTest, PictureFallsBackToTheFirstImage) {
    // Without pic_url the first image's url is used; an item's own pic_url wins over its images.
    EXPECT_EQ(item(R"({"item_imgs":[{"url":"U1","position":0},{"url":"U2"}]})")->pic_url(), QDText("U1"));
    EXPECT_EQ(item(R"({"pic_url":"P","item_imgs":[{"url":"U1"}]})")->pic_url(), QDText("P"));
    EXPECT_FALSE(item("{}")->pic_url());
    // Images wrapped in an object under one key are unwrapped.
    auto wrapped = item(R"({"item_imgs":{"item_img":[{"id":"3","url":"W"}]}})");
    ASSERT_EQ(wrapped->item_imgs.size(), 1u);
    EXPECT_EQ(wrapped->item_imgs[0]->id->stringValue(), "3");
    EXPECT_EQ(wrapped->pic_url(), QDText("W"));
}

TEST_F(ItemTest, PriceRangeFromTheSkuPrices) {
    // The range spans the item price and every SKU price, and equal ends collapse to one entry.
    // With SKUs both ends get two decimals; without SKUs the item's price text is returned
    // unchanged.
    struct Case {
        const char* json;
        Strings range;
        const char* text;
    } cases[] = {
        {R"({"price":"10","skus":[{"price":"8.5"},{"price":"12"}]})", {"8.50", "12.00"}, "8.50~12.00"},
        {R"({"price":"10","skus":[{"price":"10"},{"price":"10.00"}]})", {"10.00"}, "10.00"},
        {R"({"price":"10"})", {"10"}, "10"},
        {R"({})", {}, ""},
        // A missing item price counts as 0.
        {R"({"skus":[{"price":"5"},{"price":"7"}]})", {"0.00", "7.00"}, "0.00~7.00"},
        // Cents stay right above what single precision can hold.
        {R"({"price":"16777217.01","skus":[{"price":"16777217.03"}]})", {"16777217.01", "16777217.03"},
         "16777217.01~16777217.03"},
        {R"({"price":"2.675","skus":[{"price":"2.675"}]})", {"2.67"}, "2.67"},  // %0.2f of the double
    };
    for (auto& c : cases) {
        auto i = item(c.json);
        EXPECT_EQ(i->priceRange(), c.range) << c.json;
        EXPECT_EQ(i->priceRangeString(), c.text) << c.json;
    }
}

TEST_F(ItemTest, ChosenSkuGivesItsPriceAsItStands) {
    // Choosing a SKU narrows priceRangeWithSku to that SKU's price text as written, "9". Without a
    // choice it equals priceRange.
    auto i = item(R"({"price":"10","skus":[{"price":"9","sku_id":1},{"price":"12"}]})");
    EXPECT_EQ(i->priceRangeWithSku(), (Strings{"9.00", "12.00"}));
    i->setSelectedSku(i->skus()[0]);
    EXPECT_EQ(i->priceRangeWithSku(), (Strings{"9"}));
    EXPECT_EQ(i->priceRange(), (Strings{"9.00", "12.00"}));  // the item's own range ignores the choice
    i->setSkus(i->skus());                                   // setting the SKUs forgets the choice
    EXPECT_FALSE(i->selectedSku());
    EXPECT_EQ(i->skusCount(), 2);
}

TEST_F(ItemTest, SkuPropertyListsWithAliases) {
    // props_name parts read pid:vid:name:value and property_alias parts read pid:vid:alias. Value
    // 28315 is named only in the alias list.
    auto i = item(R"({
        "props_name":"1627207:28341:颜色:黑色;20509:28314:尺码:S",
        "property_alias":"20509:28315:加大码;1627207:28341:曜石黑",
        "skus":[{"properties":"1627207:28341;20509:28314","price":"1"},
                {"properties":"1627207:28341;20509:28315","price":"2"}]})");
    auto lists = i->skuPropsList();
    ASSERT_TRUE(lists);
    ASSERT_EQ(lists->size(), 2u);
    auto& colour = (*lists)[0];
    auto& size = (*lists)[1];
    EXPECT_EQ(colour->pid, 1627207);
    EXPECT_EQ(colour->name, QDText("颜色"));
    ASSERT_EQ(colour->props.size(), 1u);
    EXPECT_EQ(colour->props[0]->prop_name, QDText("曜石黑"));  // renamed by its alias
    EXPECT_EQ(size->name, QDText("尺码"));
    ASSERT_EQ(size->props.size(), 2u);
    EXPECT_EQ(size->props[0]->prop_name, QDText("S"));
    EXPECT_EQ(size->props[1]->vid, 28315);
    // A value found only in the alias list gets the fixed name 自定义属性 and the alias as its
    // prop_name.
    EXPECT_EQ(size->props[1]->name, QDText("自定义属性"));
    EXPECT_EQ(size->props[1]->prop_name, QDText("加大码"));
    // Three values: the two from props_name plus the alias-only 28315.
    EXPECT_EQ(i->propValuesMap().size(), 3u);
    EXPECT_EQ(i->skuPropsList()->front(), colour);  // built once
}

TEST_F(ItemTest, UnknownSkuValueGivesNoListAndIsBuiltAgain) {
    // The SKU refers to 1:3, which props_name does not define, so no list results. No empty result
    // is cached, so after setSkus the list is built again.
    auto i = item(R"({"props_name":"1:2:颜色:红","skus":[{"properties":"1:3"}]})");
    EXPECT_FALSE(i->skuPropsList());
    i->setSkus(QDModel::modelArrayWithJSON<QDSku>(json(R"([{"properties":"1:2"}])")));
    auto lists = i->skuPropsList();
    ASSERT_TRUE(lists);
    ASSERT_EQ(lists->size(), 1u);
    EXPECT_EQ((*lists)[0]->props.size(), 1u);
    // Without SKUs there are no properties to choose.
    EXPECT_EQ(item(R"({"props_name":"1:2:a:b"})")->skuPropsList()->size(), 0u);
}

TEST_F(ItemTest, PropertyValueMapKeepsWhatItCanRead) {
    // propsName and alias may be null so that a missing key can be told apart from an empty
    // string.
    struct Case {
        const char* propsName;
        const char* alias;
        size_t entries;
    } cases[] = {
        {"", "1:2:x", 0},               // an empty text: no values, aliases not applied
        {nullptr, "1:2:x", 1},          // missing: aliases still add values
        {"1627207", nullptr, 0},        // no value id
        {";;", nullptr, 0},
        {"1:2:颜色", nullptr, 1},       // no value name
        {"a:b:c:d", nullptr, 1},        // ids that are no numbers read as 0
        {"1:2:颜色:黑:亮", nullptr, 1},  // the fourth field is the value name
        {"1:2:a:b;1:2:c:d", nullptr, 1},  // a later part replaces an earlier one
        {"1:2:a:b", "1:2;:;1", 1},      // aliases without a name are ignored
    };
    for (auto& c : cases) {
        Dictionary d;
        if (c.propsName) d.set("props_name", Value(c.propsName));
        if (c.alias) d.set("property_alias", Value(c.alias));
        auto i = QDModel::modelWithJSON<QDItem>(Value(std::move(d)));
        EXPECT_EQ(i->propValuesMap().size(), c.entries) << (c.propsName ? c.propsName : "(nil)");
    }
    // A three-field part still creates an entry keyed "1:2", with name set and prop_name unset.
    auto partial = item(R"({"props_name":"1:2:颜色"})");
    auto& value = partial->propValuesMap().at("1:2");
    EXPECT_EQ(value->name, QDText("颜色"));
    EXPECT_FALSE(value->prop_name);
}

TEST_F(ItemTest, VoucherItems) {
    // Two cid values, given as a number or a string, mark a voucher item. Once auctionMoreDetail
    // is attached, its voucher tag decides instead, and a record without tags gives false.
    EXPECT_TRUE(item(R"({"cid":50018254})")->isTicketCodeAuction());
    EXPECT_TRUE(item(R"({"cid":"50021709"})")->isTicketCodeAuction());
    EXPECT_FALSE(item(R"({"cid":50010000})")->isTicketCodeAuction());
    auto withRecord = item(R"({"cid":50018254})");
    withRecord->auctionMoreDetail =
        QDModel::modelWithJSON<QDAuctionDetailItem>(json(R"({"itemTags":{"voucher":{"value":"false"}}})"));
    EXPECT_FALSE(withRecord->isTicketCodeAuction());
    withRecord->auctionMoreDetail = QDModel::modelWithJSON<QDAuctionDetailItem>(json(R"({})"));
    EXPECT_FALSE(withRecord->isTicketCodeAuction());
    // auctionMoreDetail can also come from the JSON, and its voucher tag makes even cid 1 a
    // voucher item.
    auto tagged = item(R"({"cid":1,"auctionMoreDetail":{"itemTags":{"voucher":{"value":"true"}}}})");
    EXPECT_TRUE(tagged->isTicketCodeAuction());
}

TEST_F(ItemTest, DefaultsAndConditionTitles) {
    // volume defaults to the largest 32-bit unsigned value when absent.
    EXPECT_EQ(item("{}")->volume, 4294967295u);
    EXPECT_EQ(item(R"({"volume":"12"})")->volume, 12u);
    // An empty stuff_status gives no title, just like a missing one.
    struct Case {
        const char* json;
        QDText title;
    } cases[] = {
        {"{}", std::nullopt},
        {R"({"stuff_status":""})", std::nullopt},
        {R"({"stuff_status":"new"})", "全新"},
        {R"({"stuff_status":"unused"})", "闲置"},
        {R"({"stuff_status":"second"})", "二手"},
    };
    for (auto& c : cases) EXPECT_EQ(item(c.json)->stuffStatusTitle(), c.title) << c.json;
}

TEST_F(ItemTest, PostageModesFromTheTemplateOrTheOwnFees) {
    // postage holds a plain object, which is not taken as a template. With no template,
    // express_fee and post_fee become two modes, express first.
    const char* fees = R"({"express_fee":"10","post_fee":"6","postage_id":7,
                          "postage":{"express_price":"99"}})";
    auto i = item(fees);
    EXPECT_FALSE(i->postage());  // an answer's object is not a template
    auto own = i->postageModesForDivision("330106");
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0]->type, QDText("express"));
    EXPECT_EQ(own[0]->price, QDText("10"));
    EXPECT_EQ(own[1]->type, QDText("post"));

    // Once a template is set and postage_id is non-zero, the template's modes replace the item's
    // own; this template has only ems fields.
    i->setPostage(QDModel::modelWithJSON<QDPostage>(json(R"({"ems_price":"20","ems_increase":"5"})")));
    auto templated = i->postageModesForDivision("330106");
    ASSERT_EQ(templated.size(), 1u);
    EXPECT_EQ(templated[0]->type, QDText("ems"));
    i->postage_id = 0;  // without a template id the item's own fees count
    EXPECT_EQ(i->postageModesForDivision("330106").size(), 2u);
}

TEST_F(ItemTest, LinksExtrasAndPromotionHandOver) {
    auto i = item(R"({"num_iid":"123456789012","extraProperties":{"zvn":"z-1"}})");
    // Both links embed the decimal num_iid.
    EXPECT_EQ(i->itemLinkForWeb(), "http://item.test/item.htm?id=123456789012");
    EXPECT_EQ(i->itemLinkForWap(), "http://a.m.test/auction/item_detail-0db2-123456789012.jhtml");
    // extraProperties becomes key=value; pairs, while a string there gives no parameters.
    EXPECT_EQ(i->qenkeParams(), QDText("zvn=z-1;"));
    EXPECT_FALSE(item(R"({"extraProperties":"zvn"})")->qenkeParams());

    auto promotion = QDModel::modelWithJSON<QDItemPromotion>(json(R"({"limit_prom":{"idValue":"1"}})"));
    // Setting the promotion points it and its limit_prom back at this item by raw pointer.
    i->setItemPromotion(promotion);
    EXPECT_EQ(promotion->item(), i.get());
    EXPECT_EQ(promotion->limit_prom->item(), i.get());
}

TEST_F(ItemTest, LocationIsAnAddressOrText) {
    // An object under location builds locationItem, and a string is kept as a raw Value.
    auto i = item(R"({"location":{"state":"浙江","city":"杭州"}})");
    ASSERT_TRUE(i->locationItem());
    EXPECT_EQ(i->locationItem()->city, QDText("杭州"));
    EXPECT_TRUE(item(R"({"location":"杭州"})")->location.isString());
}

TEST_F(ItemTest, ArchiveAndExportKeepTheSixKeys) {
    // cid and item_imgs are in the JSON, yet only six keys are exported and archived; pic_url is
    // taken from the first image.
    auto i = item(R"({"num_iid":"123456789012345678","title":"T&amp;U","nick":"n","price":"9.90","type":"fixed",
                      "cid":5,"item_imgs":[{"url":"U"}]})");
    Dictionary d = i->toDictionary();
    EXPECT_EQ(d.allKeys(), (Strings{"pic_url", "num_iid", "title", "nick", "price", "type"}));
    auto copy = roundTrip(Value(i)).objectAs<QDItem>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->num_iid()->stringValue(), "123456789012345678");
    // The copy holds the title as already cleaned, "T U".
    EXPECT_EQ(copy->title(), QDText("T U"));
    EXPECT_EQ(copy->pic_url(), QDText("U"));
    EXPECT_EQ(copy->price(), QDText("9.90"));
    // cid is not archived, and volume returns to its default.
    EXPECT_EQ(copy->cid, 0u);
    EXPECT_EQ(copy->volume, 4294967295u);
}

TEST_F(ItemTest, HostileAnswersNeverCrash) {
    fillWithHostileAnswers<QDItem>([](QDItem& i) {
        i.priceRangeString();
        i.priceRangeWithSku();
        i.skuPropsList();
        // Both a short division code and an empty one are tried.
        i.postageModesForDivision("3");
        i.postageModesForDivision("");
        i.isTicketCodeAuction();
        i.qenkeParams();
        i.itemLinkForWeb();
        i.stuffStatusTitle();
        i.toDictionary();
        i.pic_url();
    });
}

}  // namespace
