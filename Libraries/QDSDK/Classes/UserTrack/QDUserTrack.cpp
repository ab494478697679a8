/*
 * Runs the usage tracker. It turns page, control, account and application events into text
 * records, batches them into chunks in a QDSEngine and uploads the engine's packages. All
 * per-launch state lives in a LaunchState reached through current() under one recursive lock, so
 * public methods can call each other while holding it. A change of
 * ApplicationEnvironment::generation starts a fresh LaunchState. recordLine formats records,
 * addTraceFlushCache buffers them as length-prefixed entries and writeChunk writes them with the
 * system information. An upload clears its file only on success or on an explicit refusal.
 */
#include "QDUserTrack.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "QDNavigationDelegateHelper.h"
#include "QDSCrashHandler.h"
#include "QDSEngine.h"
#include "QDSExt.h"
#include "UIDevice+QDSDKIdentifierAddition.h"
#include "UIViewController+QDUserTrack.h"
#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/NSDate+QDSKDFormatString.h"
#include "Libraries/QDSDK/Classes/QDSDKShellServices.h"
#include "Libraries/QDSDK/Classes/QDSDKUtility.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Platform/Device/DeviceFacts.h"
#include "Platform/Device/Reachability.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/BackgroundTasks.h"
#include "Platform/RunLoop/DispatchQueue.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIApplication.h"

