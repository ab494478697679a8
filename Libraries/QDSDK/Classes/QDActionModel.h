// A URL-request model with the four action selectors and an action delegate, which the
// base screens perform on themselves (without an argument) when such a model, other
// than their own model, starts, finishes, fails or is cancelled. The model itself
// performs nothing.
#pragma once

#include "QDActionModelSelectors.h"
#include "QDURLRequestModel.h"

class QDActionModel : public QDURLRequestModel, public QDActionModelSelectors {
    QD_CLASS(QDActionModel, QDURLRequestModel)
public:
    QDActionModel() = default;
};
