/*
 * Each form call on a cascade depends on whether its entries are alternatives. When
 * isIncompatible, the call defers to the buyer's chosen entry (selectedMeta) and falls back when
 * none is chosen. Otherwise the cascade combines the results of all its entries. Entries decode as
 * base nodes, so the class chooser gives each entry its own kind.
 */
#include "QDCreateTradeNodeTypeCascade.h"

#include "Libraries/QDXScreens/Order/QDCreateOrderInvalidNodeInfo.h"

QD_PROPERTIES(QDCreateTradeNodeTypeCascade, nextMeta, key, value)

Class QDCreateTradeNodeTypeCascade::classForKey(std::string_view name) const {
    if (name == "nextMeta") return QDCreateTradeNodeType::staticClass();
    return super::classForKey(name);
}

bool QDCreateTradeNodeTypeCascade::isIncompatible() const {
    // Zero or one entry can never be alternatives. With two or more, a single entry whose class is
    // exactly cascade makes the whole group alternatives. For example, [input, cascade] is
    // incompatible and [input, select] is not.
    if (nextMeta.size() <= 1) return false;
    for (auto& entry : nextMeta)
        if (entry && entry->isMemberOfClass(QDCreateTradeNodeTypeCascade::staticClass())) return true;
    return false;
}

bool QDCreateTradeNodeTypeCascade::checkIfLegal() const {
    if (isIncompatible()) {
        auto chosen = selectedMeta();
        // Nothing chosen yet means the group fails; otherwise only the chosen entry is checked.
        return chosen && chosen->checkIfLegal();
    }
    // In grouped mode the cascade passes only when every non-null entry passes; null entries are
    // skipped.
    for (auto& entry : nextMeta)
        if (entry && !entry->checkIfLegal()) return false;
    return true;
}

std::shared_ptr<QDCreateOrderInvalidNodeInfo> QDCreateTradeNodeTypeCascade::inValidNodeInfo() const {
    if (isIncompatible()) {
        if (auto chosen = selectedMeta()) return chosen->inValidNodeInfo();
        // Alternatives with nothing chosen give a no-choice record that points at the cascade
        // itself.
        return std::make_shared<QDCreateOrderInvalidNodeInfo>(QDCreateOrderInvalidReasonNoChoice, selfNode());
    }
    // Returns the first failure in entry order.
    for (auto& entry : nextMeta)
        if (entry)
            if (auto info = entry->inValidNodeInfo()) return info;
    return nullptr;
}

QDCreateTradeNodes QDCreateTradeNodeTypeCascade::itemsNeedShow() const {
    QDCreateTradeNodes rows;
    if (isIncompatible()) {
        // Alternatives show the cascade's own row (the picker), followed by the chosen entry's
        // rows.
        if (auto me = selfNode()) rows.push_back(me);
        if (auto chosen = selectedMeta()) {
            auto more = chosen->itemsNeedShow();
            rows.insert(rows.end(), more.begin(), more.end());
        }
        return rows;
    }
    // A lone cascade entry (or subclass) is flattened into its rows. Any other lone entry shows as
    // one row, without the cascade's own row.
    if (nextMeta.size() == 1) {
        auto& only = nextMeta.front();
        if (!only) return rows;
        if (only->isKindOfClass(QDCreateTradeNodeTypeCascade::staticClass())) return only->itemsNeedShow();
        rows.push_back(only);
        return rows;
    }
    // Several grouped entries show as one row each and are not expanded.
    for (auto& entry : nextMeta)
        if (entry) rows.push_back(entry);
    return rows;
}

std::optional<Dictionary> QDCreateTradeNodeTypeCascade::dictionaryNeedToSubmit() const {
    if (isIncompatible()) {
        if (auto chosen = selectedMeta()) return chosen->dictionaryNeedToSubmit();
        // With nothing chosen, only the cascade's own pair is submitted; once an entry is chosen,
        // only that entry's pairs are.
        return pair(key, value);
    }
    // Starts from the cascade's own pair and merges each entry's pairs in order, so a later entry
    // overwrites an earlier one under the same key. The result is an empty dictionary, never
    // nullopt, when nothing is submitted.
    Dictionary pairs;
    if (auto own = pair(key, value)) pairs = std::move(*own);
    for (auto& entry : nextMeta) {
        if (!entry) continue;
        if (auto more = entry->dictionaryNeedToSubmit())
            for (auto& [k, v] : *more) pairs.set(k, v);
    }
    return pairs;
}

QDCreateTradeNodes QDCreateTradeNodeTypeCascade::nodesNeedToCheck() const {
    if (isIncompatible()) {
        if (auto chosen = selectedMeta()) return chosen->nodesNeedToCheck();
        // Nothing chosen means nothing to check.
        return {};
    }
    QDCreateTradeNodes nodes;
    // With more than one entry, the cascade itself is listed before its entries so key look-ups
    // can find it. Entries are listed as they are, not expanded.
    if (nextMeta.size() > 1)
        if (auto me = selfNode()) nodes.push_back(me);
    for (auto& entry : nextMeta)
        if (entry) nodes.push_back(entry);
    return nodes;
}
