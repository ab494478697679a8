/*
 * Validates, prices and serialises the order form without owning it. The node lists are pointers
 * into the form, so every NodeLists and OrderSources is only valid while the form lives.
 * formFailure checks the nodes, then the equal-to comparisons, then the check code, and returns
 * only the first failure. formTotalPrice and the switch groups look only at exact switch nodes,
 * and orderFields merges the fields in a fixed order.
 */
#include "QDCreateTradeFormSupport.h"

#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeFeature.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeInput.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeValidator.h"

namespace QDCreateTradeFormSupport {

CheckButton exactCheckButton(const QDCreateTradeNodePtr& node) {
    // An exact class match leaves out subclasses, so only plain switches form groups and change
    // the price.
    if (!node || !node->isMemberOfClass(QDCreateTradeNodeTypeCheckButton::staticClass())) return nullptr;
    return std::static_pointer_cast<QDCreateTradeNodeTypeCheckButton>(node);
}

QDText groupOf(const QDCreateTradeNodeTypeCheckButton& button) {
    auto feature = std::dynamic_pointer_cast<QDCreateTradeFeatureCheckButton>(button.feature());
    // A switch whose feature is not a switch feature has no group.
    return feature ? feature->group : std::nullopt;
}

void addList(NodeLists& lists, const QDCreateTradeNodes& nodes) {
    // Empty lists are skipped, so a form with no promotions adds no list.
    if (!nodes.empty()) lists.push_back(&nodes);
}

// Display and validation order: promotions, payment, buyer messages, other.
NodeLists formNodeLists(const QDCreateTradeData* form) {
    NodeLists lists;
    if (!form) return lists;
    addList(lists, form->promInfo);
    addList(lists, form->payInfo);
    if (form->extInfo) addList(lists, form->extInfo->ext);
    addList(lists, form->virtualInfo);
    return lists;
}

// Submit order differs from display order: promotions, other, payment, buyer messages; it decides
// the order in which node pairs are merged.
NodeLists formSubmitLists(const QDCreateTradeData* form) {
    NodeLists lists;
    if (!form) return lists;
    addList(lists, form->promInfo);
    addList(lists, form->virtualInfo);
    addList(lists, form->payInfo);
    if (form->extInfo) addList(lists, form->extInfo->ext);
    return lists;
}

Groups groupsOf(const NodeLists& lists) {
    Groups groups;
    for (const auto* list : lists)
        for (const auto& node : *list)
            if (auto button = exactCheckButton(node))
                if (auto group = groupOf(*button)) groups[*group].push_back(button);
    return groups;
}

bool isInGroup(const Groups& groups, const CheckButton& button) {
    if (!button) return false;
    auto group = groupOf(*button);
    if (!group) return false;
    auto found = groups.find(*group);
    return found != groups.end() && !found->second.empty();
}

void selectInGroup(const Groups& groups, const CheckButton& button, bool selected) {
    if (!button) return;
    // Deselecting only changes this switch; the others keep their state.
    button->selected = selected;
    if (!selected || !isInGroup(groups, button)) return;
    // isInGroup has just found this group, so at() finds its key. Example: group "g" with A off
    // and B on; selecting A turns A on and B off.
    for (const auto& other : groups.at(*groupOf(*button)))
        if (other != button) other->selected = false;
}

QDCreateTradeNodes nodesNeedToCheck(const NodeLists& lists) {
    QDCreateTradeNodes nodes;
    for (const auto* list : lists)
        for (const auto& node : *list)
            if (node)
                for (auto& each : node->nodesNeedToCheck()) nodes.push_back(each);
    return nodes;
}

QDCreateTradeNodePtr nodeForKey(const QDCreateTradeNodes& checkable, const std::string& key) {
    for (const auto& node : checkable)
        if (node && node->keyText() == std::optional<std::string>(key)) return node;
    return nullptr;
}

std::shared_ptr<QDCreateOrderInvalidNodeInfo> firstNodeFailure(const NodeLists& lists) {
    for (const auto* list : lists)
        for (const auto& node : *list)
            if (auto failure = node ? node->inValidNodeInfo() : nullptr) return failure;
    return nullptr;
}

std::shared_ptr<QDCreateOrderInvalidNodeInfo> compareFailure(const QDCreateTradeNodes& nodes,
                                                             const QDCreateTradeNodes& checkable) {
    auto inputClass = QDCreateTradeNodeTypeInput::staticClass();
    for (const auto& node : nodes) {
        if (!node || !node->isMemberOfClass(inputClass)) continue;
        auto& input = static_cast<const QDCreateTradeNodeTypeInput&>(*node);
        for (const auto& validator : input.validator) {
            // Only equal-to comparisons are checked here; other validators belong to the node's
            // own check.
            if (!validator || !validator->isMemberOfClass(QDCreateTradeValidatorCompare::staticClass())) continue;
            auto& compare = static_cast<const QDCreateTradeValidatorCompare&>(*validator);
            if (!compare.equalTo) continue;
            auto other = nodeForKey(checkable, *compare.equalTo);
            // A key that matches no node, or matches one that is not an input, is skipped and
            // never fails.
            if (!other || !other->isMemberOfClass(inputClass)) continue;
            const auto& otherValue = static_cast<const QDCreateTradeNodeTypeInput&>(*other).value;
            // Example: "123" against "124", or against a nil value, fails with both nodes, this
            // one first.
            if (!otherValue || otherValue != input.value)
                return std::make_shared<QDCreateOrderInvalidNodeInfo>(QDCreateOrderInvalidReasonNotEqual,
                                                                      QDCreateOrderInvalidNodeInfo::Nodes{node, other});
        }
    }
    return nullptr;
}

std::shared_ptr<QDCreateOrderInvalidNodeInfo> checkCodeFailure(const QDText& checkCode, const QDText& typed) {
    // A failure needs a check-code picture and an empty typed code; without a picture nothing is
    // required.
    if (!checkCode || !QDDataItem::isEmpty(typed)) return nullptr;
    return std::make_shared<QDCreateOrderInvalidNodeInfo>(QDCreateOrderInvalidReasonCheckCode,
                                                          QDCreateOrderInvalidNodeInfo::Nodes{});
}

std::shared_ptr<QDCreateOrderInvalidNodeInfo> formFailure(const QDCreateTradeData& form) {
    // The steps run in order and stop at the first failure, so a comparison is not checked while
    // any node fails its own check.
    auto lists = formNodeLists(&form);
    if (auto failure = firstNodeFailure(lists)) return failure;
    auto checkable = nodesNeedToCheck(lists);
    if (auto failure = compareFailure(checkable, checkable)) return failure;
    return form.extInfo ? checkCodeFailure(form.extInfo->checkCode, form.extInfo->checkCodeValue()) : nullptr;
}

double formTotalPrice(const QDCreateTradeData& form, const QDKapiPostageModel* postage) {
    double item = 0;
    // A promotional total takes the place of the price. Example: price "100", promPrice "90",
    // postage "10", and a promotion switch priced "5" that came on but is now off give 90 + 10 - 5
    // = 95.
    if (auto& info = form.itemInfo) item = QDDataItem::doubleOf(info->promPrice ? info->promPrice : info->price);
    double shipping = postage ? QDDataItem::doubleOf(postage->price) : 0;
    double adjustment = 0;
    for (const auto& node : form.promInfo) {
        auto button = exactCheckButton(node);
        if (!button || !button->feature()) continue;
        const auto& feature = *button->feature();
        bool cameOn = feature.isChecked();
        // A switch that came on already counts in the price, so turning it off subtracts; one that
        // came off adds its price only when turned on.
        if (cameOn && !button->selected) adjustment -= feature.priceValue();
        else if (!cameOn && button->selected && feature.price) adjustment += feature.priceValue();
    }
    return (item + shipping) + adjustment;
}

OrderSources formOrderSources(const QDCreateTradeData& form) {
    OrderSources sources;
    // Postage, delivery and purchase are left unset here and filled in by the caller.
    sources.hidden = &form.hidden();
    sources.nodeLists = formSubmitLists(&form);
    if (form.extInfo) {
        sources.checkCode = form.extInfo->checkCode;
        sources.checkCodeValue = form.extInfo->checkCodeValue();
    }
    return sources;
}

// Fields are set in a fixed order: hidden pairs, shipping, addressId, ttid, node pairs, check
// code, then the purchase's extra properties, each step after the earlier ones.
Dictionary orderFields(const OrderSources& sources) {
    Dictionary fields;
    auto merge = [&](const Dictionary& more) {
        for (const auto& [key, value] : more) fields.set(key, value);
    };
    if (sources.hidden && sources.hidden->isDictionary()) merge(*sources.hidden->dictionaryPtr());
    if (sources.postage && sources.postage->shipping) fields.set("shipping", Value(*sources.postage->shipping));
    if (auto* delivery = sources.delivery; delivery && delivery->address && delivery->address->deliverId)
        fields.set("addressId", Value(*delivery->address->deliverId));
    fields.set("ttid", Value(VOX::wapTTID()));
    for (const auto* list : sources.nodeLists)
        for (const auto& node : *list)
            if (node)
                if (auto submitted = node->dictionaryNeedToSubmit()) merge(*submitted);
    // The check code is sent only when one is wanted and the buyer typed something.
    if (sources.checkCode && !QDDataItem::isEmpty(sources.checkCodeValue))
        fields.set("checkCode", Value(*sources.checkCodeValue));
    if (sources.purchase)
        for (const auto& [key, value] : sources.purchase->extraProperties()) fields.set(key, Value(value));
    return fields;
}

}  // namespace QDCreateTradeFormSupport
