// The base of the URL-request models of the page kit and the portal: the table
// framework's URL-request model (loading state, load time, cache key, delegates) plus
// filling the model's properties from a decoded dictionary and a flag telling whether
// the last load was answered by the URL cache.
#pragma once

#include "Platform/TableFramework/Model/URLRequestModel.h"

class QDURLRequestModel : public URLRequestModel {
    QD_CLASS(QDURLRequestModel, URLRequestModel)
public:
    QDURLRequestModel() = default;

    // Sets every key of the dictionary, in its order, on the property of that name.
    // Only registered properties can be set; other keys are ignored.
    virtual void fillModelWithDictionary(const Dictionary& dictionary);

    // The last load was answered by the URL cache (subclasses set it).
    bool loadedFromCache() const { return loadedFromCache_; }

protected:
    void setLoadedFromCache(bool value) { loadedFromCache_ = value; }

private:
    bool loadedFromCache_ = false;
};
