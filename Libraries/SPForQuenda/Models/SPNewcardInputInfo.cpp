/*
 * Builds the key table for one new-card form input.
 */
#include "SPNewcardInputInfo.h"

QD_IMPLEMENT_CLASS(SPNewcardInputInfo)

SPFieldTable<SPNewcardInputInfo> SPNewcardInputInfo::fields() {
    // "display" uses the platform's boolean reading, so a string or a number decides it.
    return SPFieldTable<SPNewcardInputInfo>()
        .text(&SPNewcardInputInfo::tip_, "tip")
        .truthValue(&SPNewcardInputInfo::isDisplay_, "display");
}
