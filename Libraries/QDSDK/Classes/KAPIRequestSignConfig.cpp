/*
 * Holds the fixed list of gateway method names whose signature is prefixed with the user's ecode,
 * and answers membership queries for dataForRequest. names() owns the strings in a function-local
 * static vector. lookup() builds, on its first call, a hash set of views into those same strings.
 * Neither container is ever modified, so the views stay valid for the life of the program.
 * loginSignApis returns the list in its written order, and needLoginSignForMethod tests for an
 * exact, case-sensitive match.
 */
#include "KAPIRequestSignConfig.h"

#include <unordered_set>

namespace {

// As a function-local static, the list is built on first use, with initialisation that is
// thread-safe under C++11, instead of depending on static initialisation order across files.
const std::vector<std::string>& names() {
    static const std::vector<std::string> list{
        "kapi.qv.login", "kapi.qv.getGroupList", "kapi.qv.getFriendList", "kapi.qv.searchFriend",
        "com.quenda.kzr.api.sys.getQvNewMessage", "com.quenda.wireless.sys.getLoginImToken",
        "kapi.order.getOrderRateInfo", "kapi.order.doRate", "kapi.order.adjustprice",
        "com.quenda.kapi.order.getOrderCount", "com.quenda.kapi.trade.rateForMall",
        "com.quenda.kapi.deliver.getAddressList", "com.quenda.kapi.deliver.getProvince",
        "com.quenda.kapi.deliver.getDivisionChild", "com.quenda.kapi.deliver.createAddress",
        "com.quenda.kapi.deliver.editAddress", "com.quenda.kapi.deliver.editAddressStatus",
        "com.quenda.kapi.deliver.deleteAddress", "com.quenda.kapi.deliver.getDivisionById",
        "com.quenda.kapi.deliver.getAddressById", "com.quenda.kapi.cart.addCart",
        "com.quenda.kapi.cart.buildConfirmOrderInfo", "com.quenda.kapi.cart.deleteCart",
        "com.quenda.kapi.cart.queryCartList", "com.quenda.kapi.cart.updateCartCount",
        "com.quenda.kapi.cart.createCartOrder", "com.quenda.kapi.cart.addFavor",
        "com.quenda.kapi.cart.queryCartInfo", "kapi.trade.createOrder", "kapi.trade.createTradeOrder",
        "kapi.trade.queryTradeBuy", "com.quenda.kapi.trade.createTrade", "kapi.trade.addBag",
        "kapi.trade.bagToFavor", "kapi.trade.batchDelBag", "kapi.trade.obtainOrder", "kapi.trade.deleteBag",
        "kapi.trade.queryBagList", "kapi.trade.queryBagQuantity", "kapi.trade.buildOrder",
        "kapi.trade.updateBagCount", "com.quenda.favorite.api.addCollect", "com.quenda.favorite.api.deleteCollect",
        "com.quenda.favorite.api.getCollects", "kapi.favorite.checkUserCollect", "com.quenda.client.favorite.manage",
        "com.quenda.client.user.getUserInfo", "com.quenda.client.user.feedback", "com.quenda.client.sys.getTinyUrl",
        "com.quenda.kzr.api.charge.createOrder", "com.quenda.kzr.api.lottery.queryOrders",
        "com.quenda.kzr.api.lottery.orderDetail", "com.quenda.kzr.api.lottery.insertOrder",
        "com.quenda.kzr.api.lottery.veritifyUser", "com.quenda.kzr.api.lottery.editUser",
        "com.quenda.kzr.api.lottery.noPassWordPay", "com.quenda.wfo.api.addcomment", "com.quenda.wfo.api.addessay",
        "com.quenda.wfo.api.essaylist", "com.quenda.wireless.pic.getFriends", "com.quenda.wireless.pic.addComment",
        "com.quenda.wireless.pic.setScore", "com.quenda.wireless.pic.setShareConfig",
        "com.quenda.wireless.pic.getFeedList", "com.quenda.wireless.pic.follow", "com.quenda.wireless.pic.checkIn",
        "com.quenda.wireless.pic.recvMsg", "com.quenda.wireless.pic.getTotalCount",
        "com.quenda.wireless.pic.queryShareConfig", "com.quenda.wireless.pic.doShare",
        "com.quenda.wireless.pic.getFollowerList", "com.quenda.wireless.pic.getFollowList",
        "com.quenda.wireless.pic.getUploadToken", "com.quenda.wireless.pic.getPhotoInfo",
        "com.quenda.wireless.pic.unFollow", "com.quenda.wireless.pic.editPhotoInfo",
        "com.quenda.wireless.pic.delPhotoInfo", "com.quenda.wireless.pic.getFriendsCustom",
        "com.quenda.client.api.pvx.award.doDraw", "com.quenda.client.api.pvx.award.getPrize",
        "com.quenda.client.api.pvx.award.deletePrize", "kapi.pvx.butterfly.getButterflyImageScanInfo",
        "kapi.pvx.butterfly.getButterflyInfo", "kapi.pvx.butterfly.getButterflyCatchInfo",
        "kapi.pvx.butterfly.luckDrawButterfly", "kapi.pvx.butterfly.getActivityInfo",
        "kapi.pvx.butterfly.reduceBufferQuantity", "kapi.pvx.butterfly.commitAwardContactInfo",
        "kapi.pvx.butterfly.getActivityInfoById", "kapi.shop.applyShopbonus", "kapi.logistic.boughtitemlogistic",
        "kapi.logistic.getlogisticbyorder", "kapi.ufind.lbs.track"};
    // Every call returns a reference to the same vector, so callers must not expect a copy they
    // own.
    return list;
}

const std::unordered_set<std::string_view>& lookup() {
    // The string_views point into the static vector from names(), which never changes, so they
    // never dangle; a repeated name would simply become a single entry.
    static const std::unordered_set<std::string_view> set(names().begin(), names().end());
    return set;
}

}  // namespace

const std::vector<std::string>& KAPIRequestSignConfig::loginSignApis() { return names(); }

// Looking up a string_view needs no allocation. Example: "kapi.trade.addBag" gives true, while
// "KAPI.trade.addBag" gives false.
bool KAPIRequestSignConfig::needLoginSignForMethod(std::string_view method) { return lookup().count(method) > 0; }
