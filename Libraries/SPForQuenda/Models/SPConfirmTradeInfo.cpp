/*
 * Reads the confirm answer through a table built once: two exact-true flags, the SMS tip and an
 * optional error list.
 */
#include "SPConfirmTradeInfo.h"

QD_IMPLEMENT_CLASS(SPConfirmTradeInfo)

const SPFieldTable<SPConfirmTradeInfo>& SPConfirmTradeInfo::fields() {
    using C = SPConfirmTradeInfo;
    // Here "pwd" must be exactly true, while the balance answer reads its "pwd" as a truth value.
    static const auto table = SPFieldTable<C>()
                                  .exactTrue(&C::needSmsCode_, "smscode")
                                  .exactTrue(&C::needPwd_, "pwd")
                                  .text(&C::smsTip_, "smstip")
                                  .optionalList(&C::errorList_, "errlist", SPPwdErrorInfo::fields());
    return table;
}
