/*
 * Reads and writes typed preferences through a QSettings it points to but does not own. Each typed
 * getter returns nothing both for an absent key and for a value that does not convert, so callers
 * need contains() to tell the two apart.
 */
#include "platform/Preferences.h"

#include <QSettings>

namespace korvel {

Preferences::Preferences(QSettings* settings)
    : m_settings(settings)
{
}

Preferences Preferences::standard()
{
    // Static, so the pointer inside each returned copy stays valid after this call.
    static QSettings settings(QStringLiteral("Korvel"), QStringLiteral("Korvel"));
    return Preferences(&settings);
}

bool Preferences::contains(const QString& key) const
{
    return m_settings->contains(key);
}

std::optional<bool> Preferences::boolValue(const QString& key) const
{
    if (!contains(key))
        return std::nullopt;
    const QVariant v = m_settings->value(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // INI files give every value back as text.
    const QString text = v.toString().trimmed().toLower();
    // Trimmed and lowercased above, so " TRUE " reads as true; other text, such as "yes" or "2",
    // gives nothing rather than false.
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

std::optional<double> Preferences::doubleValue(const QString& key) const
{
    if (!contains(key))
        return std::nullopt;
    bool ok = false;
    const double d = m_settings->value(key).toDouble(&ok);
    // Without this check, unreadable text would come back as 0.0.
    if (!ok)
        return std::nullopt;
    return d;
}

std::optional<QString> Preferences::stringValue(const QString& key) const
{
    if (!contains(key))
        return std::nullopt;
    const QVariant v = m_settings->value(key);
    if (!v.canConvert<QString>())
        return std::nullopt;
    return v.toString();
}

void Preferences::setValue(const QString& key, const QVariant& value)
{
    m_settings->setValue(key, value);
}

void Preferences::remove(const QString& key)
{
    m_settings->remove(key);
}

} // namespace korvel
