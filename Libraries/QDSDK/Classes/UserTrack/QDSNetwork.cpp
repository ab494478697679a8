/*
 * Records push, search and share events on the tracker's current page through one helper that
 * leaves arg3 and the extra arguments empty.
 */
#include "QDSNetwork.h"

#include "QDUserTrack.h"

namespace {
void onCurrentPage(int eventId, const std::string& arg1, const std::string& arg2 = "") {
    QDUserTrack::trackPageEventIdArg1Arg2Arg3Args(QDUserTrack::currentPage(), eventId, arg1, arg2, "", "");
}
}  // namespace

void QDSNetwork::pushArrive(const std::string& value) { onCurrentPage(kEventPushArrive, value); }
void QDSNetwork::pushDisplay(const std::string& value) { onCurrentPage(kEventPushDisplay, value); }
void QDSNetwork::pushView(const std::string& value) { onCurrentPage(kEventPushView, value); }

void QDSNetwork::searchKeywordCategory(const std::string& keyword, const std::string& category) {
    // The category goes in as arg1 and the keyword as arg2, the reverse of the parameter order.
    onCurrentPage(kEventSearchKeyword, category, keyword);
}

void QDSNetwork::weiboShareWithContent(const std::string& target, const std::string& content) {
    onCurrentPage(kEventWeiboShare, target, content);
}
