// The usage tracker end to end: records as they land in the trace files, page
// names, enters and leaves, control events, account changes, application events,
// the system information and uploads to a loopback gateway.
#include "UserTrackTestSupport.h"

#include "Libraries/QDSDK/Classes/QDSDKShellServices.h"
#include "Libraries/QDSDK/Classes/QDSDKUtility.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDNavigationDelegateHelper.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDSExt.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDSNetwork.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Platform/RunLoop/BackgroundTasks.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIImagePickerController.h"
#include "Platform/UIKit/UINavigationController.h"

namespace trace_test {

// Registers TrackScreen with the class system, so class-based lookups such as page names can find
// it.
QD_IMPLEMENT_CLASS(TrackScreen)

// Stand-ins named like the containers that QDXPage leaves out, and a subclass of one.
class QDNavigationController : public UIViewController {
    // Gives the class name and parent that name-based checks use, such as getPageName and
    // QDXPage's left-out list.
    QD_CLASS(QDNavigationController, UIViewController)
};
QD_IMPLEMENT_CLASS(QDNavigationController)

class TrackedNavigationController : public QDNavigationController {
    // This name is not on the left-out list, so QDXPage records it even though its parent is left
    // out.
    QD_CLASS(TrackedNavigationController, QDNavigationController)
};
QD_IMPLEMENT_CLASS(TrackedNavigationController)

namespace {

// Builds a TrackScreen with optional page data and title. An empty title leaves the title unset,
// which keeps 'title=' out of the extra arguments.
std::shared_ptr<TrackScreen> screen(Value data = {}, std::string title = "") {
    auto s = std::make_shared<TrackScreen>();
    s->data = std::move(data);
    if (!title.empty()) s->setTitle(title);
    return s;
}

using Tracker = UserTrackTest;

TEST_F(Tracker, RecordLineAndCounterOfALaunch) {
    // The returned dictionary holds the arguments as given, with the event id as text and missing
    // ones as empty strings. Only the stored line is changed: runs of '|' get a space so they
    // cannot merge with the '||' separator, and empty fields become '-'.
    Dictionary first = QDUserTrack::addTraceRecordEventIdArg1("SYSTEM", 1003, "a|b||c|");
    EXPECT_EQ(first, (Dictionary{{"page", "SYSTEM"}, {"event", "1003"}, {"arg1", "a|b||c|"}, {"arg2", ""}, {"arg3", ""},
                                 {"args", ""}}));
    // 1.25 seconds later, the record shows the whole second in its time text and the full
    // millisecond stamp 1356998401250.
    clock->advance(1.25);
    QDUserTrack::addTraceRecordEventIdArg1Arg2Arg3Args("Page_X", 2001, "", "x", "", "k=v,title=t");
    // An empty page, or event id 0, gives an empty dictionary and stores no line.
    EXPECT_TRUE(QDUserTrack::addTraceRecordEventId("", 1).empty());  // no page: nothing recorded
    EXPECT_TRUE(QDUserTrack::addTraceRecordEventId("SYSTEM", 0).empty());
    // Extra arguments follow the per-launch counter dep, which rises by one for each stored
    // record.
    EXPECT_EQ(flushedRecords(), (std::vector<std::string>{
                                    "2013-01-01 08:00:00||1356998400000||SYSTEM||1003||a|b| |c| ||-||-||dep=1",
                                    "2013-01-01 08:00:01||1356998401250||Page_X||2001||-||x||-||dep=2,k=v,title=t",
                                }));

    // A new launch counts from 1 again and has a launch id of its own.
    std::string launch = QDUserTrack::launchId();
    // A launch id has 32 characters; the system information test checks that they are lowercase
    // hex.
    EXPECT_EQ(launch.size(), 32u);
    home.relaunch();
    EXPECT_NE(QDUserTrack::launchId(), launch);
    QDUserTrack::addTraceRecordEventId("SYSTEM", 1009);
    auto records = flushedRecords();
    ASSERT_EQ(records.size(), 3u);
    // dep starts again at 1 after the relaunch, while the two earlier records stay in the file.
    EXPECT_EQ(tail(records.back()), "SYSTEM||1009||-||-||-||dep=1");
}

TEST_F(Tracker, ServerTimeOffsetMovesTheRecordTime) {
    // A one-hour offset moves both the time text and the millisecond stamp forward by 3600
    // seconds.
    VOX::setServerTimeOffset(3600);
    QDUserTrack::addTraceRecordEventId("SYSTEM", 1003);
    EXPECT_EQ(flushedRecords(), std::vector<std::string>{"2013-01-01 09:00:00||1357002000000||SYSTEM||1003||-||-||-||dep=1"});
}

TEST_F(Tracker, PageNames) {
    QDUserTrack::registerClassNameToPage("TrackScreen", "Detail");
    // The entry Bad, whose value is not a string, is not mapped, and neither are the pairs below
    // with an empty class or page name.
    QDUserTrack::registerClassNameToPageMap(Value::dictionary({{"Custom", "Mapped"}, {"Bad", 5}}));
    QDUserTrack::registerClassNameToPage("", "Nothing");
    QDUserTrack::registerClassNameToPage("Nothing", "");
    struct Case {
        Value page;
        std::string name;
    } cases[] = {
        {Value("Detail"), "Page_Detail"},
        {Value("Page_Detail"), "Page_Detail"},
        {Value(""), "Page_"},
        {Value(), "Page_"},
        {Value("Custom"), "Page_Mapped"},
        {Value("Bad"), "Page_Bad"},
        {Value("Nothing"), "Page_Nothing"},
        {Value(screen()), "Page_Detail"},
        {Value(screen(Value::dictionary({{"_pageName_", "Custom"}}))), "Page_Mapped"},
        {Value(screen(Value::dictionary({{"_pageName_", "Own"}}))), "Page_Own"},
        {Value(screen(Value("free text"))), "Page_Detail"},
        {Value(std::make_shared<QDNavigationController>()), "Page_QDNavigationController"},
    };
    for (auto& c : cases) {
        // Tags each failure with a description of the case's page.
        SCOPED_TRACE(c.page.description());
        // Names that already start with Page_ are kept; others go through the registered map and
        // get the prefix. A screen's _pageName_ is used before its class mapping, and page data
        // that is not a dictionary is ignored.
        EXPECT_EQ(QDUserTrack::getPageName(c.page), c.name);
    }
    // convertPageName only applies the map and adds no prefix.
    EXPECT_EQ(QDUserTrack::convertPageName("Custom"), "Mapped");
    EXPECT_EQ(QDUserTrack::convertPageName("Other"), "Other");
}

TEST_F(Tracker, ControlNamesArePrefixedWithThePage) {
    // The control name gets the page name and '_' in front unless it already starts with them.
    // Each control event's second argument is the previous control name.
    QDUserTrack::trackPageControlClicked(Value("Page_ConfirmOrder"), "Button-Confirm");
    QDUserTrack::trackPageItemSelected(Value("Detail"), "Page_Detail_Button-Buy");
    QDUserTrack::trackPageControlLongClicked(Value("Detail"), "Pic");
    // Page data other than _pageName_, followed by the screen title, becomes 'k=v' extra arguments
    // after dep.
    QDUserTrack::trackPageControlSlide(Value(screen(Value::dictionary({{"_pageName_", "S"}, {"k", "v"}}), "T")), "Bar");
    EXPECT_EQ(flushedTails(), (std::vector<std::string>{
                                  "Page_ConfirmOrder||2101||Page_ConfirmOrder_Button-Confirm||-||-||dep=1",
                                  "Page_Detail||2102||Page_Detail_Button-Buy||Page_ConfirmOrder_Button-Confirm||-||dep=2",
                                  "Page_Detail||2103||Page_Detail_Pic||Page_Detail_Button-Buy||-||dep=3",
                                  "Page_S||2104||Page_S_Bar||Page_Detail_Pic||-||dep=4,k=v,title=T",
                              }));
}

TEST_F(Tracker, ExtraArgumentsFromPageData) {
    // For free-text page data, the title comes first and the text follows as it is. For dictionary
    // data, its own title key replaces the screen title, and newlines become spaces.
    QDUserTrack::trackPageEventIdArg1(Value(screen(Value("free=text"), "Title")), 20003, "r");
    QDUserTrack::trackPageEventIdArg1(Value(screen(Value::dictionary({{"title", "own"}, {"note", "two\nlines"}}), "T")),
                                      20003, "r");
    // Without _pageName_ the page is named after the class, Page_TrackScreen, and _lastPageName_
    // is kept among the extra arguments.
    QDUserTrack::trackPageEventIdArg1(Value(screen(Value::dictionary({{"_lastPageName_", "P"}, {"n", 3}}))), 20003, "r");
    QDUserTrack::trackPageEventIdArg1(Value("Named"), 20003, "r");
    // A content change is stored with the same event id as these custom events, with the reason as
    // its first argument.
    QDUserTrack::trackPageContentChange(Value("Named"), "reload");
    EXPECT_EQ(flushedTails(), (std::vector<std::string>{
                                  "Page_TrackScreen||20003||r||-||-||dep=1,title=Title,free=text",
                                  "Page_TrackScreen||20003||r||-||-||dep=2,title=own,note=two lines",
                                  "Page_TrackScreen||20003||r||-||-||dep=3,_lastPageName_=P,n=3",
                                  "Page_Named||20003||r||-||-||dep=4",
                                  "Page_Named||20003||reload||-||-||dep=5",
                              }));
}

TEST_F(Tracker, EnterRecordsTheLeaveOfThePreviousPageAndARecentControl) {
    auto a = screen(Value::dictionary({{"_pageName_", "A"}, {"id", "1"}}));
    auto b = screen(Value::dictionary({{"_pageName_", "B"}}));
    auto c = screen(Value::dictionary({{"_pageName_", "C"}, {"_lastPageName_", "Page_Z"}}));
    // Entering only stores event 2001; the leave of A is stored when B is entered.
    QDUserTrack::trackPageEnter(Value(a));
    EXPECT_EQ(QDUserTrack::currentPage(), "Page_A");
    clock->advance(1.5);
    QDUserTrack::trackPageControlClicked(Value(a), "Go");
    // The click on A is 0.9 seconds old when B is entered, so it becomes B's second argument. B's
    // click is 1.2 seconds old when C is entered, so C gets '-'.
    clock->advance(0.9);  // less than a second after the click
    // A's leave reports its stay in milliseconds, 1500 + 900 = 2400. In each leave here, the third
    // argument equals that record's own dep.
    QDUserTrack::trackPageEnter(Value(b));
    clock->advance(0.5);
    QDUserTrack::trackPageControlClicked(Value(b), "Go");
    clock->advance(1.2);  // more than a second
    // C's _lastPageName_ replaces the previous page's name, both for the leave (B's 1700 ms is
    // filed under Page_Z) and for C's referrer.
    QDUserTrack::trackPageEnter(Value(c));
    // The empty enter still stores C's leave, with a stay of 0 ms.
    QDUserTrack::trackPageEnter(Value());  // nothing shown: the last enter is forgotten
    EXPECT_EQ(QDUserTrack::currentPage(), "");
    // After the forgotten enter, A has no referrer and no leave is stored before it.
    QDUserTrack::trackPageEnter(Value(a));
    EXPECT_EQ(flushedTails(), (std::vector<std::string>{
                                  "Page_A||2001||-||-||-||dep=1,id=1",
                                  "Page_A||2101||Page_A_Go||-||-||dep=2,id=1",
                                  "Page_A||2002||2400||-||3||dep=3,id=1",
                                  "Page_B||2001||Page_A||Page_A_Go||-||dep=4",
                                  "Page_B||2101||Page_B_Go||Page_A_Go||-||dep=5",
                                  "Page_Z||2002||1700||-||6||dep=6",
                                  "Page_C||2001||Page_Z||-||-||dep=7,_lastPageName_=Page_Z",
                                  "Page_C||2002||0||-||8||dep=8,_lastPageName_=Page_Z",
                                  "Page_A||2001||-||-||-||dep=9,id=1",
                              }));
}

TEST_F(Tracker, WithAutomaticLeaveDisabledEachPageTimesItsOwnStay) {
    QDUserTrack::setAutoPageLeaveDisabled(true);
    EXPECT_TRUE(QDUserTrack::autoPageLeaveDisabled());
    auto a = screen(Value::dictionary({{"_pageName_", "A"}}));
    QDUserTrack::trackPageEnter(Value(a));
    clock->advance(1);
    // The repeated enter stores another 2001 with A as its own referrer, but the stay is timed
    // from the first enter: 1 + 1 seconds gives the 2000 ms below.
    QDUserTrack::trackPageEnter(Value(a));  // the first enter time stays
    clock->advance(1);
    QDUserTrack::trackPageLeave(Value(a));
    QDUserTrack::trackPageLeave(Value(a));           // left already
    QDUserTrack::trackPageLeave(Value("Elsewhere"));  // never entered
    EXPECT_EQ(flushedTails(), (std::vector<std::string>{
                                  "Page_A||2001||-||-||-||dep=1",
                                  "Page_A||2001||Page_A||-||-||dep=2",
                                  "Page_A||2002||2000||-||3||dep=3",
                              }));
    // With automatic leave, trackPageLeave records nothing.
    QDUserTrack::setAutoPageLeaveDisabled(false);
    // A is still held as the last entered page, so with automatic leave back on, entering B stores
    // a leave for A even though A was left by hand.
    QDUserTrack::trackPageEnter(Value("B"));
    QDUserTrack::trackPageLeave(Value("B"));
    EXPECT_EQ(flushedRecords().size(), 5u);  // the enter of B and the leave of A
}

TEST_F(Tracker, FacadesLeaveOutContainersManualPagesAndLowCustomIds) {
    auto manual = screen(Value::dictionary({{"_pageName_", "M"}}));
    manual->manual = true;
    // The plain QDNavigationController is on the left-out list, so only its subclass is recorded.
    QDXPage::enter(Value(std::make_shared<QDNavigationController>()));
    QDXPage::enter(Value(std::make_shared<TrackedNavigationController>()));
    // enter skips a manual page; enterManually records only screens marked manual, which then
    // stores the leave of the previous page and the enter of M.
    QDXPage::enter(Value(manual));
    QDXPage::enterManually(Value(screen()));  // not a manual page
    QDXPage::enterManually(Value(manual));
    // Clicks and content changes on a left-out container store nothing. ctrlClicked, which has no
    // page argument, uses the current page M.
    QDXPage::ctrlClickedOnPage("X", Value(std::make_shared<QDNavigationController>()));
    QDXPage::ctrlClicked("Back");
    QDXPage::pageContentChangeReason(Value(std::make_shared<QDNavigationController>()), "r");
    // An empty page fails checkPage, so this enter stores nothing, not even M's leave.
    QDXPage::enter(Value());
    EXPECT_FALSE(QDXPage::checkPage(Value()));
    EXPECT_TRUE(QDXPage::checkPage(Value("Page_Any")));
    EXPECT_EQ(QDXPage::pagesNotRecord().size(), 18u);

    // Custom ids of 20000 and below (20000 here, 19999 further down) are dropped. 20001 goes to
    // the current page M, with its empty second argument written as '-' and its dictionary written
    // as 'k=v,n=2'.
    QDSExt::commitEvent(20000);
    QDSExt::commitEventArg1Arg2Arg3Args(20001, "a", "", "c", Value::dictionary({{"k", "v"}, {"n", 2}}));
    QDSExt::commitOnPageEventIdArg1(Value("Shop"), 20002, "x");
    QDSExt::commitOnPageEventId(Value("Shop"), 19999);
    EXPECT_EQ(QDSExt::dictionaryToString(Value()), "");
    // Search and push events go to the current page with ids 4005 and 4002. The search stores the
    // category first and the keyword second.
    QDSNetwork::searchKeywordCategory("dress", "items");
    QDSNetwork::pushArrive("p");
    EXPECT_EQ(flushedTails(), (std::vector<std::string>{
                                  "Page_TrackedNavigationController||2001||-||-||-||dep=1",
                                  "Page_TrackedNavigationController||2002||0||-||2||dep=2",
                                  "Page_M||2001||Page_TrackedNavigationController||-||-||dep=3",
                                  "Page_M||2101||Page_M_Back||-||-||dep=4",
                                  "Page_M||20001||a||-||c||dep=5,k=v,n=2",
                                  "Page_Shop||20002||x||-||-||dep=6",
                                  "Page_M||4005||items||dress||-||dep=7",
                                  "Page_M||4002||p||-||-||dep=8",
                              }));
}

TEST_F(Tracker, SystemInformationHasTwentyNineFields) {
    QDUserTrack::setChannel(std::string("AppStore"));
    EXPECT_EQ(QDUserTrack::channel(), std::optional<std::string>("AppStore"));
    QDUserTrack::updateUserAccount(std::string("buyer|one"));
    Bytes info = QDUserTrack::systemInformation();
    std::string text(info.begin(), info.end());
    // The block ends with a '||' separator after its last field.
    ASSERT_EQ(text.substr(text.size() - 2), "||");
    auto f = fields(text);
    ASSERT_EQ(f.size(), 29u);
    // The device identifier is the SHA-1 hex digest of the address string, and it appears in two
    // fields.
    std::string identifier = Digest::sha1Hex("AA:BB:CC:DD:EE:FF");
    std::string bundleVersion = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleVersion").asString().value_or("-");
    // Fields without a value are '-'. The account keeps its '|' here, unlike arguments in records.
    std::vector<std::string> expected = {
        "3.0.0", identifier, "-", "Apple", "-", identifier, "iPad2,1", "1024*768", "-", "WiFi", "-", "AppStore", "10000001",
        bundleVersion, "-", "buyer|one", "-", "-", "-", "iPhone OS", "6.1.3", "-", "1.1.8", QDUserTrack::launchId(),
        "-", "-", "-", "-", "-"};
    EXPECT_EQ(f, expected);
    EXPECT_EQ(QDUserTrack::launchId().find_first_not_of("0123456789abcdef"), std::string::npos);

    // The screen size is multiplied by the scale, so 1024*768 at 2.0 gives 2048*1536. A cellular
    // connection is reported as 2G/3G.
    Configuration::setOverride("device.screenScale", Value(2.0));
    Configuration::setOverride("device.carrierName", Value("Carrier"));
    Configuration::setOverride("device.carrierCountryCode", Value("cn"));
    Reachability::setSimulatedStatus(ReachableViaWWAN);
    info = QDUserTrack::systemInformation();
    f = fields(std::string(info.begin(), info.end()));
    ASSERT_EQ(f.size(), 29u);
    EXPECT_EQ(f[7], "2048*1536");
    EXPECT_EQ(f[8], "Carrier");
    EXPECT_EQ(f[9], "2G/3G");
    EXPECT_EQ(f[17], "cn");

    // Each chunk carries the block as it was when the chunk was written.
    QDUserTrack::addTraceRecordEventId("SYSTEM", 1003);
    // An empty trace with the flush flag writes the buffered record out as a chunk without adding
    // a record.
    QDUserTrack::addTraceFlushCache(Bytes(), true);
    auto chunks = chunksIn(mainPath());
    ASSERT_EQ(chunks.size(), 1u);
    // The chunk's information block keeps the account set at the start of the test.
    EXPECT_EQ(fields(chunks[0].systemInfo)[15], "buyer|one");
    EXPECT_EQ(QDUserTrack::platform(), "iPad2,1");
}

TEST_F(Tracker, BuffersUntilMoreThan1024BytesAndDropsARecordTooLongForAChunk) {
    std::string arg(200, 'x');
    size_t records = 0;
    // Each record of a little over 200 bytes stays buffered, and the file stays empty, until the
    // buffer passes 1024 bytes. The count of 10 only bounds the loop.
    while (readFile(mainPath()).empty()) {
        QDUserTrack::addTraceRecordEventIdArg1("SYSTEM", 1003, arg);
        ++records;
        ASSERT_LT(records, 10u);
    }
    auto chunks = chunksIn(mainPath());
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].records.size(), records);
    size_t buffered = 0;
    // Each buffered record costs a 4-byte length plus its text.
    for (auto& r : chunks[0].records) buffered += 4 + r.size();
    EXPECT_GT(buffered, 1024u);
    // The buffer held at most 1024 bytes before the last record and more after it, so the write
    // happens exactly when the limit is crossed.
    EXPECT_LE(buffered - (4 + chunks[0].records.back().size()), 1024u);

