// The cart, address and order models against a loopback gateway, local removal and
// the cart helper.
#include "Libraries/QDSDK/Classes/QDSDKTestSupport.h"

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDSDK/Classes/QDQueueModel.h"
#include "Libraries/QDXScreens/Cart/QDAddressModel.h"
#include "Libraries/QDXScreens/Cart/QDBuildCartOrderModel.h"
#include "Libraries/QDXScreens/Cart/QDCartChangeModels.h"
#include "Libraries/QDXScreens/Cart/QDCartHelper.h"
#include "Libraries/QDXScreens/Cart/QDCartModel.h"
#include "Libraries/QDXScreens/Cart/QDCreateCartOrderModel.h"
#include "Platform/Runtime/JSON.h"
#include "Support/Runtime/TestJSON.h"

using namespace qdsdk_test;

namespace {

using test_support::json;

// The action delegate of the change models: records what reached it.
class CartScreen : public NSObject {
    QD_CLASS(CartScreen, NSObject)
public:
    // Requests handed to didFinish: and didFail:, in arrival order, so a test can check which
    // selector fired and inspect the request it got.
    std::vector<std::shared_ptr<VOXRequest>> finished, failed;
    void didFinish(std::shared_ptr<VOXRequest> r) { finished.push_back(r); }
    void didFail(std::shared_ptr<VOXRequest> r) { failed.push_back(r); }
};

// Logs each delegate event as "finish" or "fail" in order. It runs onEvent right after logging, so
// a test can read the model's state at the moment delegates are told.
struct Watcher : ModelDelegate {
    std::vector<std::string> log;
    std::function<void()> onEvent;
    void modelDidFinishLoad(const std::shared_ptr<Model>&) override {
        log.push_back("finish");
        if (onEvent) onEvent();
    }
    void modelDidFailLoadWithError(const std::shared_ptr<Model>&, const std::shared_ptr<NSError>&) override {
        log.push_back("fail");
        if (onEvent) onEvent();
    }
};

// Builds the JSON of one cart entry with every value as a string. For example, cartEntry("1", "2",
// "100") gives quantity "2", promPrice and oldPrice "100", cartId "1", itemId "100" and skuId "".
std::string cartEntry(const std::string& cartId, const std::string& quantity, const std::string& prom,
                      const std::string& itemId = "100", const std::string& skuId = "") {
    return R"({"cartItemDisplayPart":{"quantity":")" + quantity + R"(","promPrice":")" + prom +
           R"("},"cartItemHiddenPart":{"cartId":")" + cartId + R"(","itemId":")" + itemId + R"(","skuId":")" + skuId +
           R"(","oldPrice":")" + prom + R"("}})";
}

// Wraps entries in one seller group with a fixed cartConfig. A comma goes only between entries, so
// group({}) yields "cartList":[], a group with no entries.
std::string group(const std::vector<std::string>& entries) {
    std::string out = R"({"cartConfig":{"type":"0","id":"1","name":"s"},"cartList":[)";
    for (size_t i = 0; i < entries.size(); ++i) out += (i ? "," : "") + entries[i];
    return out + "]}";
}

// Fixture that points the models at the loopback server's /rest/api3.do route and hands the change
// models a shared CartScreen.
class CartGateway : public LoopbackServiceTest {
protected:
    std::shared_ptr<CartScreen> screen = std::make_shared<CartScreen>();

    // Serves data inside the gateway envelope: answer("{}", "FAIL_SYS::busy") replies
    // {"ret":["FAIL_SYS::busy"],"data":{}}. The route is replaced, so every later request gets
    // this body until the next call. A gate holds each reply until it is opened.
    void answer(const std::string& data, const std::string& ret = "SUCCESS::ok",
                std::shared_ptr<TestGate> gate = nullptr) {
        std::string body = R"({"ret":[")" + ret + R"("],"data":)" + data + "}";
        // Body and gate are captured by value because the route outlives this call.
        server.route("/rest/api3.do", [body, gate](const TestHTTPRequest&) {
            auto a = TestHTTPResponse::json(body);
            if (gate) a.waitFor(gate);
            return a;
        });
    }

    template <class M>
    void watch(M& model) {
        // Wires all three action hooks; the selector strings must match the names registered with
        // QD_REGISTER_CLASS.
        model.setActionDelegate(screen);
        model.setActionFinishedSelector("didFinish:");
        model.setActionFailedSelector("didFail:");
    }

