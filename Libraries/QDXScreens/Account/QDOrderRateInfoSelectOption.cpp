/*
 * Registers nullable and the value and name lists for mapping.
 */
#include "QDOrderRateInfoSelectOption.h"

QD_PROPERTIES(QDOrderRateInfoSelectOption, nullable, choiceValueEnum, choiceNameEnum)