    // The oversized trace is dropped whole and does not advance the counter, as the next record's
    // dep shows.
    QDUserTrack::addTrace(Bytes(QDUserTrack::kRecordCapacity, 'y'));  // can never fit a chunk
    QDUserTrack::addTraceRecordEventId("SYSTEM", 1009);
    auto all = flushedRecords();
    EXPECT_EQ(all.size(), records + 1);
    EXPECT_EQ(tail(all.back()), "SYSTEM||1009||-||-||-||dep=" + std::to_string(records + 1));
}

TEST_F(Tracker, UploadSendsThePackageAndClearsItOnSuccess) {
    QDUserTrack::addTraceRecordEventId("SYSTEM", 1003);
    QDUserTrack::addTraceRecordEventId("SYSTEM", 1009);
    QDUserTrack::uploadTracePackage();
    // The upload is sent away from the calling thread; the test waits until the in-flight flag
    // clears.
    ASSERT_TRUE(runUntil([&] { return !QDUserTrack::uploadInFlight(); }));
    ASSERT_EQ(callCount(), 1u);
    GatewayCall call = lastCall();
    EXPECT_EQ(call.method, "POST");
    EXPECT_EQ(call.api, QDUserTrack::kUploadMethod);
    EXPECT_EQ(call.resourcesFileName, "resources");
    EXPECT_EQ(call.resourcesType, "application/octet-stream");
    auto sent = packageRecords(call.resources);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(tail(sent[1]), "SYSTEM||1009||-||-||-||dep=2");
    // A successful answer empties the main file.
    EXPECT_TRUE(readFile(mainPath()).empty());

    // The back file is next; nothing pending means nothing is sent.
    QDUserTrack::uploadTracePackage();
    // With nothing pending in the back file, no request is made and the flag never goes up.
    EXPECT_FALSE(QDUserTrack::uploadInFlight());
    EXPECT_EQ(callCount(), 1u);
    QDUserTrack::addTraceRecordEventId("SYSTEM", 1010);
    QDUserTrack::uploadTracePackage();
    ASSERT_TRUE(runUntil([&] { return !QDUserTrack::uploadInFlight(); }));
    ASSERT_EQ(callCount(), 2u);
    sent = packageRecords(lastCall().resources);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(tail(sent[0]), "SYSTEM||1010||-||-||-||dep=3");
    // The second success empties the back file, so the two files have alternated once.
    EXPECT_TRUE(readFile(backPath()).empty());
}

