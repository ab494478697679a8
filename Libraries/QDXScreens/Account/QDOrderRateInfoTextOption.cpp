/*
 * Registers the text field's four settings for JSON mapping.
 */
#include "QDOrderRateInfoTextOption.h"

QD_PROPERTIES(QDOrderRateInfoTextOption, nullable, maxLength, contentType, unit)
