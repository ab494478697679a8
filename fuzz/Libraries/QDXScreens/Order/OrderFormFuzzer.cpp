// Arbitrary JSON read as an order form (and as a list of nodes, and as one node); every
// node is shown, submitted, priced and validated, before and after every choice the
// buyer could make. Validation must agree with itself: a node that has a failure record
// is not legal and the other way round. The same JSON is also read as a build-order
// result and a created-order result, and handed to the confirm models as an answer of
// each kind, whose totals, groups, switches and whole-form checks then run.
#include <cstdlib>
#include <unordered_set>

#include "Libraries/QDXScreens/Order/KAPIBuildOrderResult.h"
#include "Libraries/QDXScreens/Order/QDCreateOrderInvalidNodeInfo.h"
#include "Libraries/QDXScreens/Order/QDCreateOrderResult.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeData.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCascade.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCheckbox.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeInput.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeSingleChoiceNode.h"
#include "Libraries/QDXScreens/Order/QDOrderConfirmModel.h"
#include "Libraries/QDXScreens/Order/QDXOrderConfirmModel.h"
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

// Every check button of the lists switched on and off through the model.
template <class M>
void switchAll(M& model, const QDCreateTradeFormSupport::NodeLists& lists) {
    for (const auto* list : lists)
        for (const auto& node : *list)
            if (auto button = QDCreateTradeFormSupport::exactCheckButton(node)) {
                model.checkButtonNodeSelected(button, true);
                (void)model.totalPrice();
                model.checkButtonNodeSelected(button, false);
            }
}

template <class M>
void checkModel(M& model) {
    bool legal = model.checkIfAllParamsLegal();
    if (!legal && model.invalidInfo()) (void)model.invalidInfo()->invalidReasonDescription();
    if (legal) check(!model.invalidInfo());
    // Every checkable node's key finds a node of that key.
    for (auto& n : model.nodesNeedToCheck()) {
        check(n != nullptr);
        if (auto key = n->keyText()) check(model.nodeForKey(*key) && model.nodeForKey(*key)->keyText() == key);
    }
    (void)model.auctionQuantity();
    (void)model.totalPrice();
}

void buildOrderResult(const Value& json, std::unordered_set<const QDCreateTradeNodeType*>& seen) {
    auto result = QDModel::modelWithJSON<KAPIBuildOrderResult>(json);
    visitAll(result->payInfo, seen);
    visitAll(result->extInfo, seen);
    for (auto& trade : result->tradeGroup) {
        (void)trade->totalPrice();
        (void)trade->totalQuantity();
        visitAll(trade->extInfo, seen);
        for (auto& order : trade->orderGroup) {
            visitAll(order->extInfo, seen);
            for (auto& item : order->itemCell) visitAll(item->extInfo, seen);
        }
    }
    if (auto& invalid = result->invalidGroup())
        for (auto& group : *invalid) check(group != nullptr);

    auto created = QDModel::modelWithJSON<QDCreateOrderResult>(json);
    (void)created->coinwellOrderIdArray();
    (void)created->isSecrityPaySelected();
}

// The answer handed to the models as the form of the form request and as both answer
// kinds of the older build-order request.
void confirmModels(const Value& json) {
    auto form = std::make_shared<QDXOrderConfirmModel>(QDCreateTradeInfo::initWithCartIds("c"));
    form->createDataWith(json);
    switchAll(*form, QDCreateTradeFormSupport::formNodeLists(form->createTradeData().get()));
    checkModel(*form);
    form->setSelectedAddressId("d");

    for (int kind : {0, 1}) {
        auto older = std::make_shared<QDOrderConfirmModel>(QDCreateTradeInfo::initWithCartIds("c"));
        older->setResultType(kind);
        older->createDataWith(json);
        switchAll(*older, kind ? older->buildOrderNodesArray() : older->formNodeLists());
        checkModel(*older);
        (void)older->totalPostage();
        (void)older->lastItemId();
    }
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

    seen.clear();
    buildOrderResult(*parsed, seen);
    confirmModels(*parsed);
    return 0;
}
