/*
 * Row of a radio node in value-1 style, refreshed through showSingleChoice.
 */
#include "QDRadioTableViewCell.h"

QD_IMPLEMENT_CLASS(QDRadioTableViewCell)

QDRadioTableViewCell::QDRadioTableViewCell() : QDXCreateTradeTableViewCell(UITableViewCellStyleValue1) {}

void QDRadioTableViewCell::refreshDisplay() { showSingleChoice(); }