namespace {

// Local time format of a record's first field; the second field repeats the time as epoch
// milliseconds.
constexpr const char* kTimeFormat = "yyyy-MM-dd HH:mm:ss";
// Error code with which the server refuses a package for good.
constexpr const char* kFailCode = "FAIL";

// Feeds page enters from navigation controllers into the tracker.
class NavigationForwarder : public UINavigationControllerDelegate {
public:
    void navigationControllerWillShowViewControllerAnimated(UINavigationController* nav, UIViewController* vc,
                                                            bool animated) override {
        QDUserTrack::navigationControllerWillShowViewControllerAnimated(nav, vc, animated);
    }
};

// Everything of one launch.
struct LaunchState {
    // The ApplicationEnvironment generation this state belongs to; current() replaces the state
    // when the generation differs.
    uint64_t generation = 0;
    QDSEngine engine;
    std::unordered_map<std::string, std::string> pageMap;
    std::unordered_map<std::string, double> pageEnterTimes;
    std::optional<std::string> channel;
    std::optional<std::string> deviceIdentifier;
    std::string launchId;
    // Sequence number written as dep= in each record; it starts at 1 and rises by one per record.
    uint64_t counter = 1;
    // Length-prefixed records waiting to become one chunk, kept within kRecordCapacity.
    Bytes buffer;
    // The last page-enter record; its page and args feed the next automatic leave record and
    // currentPageName.
    Dictionary lastEnterRecord;
    double lastEnterTime = 0;
    // Full name of the last control event, sent as arg2 of the next control event and of a page
    // enter within the same second.
    std::string lastControl;
    double lastControlTime = 0;
    // When set, leaves are recorded only by trackPageLeave, timed from pageEnterTimes, instead of
    // automatically on the next enter.
    bool autoPageLeaveDisabled = false;
    double activeSince = 0;
    std::optional<std::string> currentAccount;
    // Allows one upload at a time; the success or failure handler clears it.
    bool uploadInFlight = false;
};

struct Tracker {
    std::recursive_mutex mutex;
    std::unique_ptr<LaunchState> state;  // destroyed at process exit: the engine merges its files
    std::vector<std::shared_ptr<NSObject>> observers;
    std::shared_ptr<NavigationForwarder> forwarder;
};

Tracker& tracker() {
    static Tracker t;
    return t;
}

using Lock = std::unique_lock<std::recursive_mutex>;
// Recursive so that methods holding the lock can call others that take it again, e.g.
// trackPageEnter calling addTraceRecordAt.
Lock lockTracker() { return Lock(tracker().mutex); }

std::string decimal(uint64_t n) { return std::to_string(n); }

// Whole milliseconds between two times in seconds (rounded: the times are large doubles).
std::string millisecondsBetween(double from, double to) { return std::to_string(std::llround((to - from) * 1000.0)); }

// A field may not hold "||" (the separator) nor begin or end with "|": each "|"
// next to another gets a blank between them.
std::string fieldText(const std::string& text) {
    // Example: "a||b" becomes "a| |b" and "|x" becomes " |x"; text without "|" is returned as it
    // is.
    if (text.find('|') == std::string::npos) return text;
    std::string out;
    out.reserve(text.size() + 4);
    for (char c : text) {
        if (c == '|' && !out.empty() && out.back() == '|') out += ' ';
        out += c;
    }
    if (out.front() == '|') out.insert(out.begin(), ' ');
    if (out.back() == '|') out += ' ';
    return out;
}

// An empty argument is written as "-" so that no field is empty.
std::string argumentText(const std::string& text) { return text.empty() ? "-" : fieldText(text); }

void putBigEndian(Bytes& to, uint32_t value) {
    to.push_back(uint8_t(value >> 24));
    to.push_back(uint8_t(value >> 16));
    to.push_back(uint8_t(value >> 8));
    to.push_back(uint8_t(value));
}

// An empty result makes QDSEngine::Init fail its size check, so the engine stays not ready and
// every batch is dropped at Write.
Bytes loadDictionary() {
    auto bundle = NSBundle::mainBundle();
    auto file = bundle ? bundle->pathForResourceOfType(QDUserTrack::kDictionaryResource, QDUserTrack::kDictionaryResourceType)
                       : std::nullopt;
    if (!file) {
        std::fprintf(stderr, "QDUserTrack: the resource %s.%s is missing; usage traces are not stored\n",
                     QDUserTrack::kDictionaryResource, QDUserTrack::kDictionaryResourceType);
        return {};
    }
    // Reading is capped at 64 KiB, and any length other than kDictionarySize is refused.
    auto data = AtomicFile::read(*file, 64 * 1024);
    if (!data || data.value().size() != QDSEngine::kDictionarySize) {
        std::fprintf(stderr, "QDUserTrack: %s does not hold a %zu-byte dictionary; usage traces are not stored\n",
                     file->c_str(), QDSEngine::kDictionarySize);
        return {};
    }
    return data.value();
}

std::string tracePath() {
    auto library = NSSearchPathForDirectoriesInDomains(NSLibraryDirectory, NSUserDomainMask);
    if (library.empty()) return {};
    // Creates the directory first so that the engine can open its files in it.
    AtomicFile::createPrivateDirectories(library.front());
    return path::join(library.front(), QDUserTrack::kTraceFileName);
}

// Registers the application notification blocks and the navigation forwarder, holding their tokens
// and the forwarder in the tracker.
void observeApplication(Tracker& t) {
    auto center = NSNotificationCenter::defaultCenter();
    t.observers.push_back(center->addObserverForNameObjectUsingBlock(
        UIApplicationDidFinishLaunchingNotification, Value(), [](const auto& n) { QDUserTrack::appDidFinishLaunching(n); }));
    t.observers.push_back(center->addObserverForNameObjectUsingBlock(
        UIApplicationDidBecomeActiveNotification, Value(), [](const auto& n) { QDUserTrack::appBecameActive(n); }));
    t.observers.push_back(center->addObserverForNameObjectUsingBlock(
        UIApplicationWillResignActiveNotification, Value(), [](const auto& n) { QDUserTrack::appResignActive(n); }));
    t.forwarder = std::make_shared<NavigationForwarder>();
    QDNavigationDelegateHelper::sharedHelper()->registerDelegate(t.forwarder);
}

// The state of the current launch; call with the tracker's lock held. A new home (or
// a simulated relaunch) ends the old launch as a killed process would end.
LaunchState& current() {
    Tracker& t = tracker();
    static std::once_flag once;
    // Observers are registered once per process, not once per launch state.
    std::call_once(once, [&] { observeApplication(t); });
    uint64_t generation = ApplicationEnvironment::generation();
    if (t.state && t.state->generation == generation) return *t.state;

    // The old engine's files are closed without merging, as a killed process would leave them.
    if (t.state) t.state->engine.CloseFiles();
    t.state = std::make_unique<LaunchState>();
    LaunchState& s = *t.state;
    s.generation = generation;
    Bytes dictionary = loadDictionary();
    std::string file = tracePath();
    // Without a Library path the engine is never initialised and stays not ready.
    if (!file.empty()) s.engine.Init(file, QDUserTrack::kSystemInfoCapacity, QDUserTrack::kRecordCapacity, dictionary);
    s.deviceIdentifier = QDSDKIdentifierAddition::uniqueGlobalDeviceIdentifier();
    // The launch id is the MD5 of the device identifier followed by the current epoch
    // milliseconds.
    std::string seed = s.deviceIdentifier.value_or("") + std::to_string((long long)(NSDateTimeIntervalSince1970() * 1000.0));
    s.launchId = QDSDKUtility::md5ForData(Bytes(seed.begin(), seed.end())).value_or("");
    // The crash handler's page name stays empty until this launch's first page enter.
    QDSCrashHandler::noteCurrentPageName("");
    std::string crashRecord = QDSCrashHandler::crashRecordPath();
    QDSCrashHandler::setCrashRecordPath(crashRecord);

    // A crash of the previous launch becomes event 1, at the time it happened.
    if (auto crash = QDSCrashHandler::takeCrashRecord(crashRecord)) {
        std::optional<Date> when;
        // A crash time of 0 or less leaves the record at the current time; otherwise the server
        // time offset is added.
        if (crash->time > 0) when = Date{crash->time + VOX::serverTimeOffset()};
        QDUserTrack::addTraceRecordAt(when, QDUserTrack::getPageName(crash->pageName), QDSCrashHandler::kCrashEventId,
                                      crash->pageName, "", crash->reason, "");
    }
    return s;
}

void writeChunk(LaunchState& s) {
    if (s.buffer.empty()) return;
    // Each chunk carries the system information current when it is written, e.g. the account and
    // network at that moment.
    Bytes info = QDUserTrack::systemInformation();
    // The batch is dropped whatever the engine answers.
    s.engine.Write(info.data(), info.size(), s.buffer.data(), s.buffer.size());
    s.buffer.clear();
}

}  // namespace

