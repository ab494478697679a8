/*
 * Builds the key table for the pay and card-check answer.
 */
#include "SPOldCardPayInfo.h"

QD_IMPLEMENT_CLASS(SPOldCardPayInfo)

const SPFieldTable<SPOldCardPayInfo>& SPOldCardPayInfo::fields() {
    using C = SPOldCardPayInfo;
    // Built once and shared. The base's status fields come from SPResultStatusInfo, which this
    // class derives from.
    static const auto table = SPFieldTable<C>()
                                  .text(&C::bankCode_, "bankcode")
                                  .text(&C::bankName_, "bankname")
                                  .cardType(&C::cardType_, "cardtype", SPCardTypeReading::ThreeWay)
                                  .text(&C::cardIndex_, "cardid")
                                  .record(&C::discountinfo_, "discountdetail", SPNewcardDiscountInfo::fields())
                                  .exactTrue(&C::needSmsCode_, "smscode")
                                  .exactTrue(&C::needCvv2_, "cvv2")
                                  .exactTrue(&C::needPwd_, "pwd")
                                  .exactTrue(&C::needValidate_, "validate")
                                  .text(&C::smsTip_, "smstip")
                                  .optionalList(&C::errorList_, "errlist", SPPwdErrorInfo::fields());
    return table;
}
