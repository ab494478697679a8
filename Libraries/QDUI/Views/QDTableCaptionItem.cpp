/*
 * Holds only the class implementation macro; the caption item adds no members.
 */
#include "Libraries/QDUI/Views/QDTableCaptionItem.h"

QD_IMPLEMENT_CLASS(QDTableCaptionItem)
