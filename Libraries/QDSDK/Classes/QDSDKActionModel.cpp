/*
 * Sends each request event first to the matching action selector, with the request wrapped as a
 * Value. It then passes the event to QDSDKRequestModel's handling, which updates the load state
 * and tells the model's delegates.
 */
#include "QDSDKActionModel.h"

QD_IMPLEMENT_CLASS(QDSDKActionModel)

void QDSDKActionModel::requestDidStartLoad(const std::shared_ptr<NSObject>& request) {
    performActionSelector(actionStartSelector(), Value(request));
    QDSDKRequestModel::requestDidStartLoad(request);
}

void QDSDKActionModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    performActionSelector(actionFinishedSelector(), Value(request));
    QDSDKRequestModel::requestDidFinishLoad(request);
}

void QDSDKActionModel::requestDidLoadFailed(const std::shared_ptr<NSObject>& request) {
    performActionSelector(actionFailedSelector(), Value(request));
    QDSDKRequestModel::requestDidLoadFailed(request);
}

void QDSDKActionModel::requestDidCancelLoad(const std::shared_ptr<NSObject>& request) {
    performActionSelector(actionCanceledSelector(), Value(request));
    QDSDKRequestModel::requestDidCancelLoad(request);
}
