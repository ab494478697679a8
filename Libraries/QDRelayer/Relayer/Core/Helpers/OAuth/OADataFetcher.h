// Runs one signed request on the calling thread and reports to the delegate before it
// returns, through the same two selectors as OAAsynchronousDataFetcher: finish
// (ticket, body) for every answer — an HTTP error status gives didSucceed NO — and
// fail (ticket, error) when no answer came.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAMutableURLRequest.h"

class NSHTTPURLResponse;

class OADataFetcher : public NSObject {
    QD_CLASS(OADataFetcher, NSObject)
public:
    void fetchDataWithRequestDelegateDidFinishSelectorDidFailSelector(std::shared_ptr<OAMutableURLRequest> request,
                                                                      const std::shared_ptr<NSObject>& delegate,
                                                                      std::string didFinishSelector,
                                                                      std::string didFailSelector);

private:
    std::shared_ptr<OAMutableURLRequest> request_;
    std::weak_ptr<NSObject> delegate_;
    std::string didFinishSelector_;
    std::string didFailSelector_;
    std::shared_ptr<NSHTTPURLResponse> response_;
};
