// One node of the server's order form: a row the form shows, the pairs it submits,
// the price it adds and its validation. The kind comes from the node's "type" through
// the fixed table typeAndClassDictionary(); a missing or unknown type makes a plain
// node (one row, nothing submitted, priced from its feature). The table is the only
// way a server text chooses a class.
//
// Make nodes with QDCreateTradeNodeType::modelWithJSON (or any QDModel way of making
// items: nested arrays of nodes inside other items pick their kinds the same way).
// Everything runs on the main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeFeature.h"
#include "Platform/Runtime/Value.h"

class QDCreateOrderInvalidNodeInfo;
class QDCreateTradeNodeType;
using QDCreateTradeNodePtr = std::shared_ptr<QDCreateTradeNodeType>;
using QDCreateTradeNodes = std::vector<QDCreateTradeNodePtr>;

class QDCreateTradeNodeType : public QDModel {
    QD_CLASS(QDCreateTradeNodeType, QDModel)
public:
    QDText name;  // display text; also the name in validation messages
    QDText type;  // the kind

    // "type" -> node class; built on first use (thread-safe) and kept.
    static const std::unordered_map<std::string, Class>& typeAndClassDictionary();
    // A node of the kind the JSON object's "type" names; a plain node when it names none.
    static QDCreateTradeNodePtr modelWithJSON(const Value& json);
    static QDCreateTradeNodes modelArrayWithJSON(const Value& json);

    Class classForKey(std::string_view propertyName) const override;

    const std::shared_ptr<QDCreateTradeFeature>& feature() const { return feature_; }
    virtual void setFeature(std::shared_ptr<QDCreateTradeFeature> feature) { feature_ = std::move(feature); }

    // Validation: whether the node passes, and its first failure (nil when it passes).
    virtual bool checkIfLegal() const { return true; }
    virtual std::shared_ptr<QDCreateOrderInvalidNodeInfo> inValidNodeInfo() const { return nullptr; }
    // The rows the form shows for this node (none for a hidden node).
    virtual QDCreateTradeNodes itemsNeedShow() const;
    // The pairs this node submits with the order; nullopt when it submits none.
    virtual std::optional<Dictionary> dictionaryNeedToSubmit() const { return std::nullopt; }
    // The nodes that cross-field checks and look-ups by key search.
    virtual QDCreateTradeNodes nodesNeedToCheck() const;
    // The amount this node adds, in yuan (double precision).
    virtual double getPrice() const;

    // The node's `key` / `value` when its kind has such a field and it is set; nil otherwise.
    virtual QDText keyText() const { return std::nullopt; }
    virtual QDText valueText() const { return std::nullopt; }

protected:
    // This node as a shared pointer (nullptr when it is not owned by one).
    QDCreateTradeNodePtr selfNode() const;
    // {key: value} when both are set.
    static std::optional<Dictionary> pair(const QDText& key, const QDText& value);

private:
    std::shared_ptr<QDCreateTradeFeature> feature_;
};
