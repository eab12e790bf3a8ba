#pragma once

#include <QString>
#include <QVariant>
#include <optional>

class QSettings;

namespace korvel {

// The user's stored preferences under their snake_case keys. Wraps a QSettings
// that the caller owns, so tests can hand in a temporary INI file.
class Preferences {
public:
    explicit Preferences(QSettings* settings);

    // The application's own settings ("Korvel"/"Korvel").
    static Preferences standard();

    bool contains(const QString& key) const;
    // The stored value when it reads as the asked type, otherwise nothing.
    std::optional<bool> boolValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;

    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    QSettings* settings() const { return m_settings; }

private:
    QSettings* m_settings;
};

} // namespace korvel
