/*
 * Registers loadedFromCache as a read-only property and fills the model by setting each key.
 */
#include "QDURLRequestModel.h"

QD_REGISTER_CLASS(QDURLRequestModel, b) { b.readonlyProperty("loadedFromCache", &QDURLRequestModel::loadedFromCache); }

void QDURLRequestModel::fillModelWithDictionary(const Dictionary& dictionary) {
    for (const auto& [key, value] : dictionary) setValueForKey(value, key);
}
