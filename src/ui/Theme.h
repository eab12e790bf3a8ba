#pragma once

#include "ui/Appearance.h"

#include <QFont>
#include <QObject>
#include <QPalette>

class QWidget;

namespace korvel {

class Color;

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

    // The interface font at `pixelSize` logical pixels.
    static QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);
    // Gives the text of `widget` (a label or a button) the colour, now and
    // after every change of the shared appearance.
    static void keepTextColor(QWidget& widget, const Color& color);

signals:
    void appearanceChanged(korvel::Appearance appearance);

private:
    Appearance m_appearance;
};

} // namespace korvel
