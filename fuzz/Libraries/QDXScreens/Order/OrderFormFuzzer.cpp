// Arbitrary JSON read as an order form (and as a list of nodes, and as one node); every
// node is shown, submitted, priced and validated, before and after every choice the
// buyer could make. Validation must agree with itself: a node that has a failure record
// is not legal and the other way round.
#include <cstdlib>
#include <unordered_set>

#include "Libraries/QDXScreens/Order/QDCreateOrderInvalidNodeInfo.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeData.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCascade.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCheckbox.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeInput.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeSingleChoiceNode.h"
#include "Platform/Runtime/JSON.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void exercise(const QDCreateTradeNodeType& node) {
    for (auto& row : node.itemsNeedShow()) check(row != nullptr);
    for (auto& n : node.nodesNeedToCheck()) check(n != nullptr);
    if (auto pairs = node.dictionaryNeedToSubmit()) (void)JSON::write(Value(*pairs));
    (void)node.getPrice();
    auto info = node.inValidNodeInfo();
    check(bool(info) == !node.checkIfLegal());
    if (info) (void)info->invalidReasonDescription();
    (void)node.keyText();
    (void)node.valueText();
}

void visit(const QDCreateTradeNodePtr& node, std::unordered_set<const QDCreateTradeNodeType*>& seen) {
    if (!node || !seen.insert(node.get()).second) return;
    exercise(*node);
    if (auto cascade = std::dynamic_pointer_cast<QDCreateTradeNodeTypeCascade>(node)) {
        for (auto& entry : cascade->nextMeta) {
            cascade->setSelectedMeta(entry);
            exercise(*cascade);
        }
        cascade->setSelectedMeta(nullptr);
        for (auto& entry : cascade->nextMeta) visit(entry, seen);
    } else if (auto single = std::dynamic_pointer_cast<QDCreateTradeSingleChoiceNode>(node)) {
        for (auto& cell : single->cell) {
            single->setSelectedCell(cell);
            exercise(*single);
        }
        single->setSelectedCell(nullptr);
        for (auto& cell : single->cell) visit(cell, seen);
    } else if (auto box = std::dynamic_pointer_cast<QDCreateTradeNodeTypeCheckbox>(node)) {
        box->setSelectedCells(box->cell());
        exercise(*box);
        for (auto& cell : box->cell()) visit(cell, seen);
    } else if (auto input = std::dynamic_pointer_cast<QDCreateTradeNodeTypeInput>(node)) {
        (void)input->inputDate();
        (void)input->submittedValue();
    }
}

void visitAll(const QDCreateTradeNodes& nodes, std::unordered_set<const QDCreateTradeNodeType*>& seen) {
    for (auto& n : nodes) visit(n, seen);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parsed = JSON::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed.ok()) return 0;
    std::unordered_set<const QDCreateTradeNodeType*> seen;

    auto form = QDModel::modelWithJSON<QDCreateTradeData>(*parsed);
    visitAll(form->promInfo, seen);
    visitAll(form->virtualInfo, seen);
    visitAll(form->payInfo, seen);
    if (form->extInfo) visitAll(form->extInfo->ext, seen);
    if (form->itemInfo) (void)form->itemInfo->unitPrice();
    (void)form->auctionNeedAddress();

    visitAll(QDCreateTradeNodeType::modelArrayWithJSON(*parsed), seen);
    visit(QDCreateTradeNodeType::modelWithJSON(*parsed), seen);
    return 0;
}
