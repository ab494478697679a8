// A request model for one-shot actions (create or delete an address, join a group
// buy): besides the model notifications it performs its four action selectors on the
// action delegate, with the request as argument, before the model's own handling of
// the start, finish, failure and cancel of a request (so the action delegate hears
// first). An unset selector, or one the delegate has not registered, is skipped.
#pragma once

#include <memory>

#include "QDActionModelSelectors.h"
#include "QDSDKRequestModel.h"

class QDSDKActionModel : public QDSDKRequestModel, public QDActionModelSelectors {
    QD_CLASS(QDSDKActionModel, QDSDKRequestModel)
public:
    QDSDKActionModel() = default;

    void requestDidStartLoad(const std::shared_ptr<NSObject>& request) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;
    void requestDidLoadFailed(const std::shared_ptr<NSObject>& request) override;
    void requestDidCancelLoad(const std::shared_ptr<NSObject>& request) override;
};
