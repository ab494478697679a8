/*
 * Registers RLYCustomFormController with the class system; it adds no behaviour.
 */
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYCustomFormController.h"

QD_IMPLEMENT_CLASS(RLYCustomFormController)