    // The JSON "data" parameter of the n-th request.
    Value sentData(size_t n) { return json(server.requests().at(n).queryItem("data")); }
    // Reads a query item of the n-th recorded request; at() throws when fewer requests were
    // recorded.
    std::string sent(size_t n, const std::string& name) { return server.requests().at(n).queryItem(name); }

    // Fails when the request is null, so a model that sent nothing can't pass as finished.
    bool waitIdle(const std::shared_ptr<KAPIRequest>& request) {
        return runUntil([&] { return request && !request->isRunning(); });
    }

    // Loads a fresh cart whose answer puts the given JSON arrays under CartList.validList and
    // CartList.invalidList, and expects the load to end.
    std::shared_ptr<QDCartModel> loadedCart(const std::string& valid, const std::string& invalid) {
        auto cart = std::make_shared<QDCartModel>();
        answer(R"({"CartList":{"validList":)" + valid + R"(,"invalidList":)" + invalid + "}}");
        cart->loadMore(0, false);
        EXPECT_TRUE(waitIdle(cart->request()));
        return cart;
    }
};

}  // namespace

// Binds the selector names used by watch() to the member functions, so the models can call them by
// name.
QD_REGISTER_CLASS(CartScreen, b) {
    b.selector("didFinish:", &CartScreen::didFinish);
    b.selector("didFail:", &CartScreen::didFail);
}

TEST_F(CartGateway, CartListReadsBothListsWithVersionTwo) {
    // One valid group with entries 1 and 2, and one invalid group with entry 3.
    auto cart = loadedCart("[" + group({cartEntry("1", "2", "100"), cartEntry("2", "1", "50")}) + "]",
                           "[" + group({cartEntry("3", "1", "10")}) + "]");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(sent(0, "api"), QDCartModel::kMethod);
    EXPECT_EQ(sent(0, "v"), "2.0");
    // The cart list request carries an empty data dictionary.
    EXPECT_EQ(sentData(0).dictionaryPtr()->size(), 0u);
    ASSERT_EQ(cart->validCartItemList.size(), 1u);
    EXPECT_EQ(cart->validCartItemList[0]->items.size(), 2u);
    ASSERT_EQ(cart->invalidCartItemList.size(), 1u);
    EXPECT_TRUE(cart->isLoaded());

    // Missing CartList, missing lists, and a validList that is a string instead of an array must
    // all leave both lists empty rather than fail.
    for (const char* data : {R"({})", R"({"CartList":{}})", R"({"CartList":{"validList":"x"}})"}) {
        auto empty = std::make_shared<QDCartModel>();
        answer(data);
        empty->loadMore(0, false);
        ASSERT_TRUE(waitIdle(empty->request()));
        EXPECT_TRUE(empty->validCartItemList.empty()) << data;
        EXPECT_TRUE(empty->invalidCartItemList.empty()) << data;
    }

    // A failed reload leaves both lists released.
    auto watcher = std::make_shared<Watcher>();
    cart->addDelegate(watcher);
    // A failure envelope on a cart that was loaded before; the lists must be emptied, not kept
    // from the earlier load.
    answer("{}", "FAIL_SYS::busy");
    cart->loadMore(0, false);
    ASSERT_TRUE(waitIdle(cart->request()));
    EXPECT_EQ(watcher->log, std::vector<std::string>{"fail"});
    EXPECT_TRUE(cart->validCartItemList.empty());
    EXPECT_TRUE(cart->invalidCartItemList.empty());
}

