// The process-wide usage recorder (class methods only). Application events,
// page enters and leaves, control events and custom events become text records
// ("||"-joined fields: time, milliseconds, page, event, arg1-arg3, "dep=" counter
// and extra arguments), kept in a memory buffer and written in batches, with a
// fresh system-information block, as compressed chunks into the trace files
// (QDSEngine on Library/usertrack). Once more than 2000 bytes are pending, the
// stored package is uploaded to the gateway ("kapi.common.uploadResourceConfig");
// at most one upload is in flight.
//
// Pages are named "Page_" + the class-to-page map's name for the page object's
// class (or the name given), unless the page data says "_pageName_".
//
// One lock guards the buffer, the engine and the upload mark; it is not held while
// an upload is on the network. The state belongs to one launch: it is made on
// first use and made afresh when the application's home changes (a simulated
// relaunch in tests drops it as a killed process would). The first use in a launch
// also turns a crash record left by QDSCrashHandler into event 1.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/Value.h"

class KAPIRequest;
class NSNotification;
class UINavigationController;
class UIViewController;
class VOXRequest;

class QDUserTrack {
public:
    QDUserTrack() = delete;

    static constexpr const char* kTraceFileName = "usertrack";
    static constexpr const char* kDictionaryResource = "UserTrackDictionary";
    static constexpr const char* kDictionaryResourceType = "bin";
    static constexpr uint32_t kSystemInfoCapacity = 2048;
    static constexpr uint32_t kRecordCapacity = 10240;
    static constexpr size_t kFlushThreshold = 1024;
    static constexpr uint64_t kUploadThreshold = 2000;
    static constexpr const char* kUploadMethod = "kapi.common.uploadResourceConfig";
    static constexpr const char* kInstalledKey = "qdusertrack_app_has_installed";
    static constexpr const char* kSystemPage = "SYSTEM";
    static constexpr const char* kPagePrefix = "Page_";

    // Event ids the tracker records itself.
    enum : int {
        kEventFirstActivation = 1001,
        kEventFirstActivationAgain = 1002,
        kEventLaunched = 1003,
        kEventRegister = 1006,
        kEventLogin = 1007,
        kEventLogout = 1008,
        kEventBecameActive = 1009,
        kEventResignActive = 1010,
        kEventPageEnter = 2001,
        kEventPageLeave = 2002,
        kEventControlClicked = 2101,
        kEventItemSelected = 2102,
        kEventControlLongClicked = 2103,
        kEventControlSlide = 2104,
        kEventContentChange = 20003,
    };

    // ---- configuration
    static void setChannel(const std::optional<std::string>& channel);
    static std::optional<std::string> channel();
    // Both names must be non-empty; otherwise nothing is registered and the console says which is missing.
    static void registerClassNameToPage(const std::string& className, const std::string& pageName);
    static void registerObjectToPage(const Value& object, const std::string& pageName);
    // Every key (class name) and string value (page name).
    static void registerClassNameToPageMap(const Value& map);
    static void setAutoPageLeaveDisabled(bool disabled);
    static bool autoPageLeaveDisabled();
    static void setGlobalNavigationTrackEnabled(bool enabled);
    // Accepted and ignored: tracking cannot be switched off.
    static void setUserTrackEnabled(bool enabled) {}

    // ---- page names (a page is a page object or a string)
    static std::string convertPageName(const std::string& name);
    static std::string getPageName(const Value& page);
    static std::string currentPageName(const Value& page);
    static std::string currentPage() { return currentPageName(Value()); }

