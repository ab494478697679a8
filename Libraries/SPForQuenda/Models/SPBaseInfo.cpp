#include "SPBaseInfo.h"

QD_IMPLEMENT_CLASS(SPBaseInfo)

void SPBaseInfo::readData(const Value& data) {
    static const auto table = SPFieldTable<SPBaseInfo>()
                                  .notFalse(&SPBaseInfo::status_, "success")
                                  .text(&SPBaseInfo::message_, "msg")
                                  .text(&SPBaseInfo::statusCode_, "status")
                                  .text(&SPBaseInfo::logonId_, "logon_id");
    table.read(*this, data);
}
