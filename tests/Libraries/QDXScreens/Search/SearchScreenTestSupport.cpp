/*
 * Registers SearchTestListScreen so that a dispatch of "qdAuctionDidSelected:" reaches the member
 * that records each selected item.
 */
#include "SearchScreenTestSupport.h"

QD_REGISTER_CLASS(SearchTestListScreen, b) {
    b.selector("qdAuctionDidSelected:", &SearchTestListScreen::qdAuctionDidSelected);
}
