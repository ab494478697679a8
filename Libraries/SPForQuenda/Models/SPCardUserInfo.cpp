/*
 * Builds a new form that reads the holder's name from "username" and the number from "certno".
 */
#include "SPCardUserInfo.h"

QD_IMPLEMENT_CLASS(SPCardUserInfo)

SPFieldTable<SPCardUserInfo> SPCardUserInfo::fields() {
    return SPFieldTable<SPCardUserInfo>()
        .text(&SPCardUserInfo::userName_, "username")
        .text(&SPCardUserInfo::certNum_, "certno");
}