TEST_F(Tracker, FailedUploadsKeepThePackageUnlessTheServerRefusedIt) {
    // ERR_BUSY is a failure but not a refusal, so the package is kept for the next attempt.
    setAnswer(R"({"ret":["ERR_BUSY::later"],"data":{}})");
    QDUserTrack::addTraceRecordEventId("SYSTEM", 1003);
    QDUserTrack::uploadTracePackage();
    ASSERT_TRUE(runUntil([&] { return !QDUserTrack::uploadInFlight(); }));
    // The kept package holds the main file as the one being uploaded, so new chunks go to the back
    // file.
    QDUserTrack::addTraceRecordEventId("SYSTEM", 1009);  // goes to the other file
    QDUserTrack::uploadTracePackage();
    ASSERT_TRUE(runUntil([&] { return !QDUserTrack::uploadInFlight(); }));
    ASSERT_EQ(callCount(), 2u);
    EXPECT_EQ(packageRecords(lastCall().resources).size(), 1u);  // the same package again
    EXPECT_EQ(recordsOf(chunksIn(backPath())).size(), 1u);

    setAnswer(R"({"ret":["FAIL::refused"],"data":{}})");
    QDUserTrack::uploadTracePackage();
    ASSERT_TRUE(runUntil([&] { return !QDUserTrack::uploadInFlight(); }));
    // A FAIL answer discards the main file's package as a success would, making the back file
    // next.
    EXPECT_TRUE(readFile(mainPath()).empty());  // refused: discarded

    // A transport failure keeps the file too.
    server.route("/rest/api3.do", [](const TestHTTPRequest&) { return TestHTTPResponse::closeConnection(); });
    QDUserTrack::uploadTracePackage();
    ASSERT_TRUE(runUntil([&] { return !QDUserTrack::uploadInFlight(); }));
    // After the transport failure, the back file's record is still stored.
    EXPECT_EQ(recordsOf(chunksIn(backPath())).size(), 1u);
}

