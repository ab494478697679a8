/*
 * Base veto hook that answers false, so it rejects no action.
 */
#include "Libraries/QDTrip/EasyCore/EasyActionFilter.h"

QD_IMPLEMENT_CLASS(EasyActionFilter)

bool EasyActionFilter::filterEasyAction(const std::shared_ptr<EasyAction>&) { return false; }