TEST_F(CartGateway, ChangeModelsSendTheirParameters) {
    // Entry with cartId "77" and itemId "123456789012", used by the update and move cases.
    auto entry = QDModel::modelWithJSON<NewCartItem>(json(cartEntry("77", "1", "100", "123456789012")));
    // Each case sends one request and lists the data pairs expected in their sent order, without
    // sid.
    struct Case {
        std::string name;
        std::function<std::shared_ptr<KAPIRequest>(CartGateway&)> send;
        std::string method;
        std::vector<std::pair<std::string, std::string>> data;
    };
    std::vector<Case> cases = {
        {"add with sku",
         [](CartGateway&) {
             auto m = std::make_shared<QDAuctionAddCartModel>();
             // Add with a string SKU sends skuId after the fixed itemNumId, quantity "1" and from
             // fields.
             m->addCartItemItemSKU("42", Value("s9"));
             return m->request();
         },
         "com.quenda.kapi.cart.addCart",
         {{"itemNumId", "42"}, {"quantity", "1"}, {"from", "wap_iphone"}, {"skuId", "s9"}}},
        {"add without sku",
         [](CartGateway&) {
             auto m = std::make_shared<QDAuctionAddCartModel>();
             // An empty SKU string leaves skuId out of the request entirely.
             m->addCartItemItemSKU("42", Value(""));
             return m->request();
         },
         "com.quenda.kapi.cart.addCart",
         {{"itemNumId", "42"}, {"quantity", "1"}, {"from", "wap_iphone"}}},
        {"add with a number as sku",
         [](CartGateway&) {
             auto m = std::make_shared<QDAuctionAddCartModel>();
             // A number as SKU is left out as well; only a non-empty string reaches skuId.
             m->addCartItemItemSKU("42", Value(int64_t(5)));
             return m->request();
         },
         "com.quenda.kapi.cart.addCart",
         {{"itemNumId", "42"}, {"quantity", "1"}, {"from", "wap_iphone"}}},
        {"delete",
         [](CartGateway&) {
             auto m = std::make_shared<QDCartDeleteItemModel>();
             // Ids are joined with commas into a single cartId value.
             m->deleteItems({"11", "12"});
             return m->request();
         },
         "com.quenda.kapi.cart.deleteCart",
         {{"cartId", "11,12"}}},
        {"update",
         [entry](CartGateway&) {
             auto m = std::make_shared<QDCartUpdateItemModel>();
             // The update sends the entry's cartId and itemId plus the new quantity as a string.
             m->updateItemQuantity(entry, 4);
             return m->request();
         },
         "com.quenda.kapi.cart.updateCartCount",
         {{"cartId", "77"}, {"itemNumId", "123456789012"}, {"quantity", "4"}}},
        {"move",
         [entry](CartGateway&) {
             auto m = std::make_shared<QDCartMoveFavoriteModel>();
             m->moveCartItemToFavorite(entry);
             return m->request();
         },
         "com.quenda.kapi.cart.addFavor",
         {{"cartId", "77"}, {"itemNumId", "123456789012"}}},
    };
    // One success answer serves every case, since each case sends exactly one request.
    answer("{}");
    for (size_t i = 0; i < cases.size(); ++i) {
        auto& c = cases[i];
        auto request = c.send(*this);
        ASSERT_TRUE(request) << c.name;
        // Case i is the (i+1)-th request, so the count marks its arrival.
        ASSERT_TRUE(runUntil([&] { return server.requests().size() == i + 1; })) << c.name;
        EXPECT_EQ(sent(i, "api"), c.method) << c.name;
        EXPECT_EQ(sent(i, "v"), "*") << c.name;
        Value data = sentData(i);
        std::vector<std::pair<std::string, std::string>> got;
        // Compared as ordered pairs, so the order of keys in the sent dictionary matters as well
        // as their values.
        for (auto& [k, v] : *data.dictionaryPtr())
            if (k != "sid") got.emplace_back(k, v.stringValue());
        EXPECT_EQ(got, c.data) << c.name;
        // The request object keeps the same data it sent.
        for (auto& [k, v] : c.data) EXPECT_EQ(request->data().get(k).stringValue(), v) << c.name;
    }
}

TEST_F(CartGateway, NothingIsSentForZeroQuantityNilEntryOrABusyModel) {
    auto entry = QDModel::modelWithJSON<NewCartItem>(json(cartEntry("77", "1", "100")));
    auto update = std::make_shared<QDCartUpdateItemModel>();
    // A quantity of 0 sends nothing, so request() stays null.
    update->updateItemQuantity(entry, 0);
    EXPECT_FALSE(update->request());
    auto move = std::make_shared<QDCartMoveFavoriteModel>();
    move->moveCartItemToFavorite(nullptr);
    EXPECT_FALSE(move->request());

    auto gate = std::make_shared<TestGate>();
    // The next reply is held, which keeps the first update running.
    answer("{}", "SUCCESS::ok", gate);
    update->updateItemQuantity(entry, 2);
    auto first = update->request();
    update->updateItemQuantity(entry, 3);  // dropped: the first still runs
    // A second update while one runs returns the running request and sends nothing new; only
    // quantity "2" reaches the server.
    EXPECT_EQ(update->request(), first);
    ASSERT_TRUE(runUntil([&] { return server.requests().size() == 1; }));
    gate->open();
    ASSERT_TRUE(waitIdle(first));
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(sentData(0)["quantity"].stringValue(), "2");
}

