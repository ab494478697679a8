/*
 * Registers the five string fields as properties so that each can be set by its key from an item's
 * JSON object.
 */
#include "DemoModel.h"

QD_PROPERTIES(DemoModel, title, pic_url, price, freight_payer, num_iid)
