/*
 * Holds only the runtime class implementation for the do-nothing hand-off interface.
 */
#include "Libraries/QDXScreens/Coinwell/QDCoinwellUtility.h"

QD_IMPLEMENT_CLASS(QDCoinwellUtility)