TEST_F(CartGateway, CartErrorsReachTheFailedSelector) {
    struct Case {
        std::string ret, msg;
    } cases[] = {{"FAIL_BIZ::CART_ITEM_QUANTITY_LACK", "CART_ITEM_QUANTITY_LACK"},
                 {"FAIL_BIZ::ALREADY_COLLECTION", "ALREADY_COLLECTION"}};
    auto entry = QDModel::modelWithJSON<NewCartItem>(json(cartEntry("5", "1", "100", "9")));
    for (auto& c : cases) {
        // Cleared per case so each case counts only its own failure.
        screen->failed.clear();
        answer("{}", c.ret);
        auto move = std::make_shared<QDCartMoveFavoriteModel>();
        watch(*move);
        move->moveCartItemToFavorite(entry);
        ASSERT_TRUE(waitIdle(move->request()));
        ASSERT_EQ(screen->failed.size(), 1u) << c.ret;
        // The failed selector gets the request, and the request still carries its data.
        auto request = std::dynamic_pointer_cast<KAPIRequest>(screen->failed[0]);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->responseError()->msg(), c.msg);
        EXPECT_EQ(request->data().get("cartId").stringValue(), "5");
        EXPECT_EQ(request->data().get("itemNumId").stringValue(), "9");
    }
    // A success envelope sends the add to the finished selector instead.
    answer("{}");
    auto add = std::make_shared<QDAuctionAddCartModel>();
    watch(*add);
    add->addCartItemItemSKU("8", Value("sku-1"));
    ASSERT_TRUE(waitIdle(add->request()));
    ASSERT_EQ(screen->finished.size(), 1u);
    auto request = std::dynamic_pointer_cast<KAPIRequest>(screen->finished[0]);
    EXPECT_EQ(request->data().get("skuId").stringValue(), "sku-1");
}

TEST_F(CartGateway, LocalRemovalDropsEmptiedGroups) {
    auto cart = loadedCart("[" + group({cartEntry("1", "1", "100")}) + "," +
                               group({cartEntry("2", "1", "100"), cartEntry("3", "1", "100")}) + "]",
                           "[" + group({cartEntry("4", "1", "100")}) + "]");
    // Builds an entry that has only a cartId, which shows that local removal matches on cartId
    // alone.
    auto byId = [](const std::string& id) {
        auto e = QDModel::model<NewCartItem>();
        e->cartId = id;
        return e;
    };
    cart->deleteItem(byId("9"));  // unknown: nothing changes
    EXPECT_EQ(cart->validCartItemList.size(), 2u);
    EXPECT_EQ(cart->invalidCartItemList.size(), 1u);
    // Removing entry 2 from the second group leaves entry 3 and keeps both groups.
    cart->deleteItem(byId("2"));
    ASSERT_EQ(cart->validCartItemList.size(), 2u);
    ASSERT_EQ(cart->validCartItemList[1]->items.size(), 1u);
    EXPECT_EQ(cart->validCartItemList[1]->items[0]->cartId, "3");
    // Entry 1 was the only one in the first group, so the emptied group is dropped.
    cart->deleteItem(byId("1"));
    ASSERT_EQ(cart->validCartItemList.size(), 1u);
    // Removal also searches the invalid list; emptying its only group empties that list and leaves
    // the valid list alone.
    cart->deleteItem(byId("4"));
    EXPECT_TRUE(cart->invalidCartItemList.empty());
    EXPECT_EQ(cart->validCartItemList.size(), 1u);
}