TEST_F(Tracker, AnUploadAskedForWhileOneIsInFlightDoesNothing) {
    // The gate keeps the server from answering, so the upload stays in flight.
    gate = std::make_shared<TestGate>();
    QDUserTrack::addTraceRecordEventId("SYSTEM", 1003);
    QDUserTrack::uploadTracePackage();
    ASSERT_TRUE(server.waitForRequestCount(1));
    EXPECT_TRUE(QDUserTrack::uploadInFlight());
    QDUserTrack::addTraceRecordEventId("SYSTEM", 1009);
    QDUserTrack::uploadTracePackage();  // not even a flush
    EXPECT_TRUE(readFile(backPath()).empty());
    gate->open();
    ASSERT_TRUE(runUntil([&] { return !QDUserTrack::uploadInFlight(); }));
    EXPECT_EQ(callCount(), 1u);
    EXPECT_EQ(flushedRecords().size(), 1u);  // the 1009 record, now in the back file
}

TEST_F(Tracker, MoreThan2000PendingBytesStartAnUpload) {
    gate = std::make_shared<TestGate>();
    int records = 0;
    // Records are added until the pending size passes kUploadThreshold and an upload starts on its
    // own. The count of 100 only bounds the loop.
    while (!QDUserTrack::uploadInFlight()) {
        std::string arg;  // text that compresses little
        for (int k = 0; k < 10; ++k) arg += Digest::md5Hex(std::to_string(records * 10 + k));
        QDUserTrack::addTraceRecordEventIdArg1("SYSTEM", 1003, arg);
        ASSERT_LT(++records, 100);
    }
    ASSERT_TRUE(server.waitForRequestCount(1));
    gate->open();
    ASSERT_TRUE(runUntil([&] { return !QDUserTrack::uploadInFlight(); }));
    auto sent = packageRecords(lastCall().resources);
    EXPECT_GT(lastCall().resources.size(), QDUserTrack::kUploadThreshold - 4);
    EXPECT_FALSE(sent.empty());
}

