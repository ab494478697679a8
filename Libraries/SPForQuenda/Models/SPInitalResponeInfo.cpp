#include "SPInitalResponeInfo.h"

QD_IMPLEMENT_CLASS(SPInitalResponeInfo)

void SPInitalResponeInfo::readData(const Value& data) {
    SPBaseInfo::readData(data);
    static const auto table = SPFieldTable<SPInitalResponeInfo>()
                                  .text(&SPInitalResponeInfo::session_, "session")
                                  .exactTrue(&SPInitalResponeInfo::isMobileUser_, "is_mobile")
                                  .exactTrue(&SPInitalResponeInfo::isOtpUser_, "otpcode")
                                  .text(&SPInitalResponeInfo::tipInfo_, "smstip");
    table.read(*this, data);
}
