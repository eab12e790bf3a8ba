#pragma once

#include "ui/Appearance.h"

#include <QObject>
#include <QPalette>

namespace korvel {

// The application's appearance, shared by every window. Switching it swaps
// the application palette, which repaints every widget; views that paint
// with Color resolve it against appearance().
class Theme : public QObject {
    Q_OBJECT
    Q_PROPERTY(korvel::Appearance appearance READ appearance WRITE setAppearance NOTIFY appearanceChanged)

public:
    explicit Theme(Appearance initial, QObject* parent = nullptr);

    // The process-wide theme. It starts in the platform's appearance, read
    // from the application palette at first use, so create it before the
    // palette is replaced (the application does so at start-up).
    static Theme& shared();

    // Dark when the palette's window colour is dark.
    static Appearance appearanceOf(const QPalette& palette);
    // The widget palette built from the theme colours of an appearance.
    static QPalette palette(Appearance appearance);

    Appearance appearance() const { return m_appearance; }
    // Installs the appearance's palette for the whole application.
    void setAppearance(Appearance appearance);
    void applyToApplication() const;

signals:
    void appearanceChanged(korvel::Appearance appearance);

private:
    Appearance m_appearance;
};

} // namespace korvel