// A stalled gateway never holds an account change: the package taken before the change's
// own record goes out while the main thread carries on.
TEST_F(Tracker, AccountChangesUploadTheStoredTracesFirstWithoutWaiting) {
    QDUserTrack::updateUserAccount(std::string("buyer"));
    EXPECT_EQ(callCount(), 0u);  // no account known before
    QDUserTrack::updateUserAccount(std::string("buyer"));
    EXPECT_EQ(callCount(), 0u);  // the same account
    {
        std::lock_guard lock(callsMutex);
        gate = std::make_shared<TestGate>();  // the gateway answers nothing until opened
    }
    // The change from buyer to empty uploads the stored records, starting with the earlier 1007
    // login, before its own record is written. uploadInFlight is already true when the call
    // returns.
    QDUserTrack::updateUserAccount(std::string(""));
    EXPECT_TRUE(QDUserTrack::uploadInFlight());
    ASSERT_TRUE(runUntil([&] { return callCount() == 1; }));
    auto sent = packageRecords(lastCall().resources);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(tail(sent[0]), "Page_||1007||-||buyer||-||dep=1");
    EXPECT_TRUE(QDUserTrack::uploadInFlight());
    gate->open();
    ASSERT_TRUE(runUntil([] { return !QDUserTrack::uploadInFlight(); }));
    QDUserTrack::updateUserAccount(std::nullopt);  // nil never counts as the same account
    // The nil change again uploads what is stored, here the first logout record, before writing
    // its own 1008 record.
    ASSERT_TRUE(runUntil([&] { return callCount() == 2 && !QDUserTrack::uploadInFlight(); }));
    QDUserTrack::userRegister("mobile");
    EXPECT_EQ(packageRecords(lastCall().resources).size(), 1u);  // the first logout record
    EXPECT_EQ(flushedTails(), (std::vector<std::string>{
                                  "Page_||1008||-||-||-||dep=4",
                                  "Page_||1006||-||mobile||-||dep=5",
                              }));
}

