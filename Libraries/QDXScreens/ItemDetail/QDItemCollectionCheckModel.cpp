/*
 * Only the class registration lives here; the collected check itself is inline in the header.
 */
#include "QDItemCollectionCheckModel.h"

QD_IMPLEMENT_CLASS(QDItemCollectionCheckModel)