// ---------------------------------------------------------------- configuration

void QDUserTrack::setChannel(const std::optional<std::string>& channel) {
    Lock lock = lockTracker();
    current().channel = channel;
}

std::optional<std::string> QDUserTrack::channel() {
    Lock lock = lockTracker();
    return current().channel;
}

void QDUserTrack::registerClassNameToPage(const std::string& className, const std::string& pageName) {
    // Empty names are rejected with a message rather than mapped to an empty page.
    if (className.empty() || pageName.empty()) {
        std::fprintf(stderr, "QDUserTrack: %s\n", className.empty() ? "className must not be nil" : "pageName must not be nil");
        return;
    }
    Lock lock = lockTracker();
    current().pageMap[className] = pageName;
}

void QDUserTrack::registerObjectToPage(const Value& object, const std::string& pageName) {
    // Anything but a live object maps through an empty class name and is rejected.
    registerClassNameToPage(object.isObject() && object.object() ? object.object()->className() : std::string(), pageName);
}

void QDUserTrack::registerClassNameToPageMap(const Value& map) {
    if (!map.isDictionary()) return;
    // A page name that is not a string becomes empty and is rejected by registerClassNameToPage.
    for (const auto& [className, pageName] : *map.dictionaryPtr())
        registerClassNameToPage(className, pageName.isString() ? pageName.stringValue() : std::string());
}

void QDUserTrack::setAutoPageLeaveDisabled(bool disabled) {
    Lock lock = lockTracker();
    current().autoPageLeaveDisabled = disabled;
}

bool QDUserTrack::autoPageLeaveDisabled() {
    Lock lock = lockTracker();
    return current().autoPageLeaveDisabled;
}

void QDUserTrack::setGlobalNavigationTrackEnabled(bool enabled) { QDNavigationDelegateHelper::sharedHelper()->setEnabled(enabled); }

// ---------------------------------------------------------------- page names

