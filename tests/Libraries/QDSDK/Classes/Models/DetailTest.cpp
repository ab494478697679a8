/*
 * Covers the item-detail record with its tag group and delivery fees, deal records, search results
 * and categories, top-up and game cards, brands and love items, logistics traces and short codes,
 * each parsed from JSON with QDModel::modelWithJSON. Several tests loop over a table of inputs, so
 * wrong types, wrapped arrays and case-sensitive flags sit beside the normal answer. roundTrip
 * shows which classes keep their fields through archiving and which come back with defaults only.
 * The final test runs each model through fillWithHostileAnswers with calls to its derived
 * accessors.
 */
#include "Libraries/QDSDK/Classes/Models/QDAuctionDetailItem.h"
#include "Libraries/QDSDK/Classes/Models/QDChargeItem.h"
#include "Libraries/QDSDK/Classes/Models/QDGlobalBrand.h"
#include "Libraries/QDSDK/Classes/Models/QDItemNavCat.h"
#include "Libraries/QDSDK/Classes/Models/QDItemSearch.h"
#include "Libraries/QDSDK/Classes/Models/QDItem.h"
#include "Libraries/QDSDK/Classes/Models/QDLogisticsTraceSearchResult.h"
#include "ModelsTestSupport.h"

using namespace models_test;

namespace {

// Empty subclass of ModelsTest, giving the detail tests their own suite name.
class DetailTest : public ModelsTest {};

TEST_F(DetailTest, TagsAndDetailRecord) {
    // itemTags mixes flag forms: only a lowercase "true" value counts, an empty regalo object is
    // still a tag, and the JSON key virtual fills the itemVirtual field.
    auto detail = QDModel::modelWithJSON<QDAuctionDetailItem>(json(R"({"itemNumId":"1","totalSoldQuantity":"30",
        "purchaseRule":{"isAllowShopCart":"true"},"user":{"user_id":"123456789012345","nick":"s"},
        "itemTags":{"virtual":{"value":"true"},"voucher":{"value":"TRUE"},"soldout":{"value":"false"},
                    "seckillWap":{"value":"true","params":{"a":1}},"regalo":{}},
        "delivery":{"deliveryFees":[{"title":"快递 10元"},{"title":"EMS 20元"},{"price":3},"x"]}})"));
    ASSERT_TRUE(detail->itemTags);
    auto& tags = *detail->itemTags;
    EXPECT_TRUE(tags.itemVirtual && tags.itemVirtual->isTrue());
    EXPECT_FALSE(tags.voucher->isTrue());
    EXPECT_FALSE(tags.soldout->isTrue());
    // regalo is present but empty, so it exists and isTrue is false; auction is absent, so it
    // stays null.
    EXPECT_FALSE(tags.regalo->isTrue());
    EXPECT_FALSE(tags.auction);
    ASSERT_TRUE(tags.seckillWap);
    EXPECT_TRUE(tags.seckillWap->isTrue());
    // params keeps the raw object given with the tag.
    EXPECT_EQ(tags.seckillWap->params["a"], Value(1));
    // A 15-digit user_id survives as its exact decimal string.
    EXPECT_EQ(detail->user->user_id->stringValue(), "123456789012345");
    EXPECT_EQ(detail->purchaseRule->isAllowShopCart, QDText("true"));
    // deliveryFeesString joins titles with "; " and skips both the entry that has only a price and
    // the non-object "x".
    EXPECT_EQ(detail->delivery->deliveryFeesString(), "快递 10元; EMS 20元");
    // No deliveryFees at all gives an empty string rather than null.
    EXPECT_EQ(QDModel::modelWithJSON<QDAuctionDeliveryItem>(json("{}"))->deliveryFeesString(), "");

    // The property name itemVirtual is accepted as a key too, besides virtual.
    auto byPropertyName = QDModel::modelWithJSON<QDAuctionTagGroup>(json(R"({"itemVirtual":{"value":"true"}})"));
    EXPECT_TRUE(byPropertyName->itemVirtual->isTrue());
}

TEST_F(DetailTest, DealRecords) {
    // foramtedSkuInfo breaks skuInfo at each ";" into separate lines; a missing skuInfo gives an
    // empty string.
    auto record = QDModel::modelWithJSON<QDSellRecordItem>(json(R"({"buyer":"b***r","skuInfo":"颜色:红;尺码:L"})"));
    EXPECT_EQ(record->foramtedSkuInfo(), "颜色:红\n尺码:L");
    EXPECT_EQ(QDModel::modelWithJSON<QDSellRecordItem>(json("{}"))->foramtedSkuInfo(), "");
}

TEST_F(DetailTest, SearchResultsAndCategories) {
    // An empty answer gives empty lists, not null ones.
    auto empty = QDModel::modelWithJSON<QDItemSearch>(json("{}"));
    EXPECT_TRUE(empty->items.empty());
    EXPECT_TRUE(empty->item_categories.empty());
    // items arrives wrapped as {"item": [...]} and is unwrapped into the list.
    auto search = QDModel::modelWithJSON<QDItemSearch>(json(R"({"items":{"item":[{"num_iid":1},{"num_iid":2}]},
        "item_categories":[{"category_id":"16","count":120}]})"));
    ASSERT_EQ(search->items.size(), 2u);
    EXPECT_EQ(search->items[1]->num_iid()->stringValue(), "2");
    ASSERT_EQ(search->item_categories.size(), 1u);

    // category_id and count accept a number or a numeric string, and the unknown key x is dropped.
    auto category = QDModel::modelWithJSON<QDItemCategory>(json(R"({"category_id":16,"count":"120","x":1})"));
    auto copy = roundTrip(Value(category)).objectAs<QDItemCategory>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->category_id, 16);
    EXPECT_EQ(copy->count, 120);
    // toDictionary exports exactly these two keys, in this order.
    EXPECT_EQ(category->toDictionary().allKeys(), (std::vector<std::string>{"category_id", "count"}));