TEST_F(CartGateway, HelperCountsSelectsAndBuffers) {
    // Valid groups hold {cart 1: qty 2, price 2500, sku s1}, {cart 2: qty 1, price 300, no sku}
    // and an empty group. The invalid group holds {cart 3: qty 4, sku s3}.
    auto cart = loadedCart("[" + group({cartEntry("1", "2", "2500", "100", "s1")}) + "," +
                               group({cartEntry("2", "1", "300", "200")}) + "," + group({}) + "]",
                           "[" + group({cartEntry("3", "4", "10", "300", "s3")}) + "]");
    auto helper = QDCartHelper::initWithCartModel(cart);
    // Counts sum quantities (2 + 1) for items but count entries for SKUs; the invalid list gives 1
    // SKU and 4 items.
    EXPECT_EQ(helper->countOfAllItems(), 3);
    EXPECT_EQ(helper->countOfValidSkus(), 2);
    EXPECT_EQ(helper->countOfAllInvalidSkus(), 1);
    EXPECT_EQ(helper->countOfAllInvalidItems(), 4);
    EXPECT_FALSE(helper->isAllSelected());
    // Nothing is selected yet, so the total is zero, shown with two decimals.
    EXPECT_EQ(helper->currentTotalAmoutOfSelectedItems(), "0.00");

    auto& first = cart->validCartItemList[0]->items[0];
    helper->selectItem(first);
    // Selecting the same entry twice keeps one selection, whose quantity of 2 is the selected
    // count.
    helper->selectItem(first);
    EXPECT_EQ(helper->selectedItems().size(), 1u);
    EXPECT_EQ(helper->countOfSelectedItems(), 2);
    EXPECT_TRUE(helper->isSellerSelectedAtIndex(0));
    EXPECT_FALSE(helper->isSellerSelectedAtIndex(1));
    // Group 2 has no entries, so it counts as selected. Index 3 is past the end and -1 is
    // negative; both give false.
    EXPECT_TRUE(helper->isSellerSelectedAtIndex(2));  // a group without entries
    EXPECT_FALSE(helper->isSellerSelectedAtIndex(3));
    EXPECT_FALSE(helper->isSellerSelectedAtIndex(-1));
    // An out-of-range index changes nothing.
    helper->setSellerdAtIndexSelect(3, true);
    EXPECT_EQ(helper->selectedItems().size(), 1u);
    helper->setSellerdAtIndexSelect(1, true);
    EXPECT_TRUE(helper->isAllSelected());
    // The two selected entries' price strings, 2500 and 300, sum to 2800, which shows as "28.00".
    EXPECT_EQ(helper->currentTotalAmoutOfSelectedItems(), "28.00");  // 2 × 12.50 + 1 × 3.00
    helper->unselectAllItems();
    EXPECT_TRUE(helper->selectedItems().empty());
    helper->selectAllItems();
    // Selecting all picks only the two valid entries; the invalid one and the empty group add
    // none.
    EXPECT_EQ(helper->selectedItems().size(), 2u);
    helper->clearData();
    EXPECT_TRUE(helper->selectedItems().empty());

    // SKU buffer.
    helper->addSku("");
    helper->addSku("s-new");
    helper->addSku("s-new");
    EXPECT_EQ(helper->skuBuffer(), std::vector<std::string>{"s-new"});
    // The buffer adds to the count: 2 valid entries + 1 buffered SKU = 3.
    EXPECT_EQ(helper->countOfValidSkus(), 3);
    EXPECT_TRUE(helper->hasSKU("s-new"));
    EXPECT_TRUE(helper->hasSKU("s3"));  // invalid entries count too
    EXPECT_FALSE(helper->hasSKU("s-x"));
    // Item ids match whole strings only, so "20" does not match "200".
    EXPECT_TRUE(helper->hasItemWithItemId("200"));
    EXPECT_FALSE(helper->hasItemWithItemId("20"));
    helper->addSku("999");

    // A load that lists the new SKU: the buffer forgets it and the badge counts it once.
    auto reloaded = loadedCart("[" + group({cartEntry("1", "2", "2500", "100", "s1"),
                                            cartEntry("5", "1", "100", "400", "s-new")}) + "]",
                               "[]");
    auto helper2 = QDCartHelper::initWithCartModel(reloaded);
    // "s-new" is a SKU in the reloaded cart and "400" is an item id there, so clearSkuBuffer drops
    // both and keeps only "999".
    helper2->addSku("s-new");
    helper2->addSku("999");
    helper2->addSku("400");
    helper2->clearSkuBuffer();
    EXPECT_EQ(helper2->skuBuffer(), std::vector<std::string>{"999"});
    // 2 loaded entries + the buffered "999" = 3, so s-new is counted once.
    EXPECT_EQ(helper2->countOfValidSkus(), 3);

    // Deleting through the helper unselects and removes.
    helper2->selectAllItems();
    // The helper drops the entry from its selection and from the cart's group.
    helper2->deleteItem(reloaded->validCartItemList[0]->items[0]);
    EXPECT_EQ(helper2->selectedItems().size(), 1u);
    EXPECT_EQ(reloaded->validCartItemList[0]->items.size(), 1u);
}