std::string QDUserTrack::convertPageName(const std::string& name) {
    // A name without a registration passes through unchanged.
    Lock lock = lockTracker();
    auto& map = current().pageMap;
    auto it = map.find(name);
    return it == map.end() ? name : it->second;
}

std::string QDUserTrack::getPageName(const Value& page) {
    std::string name;
    if (page.isString()) name = page.stringValue();
    else if (page.isObject() && page.object()) name = page.object()->className();
    Value data = QDUserTrackPageData::dataForUserTrack(page);
    if (data.isDictionary())
        if (auto given = data["_pageName_"].asString()) name = *given;
    name = convertPageName(name);
    // The name comes from a string page or an object's class; a _pageName_ in the page data
    // overrides it, the registered mapping applies, and kPagePrefix is added once, so a name
    // already starting with it stays as it is.
    return NSString::hasPrefix(name, kPagePrefix) ? name : kPagePrefix + name;
}

std::string QDUserTrack::currentPageName(const Value& page) {
    Value data = QDUserTrackPageData::dataForUserTrack(page);
    // Page data may name the previous page directly; otherwise the page of the last enter record
    // is used, which is empty before any enter.
    if (data.isDictionary())
        if (auto last = data["_lastPageName_"].asString()) return *last;
    Lock lock = lockTracker();
    return current().lastEnterRecord.get("page").asString().value_or("");
}

// ---------------------------------------------------------------- records

std::string QDUserTrack::recordLine(Date time, const std::string& page, int eventId, const std::string& arg1,
                                    const std::string& arg2, const std::string& arg3, uint64_t counter,
                                    const std::string& args) {
    // Layout: time||epoch ms||page||event||arg1||arg2||arg3||dep=counter, with args after a comma,
    // e.g. a record without arguments ends ||-||-||-||dep=7 or ||-||-||-||dep=7,title=Home.
    std::string line = QDSKDFormatString::stringWithFormat(time, kTimeFormat);
    // floor keeps the milliseconds from rounding up past the second shown in the first field.
    line += "||" + std::to_string((long long)std::floor(time.timeIntervalSince1970 * 1000.0));
    line += "||" + fieldText(page);
    line += "||" + std::to_string(eventId);
    line += "||" + argumentText(arg1);
    line += "||" + argumentText(arg2);
    line += "||" + argumentText(arg3);
    line += "||dep=" + decimal(counter);
    if (!args.empty()) line += "," + fieldText(args);
    return line;
}

Dictionary QDUserTrack::addTraceRecordEventIdArg1Arg2Arg3Args(const std::string& pageName, int eventId,
                                                              const std::string& arg1, const std::string& arg2,
                                                              const std::string& arg3, const std::string& args) {
    return addTraceRecordAt(std::nullopt, pageName, eventId, arg1, arg2, arg3, args);
}

Dictionary QDUserTrack::addTraceRecordAt(std::optional<Date> time, const std::string& pageName, int eventId,
                                         const std::string& arg1, const std::string& arg2, const std::string& arg3,
                                         const std::string& args) {
    // An empty page or event id 0 is refused with a message and an empty dictionary.
    if (pageName.empty() || eventId == 0) {
        std::fprintf(stderr, "QDUserTrack: %s\n", pageName.empty() ? "page must not be nil" : "eventId must not be nil");
        return {};
    }
    std::string page = convertPageName(pageName);
    // A given time (a crash's) is kept; any other record takes VOX::timestamp.
    Date when = time.value_or(VOX::timestamp());
    bool uploadDue;
    {
        Lock lock = lockTracker();
        LaunchState& s = current();
        // The record uses the counter from before the increment, so each record gets a distinct
        // dep value.
        std::string line = recordLine(when, page, eventId, arg1, arg2, arg3, s.counter, args);
        ++s.counter;
        addTrace(Bytes(line.begin(), line.end()));
        // The threshold is checked on the engine's flushed file sizes after this record; records
        // still in the buffer do not count.
        uploadDue = s.engine.GetPendingSize() > kUploadThreshold;
    }
    // The upload starts only after the lock is released.
    if (uploadDue) uploadTracePackage();
    return Dictionary{{"page", Value(page)},
                      {"event", Value(std::to_string(eventId))},
                      {"arg1", Value(arg1)},
                      {"arg2", Value(arg2)},
                      {"arg3", Value(arg3)},
                      {"args", Value(args)}};
}

