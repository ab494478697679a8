/*
 * Holds only the class implementation macro; the control item adds no members.
 */
#include "Libraries/QDUI/Views/QDTableControlItem.h"

QD_IMPLEMENT_CLASS(QDTableControlItem)
