#include "SPPwdErrorInfo.h"

QD_IMPLEMENT_CLASS(SPPwdErrorInfo)

SPFieldTable<SPPwdErrorInfo> SPPwdErrorInfo::fields() {
    return SPFieldTable<SPPwdErrorInfo>().text(&SPPwdErrorInfo::type_, "type").text(&SPPwdErrorInfo::errorMsg_, "msg");
}