Dictionary QDUserTrack::trackPageEventIdArg1Arg2Arg3Args(const Value& page, int eventId, const std::string& arg1,
                                                         const std::string& arg2, const std::string& arg3,
                                                         const std::string& args) {
    return addTraceRecordEventIdArg1Arg2Arg3Args(getPageName(page), eventId, arg1, arg2, arg3, args);
}

// String page data gives "title=...,data". Dictionary data gives key=value pairs without
// _pageName_, with newlines turned into blanks, and a title added unless the data has one.
std::string QDUserTrack::argsFromPageData(const Value& page) {
    std::string title = QDUserTrackPageData::title(page);
    Value data = QDUserTrackPageData::dataForUserTrack(page);
    std::vector<std::string> parts;
    if (data.isString()) {
        if (!title.empty()) parts.push_back("title=" + title);
        if (!data.stringValue().empty()) parts.push_back(data.stringValue());
    } else if (data.isDictionary() && data.dictionaryPtr()) {
        Dictionary entries;
        for (const auto& [key, value] : *data.dictionaryPtr()) {
            if (key == "_pageName_") continue;
            std::string text = value.asString().value_or(value.description());
            entries.set(key, Value(NSString::stringByReplacingOccurrencesOfString(text, "\n", " ")));
        }
        if (!title.empty() && !entries.contains("title")) entries.set("title", Value(title));
        return QDSExt::dictionaryToString(Value(std::move(entries)));
    }
    return NSString::componentsJoinedByString(parts, ",");
}

Dictionary QDUserTrack::trackPageEventIdArg1Arg2Arg3(const Value& page, int eventId, const std::string& arg1,
                                                     const std::string& arg2, const std::string& arg3) {
    return addTraceRecordEventIdArg1Arg2Arg3Args(getPageName(page), eventId, arg1, arg2, arg3, argsFromPageData(page));
}

Dictionary QDUserTrack::trackPageEventControl(const Value& page, int eventId, const std::string& control) {
    std::string pageName = getPageName(page);
    // Example: page "PHome" and control "btn" give "PHome_btn"; a control already starting with
    // the page name is kept as it is.
    std::string full = NSString::hasPrefix(control, pageName) ? control : pageName + "_" + control;
    // The lock spans reading the previous control, recording and storing the new one, so
    // concurrent control events cannot interleave.
    Lock lock = lockTracker();
    std::string previous = current().lastControl;
    // arg2 is the previous control, empty for the first control of a launch.
    Dictionary record = trackPageEventIdArg1Arg2Arg3(page, eventId, full, previous, "");
    LaunchState& s = current();
    s.lastControl = full;
    s.lastControlTime = NSDateTimeIntervalSince1970();
    return record;
}

Dictionary QDUserTrack::trackPageContentChange(const Value& page, const std::string& reason) {
    return trackPageEventIdArg1Arg2Arg3(page, kEventContentChange, reason, "", "");
}

