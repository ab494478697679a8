/*
 * The factory keeps the trades model both typed here and as the base model, so model() and the
 * base agree.
 */
#include "QDAllTraceDataSource.h"

QD_IMPLEMENT_CLASS(QDAllTraceDataSource)

std::shared_ptr<QDAllTraceDataSource> QDAllTraceDataSource::initWithModel(std::shared_ptr<QDTradeHistoryModel> model) {
    auto dataSource = std::make_shared<QDAllTraceDataSource>();
    dataSource->tradeModel_ = model;
    dataSource->setModel(std::move(model));
    return dataSource;
}
