#pragma once

#include <QString>

namespace korvel {

// Texts are equal when they are canonically equivalent: the same code units,
// or the same NFC form (a precomposed "é" equals "e" + combining acute).
inline bool canonicallyEqual(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

} // namespace korvel
