/*
 * Builds the key table for the answer to a card number.
 */
#include "SPNewCardInfo.h"

QD_IMPLEMENT_CLASS(SPNewCardInfo)

const SPFieldTable<SPNewCardInfo>& SPNewCardInfo::fields() {
    using C = SPNewCardInfo;
    // Built once on the first call, so the nested tables are also built only once. The nested
    // records and the tip list are set only when the key holds an object or an array.
    static const auto table = SPFieldTable<C>()
                                  .text(&C::bankName_, "bankname")
                                  .text(&C::bankCode_, "bankcode")
                                  .cardType(&C::cardType_, "cardtype", SPCardTypeReading::TwoWay)
                                  .text(&C::cardIndex_, "cardno")
                                  .truthValue(&C::saveCard_, "savecard")
                                  .record(&C::userinfo_, "userinfo", SPCardUserInfo::fields())
                                  .record(&C::needInputinfo_, "needinput", SPNeedInputInfo::fields())
                                  .record(&C::discount_, "discountdetail", SPNewcardDiscountInfo::fields())
                                  .optionalList(&C::tipinfo_, "tips", SPTipInfo::fields())
                                  .text(&C::tradeFee_, "tradefee");
    return table;
}
