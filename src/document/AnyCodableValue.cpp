/*
 * Builds each value by setting a kind and the one field that goes with it, and compares two values
 * by kind first, then by that field alone. The remaining fields keep their defaults and take no
 * part in equality.
 */
#include "document/AnyCodableValue.h"

#include "document/TextEquality.h"

namespace korvel {

AnyCodableValue AnyCodableValue::string(const QString& value)
{
    AnyCodableValue v;
    v.m_kind = Kind::string;
    v.m_string = value;
    return v;
}

AnyCodableValue AnyCodableValue::integer(qint64 value)
{
    AnyCodableValue v;
    v.m_kind = Kind::Int;
    v.m_int = value;
    return v;
}

AnyCodableValue AnyCodableValue::number(double value)
{
    AnyCodableValue v;
    v.m_kind = Kind::Double;
    v.m_double = value;
    return v;
}

AnyCodableValue AnyCodableValue::boolean(bool value)
{
    AnyCodableValue v;
    v.m_kind = Kind::Bool;
    v.m_bool = value;
    return v;
}

AnyCodableValue AnyCodableValue::array(const AnyCodableArray& value)
{
    AnyCodableValue v;
    v.m_kind = Kind::array;
    v.m_array = value;
    return v;
}

AnyCodableValue AnyCodableValue::dictionary(const AnyCodableDictionary& value)
{
    AnyCodableValue v;
    v.m_kind = Kind::dictionary;
    v.m_dictionary = value;
    return v;
}

bool operator==(const AnyCodableValue& a, const AnyCodableValue& b)
{
    // Keeps integer 1 and double 1.0 unequal, with no numeric conversion between kinds.
    if (a.m_kind != b.m_kind)
        return false;
    switch (a.m_kind) {
    // Text values go through canonicallyEqual, whereas dictionary keys are left to QMap's own
    // comparison.
    case AnyCodableValue::Kind::string: return canonicallyEqual(a.m_string, b.m_string);
    case AnyCodableValue::Kind::Int: return a.m_int == b.m_int;
    // Plain floating-point equality: 0.0 equals -0.0, and two NaN values differ.
    case AnyCodableValue::Kind::Double: return a.m_double == b.m_double;
    case AnyCodableValue::Kind::Bool: return a.m_bool == b.m_bool;
    // Elements are compared through this same operator, so an array holding 1 differs from one
    // holding 1.0.
    case AnyCodableValue::Kind::array: return a.m_array == b.m_array;
    case AnyCodableValue::Kind::dictionary: return a.m_dictionary == b.m_dictionary;
    case AnyCodableValue::Kind::null: return true;
    }
    return false;
}

} // namespace korvel
