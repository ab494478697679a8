#include "QDShortClearCell.h"

#include "QDTraceCellParts.h"

QD_IMPLEMENT_CLASS(QDShortClearCell)

QDShortClearCell::QDShortClearCell() { QDTraceCellParts::makeBlank(*this); }

void QDShortClearCell::setObject(std::shared_ptr<NSObject> object) {
    TableViewCell::setObject(std::move(object));
    QDTraceCellParts::makeBlank(*this);
}
