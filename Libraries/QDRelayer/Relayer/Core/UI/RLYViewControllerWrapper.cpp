/*
 * Holds only the runtime registration; the one override is inline.
 */
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYViewControllerWrapper.h"

QD_IMPLEMENT_CLASS(RLYViewControllerWrapper)
