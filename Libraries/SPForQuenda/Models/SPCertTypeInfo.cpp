/*
 * Builds a new form that reads "type" and "name" into a document kind.
 */
#include "SPCertTypeInfo.h"

QD_IMPLEMENT_CLASS(SPCertTypeInfo)

SPFieldTable<SPCertTypeInfo> SPCertTypeInfo::fields() {
    return SPFieldTable<SPCertTypeInfo>().text(&SPCertTypeInfo::type_, "type").text(&SPCertTypeInfo::name_, "name");
}
