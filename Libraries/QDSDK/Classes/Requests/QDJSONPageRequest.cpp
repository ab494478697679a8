/*
 * Implements the JSON-page base. The constructor empties the inherited parameters, and a GET is
 * told not to treat a redirect as an error. The answer goes through jsonTextOfAnswer, then either
 * reportSuccess with responseJSON or reportFailure with the unreadable-answer error.
 */
#include "QDJSONPageRequest.h"

#include "QDRequestAnswers.h"
#include "Platform/Network/FormDataRequest.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/Runtime/JSON.h"

QD_IMPLEMENT_CLASS(QDJSONPageRequest)

QDJSONPageRequest::QDJSONPageRequest() { mutableParams().clear(); }

void QDJSONPageRequest::customizeRequest(FormDataRequest& request) {
    if (!usePOST()) request.setRedirectIsError(false);
}

void QDJSONPageRequest::requestFinished(const std::shared_ptr<HTTPRequest>& request) {
    // A strong reference keeps the request alive until this method returns, even if a callback run
    // by reportSuccess or reportFailure drops its own.
    auto keep = self<QDJSONPageRequest>();
    // A missing response string is treated as empty text.
    auto parsed = JSON::parse(jsonTextOfAnswer(request->responseString().value_or(std::string())));
    if (!parsed) {
        setResponseError(QDRequestAnswers::unreadableAnswerError(*request));
        reportFailure();
        return;
    }
    setResponseJSON(parsed.value());
    reportSuccess();
}
