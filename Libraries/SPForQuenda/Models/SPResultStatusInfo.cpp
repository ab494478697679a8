/*
 * Builds the key table for the result fields that SPOldCardPayInfo inherits.
 */
#include "SPResultStatusInfo.h"

QD_IMPLEMENT_CLASS(SPResultStatusInfo)

const SPFieldTable<SPResultStatusInfo>& SPResultStatusInfo::fields() {
    static const auto table = SPFieldTable<SPResultStatusInfo>()
                                  .text(&SPResultStatusInfo::successCount_, "successcount")
                                  .text(&SPResultStatusInfo::failedCount_, "failedcount")
                                  .text(&SPResultStatusInfo::deviceName_, "device")
                                  .text(&SPResultStatusInfo::tradeFee_, "tradefee")
                                  .textList(&SPResultStatusInfo::tipArray_, "tips", "tip");
    return table;
}
