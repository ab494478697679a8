// A request's parameters as OAuth sees them: the URL's query for GET and DELETE, the
// form body for every other method.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OARequestParameter.h"

class NSURLRequest;
class NSMutableURLRequest;

namespace OAParameterAdditions {

using Parameters = std::vector<std::shared_ptr<OARequestParameter>>;

// The query (GET, DELETE) or the body read as ASCII text (any other method), split
// into name and value with percent escapes replaced, in the text's order; nothing
// when that text is missing, empty, or a body that is not ASCII.
std::optional<Parameters> parameters(const NSURLRequest& request);
// Joins the encoded pairs with "&". GET and DELETE: the URL's query is replaced by
// them. Other methods: they become the body, with "Content-Length" and
// "Content-Type: application/x-www-form-urlencoded".
void setParameters(NSMutableURLRequest& request, const Parameters& parameters);

}  // namespace OAParameterAdditions
