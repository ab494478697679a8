/*
 * Reads the bank-list answer into a table built once from trimmed bank and offer forms.
 */
#include "SPCaisherBanklistInfo.h"

QD_IMPLEMENT_CLASS(SPCaisherBanklistInfo)

const SPFieldTable<SPCaisherBanklistInfo>& SPCaisherBanklistInfo::fields() {
    // Banks without "banktip"; offers without "discountname" and "dstamt".
    static const auto table = [] {
        auto discount = SPDiscountInfo::fields(SPCardTypeReading::ThreeWay).without({"discountname", "dstamt"});
        // Leaving out "banktip" means each bank reads only its name, its code and its offers.
        return SPFieldTable<SPCaisherBanklistInfo>().list(&SPCaisherBanklistInfo::banklistArray_, "banklist",
                                                          SPBankInfo::fields(discount).without({"banktip"}));
    }();
    return table;
}
