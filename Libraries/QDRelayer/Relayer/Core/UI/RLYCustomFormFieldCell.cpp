/*
 * Registers RLYCustomFormFieldCell with the class system; it adds no behaviour.
 */
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYCustomFormFieldCell.h"

QD_IMPLEMENT_CLASS(RLYCustomFormFieldCell)
