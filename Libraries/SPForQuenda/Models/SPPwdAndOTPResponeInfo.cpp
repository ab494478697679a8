#include "SPPwdAndOTPResponeInfo.h"

QD_IMPLEMENT_CLASS(SPPwdAndOTPResponeInfo)

void SPPwdAndOTPResponeInfo::readData(const Value& data) {
    SPBaseInfo::readData(data);
    static const auto table = SPFieldTable<SPPwdAndOTPResponeInfo>().optionalList(
        &SPPwdAndOTPResponeInfo::errorlist_, "errlist", SPPwdErrorInfo::fields());
    table.read(*this, data);
}
