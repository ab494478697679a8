#include "SPPwdResponeInfo.h"

QD_IMPLEMENT_CLASS(SPPwdResponeInfo)

void SPPwdResponeInfo::readData(const Value& data) {
    SPBaseInfo::readData(data);
    static const auto table = SPFieldTable<SPPwdResponeInfo>()
                                  .optionalList(&SPPwdResponeInfo::errorlist_, "errlist", SPPwdErrorInfo::fields())
                                  .truthValue(&SPPwdResponeInfo::pwdSetting_, "nopwd");
    table.read(*this, data);
}
