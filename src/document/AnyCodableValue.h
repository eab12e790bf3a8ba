/*
 * Holds one JSON value as a kind tag beside a separate field for each kind that carries data.
 * Values come from the static factories, and a reader checks kind() before choosing an accessor;
 * arrays and dictionaries nest further values of the same class.
 */
#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace korvel {

// Declared first because the container aliases name the class, which in turn has members of those
// alias types.
class AnyCodableValue;
using AnyCodableArray = QList<AnyCodableValue>;
using AnyCodableDictionary = QMap<QString, AnyCodableValue>;

// A free-form JSON value carried in an element's custom data. Unlike QVariant
// and QJsonValue it keeps the integer 1, the double 1.0 and true apart.
class AnyCodableValue {
public:
    enum class Kind { string, Int, Double, Bool, array, dictionary, null };

    AnyCodableValue() = default; // null
    static AnyCodableValue string(const QString& value);
    static AnyCodableValue integer(qint64 value);
    static AnyCodableValue number(double value);
    static AnyCodableValue boolean(bool value);
    static AnyCodableValue array(const AnyCodableArray& value);
    static AnyCodableValue dictionary(const AnyCodableDictionary& value);

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::null; }
    // The accessors neither check the kind nor convert: doubleValue() on integer(1) returns 0, the
    // unused field's default.
    const QString& stringValue() const { return m_string; }
    qint64 intValue() const { return m_int; }
    double doubleValue() const { return m_double; }
    bool boolValue() const { return m_bool; }
    const AnyCodableArray& arrayValue() const { return m_array; }
    const AnyCodableDictionary& dictionaryValue() const { return m_dictionary; }

    friend bool operator==(const AnyCodableValue& a, const AnyCodableValue& b);

private:
    // Tells which field below counts. A new kind needs its field, a factory and a case in
    // operator==, which otherwise returns false for it.
    Kind m_kind = Kind::null;
    QString m_string;
    qint64 m_int = 0;
    double m_double = 0;
    bool m_bool = false;
    AnyCodableArray m_array;
    AnyCodableDictionary m_dictionary;
};

} // namespace korvel
