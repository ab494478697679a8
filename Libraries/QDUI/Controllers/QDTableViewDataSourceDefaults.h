// The app's texts for every data source's overlays (installed by QDUIHooks::install):
// QDGlobal's loading title ("正在加载...") for loading and reloading alike, nothing
// for empty lists, and for failures the base screens' picture and title rules with
// subtitles by the service error's tests: the refresh text for an invalid session
// ("ERR_SID_INVALID", "27"), the log-in-again text ("ERRCODE_AUTH_REJECT", "26"), the
// network text for a transport failure, else the error's sub_msg; QDGlobal's texts for
// errors that are not service errors.
#pragma once

#include "Platform/TableFramework/DataSources/TableViewDataSourceDefaults.h"

class QDTableViewDataSourceDefaults : public TableViewDataSourceDefaults {
public:
    std::string titleForLoading(bool reloading) override;
    std::shared_ptr<UIImage> imageForEmpty() override { return nullptr; }
    std::string titleForEmpty() override { return {}; }
    std::string subtitleForEmpty() override { return {}; }
    std::shared_ptr<UIImage> imageForError(const std::shared_ptr<NSError>& error) override;
    std::string titleForError(const std::shared_ptr<NSError>& error) override;
    std::string subtitleForError(const std::shared_ptr<NSError>& error) override;
};
