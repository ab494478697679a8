// The method tables of the gateway and the open platform: every method the
// application's screens call, by name.
#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceMethods.h"

using M = MarketplaceMethods;

// The table is returned by reference to a function-local static. Every caller therefore shares one
// map, built on the first call. C++ guarantees that this first construction happens once, even
// when calls arrive from several threads at the same time.
const std::map<std::string, LocalMarketplace::Method>& LocalMarketplace::gatewayMethods() {
    // Several names share one handler. The cart screens' methods and the older bag methods both
    // reach the same cart handlers. The order form's query and build both use queryTradeBuy, and
    // three create names use createTradeOrder. Methods mapped to M::accepted only need an
    // acknowledgment. Login, app token and auto-login come from MarketplaceLogin, not
    // MarketplaceMethods. A key written twice in this list would keep only its first handler,
    // since the map's list constructor skips keys it already holds.
    static const std::map<std::string, Method> methods = {
        // system, login, push
        {"kapi.common.getTimestamp", M::timestamp},
        {"kapi.common.uploadResourceConfig", M::accepted},
        {"kapi.sys.createDeviceId", M::deviceId},
        {"kapi.push.device.register", M::accepted},
        {"kapi.push.device.update", M::accepted},
        {"kapi.push.device.synDeviceId", M::accepted},
        {"kapi.ufind.lbs.track", M::accepted},
        {"com.quenda.client.sys.getAppToken", MarketplaceLogin::appToken},
        {"com.quenda.client.sys.login", MarketplaceLogin::login},
        {"com.quenda.client.sys.autoLogin", MarketplaceLogin::autoLogin},
        {"com.quenda.client.sys.checklogin", M::checkLogin},
        {"com.quenda.client.user.getUserInfo", M::userInfo},
        {"com.quenda.client.user.feedback", M::accepted},
        {"com.quenda.wireless.sys.getLoginImToken", M::messagingToken},
        {"kapi.qv.login", M::contactsLogin},
        {"kapi.qv.getGroupList", M::contactGroups},
        {"kapi.qv.getFriendList", M::contactFriends},
        {"kapi.qv.searchFriend", M::contactSearch},
        // catalogue
        {"kapi.wdetail.getItemDetail", M::itemDetail},
        {"kapi.wdetail.getItemRates", M::itemRates},
        {"kapi.shop.getWapShopInfo", M::shopInfo},
        {"kapi.shop.getSellerRate", M::sellerRates},
        {"com.quenda.search.api.getShopList", M::shopList},
        {"com.quenda.search.api.getShopItemList", M::shopItems},
        {"com.quenda.search.api.getShopItemByCatId", M::shopItems},
        {"com.quenda.search.api.getCategory", M::categories},
        {"com.quenda.search.api.getCatInfoInShop", M::categories},
        {"kapi.trade.promotion.getAllPromotion", M::accepted},
        // favourites
        {"com.quenda.favorite.api.addCollect", M::addFavourite},
        {"com.quenda.favorite.api.deleteCollect", M::deleteFavourite},
        {"com.quenda.favorite.api.getCollects", M::favourites},
        {"com.quenda.client.favorite.manage", M::addFavourite},
        {"kapi.favorite.checkUserCollect", M::checkCollect},
        // cart (the cart screens' methods and the older bag methods)
        {"com.quenda.kapi.cart.addCart", M::addCart},
        {"com.quenda.kapi.cart.queryCartList", M::cartList},
        {"com.quenda.kapi.cart.queryCartInfo", M::cartQuantity},
        {"com.quenda.kapi.cart.updateCartCount", M::updateCart},
        {"com.quenda.kapi.cart.deleteCart", M::deleteCart},
        {"com.quenda.kapi.cart.addFavor", M::cartToFavourite},
        {"com.quenda.kapi.cart.buildConfirmOrderInfo", M::buildCartOrder},
        {"com.quenda.kapi.cart.createCartOrder", M::createCartOrder},
        {"kapi.trade.addBag", M::addCart},
        {"kapi.trade.queryBagList", M::cartList},
        {"kapi.trade.queryBagQuantity", M::cartQuantity},
        {"kapi.trade.updateBagCount", M::updateCart},
        {"kapi.trade.deleteBag", M::deleteCart},
        {"kapi.trade.batchDelBag", M::deleteCart},
        {"kapi.trade.bagToFavor", M::cartToFavourite},
        // order form and orders
        {"kapi.trade.queryTradeBuy", M::queryTradeBuy},
        {"kapi.trade.buildOrder", M::queryTradeBuy},
        {"kapi.trade.createTradeOrder", M::createTradeOrder},
        {"kapi.trade.createOrder", M::createTradeOrder},
        {"com.quenda.kapi.trade.createTrade", M::createTradeOrder},
        {"com.quenda.kapi.trade.notifyDelivery", M::accepted},
        {"com.quenda.wireless.coinwell.getConfirmGoodsUrl", M::confirmGoodsURL},
        // logistics, addresses, rating, voz-up
        {"kapi.logistic.getlogisticbyorder", M::logisticsOfTrade},
        {"kapi.logistic.boughtitemlogistic", M::shippedTrades},
        {"com.quenda.kapi.deliver.getAddressList", M::addresses},
        {"com.quenda.kapi.deliver.createAddress", M::saveAddress},
        {"com.quenda.kapi.deliver.editAddress", M::saveAddress},
        {"com.quenda.kapi.deliver.deleteAddress", M::deleteAddress},
        {"com.quenda.kapi.deliver.editAddressStatus", M::defaultAddress},
        {"com.quenda.kapi.deliver.getProvince", M::divisions},
        {"com.quenda.kapi.deliver.getDivisionChild", M::divisions},
        {"kapi.order.getOrderRateInfo", M::orderRateInfo},
        {"kapi.order.doRate", M::doRate},
        {"com.quenda.kzr.api.charge.createOrder", M::chargeOrder},
        {"kapi.ecard.charge.getChargeCatList", M::topUpCatalogue},
        {"kapi.ecard.charge.getMobileEcardItemInfo", M::topUpPhoneCard},
        {"kapi.ecard.charge.getGameQQEcardItemInfo", M::topUpGameQQCard},
        {"com.quenda.kzr.api.charge.getSecSections", M::topUpGameServers},
    };
    // The reference stays valid for the rest of the program. A name absent from the table has no
    // entry, so a lookup with find returns end().
    return methods;
}

