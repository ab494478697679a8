/*
 * Registers the six address fields as JSON properties by name.
 */
#include "QDLocation.h"

QD_PROPERTIES(QDLocation, zip, address, city, state, country, district)
