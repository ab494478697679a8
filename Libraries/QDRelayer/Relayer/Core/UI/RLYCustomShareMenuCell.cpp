/*
 * Registers RLYCustomShareMenuCell with the class system; it adds no behaviour.
 */
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYCustomShareMenuCell.h"

QD_IMPLEMENT_CLASS(RLYCustomShareMenuCell)