void QDUserTrack::trackPageEnter(const Value& page) {
    // Held throughout, so that the counter given as arg3 is the one of its own record.
    Lock lock = lockTracker();
    // The previous page name is read before the leave and enter records change lastEnterRecord.
    std::string previous = currentPageName(page);
    double now = NSDateTimeIntervalSince1970();
    {
        LaunchState& s = current();
        // The automatic leave goes to the previous page, timed from its enter, with the leave
        // record's own counter as arg3 and that page's args; the first enter of a launch records
        // no leave.
        if (!s.autoPageLeaveDisabled && s.lastEnterTime != 0) {
            addTraceRecordEventIdArg1Arg2Arg3Args(previous, kEventPageLeave, millisecondsBetween(s.lastEnterTime, now), "",
                                                  decimal(s.counter), s.lastEnterRecord.get("args").asString().value_or(""));
        }
    }
    // A missing page only ends the previous one: no enter is recorded and the enter state is
    // reset.
    if (page.isNil() || (page.isObject() && !page.object())) {
        LaunchState& s = current();
        s.lastEnterRecord = Dictionary();
        s.lastEnterTime = 0;
        QDSCrashHandler::noteCurrentPageName("");
        return;
    }
    std::string recentControl;
    {
        LaunchState& s = current();
        // The control counts only when it is less than a whole second old: the cast truncates, so
        // 0.4 s gives 0 and 1.2 s gives 1.
        if (s.lastControlTime != 0 && (long long)(now - s.lastControlTime) == 0) recentControl = s.lastControl;
    }
    Dictionary record = trackPageEventIdArg1Arg2Arg3(page, kEventPageEnter, previous, recentControl, "");
    LaunchState& s = current();
    s.lastEnterRecord = record;
    s.lastEnterTime = now;
    QDSCrashHandler::noteCurrentPageName(record.get("page").asString().value_or(""));
    // try_emplace keeps the first enter time when a page is entered again before it is left.
    if (s.autoPageLeaveDisabled) s.pageEnterTimes.try_emplace(getPageName(page), now);
}

void QDUserTrack::trackPageLeave(const Value& page) {
    Lock lock = lockTracker();
    LaunchState& s = current();
    // Explicit leaves are recorded only when automatic leaves are off, and a leave without a
    // matching enter is ignored.
    if (!s.autoPageLeaveDisabled) return;
    auto it = s.pageEnterTimes.find(getPageName(page));
    if (it == s.pageEnterTimes.end()) return;
    double entered = it->second;
    s.pageEnterTimes.erase(it);
    // The duration goes in as arg1 and the counter as arg3, as in the automatic leave.
    trackPageEventIdArg1Arg2Arg3(page, kEventPageLeave, millisecondsBetween(entered, NSDateTimeIntervalSince1970()), "",
                                 decimal(s.counter));
}

void QDUserTrack::updateUserAccount(const std::optional<std::string>& nick) {
    bool changed;
    {
        Lock lock = lockTracker();
        const auto& account = current().currentAccount;
        // A change needs a known account: the first login triggers no upload, and after a logout
        // the stored "" makes the next login a change.
        changed = account && (!nick || *nick != *account);
    }
    // The package is taken now, before the change's own record, so that traces of different
    // users travel in different packages; the answer is not waited for (the main thread never
    // waits on the network), and what is not sent stays in the trace file for the next one.
    if (changed) uploadTracePackageAsync(true);
    std::string value = nick.value_or("");
    // An empty or absent nick records a logout; any other records a login with the nick as arg2.
    trackPageEventIdArg1Arg2Arg3Args(currentPage(), value.empty() ? kEventLogout : kEventLogin, "", value, "", "");
    Lock lock = lockTracker();
    current().currentAccount = value;
}

void QDUserTrack::userRegister(const std::string& value) {
    trackPageEventIdArg1Arg2Arg3Args(currentPage(), kEventRegister, "", value, "", "");
}

int QDUserTrack::addTraceFlushCache(const Bytes& record, bool flush) {
    Lock lock = lockTracker();
    LaunchState& s = current();
    if (!record.empty()) {
        // Each entry is a 4-byte big-endian length followed by the record, e.g. a 120-byte record
        // takes 124.
        size_t need = 4 + record.size();
        if (need > kRecordCapacity) {
            std::fprintf(stderr, "QDUserTrack: a record of %zu bytes does not fit a trace chunk; dropped\n", record.size());
        } else {
            // A full buffer is written out first, so the new entry starts the next chunk and no
            // chunk's records exceed kRecordCapacity.
            if (s.buffer.size() + need > kRecordCapacity) writeChunk(s);
            putBigEndian(s.buffer, uint32_t(record.size()));
            s.buffer.insert(s.buffer.end(), record.begin(), record.end());
        }
    }
    // Past kFlushThreshold, or on request with anything buffered, the buffer becomes a chunk; the
    // answer is always 0.
    if (s.buffer.size() > kFlushThreshold || (flush && !s.buffer.empty())) writeChunk(s);
    return 0;
}

