// The address request models against the loopback gateway: the three region levels,
// a city without districts, answers without their key, overlapping questions of one
// level, and the address requests with their parameters in order.
#include "AddressTestSupport.h"
#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDXScreens/Account/QDCreateAddressModel.h"
#include "Libraries/QDXScreens/Account/QDEditAddressModel.h"
#include "Platform/Network/HTTPEngine.h"
#include "Support/RunLoop/WaitUntil.h"

using namespace address_test;

namespace {

using Names = std::vector<std::string>;

// Fixture: the logged-in gateway of AddressGatewayTest plus one region model that reports to the
// shared recorder, so every load below can wait on and check the events it records.
class AddressModels : public AddressGatewayTest {
protected:
    // Built with the fixture, so each test starts from a fresh model whose three levels are empty.
    std::shared_ptr<QDRegionModel> regions = std::make_shared<QDRegionModel>();

    void SetUp() override {
        AddressGatewayTest::SetUp();
        // The base SetUp runs first, so the routes and the queued region answers exist before the
        // model can send anything.
        regions->addDelegate(events);
    }
};

// The business parameters of a gateway request's data in order, with their texts (the
// session the envelope adds left out).
std::vector<std::pair<std::string, std::string>> addressModelsEntries(const Value& data) {
    std::vector<std::pair<std::string, std::string>> out;
    // Data that is not a dictionary gives an empty list, the same as a request with no business
    // parameters.
    if (auto dictionary = data.dictionaryPtr())
        for (const auto& [key, value] : *dictionary)
            if (key != "sid") out.emplace_back(key, value.description());
    return out;
}

}  // namespace

TEST_F(AddressModels, EachLevelEmptiesItselfAndTheLevelsBelowAndFillsFromItsAnswer) {
    // load runs the call and waits for its end. The provinces come from the answer queued in
    // serveRegions, 浙江 then 广东.
    ASSERT_TRUE(load([&] { regions->getAllProvince(); }));
    EXPECT_EQ(regions->type(), QDRegionModel::kTypeProvince);
    ASSERT_EQ(sentTo(kProvinceMethod).size(), 1u);
    // getAllProvince sends nothing but the envelope's session.
    EXPECT_TRUE(addressModelsEntries(sentTo(kProvinceMethod)[0]).empty());  // no business parameters
    EXPECT_EQ(names(regions->provinceArray()), (Names{"浙江", "广东"}));
    // Entries stay as the gateway's dictionaries, so the code can be read back by key.
    EXPECT_EQ(regions->provinceArray()[1]["divisionCode"], Value("440000"));
    EXPECT_TRUE(regions->cityArray().empty());

    ASSERT_TRUE(load([&] { regions->getCityWithDivisionCode("330000"); }));
    EXPECT_EQ(regions->type(), QDRegionModel::kTypeCity);
    EXPECT_EQ(names(regions->cityArray()), (Names{"杭州", "宁波"}));
    ASSERT_TRUE(load([&] { regions->getDistrictWithDivisionCode("330100"); }));
    EXPECT_EQ(regions->type(), QDRegionModel::kTypeDistrict);
    EXPECT_EQ(names(regions->districtArray()), (Names{"上城区", "西湖区"}));
    // Each lower level asks the child method with its parent's code: first 330000, then 330100.
    EXPECT_EQ(childCodesAsked(), (Names{"330000", "330100"}));
    EXPECT_EQ(addressModelsEntries(sentTo(kChildMethod)[0]), (std::vector<std::pair<std::string, std::string>>{
                                                                 {"divisionCode", "330000"}}));

    // Asking for cities empties cities and districts at once; provinces stay.
    auto gate = holdChildren("440000", childAnswer({{"440100", "广州"}}));
    // The held answer for 440000 replaces the queued one. The clearing happens inside the call, so
    // the checks below run while the request is still held.
    regions->getCityWithDivisionCode("440000");
    EXPECT_TRUE(regions->cityArray().empty());
    EXPECT_TRUE(regions->districtArray().empty());
    EXPECT_EQ(regions->provinceArray().size(), 2u);
    // Opening the gate lets the answer through, and runUntil drives the loop until the cities
    // fill.
    gate->open();
    ASSERT_TRUE(runUntil([&] { return !regions->cityArray().empty(); }));
    EXPECT_EQ(names(regions->cityArray()), (Names{"广州"}));

    // Asking for provinces empties all three until the new answers come.
    auto provinces = serveHeld(kProvinceMethod, regionAnswer("province", {{"110000", "北京"}}));
    regions->getAllProvince();
    // All three levels are cleared in the call itself, before the held province answer is
    // released.
    EXPECT_TRUE(regions->provinceArray().empty() && regions->cityArray().empty() && regions->districtArray().empty());
    provinces->open();
    ASSERT_TRUE(runUntil([&] { return !regions->provinceArray().empty(); }));
    EXPECT_EQ(names(regions->provinceArray()), (Names{"北京"}));
    // The new provinces do not bring cities back; the answer fills only its own level.
    EXPECT_TRUE(regions->cityArray().empty());
}