TEST_F(Tracker, ServiceClientHooksReachTheTracker) {
    // With the hooks installed, the service client's setters reach the tracker. The channel is the
    // TTID up to '@', and a new nick stores a 1007 record.
    QDUserTrack::installServiceHooks();
    VOX::setWapTTID("206200@quenda_ipad_1.0");
    EXPECT_EQ(QDUserTrack::channel(), std::optional<std::string>("206200"));
    VOX::setUserNick("buyer");
    EXPECT_EQ(flushedTails(), std::vector<std::string>{"Page_||1007||-||buyer||-||dep=1"});
}

TEST_F(Tracker, ApplicationEvents) {
    auto center = NSNotificationCenter::defaultCenter();
    // Removing the installed flag makes the next activation count as a first install.
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(QDUserTrack::kInstalledKey);
    center->postNotificationNameObject("UIApplicationDidFinishLaunchingNotification");
    center->postNotificationNameObject("UIApplicationDidBecomeActiveNotification");
    ASSERT_TRUE(runUntil([&] { return !QDUserTrack::uploadInFlight(); }));
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->boolForKey(QDUserTrack::kInstalledKey));
    ASSERT_EQ(callCount(), 1u);  // becoming active uploads
    // The four records are the launch, the two first-install events and the activation.
    EXPECT_EQ(packageRecords(lastCall().resources).size(), 4u);

    clock->advance(2.5);
    // Resigning active 2.5 seconds after activation stores 1010 with the active time in
    // milliseconds, 2500.
    center->postNotificationNameObject("UIApplicationWillResignActiveNotification");
    // The upload runs on the global queue inside a background task.
    ASSERT_TRUE(runUntil([&] { return callCount() == 2 && BackgroundTasks::runningCount() == 0; }));
    auto sent = packageRecords(lastCall().resources);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(tail(sent[0]), "SYSTEM||1010||2500||-||-||dep=5");

    center->postNotificationNameObject("UIApplicationDidBecomeActiveNotification");  // installed: no 1001/1002
    ASSERT_TRUE(runUntil([&] { return callCount() == 3 && !QDUserTrack::uploadInFlight(); }));
    EXPECT_EQ(tail(packageRecords(lastCall().resources).at(0)), "SYSTEM||1009||-||-||-||dep=6");
    // The first package held, in order, the launch and the first activation.
    std::vector<std::string> firstTails;
    {
        // calls is read under callsMutex, the lock that also guards gate above.
        std::lock_guard lock(callsMutex);
        for (auto& r : packageRecords(calls[0].resources)) firstTails.push_back(tail(r));
    }
    EXPECT_EQ(firstTails, (std::vector<std::string>{
                              "SYSTEM||1003||-||-||-||dep=1",
                              "SYSTEM||1001||-||-||-||dep=2",
                              "SYSTEM||1002||-||-||-||dep=3",
                              "SYSTEM||1009||-||-||-||dep=4",
                          }));
}

