/*
 * Builds the rating cell for the order as a whole from a QDMainOrderRateInfo and reads the buyer's
 * choices back out of it. setMainOrderRateInfo clears the old controls and subviews, then lays out
 * one row per score present, in the fixed slot order, followed by the extension rows, using
 * QDXOrderRateCellSupport. It keeps the star controls and the extension ControlMap, which
 * rateResultDictionary later turns into the submitted dictionary. cellHeightWithMainOrderRateInfo
 * counts the same rows, so the height matches the layout.
 */
#include "QDXMainOrderRateInfoCell.h"

QD_REGISTER_CLASS(QDXMainOrderRateInfoCell, b) {
    b.property("mainOrderRateInfo", &QDXMainOrderRateInfoCell::mainOrderRateInfo,
               &QDXMainOrderRateInfoCell::setMainOrderRateInfo);
}

namespace {

// The four fixed scores in row order with their submitted keys.
struct MainRateScoreSlot {
    const char* key;
    // Points to the QDMainOrderRateInfo member that holds the score; when that member is null, the
    // row is left out.
    std::shared_ptr<QDOrderRateInfoScoreOption> QDMainOrderRateInfo::*option;
};
constexpr MainRateScoreSlot kMainRateScoreSlots[] = {
    {"orderMerchandiseScore", &QDMainOrderRateInfo::orderMerchandiseScore},
    {"serviceQualityScore", &QDMainOrderRateInfo::serviceQualityScore},
    {"saleConsignmentScore", &QDMainOrderRateInfo::saleConsignmentScore},
    {"logisticsServiceScore", &QDMainOrderRateInfo::logisticsServiceScore},
};

}  // namespace

double QDXMainOrderRateInfoCell::cellHeightWithMainOrderRateInfo(const std::shared_ptr<QDMainOrderRateInfo>& info) {
    // Counts the same rows that setMainOrderRateInfo builds: each score present, plus every
    // extension key of any kind, because buildExtensionRows also gives unknown kinds a row. Two
    // scores and three extension keys give 20 + 54 × 5 = 290; a nil info gives 20.
    size_t rows = 0;
    if (info) {
        for (const auto& slot : kMainRateScoreSlots) rows += (*info).*slot.option ? 1 : 0;
        rows += info->extendsRateOptions.isDictionary() ? info->extendsRateOptions.count() : 0;
    }
    return 20 + QDXOrderRateCellSupport::kOptionRowHeight * double(rows);
}

void QDXMainOrderRateInfoCell::cleanupControl() {
    merchandise_ = serviceQuality_ = consignment_ = logistics_ = nullptr;
    extensionControls_.clear();
}

void QDXMainOrderRateInfoCell::setMainOrderRateInfo(std::shared_ptr<QDMainOrderRateInfo> info) {
    mainOrderRateInfo_ = std::move(info);
    cleanupControl();
    auto& content = *contentView();
    // Iterates over a copy of the subview list, because removeFromSuperview changes the content
    // view's own list.
    for (auto& subview : std::vector(content.subviews())) subview->removeFromSuperview();
    if (!mainOrderRateInfo_) return;

    // Runs parallel to kMainRateScoreSlots: entry i receives the control of slot i, so both arrays
    // must keep the same order.
    std::shared_ptr<QDXRateScoreStarControl>* controls[] = {&merchandise_, &serviceQuality_, &consignment_,
                                                            &logistics_};
    double y = kMainFirstRowY;
    for (size_t i = 0; i < std::size(kMainRateScoreSlots); ++i) {
        const auto& option = (*mainOrderRateInfo_).*kMainRateScoreSlots[i].option;
        // A missing score leaves its control nil and takes no row space.
        if (!option) continue;
        // The star count comes from the option's value list, so star i maps to choiceValueEnum
        // entry i.
        auto control = QDXOrderRateCellSupport::buildOptionRow(content, *option, y, kMainMarginLeft, kMainMarginRight,
                                                               int(option->choiceValueEnum.count()), this);
        *controls[i] = std::dynamic_pointer_cast<QDXRateScoreStarControl>(control);
        y += QDXOrderRateCellSupport::kOptionRowHeight;
    }
    extensionControls_ = QDXOrderRateCellSupport::buildExtensionRows(
        content, mainOrderRateInfo_->extendsRateOptions, y, kMainMarginLeft, kMainMarginRight, this);
}

Value QDXMainOrderRateInfoCell::rateResultDictionary() const {
    Value result = Value::dictionary();
    if (!mainOrderRateInfo_) return result;
    const std::shared_ptr<QDXRateScoreStarControl>* controls[] = {&merchandise_, &serviceQuality_, &consignment_,
                                                                  &logistics_};
    for (size_t i = 0; i < std::size(kMainRateScoreSlots); ++i) {
        const auto& option = (*mainOrderRateInfo_).*kMainRateScoreSlots[i].option;
        // Skips scores without a row; a control with no lit star gets no value from choiceValueAt,
        // so its key is left out.
        if (!option || !*controls[i]) continue;
        Value value = QDXOrderRateCellSupport::choiceValueAt(option->choiceValueEnum, (*controls[i])->staredIndex());
        if (!value.isNil()) result.setObjectForKey(value, kMainRateScoreSlots[i].key);
    }
    // The "extendsRateOptions" key is added only when extension controls were built.
    if (!extensionControls_.empty())
        result.setObjectForKey(
            QDXOrderRateCellSupport::extensionValues(extensionControls_, mainOrderRateInfo_->extendsRateOptions),
            "extendsRateOptions");
    return result;
}

bool QDXMainOrderRateInfoCell::textFieldShouldChangeCharactersInRangeReplacementString(UITextField* textField,
                                                                                      NSRange range,
                                                                                      const std::string& replacement) {
    return QDXOrderRateCellSupport::shouldChangeCharacters(textField, range, replacement);
}
