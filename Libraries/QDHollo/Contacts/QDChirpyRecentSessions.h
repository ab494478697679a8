// What both recent-contact lists do with the store: the sessions that hold messages,
// newest first, in the messaging client's main-thread context; the search over the
// partners' nicks; deleting a session (the store takes its messages with it).
#pragma once

#include <memory>
#include <string>

class NSFetchedResultsController;
class NSFetchedResultsControllerDelegate;
class NSManagedObject;
class UILabel;
class UITableView;
class UIView;

namespace QDChirpyRecentSessions {

inline constexpr const char* kCacheName = "QVSessionList";

// nullptr while the client has no store.
std::shared_ptr<NSFetchedResultsController> makeController(std::weak_ptr<NSFetchedResultsControllerDelegate> delegate,
                                                           bool withCache);
// Narrows the controller to the partners whose nick contains the keyword (case and
// accents ignored) and fetches; an empty keyword changes nothing.
void search(NSFetchedResultsController& controller, const std::string& keyword);
// Deletes the session row and saves the messaging store.
void deleteSession(const std::shared_ptr<NSManagedObject>& session);

// Reloads the table when the controller holds sessions (taking the label away), else
// lays the empty-list label over the whole view.
void showRowsOrEmptyLabel(UIView& view, UITableView& table, const NSFetchedResultsController* controller,
                          const std::shared_ptr<UILabel>& emptyLabel);

// After a search: when the controller found nothing, the note "搜索结果为空" (made into
// `note` on first use) lies in a band at the top of the results table; when it found
// sessions, the note goes.
void showNoteWhenNothingFound(UITableView& results, const NSFetchedResultsController* controller,
                              std::shared_ptr<UILabel>& note);

}  // namespace QDChirpyRecentSessions
