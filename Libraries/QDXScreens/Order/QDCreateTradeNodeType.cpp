/*
 * Implements the base order-form node. It registers the node's readable properties and installs a
 * class chooser, so any QDModel decoding of a node picks its subclass from the "type" table. It
 * also gives the defaults every kind inherits: one row, itself as its only checkable node, and a
 * price taken from its feature. The includes bring in every subclass the table names.
 */
#include "QDCreateTradeNodeType.h"

#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeButton.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCascade.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCell.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCheckButton.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCheckbox.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeHidden.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeImage.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeInput.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeLabel.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeLink.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeRadio.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeSelect.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeTypeTable.h"

// name and type are exposed read-only. feature is also given its setter, so decoding goes through
// setFeature, which subclasses such as the check button override.
QD_REGISTER_CLASS(QDCreateTradeNodeType, b) {
    b.property("name", &QDCreateTradeNodeType::name);
    b.property("type", &QDCreateTradeNodeType::type);
    b.property("feature", &QDCreateTradeNodeType::feature, &QDCreateTradeNodeType::setFeature);
}

namespace {

// Hands the fixed table, the class being decoded and the JSON to
// QDCreateTradeTypeTable::classForJSON, which picks the class to build.
Class chooseNodeClass(Class receiver, const Value& json) {
    return QDCreateTradeTypeTable::classForJSON(QDCreateTradeNodeType::typeAndClassDictionary(), receiver, json);
}

// Installs the chooser once, during static initialisation of this file. The comma expression
// yields true only so the call can initialise a constant.
[[maybe_unused]] const bool kChooserInstalled =
    (QDModel::setClassChooser(QDCreateTradeNodeType::staticClass(), &chooseNodeClass), true);

}  // namespace

const std::unordered_map<std::string, Class>& QDCreateTradeNodeType::typeAndClassDictionary() {
    // A function-local static, so the table is built once on the first call. It holds twelve
    // "type" texts, each mapped to one node class.
    static const std::unordered_map<std::string, Class> table{
        {"input", QDCreateTradeNodeTypeInput::staticClass()},
        {"cascade", QDCreateTradeNodeTypeCascade::staticClass()},
        {"checkButton", QDCreateTradeNodeTypeCheckButton::staticClass()},
        {"select", QDCreateTradeNodeTypeSelect::staticClass()},
        {"label", QDCreateTradeNodeTypeLabel::staticClass()},
        {"hidden", QDCreateTradeNodeTypeHidden::staticClass()},
        {"button", QDCreateTradeNodeTypeButton::staticClass()},
        {"checkbox", QDCreateTradeNodeTypeCheckbox::staticClass()},
        {"radio", QDCreateTradeNodeTypeRadio::staticClass()},
        {"image", QDCreateTradeNodeTypeImage::staticClass()},
        {"link", QDCreateTradeNodeTypeLink::staticClass()},
        {"cell", QDCreateTradeNodeTypeCell::staticClass()},
    };
    return table;
}

QDCreateTradeNodePtr QDCreateTradeNodeType::modelWithJSON(const Value& json) {
    return QDModel::modelWithJSON<QDCreateTradeNodeType>(json);
}

QDCreateTradeNodes QDCreateTradeNodeType::modelArrayWithJSON(const Value& json) {
    return QDModel::modelArrayWithJSON<QDCreateTradeNodeType>(json);
}

// Only "feature" gets a class here, so a nested feature decodes as the base feature unless a
// subclass overrides this; other names give nullptr.
Class QDCreateTradeNodeType::classForKey(std::string_view name) const {
    return name == "feature" ? QDCreateTradeFeature::staticClass() : nullptr;
}

// Recovers the owning shared pointer from the weak self reference. The const cast is needed
// because the method is const, and the static cast holds because this object is a node. The result
// is nullptr when no shared_ptr owns the node.
QDCreateTradeNodePtr QDCreateTradeNodeType::selfNode() const {
    return std::static_pointer_cast<QDCreateTradeNodeType>(
        std::const_pointer_cast<NSObject>(weak_from_this().lock()));
}

// A plain node shows one row, itself; a node not held by a shared_ptr shows none.
QDCreateTradeNodes QDCreateTradeNodeType::itemsNeedShow() const {
    if (auto me = selfNode()) return {me};
    return {};
}

QDCreateTradeNodes QDCreateTradeNodeType::nodesNeedToCheck() const {
    // Likewise, the node is its own only checkable node.
    if (auto me = selfNode()) return {me};
    return {};
}

// Without a feature the node adds 0 yuan.
double QDCreateTradeNodeType::getPrice() const { return feature_ ? feature_->priceValue() : 0; }

std::optional<Dictionary> QDCreateTradeNodeType::pair(const QDText& key, const QDText& value) {
    // Both texts must be set. For example, key "a" with value "1" gives {"a": "1"}, and an unset
    // value gives nullopt.
    if (!key || !value) return std::nullopt;
    Dictionary d;
    d.set(*key, Value(*value));
    return d;
}
