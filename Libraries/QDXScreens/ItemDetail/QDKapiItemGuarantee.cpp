/*
 * Lists the guarantee's title and icon for JSON mapping.
 */
#include "QDKapiItemGuarantee.h"

QD_PROPERTIES(QDKapiItemGuarantee, title, icon)
