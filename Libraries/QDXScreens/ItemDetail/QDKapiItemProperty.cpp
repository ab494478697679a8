/*
 * Maps a property's JSON keys to its fields. Through classForKey, each element of "values" is
 * built as a QDKapiItemPropertyValue, and other keys use the default.
 */
#include "QDKapiItemProperty.h"

QD_PROPERTIES(QDKapiItemPropertyValue, valueId, name, valueAlias, imgUrl)
QD_REGISTER_CLASS(QDKapiItemProperty, b) {
    b.property("propId", &QDKapiItemProperty::propId);
    b.property("propName", &QDKapiItemProperty::propName);
    b.property("values", &QDKapiItemProperty::values, &QDKapiItemProperty::setValues);
}

Class QDKapiItemProperty::classForKey(std::string_view propertyName) const {
    if (propertyName == "values") return QDKapiItemPropertyValue::staticClass();
    return QDModel::classForKey(propertyName);
}