// Logs "<name>:will" / "<name>:did", followed by the shown screen's title when it has one.
struct NavigationRecorder : UINavigationControllerDelegate {
    // The log is borrowed, so it must outlive the recorder.
    NavigationRecorder(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    std::vector<std::string>* log;
    std::string name;
    void navigationControllerWillShowViewControllerAnimated(UINavigationController*, UIViewController* vc, bool) override {
        note(":will", vc);
    }
    void navigationControllerDidShowViewControllerAnimated(UINavigationController*, UIViewController* vc, bool) override {
        note(":did", vc);
    }
    // A null controller logs only the name and the phase.
    void note(const char* what, UIViewController* vc) {
        std::string title = vc ? vc->title() : "";
        log->push_back(name + what + (title.empty() ? "" : " " + title));
    }
};

TEST_F(Tracker, NavigationHelperForwardsToItsDelegatesInOrder) {
    std::vector<std::string> log;
    auto first = std::make_shared<NavigationRecorder>(&log, "first");
    auto second = std::make_shared<NavigationRecorder>(&log, "second");
    auto helper = QDNavigationDelegateHelper::sharedHelper();
    QDUserTrack::currentPage();  // the tracker registers itself at its first use
    // The helper starts disabled; setGlobalNavigationTrackEnabled switches it on and off.
    EXPECT_FALSE(helper->enabled());
    QDUserTrack::setGlobalNavigationTrackEnabled(true);
    EXPECT_TRUE(helper->enabled());
    QDUserTrack::setGlobalNavigationTrackEnabled(false);
    helper->registerDelegate(first);
    helper->registerDelegate(second);
    helper->registerDelegate(first);  // no duplicates
    auto shown = screen(Value::dictionary({{"_pageName_", "Shown"}}));
    // Calls reach the delegates in registration order, and the tracker's will-show callback stores
    // an enter of the shown page.
    helper->navigationControllerWillShowViewControllerAnimated(nullptr, shown.get(), true);
    helper->navigationControllerDidShowViewControllerAnimated(nullptr, shown.get(), true);
    // Unregistering both leaves the shared helper as it was for later tests.
    helper->unregisterDelegate(first);
    helper->unregisterDelegate(second);
    EXPECT_EQ(log, (std::vector<std::string>{"first:will", "second:will", "first:did", "second:did"}));
    // The tracker is registered too: the will-show became a page enter.
    EXPECT_EQ(flushedTails(), std::vector<std::string>{"Page_Shown||2001||-||-||-||dep=1"});
}

TEST_F(Tracker, NavigationControllersReportToTheHelperOnlyWhileItIsEnabled) {
    std::vector<std::string> log;
    auto watcher = std::make_shared<NavigationRecorder>(&log, "helper");
    auto own = std::make_shared<NavigationRecorder>(&log, "own");
    TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());  // bars measure their titles
    // Navigation controllers are routed through the helper, which only reports while it is
    // enabled.
    QDNavigationDelegateHelper::installOnNavigationControllers();
    auto helper = QDNavigationDelegateHelper::sharedHelper();
    QDUserTrack::currentPage();  // the tracker registers itself at its first use
    helper->registerDelegate(watcher);

