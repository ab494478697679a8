// The order-form rules that every order-confirm and order-submit model shares: the node
// lists a form shows, the check-button groups, the look-up by key, the whole-form
// checks, the total of an item form and the fields an order is submitted with.
// Functions only; the models keep their own state. Main thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDAddressAndPostageModel.h"
#include "Libraries/QDXScreens/Order/QDCreateOrderInvalidNodeInfo.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeData.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeInfo.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCheckButton.h"

namespace QDCreateTradeFormSupport {

using CheckButton = std::shared_ptr<QDCreateTradeNodeTypeCheckButton>;
// Group name -> the check buttons of that group, in form order.
using Groups = std::map<std::string, std::vector<CheckButton>>;
// Node lists in the order they are walked; only non-empty lists are listed.
using NodeLists = std::vector<const QDCreateTradeNodes*>;

// The node as a check button when its class is exactly that kind; nullptr otherwise.
CheckButton exactCheckButton(const QDCreateTradeNodePtr& node);
// The group name of a check button's feature; nil without one.
QDText groupOf(const QDCreateTradeNodeTypeCheckButton& button);

// Appends the list when it is not empty.
void addList(NodeLists& lists, const QDCreateTradeNodes& nodes);
// A form's lists in the order of grouping, checks and look-ups: promotions, payment,
// the extra part's message nodes, virtual goods. None without a form.
NodeLists formNodeLists(const QDCreateTradeData* form);
// The same lists in the order their fields are submitted: promotions, virtual goods,
// payment, message nodes.
NodeLists formSubmitLists(const QDCreateTradeData* form);

// Every exact check button with a feature group, by group, in walking order.
Groups groupsOf(const NodeLists& lists);
// Whether the button's group has members.
bool isInGroup(const Groups& groups, const CheckButton& button);
// Sets the button; switching one on switches the other members of its group off.
void selectInGroup(const Groups& groups, const CheckButton& button, bool selected);

// The entries of every node's nodesNeedToCheck, in walking order.
QDCreateTradeNodes nodesNeedToCheck(const NodeLists& lists);
// The first of `checkable` whose key is `key`; nullptr when none is.
QDCreateTradeNodePtr nodeForKey(const QDCreateTradeNodes& checkable, const std::string& key);

// The first node's failure record, walking the lists in order; nullptr when all pass.
std::shared_ptr<QDCreateOrderInvalidNodeInfo> firstNodeFailure(const NodeLists& lists);
// Compare validators of the exact inputs among `nodes`: the first input whose value
// differs from the input its validator names (looked up among `checkable`) gives a
// reason-0 record of both; a named node that is missing or not an input is skipped.
std::shared_ptr<QDCreateOrderInvalidNodeInfo> compareFailure(const QDCreateTradeNodes& nodes,
                                                             const QDCreateTradeNodes& checkable);
// A reason-7 record when a check code is asked (`checkCode` set) and none was typed.
std::shared_ptr<QDCreateOrderInvalidNodeInfo> checkCodeFailure(const QDText& checkCode, const QDText& typed);
// The whole-form check of an item form: the first node failure of its lists, else the
// first compare failure among its checkable nodes, else the check-code failure; nullptr
// when the form passes.
std::shared_ptr<QDCreateOrderInvalidNodeInfo> formFailure(const QDCreateTradeData& form);

// The total of an item form in yuan: the promotional price (else the price), plus the
// postage, corrected by the promotion switches the buyer changed.
double formTotalPrice(const QDCreateTradeData& form, const QDKapiPostageModel* postage);

// Where the fields of an order come from.
struct OrderSources {
    const Value* hidden = nullptr;                        // a dictionary of pairs, sent first
    const QDKapiPostageModel* postage = nullptr;          // "shipping"
    const QDAddressAndPostageModel* delivery = nullptr;   // "addressId"
    NodeLists nodeLists;                                  // every node's submitted pairs
    QDText checkCode;                                     // asked for when set
    QDText checkCodeValue;                                // sent as "checkCode" when asked and typed
    const QDCreateTradeInfo* purchase = nullptr;          // its extra pairs, sent last
};
// The sources an item form gives: its hidden pairs, its lists in submitting order and
// its check code (the caller adds postage, delivery and purchase). Points into `form`.
OrderSources formOrderSources(const QDCreateTradeData& form);
// The fields in sending order: hidden pairs, "shipping", "addressId", "ttid", the
// nodes' pairs, "checkCode", the purchase's extra pairs; a later value replaces an
// earlier one under the same key.
Dictionary orderFields(const OrderSources& sources);

}  // namespace QDCreateTradeFormSupport
