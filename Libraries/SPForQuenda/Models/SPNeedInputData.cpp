/*
 * Holds only the class macro for the form-input holder declared in the header.
 */
#include "SPNeedInputData.h"

QD_IMPLEMENT_CLASS(SPNeedInputData)
