#pragma once

#include "platform/Preferences.h"

#include <QSettings>
#include <QTemporaryDir>
#include <memory>

namespace korvel::test {

// Preferences backed by an INI file in a fresh temporary folder.
class TempSettings {
public:
    TempSettings()
        : m_settings(std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("settings.ini")),
                                                 QSettings::IniFormat))
    {
    }
    QSettings* settings() { return m_settings.get(); }
    Preferences preferences() { return Preferences(m_settings.get()); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_settings;
};

} // namespace korvel::test
