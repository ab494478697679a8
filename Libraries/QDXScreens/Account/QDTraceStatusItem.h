// The logistics line of a shipped trade in the bought-trades list; haveOutSid tells
// that a waybill exists (the row then shows an arrow and leads to the trace).
#pragma once

#include "Platform/TableFramework/Items/TableTextItem.h"

class QDTraceStatusItem : public TableTextItem {
    QD_CLASS(QDTraceStatusItem, TableTextItem)
public:
    QDTraceStatusItem() = default;
    static std::shared_ptr<QDTraceStatusItem> itemWithTextHaveOutSid(std::string text, bool haveOutSid);

    bool haveOutSid() const { return haveOutSid_; }
    void setHaveOutSid(bool have) { haveOutSid_ = have; }

private:
    bool haveOutSid_ = false;
};
