/*
 * Builds the key table read into SPSignNewCardInfo: the card, the SMS need, the offer, the errors
 * and the tip.
 */
#include "SPSignNewCardInfo.h"

QD_IMPLEMENT_CLASS(SPSignNewCardInfo)

const SPFieldTable<SPSignNewCardInfo>& SPSignNewCardInfo::fields() {
    using C = SPSignNewCardInfo;
    // Built once and shared. The card type uses TwoWay both for the card and inside the offer.
    static const auto table =
        SPFieldTable<C>()
            .text(&C::bankCode_, "bankcode")
            .text(&C::bankName_, "bankname")
            .text(&C::cardIndex_, "cardid")
            .cardType(&C::cardType_, "cardtype", SPCardTypeReading::TwoWay)
            .exactTrue(&C::needSmscode_, "smscode")
            .record(&C::discountinfo_, "discount",
                    SPDiscountInfo::fields(SPCardTypeReading::TwoWay).without({"discountname"}))
            .optionalList(&C::errorlist_, "errlist", SPPwdErrorInfo::fields())
            .text(&C::smsTip_, "smstip");
    return table;
}
