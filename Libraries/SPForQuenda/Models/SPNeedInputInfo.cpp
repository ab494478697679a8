/*
 * Builds the table that says which new-card inputs the form must show.
 */
#include "SPNeedInputInfo.h"

QD_IMPLEMENT_CLASS(SPNeedInputInfo)

SPFieldTable<SPNeedInputInfo> SPNeedInputInfo::fields() {
    using N = SPNeedInputInfo;
    // Built once per call and copied into each of the six record entries, because record takes its
    // form by value.
    auto input = SPNewcardInputInfo::fields();
    // An input key that is missing or not an object leaves that pointer null.
    return SPFieldTable<N>()
        .optionalList(&N::certTypelist_, "certType", SPCertTypeInfo::fields())
        .record(&N::userName_, "username", input)
        .record(&N::cvv2_, "cvv2", input)
        .record(&N::validate_, "validate", input)
        .record(&N::bankMobile_, "bankmobile", input)
        .record(&N::pwd_, "pwd", input)
        .record(&N::certNo_, "certno", input);
}
