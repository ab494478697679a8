// The three labels of one row that shows a name, a value and a unit, styled by the
// row type (label styles of SPLabel):
//
//   type   name  value  unit
//   0      9     10     8
//   1      7     4      8
//   2      4     4      8
// Any other type has no labels. The labels have zero frames and no text, all
// left-aligned: the row's owner lays them out and fills them.
#pragma once

#include <memory>

#include "Platform/Runtime/NSObject.h"

class SPLabel;

class SPDisplayCellProxy : public NSObject {
    QD_CLASS(SPDisplayCellProxy, NSObject)
public:
    SPDisplayCellProxy() = default;
    // initWithSelfType:.
    explicit SPDisplayCellProxy(int type);
    // +SPDisplayCellProxy: (a class method named after the class).
    static std::shared_ptr<SPDisplayCellProxy> proxyWithType(int type) {
        return std::make_shared<SPDisplayCellProxy>(type);
    }

    const std::shared_ptr<SPLabel>& infoNameLabel() const { return infoNameLabel_; }
    void setInfoNameLabel(std::shared_ptr<SPLabel> label) { infoNameLabel_ = std::move(label); }
    const std::shared_ptr<SPLabel>& infoValueLabel() const { return infoValueLabel_; }
    void setInfoValueLabel(std::shared_ptr<SPLabel> label) { infoValueLabel_ = std::move(label); }
    const std::shared_ptr<SPLabel>& infoUnitLabel() const { return infoUnitLabel_; }
    void setInfoUnitLabel(std::shared_ptr<SPLabel> label) { infoUnitLabel_ = std::move(label); }

private:
    std::shared_ptr<SPLabel> infoNameLabel_, infoValueLabel_, infoUnitLabel_;
};
