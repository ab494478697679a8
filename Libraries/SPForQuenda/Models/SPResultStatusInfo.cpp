#include "SPResultStatusInfo.h"

QD_IMPLEMENT_CLASS(SPResultStatusInfo)

void SPResultStatusInfo::readData(const Value& data) {
    SPBaseInfo::readData(data);
    static const auto table = SPFieldTable<SPResultStatusInfo>()
                                  .text(&SPResultStatusInfo::successCount_, "successcount")
                                  .text(&SPResultStatusInfo::failedCount_, "failedcount")
                                  .text(&SPResultStatusInfo::deviceName_, "device")
                                  .text(&SPResultStatusInfo::tradeFee_, "tradefee")
                                  .textList(&SPResultStatusInfo::tipArray_, "tips", "tip");
    table.read(*this, data);
}
