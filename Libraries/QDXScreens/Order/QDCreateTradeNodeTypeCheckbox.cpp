/*
 * Implements the multi-choice node. cell() renames the priced choices of a "service" checkbox on
 * first read so each shows its price. selectedCells() caches, on first read, the choices that
 * isServerChecked accepts. The submission and the price both walk that cached list.
 */
#include "QDCreateTradeNodeTypeCheckbox.h"

#include "Libraries/QDXScreens/Order/QDCreateTradeChoiceSupport.h"
#include "Platform/Foundation/NSString.h"

// The chosen cells and the renaming are the client's own state: readable by name only.
QD_REGISTER_CLASS(QDCreateTradeNodeTypeCheckbox, b) {
    b.property("key", &QDCreateTradeNodeTypeCheckbox::key);
    b.property("cell", &QDCreateTradeNodeTypeCheckbox::cell, &QDCreateTradeNodeTypeCheckbox::setCell);
    b.readonlyProperty("specialHandling", &QDCreateTradeNodeTypeCheckbox::specialHandling);
    b.readonlyProperty("selectedCells", &QDCreateTradeNodeTypeCheckbox::selectedCells);
}

Class QDCreateTradeNodeTypeCheckbox::classForKey(std::string_view name) const {
    if (name == "cell") return QDCreateTradeNodeType::staticClass();
    if (name == "feature") return QDCreateTradeFeature::staticClass();
    return super::classForKey(name);
}

const QDCreateTradeNodes& QDCreateTradeNodeTypeCheckbox::cell() const {
    // Only a checkbox whose feature type equals "service" is renamed. The flag is set before the
    // loop, so later reads do not add the price a second time.
    if (!specialHandling_ && feature() && QDDataItem::equals(feature()->type, "service")) {
        specialHandling_ = true;
        for (auto& choice : cell_) {
            if (!choice || !choice->feature()) continue;
            const QDText& price = choice->feature()->price;
            // Choices without a price, or priced at zero or below, keep their names.
            if (!price || QDDataItem::doubleOf(price) <= 0) continue;
            std::string shown = *price;
            // A leading sign is dropped so the price shows as a plain amount. For example, name
            // "Install" with price "+30" becomes "Install ￥30"; an unset name gives " ￥30".
            if (!shown.empty() && (shown.front() == '+' || shown.front() == '-')) shown.erase(0, 1);
            choice->name = NSString::stringWithFormat("%@ ￥%@", QDDataItem::textOrEmpty(choice->name), shown);
        }
    }
    return cell_;
}

const QDCreateTradeNodes& QDCreateTradeNodeTypeCheckbox::selectedCells() const {
    if (!selectedCells_) {
        QDCreateTradeNodes checked;
        // Reads through cell() so the renaming happens first. Whether a choice counts as chosen is
        // decided by QDCreateTradeChoice::isServerChecked.
        for (auto& choice : cell())
            if (QDCreateTradeChoice::isServerChecked(choice)) checked.push_back(choice);
        // Cached on first read; later calls return the same list.
        selectedCells_ = std::move(checked);
    }
    return *selectedCells_;
}

std::optional<Dictionary> QDCreateTradeNodeTypeCheckbox::dictionaryNeedToSubmit() const {
    const auto& chosen = selectedCells();
    // No key, or no chosen cell, means nothing is submitted.
    if (!key || chosen.empty()) return std::nullopt;
    std::string joined;
    for (auto& choice : chosen) {
        if (!choice) continue;
        QDText value = choice->valueText();
        if (QDDataItem::isEmpty(value)) continue;  // no empty entries, no stray ","
        if (!joined.empty()) joined += ",";
        joined += *value;
    }
    // For example, values "a", "" and "b" give "a,b"; when every value is empty, nothing is
    // submitted.
    return joined.empty() ? std::nullopt : pair(key, joined);
}

double QDCreateTradeNodeTypeCheckbox::getPrice() const {
    double total = 0;
    // Sums the price of each chosen cell, so no chosen cell gives 0.
    for (auto& choice : selectedCells())
        if (choice) total += choice->getPrice();
    return total;
}
