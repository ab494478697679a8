/*
 * Turns a validation failure into the buyer's message, picking a template by reason and filling it
 * with node names and args. A reason only gets its own text when the record holds enough nodes and
 * args; otherwise every case falls through to the general text.
 */
#include "QDCreateOrderInvalidNodeInfo.h"

#include "Libraries/QDXScreens/Order/QDCreateTradeNodeType.h"
#include "Platform/Foundation/NSString.h"

QD_IMPLEMENT_CLASS(QDCreateOrderInvalidNodeInfo)

QDCreateOrderInvalidNodeInfo::QDCreateOrderInvalidNodeInfo(int32_t reason, Nodes nodes, std::vector<std::string> args)
    : reason_(reason), invalidNodes_(std::move(nodes)), args_(std::move(args)) {}

QDCreateOrderInvalidNodeInfo::QDCreateOrderInvalidNodeInfo(int32_t reason, std::shared_ptr<QDCreateTradeNodeType> node)
    : reason_(reason), invalidNodes_{std::move(node)} {}

std::string QDCreateOrderInvalidNodeInfo::invalidReasonDescription() const {
    // An index past the nodes, or a null node, gives an empty Value instead of a name.
    auto nameAt = [this](size_t i) -> Value {
        if (i >= invalidNodes_.size() || !invalidNodes_[i]) return Value();
        return QDDataItem::textValue(invalidNodes_[i]->name);
    };
    const size_t nodes = invalidNodes_.size();
    const size_t args = args_.size();
    switch (reason_) {
        case QDCreateOrderInvalidReasonNotEqual:
            if (nodes >= 2) return NSString::stringWithFormat("%@和%@必须相等", nameAt(0), nameAt(1));
            break;
        case QDCreateOrderInvalidReasonLength:
            // Example: the node "留言" with args ["20"] gives "留言的长度不能超过20".
            if (nodes >= 1 && args >= 1) return NSString::stringWithFormat("%@的长度不能超过%@", nameAt(0), args_[0]);
            break;
        case QDCreateOrderInvalidReasonTime:
        // Time and Number share one text; both need two args, the lower and upper bound.
        case QDCreateOrderInvalidReasonNumber:
            if (nodes >= 1 && args >= 2)
                return NSString::stringWithFormat("%@必须大于%@小于%@", nameAt(0), args_[0], args_[1]);
            break;
        case QDCreateOrderInvalidReasonRequired:
            if (nodes >= 1) return NSString::stringWithFormat("%@不能为空", nameAt(0));
            break;
        case QDCreateOrderInvalidReasonRegex:
            if (nodes >= 1) return NSString::stringWithFormat("%@不符合要求", nameAt(0));
            break;
        case QDCreateOrderInvalidReasonNoChoice:
            if (nodes >= 1) return NSString::stringWithFormat("请选择%@", nameAt(0));
            break;
        // The check-code text needs no node, so it is returned even for an empty node list.
        case QDCreateOrderInvalidReasonCheckCode: return "验证码不能为空";
        default: break;
    }
    // With no nodes nameAt(0) is empty, so the text starts straight with "输入不满足要求".
    return NSString::stringWithFormat("%@输入不满足要求", nameAt(0));
}
