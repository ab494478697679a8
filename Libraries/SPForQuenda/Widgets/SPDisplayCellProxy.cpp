/*
 * Makes a row's three SPLabel labels from a per-type style table and registers them as runtime
 * properties, so the row's owner can reach them by name.
 */
#include "SPDisplayCellProxy.h"

#include <iterator>

#include "Libraries/SPForQuenda/Widgets/SPLabel.h"

QD_REGISTER_CLASS(SPDisplayCellProxy, b) {
    b.property("infoNameLabel", &SPDisplayCellProxy::infoNameLabel, &SPDisplayCellProxy::setInfoNameLabel);
    b.property("infoValueLabel", &SPDisplayCellProxy::infoValueLabel, &SPDisplayCellProxy::setInfoValueLabel);
    b.property("infoUnitLabel", &SPDisplayCellProxy::infoUnitLabel, &SPDisplayCellProxy::setInfoUnitLabel);
}

namespace {

struct RowStyles {
    int name, value, unit;
};

// Indexed by row type; each entry holds the SPLabel style numbers for the name, value and unit
// labels.
constexpr RowStyles kRowStyles[] = {{9, 10, 8}, {7, 4, 8}, {4, 4, 8}};

std::shared_ptr<SPLabel> rowLabel(int style) {
    auto label = std::make_shared<SPLabel>(CGRectZero, style);
    label->setTextAlignment(UITextAlignmentLeft);
    return label;
}

}  // namespace

SPDisplayCellProxy::SPDisplayCellProxy(int type) {
    // An out-of-range type leaves all three labels null.
    if (type < 0 || type >= int(std::size(kRowStyles))) return;
    const RowStyles& s = kRowStyles[type];
    infoNameLabel_ = rowLabel(s.name);
    infoValueLabel_ = rowLabel(s.value);
    infoUnitLabel_ = rowLabel(s.unit);
}
