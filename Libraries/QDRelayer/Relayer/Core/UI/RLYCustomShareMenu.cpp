/*
 * Registers RLYCustomShareMenu with the class system; it adds no behaviour.
 */
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYCustomShareMenu.h"

QD_IMPLEMENT_CLASS(RLYCustomShareMenu)