TEST_F(CartGateway, HugeQuantitiesDoNotOverflowTheCounts) {
    // Two entries of 2147483647 each: the counts are expected to stay at 2147483647 rather than
    // wrap.
    auto cart = loadedCart("[" + group({cartEntry("1", "2147483647", "1"), cartEntry("2", "2147483647", "1")}) + "]",
                           "[]");
    auto helper = QDCartHelper::initWithCartModel(cart);
    helper->selectAllItems();
    EXPECT_EQ(helper->countOfAllItems(), 2147483647);
    EXPECT_EQ(helper->countOfSelectedItems(), 2147483647);
}

TEST_F(CartGateway, EmptyCartIsAllSelected) {
    // A cart that never loaded has no groups, so "all selected" holds with nothing to select.
    auto helper = QDCartHelper::initWithCartModel(std::make_shared<QDCartModel>());
    EXPECT_TRUE(helper->isAllSelected());
    EXPECT_EQ(helper->currentTotalAmoutOfSelectedItems(), "0.00");
    EXPECT_EQ(helper->countOfValidSkus(), 0);
    // With no invalid entries, nothing is sent and no delete model is made.
    helper->clearInvalidItems();
    EXPECT_FALSE(helper->deleteModel());
}

TEST_F(CartGateway, ClearInvalidItemsSendsOneDeletionAndReportsItsFailure) {
    // No valid groups; invalid entries 21, 22 and 23 spread over two groups.
    auto cart = loadedCart("[]", "[" + group({cartEntry("21", "1", "1")}) + "," +
                                     group({cartEntry("22", "1", "1"), cartEntry("23", "1", "1")}) + "]");
    auto helper = QDCartHelper::initWithCartModel(cart);
    std::vector<std::shared_ptr<VOXRequest>> failures;
    helper->setInvalidItemsDeletionFailedHandler([&](auto r) { failures.push_back(r); });
    answer("{}", "FAIL_BIZ::DELETE_FAILED");
    helper->clearInvalidItems();
    // The invalid list is emptied locally before the delete answer arrives.
    EXPECT_TRUE(cart->invalidCartItemList.empty());  // at once
    ASSERT_TRUE(helper->deleteModel());
    ASSERT_TRUE(waitIdle(helper->deleteModel()->request()));
    // Request 0 was the cart load, so the deletion is request 1.
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(sent(1, "api"), "com.quenda.kapi.cart.deleteCart");
    // All invalid ids across groups go in one deletion, joined with commas.
    EXPECT_EQ(sentData(1)["cartId"].stringValue(), "21,22,23");
    ASSERT_EQ(failures.size(), 1u);
    // The failure handler gets the failed request, whose message is the text after "::".
    EXPECT_EQ(failures[0]->responseError()->msg(), "DELETE_FAILED");
}

TEST_F(CartGateway, AddressModelSelectsTheDefault) {
    struct Case {
        std::string list;
        std::string selected;  // "" for none
        size_t count;
    } cases[] = {
        {R"([{"deliverId":"a","status":"0"},{"deliverId":"b","status":"1"},{"deliverId":"c","status":"1"}])", "b", 3},
        {R"([{"deliverId":"a","status":"0"},{"deliverId":"b"}])", "a", 2},
        {R"([])", "", 0},
        {R"("oops")", "", 0},
    };
    for (auto& c : cases) {
        auto model = std::make_shared<QDAddressModel>();
        // The list stays unset until a load ends, which tells "not loaded" apart from "loaded
        // empty".
        EXPECT_FALSE(model->addressList().has_value());
        auto watcher = std::make_shared<Watcher>();
        model->addDelegate(watcher);
        answer(R"({"addressList":)" + c.list + "}");
        model->loadMore(0, false);
        ASSERT_TRUE(waitIdle(model->request()));
        // Even a non-array addressList finishes normally with an empty list.
        EXPECT_EQ(watcher->log, std::vector<std::string>{"finish"}) << c.list;
        ASSERT_TRUE(model->addressList().has_value());
        EXPECT_EQ(model->addressList()->size(), c.count) << c.list;
        if (c.selected.empty())
            EXPECT_FALSE(model->selectedAddress()) << c.list;
        else
            EXPECT_EQ(model->selectedAddress()->deliverId, c.selected) << c.list;
    }
    EXPECT_EQ(sent(0, "api"), QDAddressModel::kMethod);
    EXPECT_EQ(sent(0, "v"), "*");
}

