/*
 * Runs QDTraceCellParts::makeBlank once when the cell is built and again after each setObject,
 * after the base class has taken the object.
 */
#include "QDClearCell.h"

#include "QDTraceCellParts.h"

QD_IMPLEMENT_CLASS(QDClearCell)

QDClearCell::QDClearCell() { QDTraceCellParts::makeBlank(*this); }

void QDClearCell::setObject(std::shared_ptr<NSObject> object) {
    TableViewCell::setObject(std::move(object));
    QDTraceCellParts::makeBlank(*this);
}
