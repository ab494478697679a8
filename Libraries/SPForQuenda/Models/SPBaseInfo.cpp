/*
 * Reads the base answer keys into a model, using one reading table that is built on first use and
 * shared by every read.
 */
#include "SPBaseInfo.h"

QD_IMPLEMENT_CLASS(SPBaseInfo)

std::shared_ptr<SPBaseInfo> SPBaseInfo::initWithData(const Value& data) {
    auto model = std::make_shared<SPBaseInfo>();
    model->readData(data);
    return model;
}

const SPFieldTable<SPBaseInfo>& SPBaseInfo::fields() {
    static const auto table = SPFieldTable<SPBaseInfo>()
                                  .notFalse(&SPBaseInfo::status_, "success")
                                  .text(&SPBaseInfo::message_, "msg")
                                  .text(&SPBaseInfo::statusCode_, "status")
                                  .text(&SPBaseInfo::logonId_, "logon_id");
    return table;
}

// Reads only this class's keys; subclasses built on SPAnswerModel run this first and then read
// their own table.
void SPBaseInfo::readData(const Value& data) { fields().read(*this, data); }
