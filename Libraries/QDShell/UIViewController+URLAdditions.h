// How the query of the URL that made a controller configures it (NSURLQDXAdditions::
// toViewController runs both, in this order).
//
// setPropertiesWithQueryString: the query's "_obj_properties", a JSON object, sets the
// controller's properties by name with the runtime's conversions; only registered
// properties are reachable, and an unknown key is ignored.
//
// initialWithQueryString: a controller whose class registers the selector
// "initialWithQueryString:" gets the query (text); otherwise a QDSplitViewController takes
// its controllers from "_controllers", a JSON array of {"url": text,
// "with_navigation_container": bool} (master first; each URL's screen, wrapped in a new
// navigation stack when asked); any other controller ignores the query.
//
// Main thread only.
#pragma once

#include <string_view>

class QDSplitViewController;
class UIViewController;

namespace UIViewControllerURLAdditions {

void setPropertiesWithQueryString(UIViewController& controller, std::string_view query);
void initialWithQueryString(UIViewController& controller, std::string_view query);
// The split screen's own reading of "_controllers".
void splitViewControllerInitialWithQueryString(QDSplitViewController& split, std::string_view query);

}  // namespace UIViewControllerURLAdditions
