// A table-framework model that the test drives by hand: a subclass's loadMore calls
// startLoad, and finish / fail end the load when the test says. Header only (include
// "Support/TableFramework/HandDrivenModel.h").
#pragma once

#include <memory>

#include "Platform/TableFramework/Model/Model.h"

class HandDrivenModel : public Model {
public:
    bool loading = false;
    bool loaded = false;

    bool isLoading() const override { return loading; }
    bool isLoaded() const override { return loaded; }
    void finish() {
        loading = false;
        loaded = true;
        didFinishLoad();
    }
    void fail(const std::shared_ptr<NSError>& error) {
        loading = false;
        didFailLoadWithError(error);
    }

protected:
    void startLoad() {
        loading = true;
        didStartLoad();
    }
};