TEST_F(AddressModels, ACityWithoutDistrictsFailsWithItsCodeAndLeavesTheDistrictsEmpty) {
    // Districts are filled first, so that their emptying can be seen.
    ASSERT_TRUE(load([&] { regions->getDistrictWithDivisionCode("330100"); }));
    ASSERT_EQ(regions->districtArray().size(), 2u);
    // The support routes answer 441900 (东莞) with a NO_CHILDDIVISION refusal. load still succeeds
    // because the call ends, with an error.
    ASSERT_TRUE(load([&] { regions->getDistrictWithDivisionCode("441900"); }));
    EXPECT_TRUE(regions->districtArray().empty());
    // Exactly one error: the successful load before it reported none.
    ASSERT_EQ(events->errors.size(), 1u);
    auto error = std::dynamic_pointer_cast<QDErrorResponse>(events->errors[0]);
    ASSERT_TRUE(error);
    // The cast shows the error is the gateway's refusal object, and its code matches the model's
    // constant.
    EXPECT_EQ(error->code(), QDRegionModel::kNoChildDivisionCode);
}

TEST_F(AddressModels, AnAnswerWithoutItsKeyAppendsNothing) {
    struct Case {
        const char* what;
        std::string answer;
    };
    // Three answers without a usable childDivision list: an empty object, the province key, and a
    // dictionary where a list belongs.
    for (const Case& c : {Case{"no key", gatewayAnswer("{}")},
                          Case{"the other level's key", regionAnswer("province", {{"330100", "杭州"}})},
                          Case{"not a list", gatewayAnswer(R"({"childDivision":{"divisionName":"杭州"}})")}}) {
        SCOPED_TRACE(c.what);
        // Each answer is queued for one request, so each pass sends exactly once.
        serveChildren("330000", c.answer);
        ASSERT_TRUE(load([&] { regions->getCityWithDivisionCode("330000"); }));
        // The model still ends with finish, not an error, and appends nothing.
        EXPECT_EQ(events->log.back(), "finish");
        EXPECT_TRUE(regions->cityArray().empty());
    }
}

TEST_F(AddressModels, OnlyTheLatestQuestionOfALevelIsAnswered) {
    // Two provinces chosen one after the other: whatever order their cities come back
    // in, only the second province's cities are kept, and the delegates hear of them once.
    for (bool secondFirst : {false, true}) {
        SCOPED_TRACE(secondFirst ? "second answer first" : "first answer first");
        auto zhejiang = holdChildren("330000", childAnswer({{"330100", "杭州"}, {"330200", "宁波"}}));
        auto guangdong = holdChildren("440000", childAnswer({{"440100", "广州"}, {"441900", "东莞"}}));
        // Baselines are taken on each pass, because the first pass's requests and finishes remain
        // on the server and in the recorder.
        const size_t sent = server.requestCount();
        const size_t finishes = events->count("finish");
        regions->getCityWithDivisionCode("330000");
        // Waiting for the first request to reach the server before asking again puts both on the
        // wire in a known order.
        ASSERT_TRUE(runUntil([&] { return server.requestCount() == sent + 1; }));
        regions->getCityWithDivisionCode("440000");
        ASSERT_TRUE(runUntil([&] { return server.requestCount() == sent + 2; }));
        for (auto& gate : secondFirst ? std::vector{guangdong, zhejiang} : std::vector{zhejiang, guangdong}) {
            gate->open();
            // Running idle after each gate makes the model handle one answer before the next is
            // released.
            main->runUntilIdle();
        }
        ASSERT_TRUE(runUntil([&] { return events->count("finish") == finishes + 1; }));
        // Gives a stray answer time to show up, as a second finish or as changed cities.
        letTimePass();
        EXPECT_EQ(names(regions->cityArray()), (Names{"广州", "东莞"}));
        EXPECT_EQ(events->count("finish"), finishes + 1);
    }

    // A question for new cities drops the districts still on their way for the old city.
    auto districts = holdChildren("330100", childAnswer({{"330106", "西湖区"}}));
    const size_t sent = server.requestCount();
    // The district answer for 杭州 is held while a full city load runs past it.
    regions->getDistrictWithDivisionCode("330100");
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == sent + 1; }));
    ASSERT_TRUE(load([&] { regions->getCityWithDivisionCode("330000"); }));
    districts->open();
    // The late answer heard (a transfer counts until its end is handed to the main loop).
    ASSERT_TRUE(test_support::waitUntil("the late districts answer heard",
                                        [] { return HTTPEngine::shared().activeTransferCount() == 0; }));
    letTimePass();
    // The districts stay empty, so the answer for the old city was dropped.
    EXPECT_TRUE(regions->districtArray().empty());
}