    // ---- records; each answers {"page", "event", "arg1", "arg2", "arg3", "args"} ("" for missing
    // values), or an empty dictionary when the page name is empty or the event id is 0.
    // On a page given by name (class-to-page map only).
    static Dictionary addTraceRecordEventIdArg1Arg2Arg3Args(const std::string& pageName, int eventId,
                                                            const std::string& arg1, const std::string& arg2,
                                                            const std::string& arg3, const std::string& args);
    static Dictionary addTraceRecordEventId(const std::string& pageName, int eventId) {
        return addTraceRecordEventIdArg1Arg2Arg3Args(pageName, eventId, "", "", "", "");
    }
    static Dictionary addTraceRecordEventIdArg1(const std::string& pageName, int eventId, const std::string& arg1) {
        return addTraceRecordEventIdArg1Arg2Arg3Args(pageName, eventId, arg1, "", "", "");
    }
    static Dictionary addTraceRecordEventIdArg1Arg2(const std::string& pageName, int eventId, const std::string& arg1,
                                                    const std::string& arg2) {
        return addTraceRecordEventIdArg1Arg2Arg3Args(pageName, eventId, arg1, arg2, "", "");
    }
    // On getPageName(page), extra arguments as given.
    static Dictionary trackPageEventIdArg1Arg2Arg3Args(const Value& page, int eventId, const std::string& arg1,
                                                       const std::string& arg2, const std::string& arg3,
                                                       const std::string& args);
    // On getPageName(page), extra arguments from the page's data and title.
    static Dictionary trackPageEventIdArg1Arg2Arg3(const Value& page, int eventId, const std::string& arg1,
                                                   const std::string& arg2, const std::string& arg3);
    static Dictionary trackPageEventIdArg1(const Value& page, int eventId, const std::string& arg1) {
        return trackPageEventIdArg1Arg2Arg3(page, eventId, arg1, "", "");
    }
    // A control event: the control's name prefixed with the page name and "_" (unless it
    // starts with the page name) as arg1, the previous control's full name as arg2.
    static Dictionary trackPageEventControl(const Value& page, int eventId, const std::string& control);
    static Dictionary trackPageControlClicked(const Value& page, const std::string& control) {
        return trackPageEventControl(page, kEventControlClicked, control);
    }
    static Dictionary trackPageItemSelected(const Value& page, const std::string& item) {
        return trackPageEventControl(page, kEventItemSelected, item);
    }
    static Dictionary trackPageControlLongClicked(const Value& page, const std::string& control) {
        return trackPageEventControl(page, kEventControlLongClicked, control);
    }
    static Dictionary trackPageControlSlide(const Value& page, const std::string& control) {
        return trackPageEventControl(page, kEventControlSlide, control);
    }
    static Dictionary trackPageContentChange(const Value& page, const std::string& reason);
    // Page enter (2001) and leave (2002); see the automatic page-leave switch.
    static void trackPageEnter(const Value& page);
    static void trackPageLeave(const Value& page);
    // Login (a non-empty nick, 1007) or logout (1008). A change of a known account first
    // starts an upload of the stored traces (not waited for), so that different users travel apart.
    static void updateUserAccount(const std::optional<std::string>& nick);
    static void userRegister(const std::string& value);
    // Appends one encoded record and writes the buffer as a chunk when more than 1024
    // bytes are buffered or a flush is asked for. Answers 0.
    static int addTrace(const Bytes& record) { return addTraceFlushCache(record, false); }
    static int addTraceFlushCache(const Bytes& record, bool flush);

    // ---- upload and environment
    static void uploadTracePackage() { uploadTracePackageAsync(true); }
    // With NO the request runs synchronously: the call returns when it has finished.
    static void uploadTracePackageAsync(bool async);
    static void uploadTraceSuccess(const std::shared_ptr<VOXRequest>& request);
    static void uploadTraceFailed(const std::shared_ptr<VOXRequest>& request);
    // The 29 "||"-terminated fields as UTF-8 bytes.
    static Bytes systemInformation();
    // The hardware machine name.
    static std::string platform();
    // 32 lower-case hexadecimal characters, fixed for the launch.
    static std::string launchId();
    static bool uploadInFlight();

    // ---- application events (observed from the first use on)
    static void appDidFinishLaunching(const std::shared_ptr<NSNotification>& notification);
    static void appBecameActive(const std::shared_ptr<NSNotification>& notification);
    static void appResignActive(const std::shared_ptr<NSNotification>& notification);
    static void navigationControllerWillShowViewControllerAnimated(UINavigationController* nav, UIViewController* vc,
                                                                   bool animated);

    // Installs the tracker's channel and account handlers into the service client.
    static void installServiceHooks();

    // The record text of one event (fields 5-7 "-" when empty; "||" inside a field is
    // broken up so that it cannot split the record).
    static std::string recordLine(Date time, const std::string& page, int eventId, const std::string& arg1,
                                  const std::string& arg2, const std::string& arg3, uint64_t counter,
                                  const std::string& args);

    // addTraceRecord at a given time (a record of the past, such as the crash of the last
    // launch); nothing stands for now (the server-adjusted time).
    static Dictionary addTraceRecordAt(std::optional<Date> time, const std::string& pageName, int eventId,
                                       const std::string& arg1, const std::string& arg2, const std::string& arg3,
                                       const std::string& args);

private:
    static std::string argsFromPageData(const Value& page);
};
