// One validation failure of the order form: the reason, the failing node first (for a
// comparison, both inputs) and the values its text shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Runtime/NSObject.h"

class QDCreateTradeNodeType;

enum QDCreateOrderInvalidReason : int32_t {
    QDCreateOrderInvalidReasonNotEqual = 0,   // two inputs that must be equal differ
    QDCreateOrderInvalidReasonLength = 1,     // args [maxLength]
    QDCreateOrderInvalidReasonTime = 2,       // args [early, late] as written dates
    QDCreateOrderInvalidReasonRequired = 3,
    QDCreateOrderInvalidReasonRegex = 4,
    QDCreateOrderInvalidReasonNoChoice = 5,   // a cascade offering alternatives, none chosen
    QDCreateOrderInvalidReasonNumber = 6,     // args [minNumber, maxNumber]
    QDCreateOrderInvalidReasonCheckCode = 7,  // the check code is required but empty
};

class QDCreateOrderInvalidNodeInfo : public NSObject {
    QD_CLASS(QDCreateOrderInvalidNodeInfo, NSObject)
public:
    using Nodes = std::vector<std::shared_ptr<QDCreateTradeNodeType>>;

    QDCreateOrderInvalidNodeInfo() = default;
    // initWithReason:Nodes:Args: / initWithReason:Nodes:
    QDCreateOrderInvalidNodeInfo(int32_t reason, Nodes nodes, std::vector<std::string> args = {});
    // initWithReason:Node:
    QDCreateOrderInvalidNodeInfo(int32_t reason, std::shared_ptr<QDCreateTradeNodeType> node);

    int32_t reason() const { return reason_; }
    void setReason(int32_t reason) { reason_ = reason; }
    const Nodes& invalidNodes() const { return invalidNodes_; }
    void setInvalidNodes(Nodes nodes) { invalidNodes_ = std::move(nodes); }
    const std::vector<std::string>& args() const { return args_; }
    void setArgs(std::vector<std::string> args) { args_ = std::move(args); }

    // The text shown to the buyer. A reason outside 0-7, or a record that lacks what
    // its text needs, gives "%@输入不满足要求" with the first node's name.
    std::string invalidReasonDescription() const;

private:
    int32_t reason_ = 0;
    Nodes invalidNodes_;
    std::vector<std::string> args_;
};
