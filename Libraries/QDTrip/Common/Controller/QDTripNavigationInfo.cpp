/*
 * Gives the navigation request type its class implementation.
 */
#include "Libraries/QDTrip/Common/Controller/QDTripNavigationInfo.h"

QD_IMPLEMENT_CLASS(QDTripNavigationInfo)
