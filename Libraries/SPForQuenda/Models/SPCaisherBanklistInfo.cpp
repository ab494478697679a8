#include "SPCaisherBanklistInfo.h"

QD_IMPLEMENT_CLASS(SPCaisherBanklistInfo)

void SPCaisherBanklistInfo::readData(const Value& data) {
    SPBaseInfo::readData(data);
    // Banks without "banktip"; offers without "discountname" and "dstamt".
    static const auto table = [] {
        auto discount = SPDiscountInfo::fields(SPCardTypeReading::ThreeWay).without({"discountname", "dstamt"});
        return SPFieldTable<SPCaisherBanklistInfo>().list(&SPCaisherBanklistInfo::banklistArray_, "banklist",
                                                          SPBankInfo::fields(discount).without({"banktip"}));
    }();
    table.read(*this, data);
}
