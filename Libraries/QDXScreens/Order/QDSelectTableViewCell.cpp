/*
 * Row of a select node in value-1 style, refreshed through showSingleChoice like the radio row.
 */
#include "QDSelectTableViewCell.h"

QD_IMPLEMENT_CLASS(QDSelectTableViewCell)

QDSelectTableViewCell::QDSelectTableViewCell() : QDXCreateTradeTableViewCell(UITableViewCellStyleValue1) {}

void QDSelectTableViewCell::refreshDisplay() { showSingleChoice(); }
