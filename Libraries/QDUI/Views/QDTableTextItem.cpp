/*
 * Holds only the class implementation macro; the text item adds no members.
 */
#include "Libraries/QDUI/Views/QDTableTextItem.h"

QD_IMPLEMENT_CLASS(QDTableTextItem)
