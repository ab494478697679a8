#include "SPCaisherCardlistInfo.h"

QD_IMPLEMENT_CLASS(SPCaisherCardlistInfo)

void SPCaisherCardlistInfo::readData(const Value& data) {
    SPBaseInfo::readData(data);
    // Cards without "instname"; offers without "discountname" and "dstamt".
    static const auto table = [] {
        auto discount = SPDiscountInfo::fields(SPCardTypeReading::ThreeWay).without({"discountname", "dstamt"});
        return SPFieldTable<SPCaisherCardlistInfo>().list(&SPCaisherCardlistInfo::cardlistArray_, "cardlist",
                                                          SPCardInfo::fields(discount).without({"instname"}));
    }();
    table.read(*this, data);
}