// ---------------------------------------------------------------- upload

void QDUserTrack::uploadTracePackageAsync(bool async) {
    Bytes package;
    uint64_t generation;
    {
        Lock lock = lockTracker();
        LaunchState& s = current();
        // A call while an upload is pending returns at once, so the same package is not sent twice
        // at the same time.
        if (s.uploadInFlight) return;
        // The buffer is flushed first so that buffered records reach a file before the package is
        // taken.
        addTraceFlushCache(Bytes(), true);
        if (s.engine.GetPackage(&package) != 0 || package.empty()) return;
        s.uploadInFlight = true;
        // The generation is kept so that answers apply only to the launch that sent the package.
        generation = s.generation;
    }
    auto request = KAPIRequest::requestWithMethod(kUploadMethod);
    request->setUsePOST(true);
    request->addVoxParam(Value(std::move(package)), "resources");
    // An answer that arrives after the launch has ended (a new home) concerns files no longer in use.
    auto sameLaunch = [generation] {
        Lock lock = lockTracker();
        return tracker().state && tracker().state->generation == generation;
    };
    request->setSuccessBlock([sameLaunch](const std::shared_ptr<VOXRequest>& r) {
        if (sameLaunch()) uploadTraceSuccess(r);
    });
    request->setFailBlock([sameLaunch](const std::shared_ptr<VOXRequest>& r) {
        if (sameLaunch()) uploadTraceFailed(r);
    });
    // The request is synchronous when async is false, as in the background task at resign.
    request->setUseSynchronousRequest(!async);
    request->sendRequest();
}

void QDUserTrack::uploadTraceSuccess(const std::shared_ptr<VOXRequest>&) {
    Lock lock = lockTracker();
    LaunchState& s = current();
    // Discards the file just sent and gives the upload turn to the other file.
    s.engine.ClearUploaded();
    s.uploadInFlight = false;
}

void QDUserTrack::uploadTraceFailed(const std::shared_ptr<VOXRequest>& request) {
    Lock lock = lockTracker();
    LaunchState& s = current();
    // The server refused the package: sending it again would not help.
    auto error = request ? request->responseError() : nullptr;
    // Any other failure keeps the file and the turn, so the next upload sends the same file again.
    if (error && error->code() == std::optional<std::string>(kFailCode)) s.engine.ClearUploaded();
    s.uploadInFlight = false;
}

bool QDUserTrack::uploadInFlight() {
    Lock lock = lockTracker();
    return current().uploadInFlight;
}

// ---------------------------------------------------------------- environment

Bytes QDUserTrack::systemInformation() {
    std::optional<std::string> identifier, channelText, account;
    std::string id;
    {
        Lock lock = lockTracker();
        LaunchState& s = current();
        identifier = s.deviceIdentifier;
        channelText = s.channel;
        account = s.currentAccount;
        id = s.launchId;
    }
    double width = DeviceFacts::screenWidth(), height = DeviceFacts::screenHeight(), scale = DeviceFacts::screenScale();
    // Points are truncated to whole points before scaling: 375 by 667 points at scale 2 give
    // "1334*750", longer side first.
    auto pixels = [scale](double points) {
        double whole = std::trunc(points);
        return scale > 0 ? (long long)std::trunc(whole * scale) : (long long)whole;
    };
    std::string resolution = std::to_string(pixels(std::max(width, height))) + "*" + std::to_string(pixels(std::min(width, height)));
    auto bundle = NSBundle::mainBundle();
    std::optional<std::string> bundleVersion =
        bundle ? bundle->objectForInfoDictionaryKey("CFBundleVersion").asString() : std::nullopt;

    // The platform offers no legacy per-device identifier, so "imei" is the hardware identifier.
    const std::optional<std::string> fields[] = {
        "3.0.0",                                  // version
        identifier,                               // imei
        std::nullopt,                             // imsi
        "Apple",                                  // brand
        std::nullopt,                             // cpu
        identifier,                               // device_id
        DeviceFacts::machine(),                   // device_model
        resolution,                               // resolution
        DeviceFacts::carrierName(),               // carrier
        Reachability::systemStatus() == ReachableViaWiFi ? "WiFi" : "2G/3G",  // access
        std::nullopt,                             // access_subtype
        channelText,                              // channel
        VOX::appKey(),                            // app_key
        bundleVersion,                            // app_version
        std::nullopt,                             // userid
        account,                                  // usernick
        std::nullopt,                             // phone_number
        DeviceFacts::carrierIsoCountryCode(),     // country
        std::nullopt,                             // language
        DeviceFacts::systemName(),                // os
        DeviceFacts::systemVersion(),             // os_version
        std::nullopt,                             // sdk_type
        "1.1.8",                                  // sdk_version
        id,                                       // reserve1
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,  // reserve2-5, reserves
    };
    static_assert(std::size(fields) == 29);
    std::string text;
    // Every field, the last included, is followed by "||", and an absent or empty field is written
    // as "-".
    for (const auto& field : fields) text += (field && !field->empty() ? fieldText(*field) : "-") + "||";
    return Bytes(text.begin(), text.end());
}

