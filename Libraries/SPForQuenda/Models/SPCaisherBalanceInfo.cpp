/*
 * Describes how the cashier's balance answer is read: order text, three money records, the saved
 * cards, the banks and three truth values, all gathered into one table built once.
 */
#include "SPCaisherBalanceInfo.h"

QD_IMPLEMENT_CLASS(SPCaisherBalanceInfo)

const SPFieldTable<SPCaisherBalanceInfo>& SPCaisherBalanceInfo::fields() {
    // Saved cards and banks in full; their offers with every key but "dstamt".
    using C = SPCaisherBalanceInfo;
    static const auto table = [] {
        // The cards and the banks below share this single offer form, which reads the card type
        // three ways and leaves out "dstamt".
        auto discount = SPDiscountInfo::fields(SPCardTypeReading::ThreeWay).without({"dstamt"});
        return SPFieldTable<C>()
            .text(&C::productName_, "goodsname")
            .text(&C::seller_, "merchantname")
            .text(&C::payType_, "paytype")
            .text(&C::tradefee_, "tradefee")
            .record(&C::balance_, "balance", SPMoneyInfo::fields())
            .record(&C::coupon_, "coupon", SPMoneyInfo::fields())
            .record(&C::point_, "point", SPMoneyInfo::fields())
            .list(&C::cardlistArray_, "cardlist", SPCardInfo::fields(discount))
            .truthValue(&C::hasDiscount_, "bankdiscount")
            .truthValue(&C::needPwd_, "pwd")
            .truthValue(&C::isDisplayNoPwdTip_, "nopwdtip")
            .list(&C::banklistArray_, "banklist", SPBankInfo::fields(discount));
    }();
    return table;
}
