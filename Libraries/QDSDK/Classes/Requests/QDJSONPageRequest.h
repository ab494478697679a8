// The base of the requests that use VOXRequest only for its sending, delegate and
// callback machinery, towards web endpoints of their own: no open-platform parameters,
// no signature, and an answer read as JSON after the subclass's clean-up of the text.
// Whatever parses becomes responseJSON and the request succeeds; a text that does not
// parse is a failure with a QDErrorResponse (code "JSON").
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/VOXRequest.h"

class QDJSONPageRequest : public VOXRequest {
    QD_CLASS(QDJSONPageRequest, VOXRequest)
public:
    // No parameters.
    QDJSONPageRequest();

    void requestFinished(const std::shared_ptr<HTTPRequest>& request) override;

protected:
    // A web page read with GET (the JSON pages of the rate list and the logistics trace) may be
    // redirected: reading it again changes nothing.
    void customizeRequest(FormDataRequest& request) override;
    // The part of the answer text that is parsed (the whole text here).
    virtual std::string jsonTextOfAnswer(const std::string& text) const { return text; }
};
