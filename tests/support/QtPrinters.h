#pragma once

#include <QColor>
#include <QString>
#include <QUrl>

#include <ostream>

// Readable failure messages for Qt values; gtest finds these by argument-
// dependent lookup, so they live in the global namespace beside the types.
inline void PrintTo(const QColor& colour, std::ostream* out)
{
    *out << colour.name(QColor::HexArgb).toStdString();
}

inline void PrintTo(const QUrl& url, std::ostream* out)
{
    *out << url.toString().toStdString();
}

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
