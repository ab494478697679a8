/*
 * Registers type, typeDesc and showName, which every option subclass inherits.
 */
#include "QDOrderRateInfoRateOption.h"

QD_PROPERTIES(QDOrderRateInfoRateOption, type, typeDesc, showName)