TEST_F(AddressModels, AddressRequestsSendTheirParametersInOrder) {
    auto create = std::make_shared<QDCreateAddressModel>();
    auto edit = std::make_shared<QDEditAddressModel>();
    // Both models report to the same recorder, so load can wait on either.
    create->addDelegate(events);
    edit->addDelegate(events);
    using Entries = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* method;
        std::function<void()> call;
        Entries sent;
    };
    // Each case gives the call, its method and the exact entries in order. Empty strings and
    // nullopt both go out as "", and edit adds deliverId after the create fields.
    const Case cases[] = {
        {QDCreateAddressModel::kMethod,
         [&] { create->creatAddressWithNameMobilePostDivisionCodeAddressDetail("张三", "13800000000", "310000", "330106", "文三路 1 号"); },
         {{"fullName", "张三"}, {"mobile", "13800000000"}, {"post", "310000"}, {"divisionCode", "330106"},
          {"addressDetail", "文三路 1 号"}}},
        {QDCreateAddressModel::kMethod,
         [&] { create->creatAddressWithNameMobilePostDivisionCodeAddressDetail("", std::nullopt, "", std::nullopt, ""); },
         {{"fullName", ""}, {"mobile", ""}, {"post", ""}, {"divisionCode", ""}, {"addressDetail", ""}}},
        {QDEditAddressModel::kEditMethod,
         [&] {
             edit->editAddressWithNameMobilePostDivisionCodeAddressDetailDeliverId("李四", "139", "100000", "441900",
                                                                                    "东城路", "88");
         },
         {{"fullName", "李四"}, {"mobile", "139"}, {"post", "100000"}, {"divisionCode", "441900"},
          {"addressDetail", "东城路"}, {"deliverId", "88"}}},
        {QDEditAddressModel::kEditStatusMethod, [&] { edit->editAddressStatusWithDeliverId("88"); }, {{"deliverId", "88"}}},
        {QDEditAddressModel::kDeleteMethod, [&] { edit->deleteAddressWithDeliverId(std::nullopt); }, {{"deliverId", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // One answer per case; its body has no key the models read.
        serveInTurn(c.method, {gatewayAnswer(R"({"ignored":true})")});
        // The count is taken per case because both create cases share a method.
        const size_t before = sentTo(c.method).size();
        ASSERT_TRUE(load(c.call));
        EXPECT_EQ(events->log.back(), "finish");
        ASSERT_EQ(sentTo(c.method).size(), before + 1);
        EXPECT_EQ(addressModelsEntries(sentTo(c.method).back()), c.sent);
    }

    // A call while one runs sends a second request; both answers reach the delegates.
    auto gate = serveHeld(QDEditAddressModel::kDeleteMethod, gatewayAnswer("{}"));
    const size_t ends = events->ends();
    // Both deletes are sent before the gate opens, so the second starts while the first is still
    // waiting.
    edit->deleteAddressWithDeliverId("1");
    edit->deleteAddressWithDeliverId("2");
    gate->open();
    // Waits for two more ends, one for each request.
    ASSERT_TRUE(runUntil([&] { return events->ends() == ends + 2; }));
    const auto deletes = sentTo(QDEditAddressModel::kDeleteMethod);
    ASSERT_GE(deletes.size(), 2u);
    std::vector<std::string> ids{deletes[deletes.size() - 2]["deliverId"].stringValue(),
                                 deletes.back()["deliverId"].stringValue()};
    // The two ids are sorted because the server may receive the requests in either order.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (Names{"1", "2"}));
}