    // is_parent given as "true" reads as a boolean true.
    auto cat = QDModel::modelWithJSON<QDItemCat>(json(R"({"cid":16,"parent_cid":0,"name":"女装","is_parent":"true"})"));
    EXPECT_TRUE(cat->is_parent);
    // objectAs still yields a QDItemCat, but its fields are back at their defaults.
    auto catCopy = roundTrip(Value(cat)).objectAs<QDItemCat>();
    ASSERT_TRUE(catCopy);
    EXPECT_EQ(catCopy->cid, 0u);  // nothing is archived
    EXPECT_FALSE(catCopy->name);

    // The search result archives its items, so the copy keeps both of them and their ids.
    auto searchCopy = roundTrip(Value(search)).objectAs<QDItemSearch>();
    ASSERT_TRUE(searchCopy);
    ASSERT_EQ(searchCopy->items.size(), 2u);
    EXPECT_EQ(searchCopy->items[0]->num_iid()->stringValue(), "1");

    auto nav = QDModel::modelWithJSON<QDItemNavCat>(json(R"({"categoryId":"50010850","name":"连衣裙","auctionCount":3456})"));
    EXPECT_EQ(nav->auctionCount, 3456);
    // leaf is a text field, so "false" is kept as the string rather than turned into a flag.
    auto browser = QDModel::modelWithJSON<QDCategoryDTOItem>(json(R"({"catId":"1","leaf":"false","num":"12"})"));
    EXPECT_EQ(browser->leaf, QDText("false"));
}

