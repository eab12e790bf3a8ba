#pragma once

#include "ui/Appearance.h"

#include <QColor>
#include <QStringView>

namespace korvel {

// An interface colour with one value for the light appearance and one for
// the dark. Views resolve it when they paint, so an appearance change shows
// without any work of theirs.
class Color {
public:
    explicit Color(const QColor& both);
    Color(const QColor& light, const QColor& dark);

    // Hex colour text to an opaque colour. Surrounding white space is ignored
    // and one leading "#" is dropped; the leading hexadecimal digits (after an
    // optional "0x") form a number whose low 24 bits are red, green and blue.
    // Text without leading digits gives black, and any alpha digits are ignored.
    static Color fromHex(QStringView text);
    static Color adaptive(QStringView light, QStringView dark);
    // Fully transparent under both appearances.
    static Color clear();

    QColor light() const { return m_light; }
    QColor dark() const { return m_dark; }
    QColor resolved(Appearance appearance) const;
    // Resolved under the application's appearance (Theme::shared()).
    QColor current() const;
    // The same, drawn at `opacity` (0 to 1) of its own.
    QColor current(qreal opacity) const;

    bool operator==(const Color&) const = default;

    static const Color& themeBackground();
    static const Color& themeSidebar();
    static const Color& themePanel();
    static const Color& themeCard();
    static const Color& themeCanvas();
    static const Color& themeBorder();
    static const Color& themeBorderLight();
    static const Color& themeTextPrimary();
    static const Color& themeTextSecondary();
    static const Color& themeTextMuted();
    static const Color& themeAccent();
    static const Color& themeAccentDark();
    static const Color& themeSuccess();
    static const Color& themeWarning();
    static const Color& themeDanger();
    static const Color& themeButtonPrimary();

private:
    QColor m_light;
    QColor m_dark;
};

} // namespace korvel
