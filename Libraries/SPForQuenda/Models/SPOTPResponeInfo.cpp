/*
 * Holds only the class macro for the one-time-password answer.
 */
#include "SPOTPResponeInfo.h"

QD_IMPLEMENT_CLASS(SPOTPResponeInfo)
