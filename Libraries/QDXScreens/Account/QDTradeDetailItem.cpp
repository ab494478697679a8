/*
 * Registers the detail row's two properties with the class framework and builds a row from a
 * caption and its detail lines, with empty text.
 */
#include "QDTradeDetailItem.h"

QD_REGISTER_CLASS(QDTradeDetailItem, b) {
    b.property("textArray", &QDTradeDetailItem::textArray, &QDTradeDetailItem::setTextArray);
    b.property("needDetail", &QDTradeDetailItem::needDetail, &QDTradeDetailItem::setNeedDetail);
}

std::shared_ptr<QDTradeDetailItem> QDTradeDetailItem::itemWithTextArrayCaption(std::vector<std::string> lines,
                                                                              std::string caption) {
    auto item = makeItem<QDTradeDetailItem>("", std::move(caption), "");
    item->setTextArray(std::move(lines));
    return item;
}
