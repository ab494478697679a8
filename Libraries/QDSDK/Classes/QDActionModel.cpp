/*
 * Class implementation entry for QDActionModel; its behaviour comes from its two bases.
 */
#include "QDActionModel.h"

QD_IMPLEMENT_CLASS(QDActionModel)
