// One transit step of a logistics trace: text = the step's time, caption = its
// description; lastTrace marks the latest step (the list's last).
#pragma once

#include "Platform/TableFramework/Items/TableCaptionItem.h"

class QDTraceItem : public TableCaptionItem {
    QD_CLASS(QDTraceItem, TableCaptionItem)
public:
    QDTraceItem() = default;
    static std::shared_ptr<QDTraceItem> itemWithTextCaptionLastTrace(std::string text, std::string caption,
                                                                     bool lastTrace);

    bool lastTrace() const { return lastTrace_; }
    void setLastTrace(bool last) { lastTrace_ = last; }

private:
    bool lastTrace_ = false;
};
