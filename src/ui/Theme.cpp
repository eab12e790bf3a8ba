/*
 * Keeps one current appearance and turns it into an application palette. A switch through
 * setAppearance stores the value, installs the palette, then signals if the value differs. Text
 * given a colour by keepTextColor is recoloured through that signal, because a colour set on a
 * widget overrides the application palette.
 */
#include "ui/Theme.h"

#include "ui/Color.h"

#include <QApplication>
#include <QWidget>

namespace korvel {

Theme::Theme(Appearance initial, QObject* parent)
    : QObject(parent)
    , m_appearance(initial)
{
}

Theme& Theme::shared()
{
    // Built on the first call only; later calls return the same object without looking at the
    // palette again.
    static Theme theme(appearanceOf(QGuiApplication::palette()));
    return theme;
}

Appearance Theme::appearanceOf(const QPalette& palette)
{
    // Lightness runs from 0 to 255: a grey window of 127 counts as dark, one of 128 as light.
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128 ? Appearance::Dark
                                                                               : Appearance::Light;
}

QPalette Theme::palette(Appearance appearance)
{
    const auto in = [appearance](const Color& colour) { return colour.resolved(appearance); };
    const QColor text = in(Color::themeTextPrimary());
    const QColor muted = in(Color::themeTextMuted());

    QPalette palette;
    palette.setColor(QPalette::Window, in(Color::themeBackground()));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, in(Color::themeCard()));
    palette.setColor(QPalette::AlternateBase, in(Color::themePanel()));
    palette.setColor(QPalette::ToolTipBase, in(Color::themeCard()));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, muted);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, in(Color::themePanel()));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, in(Color::themeDanger()));
    palette.setColor(QPalette::Light, in(Color::themeCard()));
    palette.setColor(QPalette::Midlight, in(Color::themeBorderLight()));
    palette.setColor(QPalette::Mid, in(Color::themeBorder()));
    palette.setColor(QPalette::Dark, in(Color::themeBorder()));
    palette.setColor(QPalette::Shadow, QColor(Qt::black));
    palette.setColor(QPalette::Highlight, in(Color::themeAccent()));
    // The accent is a light yellow under both appearances, so text on it stays dark.
    palette.setColor(QPalette::HighlightedText, Color::themeTextPrimary().light());
    palette.setColor(QPalette::Link, in(Color::themeAccentDark()));
    palette.setColor(QPalette::LinkVisited, in(Color::themeAccentDark()));
    // Has to follow the calls above, since setColor without a group writes the role for all three
    // groups, Disabled included.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, muted);
    return palette;
}

void Theme::setAppearance(Appearance appearance)
{
    const bool changed = appearance != m_appearance;
    // Stored before the palette goes out and the signal fires, so whatever they trigger already
    // reads the new appearance.
    m_appearance = appearance;
    // Installed even when unchanged: the caller asks for this look on screen.
    applyToApplication();
    if (changed)
        emit appearanceChanged(m_appearance);
}

void Theme::applyToApplication() const
{
    QApplication::setPalette(palette(m_appearance));
}

QFont Theme::font(int pixelSize, QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

void Theme::keepTextColor(QWidget& widget, const Color& color)
{
    // Holds the colour by value, as the caller's may be a temporary. Disabled is not written, so
    // it is no part of the colour given here.
    const auto apply = [&widget, color](Appearance appearance) {
        QPalette palette = widget.palette();
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
            palette.setColor(QPalette::Active, role, color.resolved(appearance));
            palette.setColor(QPalette::Inactive, role, color.resolved(appearance));
        }
        widget.setPalette(palette);
    };
    apply(shared().appearance());
    // With the widget as context the connection ends when the widget is destroyed, so the captured
    // reference is not used after that.
    connect(&shared(), &Theme::appearanceChanged, &widget, apply);
}

} // namespace korvel