    auto nav = UINavigationController::navigationControllerWithRootViewController(
        screen(Value::dictionary({{"_pageName_", "Under"}}), "under"));
    nav->view();
    nav->setDelegate(own);

    // Disabled: the controller behaves as without the helper.
    nav->pushViewControllerAnimated(screen(Value(), "quiet"), false);
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(log, (std::vector<std::string>{"own:will quiet", "own:did quiet", "own:will under", "own:did under"}));

    // Enabled: the helper hears each push and pop first, then the controller's delegate.
    log.clear();
    helper->setEnabled(true);
    nav->pushViewControllerAnimated(screen(Value::dictionary({{"_pageName_", "Pushed"}}), "pushed"), true);
    // The animated push completes only after its transition time, so the clock moves past it
    // before the pop.
    advance(UINavigationController::kTransitionDuration + 0.1);
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(log, (std::vector<std::string>{"helper:will pushed", "own:will pushed", "helper:did pushed",
                                             "own:did pushed", "helper:will under", "own:will under",
                                             "helper:did under", "own:did under"}));

    // An image picker is never observed.
    log.clear();
    auto picker = std::make_shared<UIImagePickerController>();
    picker->view();
    picker->pushViewControllerAnimated(screen(Value(), "album"), false);
    // rfind from position 0 checks only for a 'helper:' prefix.
    for (auto& entry : log) EXPECT_EQ(entry.rfind("helper:", 0), std::string::npos) << entry;

    // Restores the shared helper and text measurer so later tests start from the defaults.
    helper->setEnabled(false);
    helper->unregisterDelegate(watcher);
    TextMeasurer::setShared(nullptr);
    // The tracker is among the helper's delegates: each will-show became a page enter.
    std::vector<std::string> enters;
    for (auto& t : flushedTails())
        if (t.find("||2001||") != std::string::npos) enters.push_back(t.substr(0, t.find("||2001||")));
    // Only the pushes and pops made while the helper was enabled reach the tracker: Pushed, then
    // Under after the pop. The quiet screen came while disabled, and the picker's album is never
    // seen.
    EXPECT_EQ(enters, (std::vector<std::string>{"Page_Pushed", "Page_Under"}));
}

}  // namespace
}  // namespace trace_test