std::string QDUserTrack::platform() { return DeviceFacts::machine(); }

std::string QDUserTrack::launchId() {
    Lock lock = lockTracker();
    return current().launchId;
}

// ---------------------------------------------------------------- application events

void QDUserTrack::appDidFinishLaunching(const std::shared_ptr<NSNotification>&) {
    addTraceRecordEventId(kSystemPage, kEventLaunched);
}

void QDUserTrack::appBecameActive(const std::shared_ptr<NSNotification>&) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    // The stored flag limits the two first-activation events to the first activation while the
    // defaults keep it.
    if (!defaults->boolForKey(kInstalledKey)) {
        defaults->setBoolForKey(true, kInstalledKey);
        defaults->synchronize();
        addTraceRecordEventId(kSystemPage, kEventFirstActivation);
        addTraceRecordEventId(kSystemPage, kEventFirstActivationAgain);
    }
    {
        Lock lock = lockTracker();
        // The activation time, from which resign measures the active duration.
        current().activeSince = NSDateTimeIntervalSince1970();
    }
    addTraceRecordEventId(kSystemPage, kEventBecameActive);
    // Every activation also tries an upload.
    uploadTracePackage();
}

void QDUserTrack::appResignActive(const std::shared_ptr<NSNotification>&) {
    double since;
    {
        Lock lock = lockTracker();
        since = current().activeSince;
    }
    addTraceRecordEventIdArg1(kSystemPage, kEventResignActive, millisecondsBetween(since, NSDateTimeIntervalSince1970()));
    // Without multitasking no background upload is attempted.
    if (!DeviceFacts::multitaskingSupported()) return;
    // The identifier sits in shared storage, so the expiration handler, created before the
    // identifier is assigned, still ends the right task.
    auto task = std::make_shared<UIBackgroundTaskIdentifier>(UIBackgroundTaskInvalid);
    *task = BackgroundTasks::beginBackgroundTaskWithExpirationHandler([task] { BackgroundTasks::endBackgroundTask(*task); });
    dispatch_async(dispatch_get_global_queue(), [task] {
        // The upload runs synchronously on a global queue, and the background task ends
        // afterwards.
        uploadTracePackageAsync(false);
        BackgroundTasks::endBackgroundTask(*task);
    });
}

void QDUserTrack::navigationControllerWillShowViewControllerAnimated(UINavigationController*, UIViewController* vc, bool) {
    // A view controller that is no longer owned yields no object, and that nil page ends the
    // previous page without a new enter.
    std::shared_ptr<NSObject> shown = vc ? vc->weak_from_this().lock() : nullptr;
    trackPageEnter(shown ? Value(shown) : Value());
}

void QDUserTrack::installServiceHooks() {
    // Channel and account changes from the shell services go to setChannel and updateUserAccount.
    QDSDKShellServices::setTrackingChannelHandler([](const std::optional<std::string>& c) { setChannel(c); });
    QDSDKShellServices::setUserAccountHandler([](const std::string& account) { updateUserAccount(account); });
}
