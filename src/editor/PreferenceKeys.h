#pragma once

#include <QString>

namespace korvel::PreferenceKeys {

// The editor's stored preferences: read by the editor state when a window
// opens, written by the settings sheet.
inline const QString autoSave = QStringLiteral("pref_auto_save");
inline const QString darkMode = QStringLiteral("pref_dark_mode");
inline const QString gridDefault = QStringLiteral("pref_grid_default");
inline const QString defaultStrokeWidth = QStringLiteral("pref_default_stroke_width");

} // namespace korvel::PreferenceKeys
