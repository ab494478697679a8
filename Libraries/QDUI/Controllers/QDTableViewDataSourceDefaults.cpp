/*
 * Supplies the table data source's overlay texts and images. Loading text and texts for
 * non-service errors come from the global object, and error pictures and titles come from the
 * model-screen support. Readable service error responses get their subtitle from the error
 * utility.
 */
#include "Libraries/QDUI/Controllers/QDTableViewDataSourceDefaults.h"

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDUI/Controllers/QDGlobal.h"
#include "Libraries/QDUI/Controllers/QDModelScreenSupport.h"
#include "Libraries/QDUI/Views/QDXErrorUtility.h"
#include "Platform/UIKit/UIImage.h"

std::string QDTableViewDataSourceDefaults::titleForLoading(bool) { return QDGlobal::globalObject()->titleForLoading(); }

std::shared_ptr<UIImage> QDTableViewDataSourceDefaults::imageForError(const std::shared_ptr<NSError>& error) {
    return QDModelScreenSupport::imageForError(error);
}

std::string QDTableViewDataSourceDefaults::titleForError(const std::shared_ptr<NSError>& error) {
    return QDModelScreenSupport::titleForError(error);
}

std::string QDTableViewDataSourceDefaults::subtitleForError(const std::shared_ptr<NSError>& error) {
    // An error counts as a service error only when it casts to QDErrorResponse. An unreadable
    // answer falls through to the global text even then.
    if (std::dynamic_pointer_cast<QDErrorResponse>(error) && !QDModelScreenSupport::isUnreadableAnswer(error))
        return QDXErrorUtility::subtitleForError(error);
    return QDGlobal::globalObject()->subtitleForError(error);
}
