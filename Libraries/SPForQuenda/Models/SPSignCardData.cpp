/*
 * Holds only the class macro for the new-card data holder.
 */
#include "SPSignCardData.h"

QD_IMPLEMENT_CLASS(SPSignCardData)