TEST_F(DetailTest, VozUpItems) {
    // faceValues may be missing, an object wrapping a faceValue array, a bare array, an empty
    // object or a wrapper holding a non-array; only real arrays yield entries.
    struct Case {
        const char* json;
        size_t faceValues;
    } cases[] = {
        {R"({"id":"c1","name":"移动"})", 0},
        {R"({"id":"c1","faceValues":{"faceValue":[{"faceName":"50元","faceVID":"v50"},{"faceName":"100元"}]}})", 2},
        {R"({"faceValues":[{"faceName":"30元"}]})", 1},
        {R"({"faceValues":{}})", 0},
        {R"({"faceValues":{"faceValue":"x"}})", 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(QDModel::modelWithJSON<QDChargeItem>(json(c.json))->faceValues.size(), c.faceValues) << c.json;
    auto charge = QDModel::modelWithJSON<QDChargeItem>(json(cases[1].json));
    // The JSON key id fills charge_id.
    EXPECT_EQ(charge->charge_id, QDText("c1"));
    EXPECT_EQ(charge->faceValues[0]->faceVID, QDText("v50"));

    // gameNeedZwAccount accepts only lowercase "true"; "TRUE", "1" and a missing key are all
    // false.
    for (const char* flag : {R"({"needZwAccount":"TRUE"})", R"({"needZwAccount":"1"})", R"({})"})
        EXPECT_FALSE(QDModel::modelWithJSON<QDGameQQEcard>(json(flag))->gameNeedZwAccount()) << flag;
    auto game = QDModel::modelWithJSON<QDGameQQEcard>(
        json(R"({"needZwAccount":"true","skuInfo":[{"name":"点卡","price":"10","skuId":"s1"}]})"));
    EXPECT_TRUE(game->gameNeedZwAccount());
    ASSERT_EQ(game->skuInfo.size(), 1u);
    // The keys id and name fill info_id and info_name.
    auto section = QDModel::modelWithJSON<QDGameSectionInfo>(json(R"({"id":"s1","name":"电信一区"})"));
    EXPECT_EQ(section->info_id, QDText("s1"));
    EXPECT_EQ(section->info_name, QDText("电信一区"));
}

TEST_F(DetailTest, BrandsAlbumsAndLoveItems) {
    // id fills nothing_id, and brandId keeps all twelve digits as a decimal.
    auto brand = QDModel::modelWithJSON<QDBrandInfo>(json(R"({"id":"77","brandId":"123456789012","status":1,
        "brandCreater":"某人"})"));
    EXPECT_EQ(brand->nothing_id->stringValue(), "77");
    EXPECT_EQ(brand->brandId->stringValue(), "123456789012");
    EXPECT_EQ(brand->brandCreater, QDText("某人"));
    // A numeric tagId still reads back as "5".
    auto tag = QDModel::modelWithJSON<QDGlobalBrand>(json(R"({"tagId":5,"tagChineseName":"美国"})"));
    EXPECT_EQ(tag->tagId->stringValue(), "5");
    // Tag ids given as "9" or as 10 both end up as integers.
    auto group = QDModel::modelWithJSON<QDLoveTagGroupItem>(
        json(R"({"groupName":"风格","groupId":"3","tags":[{"id":"9","name":"复古"},{"id":10}]})"));
    ASSERT_EQ(group->tags.size(), 2u);
    EXPECT_EQ(group->tags[0]->tagId, 9);
    EXPECT_EQ(group->tags[1]->tagId, 10);
    // anoymous as a number, isShared as "true" and picWidth as "640" are each converted to the
    // field's type.
    auto love = QDModel::modelWithJSON<QDLoveItem>(json(R"({"itemId":"1","anoymous":1,"isShared":"true","picWidth":"640"})"));
    EXPECT_EQ(love->anoymous, 1);
    EXPECT_TRUE(love->isShared);
    EXPECT_EQ(love->picWidth, 640);
    EXPECT_EQ(QDModel::modelWithJSON<QDAlbum>(json(R"({"catName":"裙","q":"裙子"})"))->q, QDText("裙子"));
}

TEST_F(DetailTest, TraceStepsWithoutTimeOrDescriptionAreDropped) {
    // A trace step is kept only when it has both status_time and status_desc. An empty string
    // still counts as present, and trace_list may be a bare array or wrapped under
    // transit_step_info.
    struct Case {
        const char* json;
        std::vector<std::string> descriptions;
    } cases[] = {
        {R"({"trace_list":[{"status_time":"1","status_desc":"揽收"},{"status_time":"2","status_desc":"签收"}]})",
         {"揽收", "签收"}},
        {R"({"trace_list":[{"status_desc":"无时间"},{"status_time":"2","status_desc":"签收"},{"status_time":"3"}]})",
         {"签收"}},
        {R"({"trace_list":[{"status_desc":"a"},{"status_time":"b"}]})", {}},
        {R"({"trace_list":{"transit_step_info":[{"status_time":"1","status_desc":"揽收"},{"status_time":"2"}]}})",
         {"揽收"}},
        {R"({"trace_list":[{"status_time":"","status_desc":""}]})", {""}},
        {R"({})", {}},
    };
    for (auto& c : cases) {
        auto trace = QDModel::modelWithJSON<QDLogisticsTraceSearchResult>(json(c.json));
        std::vector<std::string> descriptions;
        // Dereferencing status_desc relies on every kept step having one.
        for (auto& step : trace->trace_list()) descriptions.push_back(*step->status_desc);
        EXPECT_EQ(descriptions, c.descriptions) << c.json;
    }
    auto trace = QDModel::modelWithJSON<QDLogisticsTraceSearchResult>(
        json(R"({"out_sid":"SF100","company_name":"顺丰","tid":"123456789012","status":"SIGNED"})"));
    // tid keeps all twelve digits.
    EXPECT_EQ(trace->tid->stringValue(), "123456789012");
}

TEST_F(DetailTest, ShortCodesAndQRCodes) {
    // type takes a number, the strings "1" and "9" or 9.0, while the string "3" and an array read
    // as 0. overdue counts only for the string "true", not JSON true. item_status "0" and "1" are
    // valid, while "2" or a missing status are not.
    struct Case {
        const char* json;
        int32_t type;
        bool overdue;
        bool itemValid;
    } cases[] = {
        {R"({"type":2,"overdue":"true","item_status":"0"})", 2, true, true},
        {R"({"type":"1","overdue":true,"item_status":"1"})", 1, false, true},
        {R"({"type":"9","overdue":"TRUE","item_status":"2"})", 9, false, false},
        {R"({"type":"3"})", 0, false, false},
        {R"({"type":9.0})", 9, false, false},
        {R"({"type":[1]})", 0, false, false},
        {R"({})", 0, false, false},
    };
    for (auto& c : cases) {
        auto code = QDModel::modelWithJSON<QDQenCodeDetail>(json(c.json));
        EXPECT_EQ(code->qencodeType(), c.type) << c.json;
        EXPECT_EQ(code->isOverdue(), c.overdue) << c.json;
        EXPECT_EQ(code->isItemValid(), c.itemValid) << c.json;
    }
    auto qr = QDModel::modelWithJSON<QDQRCodeItem>(json(R"({"resultType":"url","targetUrl":"http://x","sellerId":12})"));
    // A numeric sellerId is stored as its text.
    EXPECT_EQ(qr->sellerId, QDText("12"));
}

TEST_F(DetailTest, HostileAnswersNeverCrash) {
    fillWithHostileAnswers<QDAuctionDetailItem>([](QDAuctionDetailItem& d) {
        // The body checks delivery first, since a hostile answer can leave it null.
        if (d.delivery) d.delivery->deliveryFeesString();
    });
    fillWithHostileAnswers<QDAuctionDeliveryItem>([](QDAuctionDeliveryItem& d) { d.deliveryFeesString(); });
    fillWithHostileAnswers<QDAuctionTagGroup>([](QDAuctionTagGroup&) {}, {"virtual"});
    fillWithHostileAnswers<QDSellRecordItem>([](QDSellRecordItem& r) { r.foramtedSkuInfo(); });
    fillWithHostileAnswers<QDChargeItem>([](QDChargeItem&) {}, {"id", "name"});
    fillWithHostileAnswers<QDLogisticsTraceSearchResult>([](QDLogisticsTraceSearchResult&) {});
    fillWithHostileAnswers<QDQenCodeDetail>([](QDQenCodeDetail& q) {
        q.qencodeType();
        q.isOverdue();
    });
    fillWithHostileAnswers<QDItemSearch>([](QDItemSearch&) {});
}

}  // namespace
