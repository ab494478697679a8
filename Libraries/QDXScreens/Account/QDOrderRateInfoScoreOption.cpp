/*
 * Registers nullable and both choice lists for JSON mapping.
 */
#include "QDOrderRateInfoScoreOption.h"

QD_PROPERTIES(QDOrderRateInfoScoreOption, nullable, choiceValueEnum, choiceNameEnum)
