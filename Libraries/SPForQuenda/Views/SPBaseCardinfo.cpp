/*
 * Registers the class so the runtime can reach the tap's kind as the property "cartype".
 */
#include "SPBaseCardinfo.h"

QD_REGISTER_CLASS(SPBaseCardinfo, b) { b.property("cartype", &SPBaseCardinfo::cartype, &SPBaseCardinfo::setCartype); }
