/*
 * Registers checked and disabled; type, typeDesc and showName come from the base class's
 * registration.
 */
#include "QDOrderRateInfoCheckboxOption.h"

QD_PROPERTIES(QDOrderRateInfoCheckboxOption, checked, disabled)