// The open-platform table uses the same once-built static as the gateway's, keyed by the
// "quenda.*" method names.
const std::map<std::string, LocalMarketplace::Method>& LocalMarketplace::openPlatformMethods() {
    // Both item-id names of group buys, plain and by category, share swarmIds. The logistics trace
    // reuses the gateway's logisticsOfTrade handler. Joining a group buy is the only entry here
    // that writes, through swarmJoin.
    static const std::map<std::string, Method> methods = {
        {"quenda.items.search", M::itemsSearch},
        {"quenda.item.get", M::itemGet},
        {"quenda.user.get", M::userGet},
        {"quenda.trades.bought.get", M::tradesBought},
        {"quenda.trade.fullinfo.get", M::tradeFullInfo},
        {"quenda.logistics.trace.search", M::logisticsOfTrade},
        {"quenda.bee.itemids.get", M::swarmIds},
        {"quenda.bee.catitemids.get", M::swarmIds},
        {"quenda.bee.items.get", M::swarmItemsForIds},
        {"quenda.bee.cityitems.get", M::swarmCityItems},
        {"quenda.bee.todayitems.get", M::swarmTodayItems},
        {"quenda.bee.cities.get", M::swarmCities},
        {"quenda.bee.group.join", M::swarmJoin},
    };
    // The table is returned by reference like the gateway's, and an unlisted name has no entry.
    return methods;
}
