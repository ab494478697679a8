/*
 * Reads the saved-card list answer into a table built once from trimmed card and offer forms.
 */
#include "SPCaisherCardlistInfo.h"

QD_IMPLEMENT_CLASS(SPCaisherCardlistInfo)

const SPFieldTable<SPCaisherCardlistInfo>& SPCaisherCardlistInfo::fields() {
    // Cards without "instname"; offers without "discountname" and "dstamt".
    static const auto table = [] {
        auto discount = SPDiscountInfo::fields(SPCardTypeReading::ThreeWay).without({"discountname", "dstamt"});
        // Leaving out "instname" means each card reads its name, code, "cardid" and offer.
        return SPFieldTable<SPCaisherCardlistInfo>().list(&SPCaisherCardlistInfo::cardlistArray_, "cardlist",
                                                          SPCardInfo::fields(discount).without({"instname"}));
    }();
    return table;
}