TEST_F(CartGateway, AddressModelDropsASecondLoadAndEmptiesOnFailure) {
    auto model = std::make_shared<QDAddressModel>();
    auto watcher = std::make_shared<Watcher>();
    model->addDelegate(watcher);
    answer(R"({"addressList":[{"deliverId":"a","status":"1"}]})");
    model->loadMore(0, false);
    // A load started while one runs is dropped, so only one request reaches the server.
    model->loadMore(0, false);
    ASSERT_TRUE(waitIdle(model->request()));
    EXPECT_EQ(server.requests().size(), 1u);
    ASSERT_TRUE(model->selectedAddress());

    bool emptiedFirst = false;
    // Runs inside the delegate call, so it records whether the list was emptied and the selection
    // cleared before delegates were told.
    watcher->onEvent = [&] {
        emptiedFirst = model->addressList() && model->addressList()->empty() && !model->selectedAddress();
    };
    answer("{}", "ADDRESS_EMPTY::none");
    model->loadMore(0, false);
    ASSERT_TRUE(waitIdle(model->request()));
    EXPECT_EQ(watcher->log.back(), "fail");
    EXPECT_TRUE(emptiedFirst);
}

TEST_F(CartGateway, BuildSendsIdsAndFollowsTheQueuesAddressModel) {
    auto build = std::make_shared<QDBuildCartOrderModel>();
    answer(R"({"confirmOrderInfo":{"manifestPart":{"cartAllOrderHiddenData":{"attributes":{"all":"1"}}},
               "cartOrderManifestPartList":[
                   {"cartOrderLevelPart":{"cartOrderDisplayPart":{"orderTotalPrice":"100"}}}]}})");
    // Without an address or cart type, both are still sent, as empty strings.
    build->buildOrderWithCartItemIdsAddressIdCartType(std::string("11,12"), std::nullopt, std::nullopt);
    ASSERT_TRUE(waitIdle(build->request()));
    EXPECT_EQ(sent(0, "api"), QDBuildCartOrderModel::kMethod);
    EXPECT_EQ(sent(0, "v"), "2.0");
    Value data = sentData(0);
    EXPECT_EQ(data["cartIds"].stringValue(), "11,12");
    EXPECT_TRUE(data["addressId"].isString());
    EXPECT_EQ(data["addressId"].stringValue(), "");
    EXPECT_EQ(data["cartType"].stringValue(), "");
    // Hidden attributes come from confirmOrderInfo.manifestPart, and each order's totalFee from
    // its orderTotalPrice.
    EXPECT_EQ(build->cartAllOrderHiddenAttributes["all"].stringValue(), "1");
    ASSERT_EQ(build->cartOrderItems.size(), 1u);
    EXPECT_EQ(build->cartOrderItems[0]->totalFee, "100");

    // In a queue after an address model: built for the selected address.
    auto addresses = std::make_shared<QDAddressModel>();
    auto queued = std::make_shared<QDBuildCartOrderModel>();
    queued->itemIds = {"11", "12"};
    // The build follows the address model in the queue and builds only after the addresses load.
    auto queue = QDQueueModel::initWithModels({addresses, queued});
    // Addresses for the address method; an empty data object for everything else.
    server.route("/rest/api3.do", [](const TestHTTPRequest& r) {
        if (r.queryItem("api") == QDAddressModel::kMethod)
            return TestHTTPResponse::json(
                R"({"ret":["SUCCESS::ok"],"data":{"addressList":[{"deliverId":"d1"},
                                                                {"deliverId":"d2","status":"1"}]}})");
        return TestHTTPResponse::json(R"({"ret":["SUCCESS::ok"],"data":{}})");
    });
    auto watcher = std::make_shared<Watcher>();
    queue->addDelegate(watcher);
    queue->loadMore(0, false);
    ASSERT_TRUE(runUntil([&] { return !watcher->log.empty(); }));
    EXPECT_EQ(watcher->log, std::vector<std::string>{"finish"});
    // Request 0 was the earlier build, 1 the address list, 2 the queued build.
    ASSERT_EQ(server.requests().size(), 3u);
    Value built = sentData(2);
    // d2 is the address with status "1", so it wins over d1, which comes first.
    EXPECT_EQ(built["addressId"].stringValue(), "d2");
    EXPECT_EQ(built["cartIds"].stringValue(), "11,12");
    EXPECT_EQ(queued->addressId, "d2");
    // The answer's data is empty, so no orders are parsed.
    EXPECT_TRUE(queued->cartOrderItems.empty());

    // Asked to load another model, or without an address model first, it does nothing.
    EXPECT_FALSE(queued->queueLoadModel(queue, addresses));
    auto withoutAddresses = QDQueueModel::initWithModels({std::make_shared<QDCartModel>(), build});
    EXPECT_FALSE(build->queueLoadModel(withoutAddresses, build));
    main->runUntilIdle();
    EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(CartGateway, CreateFlattensHiddenAttributesInOrder) {
    // The first order's attributes include "shared", "deliveryPost" and "otherpost", with post
    // mode "2" and one entry whose attributes also set "shared". The second order has only "plain"
    // and mode "0".
    auto orders = QDModel::modelArrayWithJSON<NewCartOrderItem>(json(R"([
        {"cartOrderLevelPart":{"cartOrderHiddenData":{"attributes":
            {"shared":"order1","deliveryPost":"x","otherpost":"y"}}},
         "cartOrderPostPart":{"orderPostInfoPart":{"mode":"2","name":"EMS","postFee":"500"}},
         "cartItemManifestPartList":[{"cartItemHiddenData":{"attributes":{"item1":"a","shared":"entry1"}}}]},
        {"cartOrderLevelPart":{"cartOrderHiddenData":{"attributes":{"plain":"p"}}},
         "cartOrderPostPart":{"orderPostInfoPart":{"mode":"0","name":"free","postFee":"0"}}}])"));
    auto create = std::make_shared<QDCreateCartOrderModel>();
    watch(*create);
    answer(R"({"orderIds":{"coinwellOrderIds":"1,2","bizOrderIds":"77"}})");
    create->createOrderWithCartTypeCartItemsAddressIdOrderHiddenAttributes(
        std::nullopt, orders, std::string("d9"), json(R"({"shared":"all","addressId":"old","cartType":"z"})"));
    ASSERT_TRUE(waitIdle(create->request()));
    EXPECT_EQ(sent(0, "api"), QDCreateCartOrderModel::kMethod);
    EXPECT_EQ(sent(0, "v"), "2.0");
    Value data = sentData(0);
    std::vector<std::pair<std::string, std::string>> got;
    for (auto& [k, v] : *data.dictionaryPtr())
        if (k != "sid") got.emplace_back(k, v.stringValue());
    // A key keeps the position of its first write and takes its last value: shared goes "all",
    // then "order1", then "entry1". The second order has no key ending in "post", so its mode "0"
    // is not sent.
    std::vector<std::pair<std::string, std::string>> expected = {
        {"shared", "entry1"}, {"addressId", "d9"}, {"cartType", ""}, {"deliveryPost", "x"},
        {"otherpost", "2"},   {"item1", "a"},      {"plain", "p"}};
    // "deliveryPost" does not end in lower-case "post"; "otherpost" is the first that does.
    EXPECT_EQ(got, expected);
    // Comma-separated id strings are split into vectors.
    EXPECT_EQ(create->coinwellOrderIds, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(create->bizOrderIds, std::vector<std::string>{"77"});
    EXPECT_EQ(screen->finished.size(), 1u);

    // A null or empty value gives no ids rather than one empty id.
    EXPECT_TRUE(QDCreateCartOrderModel::splitIds(Value()).empty());
    EXPECT_TRUE(QDCreateCartOrderModel::splitIds(Value("")).empty());
}
