/*
 * Builds the key table for the agreement answer: the bank, the card and the agreement text.
 */
#include "SPProtcolInfo.h"

QD_IMPLEMENT_CLASS(SPProtcolInfo)

const SPFieldTable<SPProtcolInfo>& SPProtcolInfo::fields() {
    using C = SPProtcolInfo;
    // Built once and shared. The card is keyed "cardindex" here, not "cardid".
    static const auto table = SPFieldTable<C>()
                                  .text(&C::bankName_, "bankname")
                                  .text(&C::bankCode_, "bankcode")
                                  .text(&C::cardIndex_, "cardindex")
                                  .text(&C::protocol_, "protocol")
                                  .cardType(&C::cardType_, "cardtype", SPCardTypeReading::TwoWay);
    return table;
}
