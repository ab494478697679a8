/*
 * Registers the hidden row's cell class with the runtime.
 */
#include "QDHiddenTableViewCell.h"

QD_IMPLEMENT_CLASS(QDHiddenTableViewCell)
