/*
 * Helpers shared by the recent-session lists. They build a fetched-results controller over
 * "QVSession" objects that have messages, newest first, narrow it by a search on member nicks,
 * delete a session, and switch a table between its rows and an empty or nothing-found label. The
 * controller's fetch request is state the helpers share: search rewrites its predicate in place
 * and fetches again.
 */
#include "Libraries/QDHollo/Contacts/QDChirpyRecentSessions.h"

#include "Libraries/QDHollo/Contacts/QDChirpyListStyle.h"
#include "Platform/ObjectStore/KeyPath.h"
#include "Platform/ObjectStore/NSFetchRequest.h"
#include "Platform/ObjectStore/NSFetchedResultsController.h"
#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/ObjectStore/NSManagedObjectContext.h"
#include "Platform/ObjectStore/NSPredicate.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"

namespace QDChirpyRecentSessions {

namespace {
// A single definition, so the search predicate keeps the has-messages condition.
NSPredicate recentSessionsWithMessages() { return KeyPath("messages").count() > 0; }
}  // namespace

std::shared_ptr<NSFetchedResultsController> makeController(std::weak_ptr<NSFetchedResultsControllerDelegate> delegate,
                                                           bool withCache) {
    auto context = Messenger::sharedMessenger()->managedObjectContext();
    // Without a managed object context there is no controller, and callers get null.
    if (!context) return nullptr;
    auto request = NSFetchRequest::fetchRequestWithEntityName("QVSession");
    request->setPredicate(recentSessionsWithMessages());
    // Sorts by latestTime, descending, so the most recent session comes first.
    request->setSortDescriptors({NSSortDescriptor("latestTime", false)});
    if (withCache) NSFetchedResultsController::deleteCacheWithName(kCacheName);
    auto controller = std::make_shared<NSFetchedResultsController>(request, context);
    controller->setDelegate(std::move(delegate));
    // Fetches at once, so fetchedObjects is ready when the controller is returned.
    controller->performFetch();
    return controller;
}

void search(NSFetchedResultsController& controller, const std::string& keyword) {
    // An empty keyword leaves the current predicate and results untouched.
    if (keyword.empty()) return;
    // Keeps sessions in which any member's nick contains the keyword, ignoring case and
    // diacritics.
    controller.fetchRequest()->setPredicate(
        recentSessionsWithMessages() &&
        KeyPath("members.qd_nick").any().contains(keyword, NSCaseInsensitivePredicateOption |
                                                               NSDiacriticInsensitivePredicateOption));
    controller.performFetch();
}

void deleteSession(const std::shared_ptr<NSManagedObject>& session) {
    if (!session) return;
    // The save runs even when the object had no context to delete it from.
    if (auto* context = session->managedObjectContext()) context->deleteObject(session);
    DataEnvironment::sharedDataEnvironment()->saveCoreData();
}

void showRowsOrEmptyLabel(UIView& view, UITableView& table, const NSFetchedResultsController* controller,
                          const std::shared_ptr<UILabel>& emptyLabel) {
    // With rows, the label is removed and the table reloaded. With no rows or no controller, the
    // table is not reloaded and the label covers the whole view.
    if (controller && !controller->fetchedObjects().empty()) {
        if (emptyLabel) emptyLabel->removeFromSuperview();
        table.reloadData();
        return;
    }
    if (!emptyLabel) return;
    emptyLabel->setFrame(view.bounds());
    view.addSubview(emptyLabel);
}

void showNoteWhenNothingFound(UITableView& results, const NSFetchedResultsController* controller,
                              std::shared_ptr<UILabel>& note) {
    if (controller && !controller->fetchedObjects().empty()) {
        if (note) note->removeFromSuperview();
        return;
    }
    // The note is created once through the caller's reference and reused afterwards. It is placed
    // as a 200-point band across the top of the results and added only when it is not already
    // their subview.
    if (!note) {
        note = std::make_shared<UILabel>();
        styleChirpySearchNote(*note);
        note->setText(kChirpyNoSearchResultText);
        note->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    }
    note->setFrame(CGRectMake(0, 0, results.bounds().size.width, kChirpySearchNoteHeight));
    if (note->superview().get() != &results) results.addSubview(note);
}

}  // namespace QDChirpyRecentSessions
