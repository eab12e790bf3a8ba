#pragma once

#include "ui/CachedPicture.h"
#include "ui/Color.h"

#include <QAbstractButton>
#include <optional>

namespace korvel {

// A borderless button that shows one of the interface's icons centred in a
// fixed frame. While highlighted it sits on an accent circle and takes the
// highlight tint; a disabled button is dimmed and ignores presses.
class IconButton : public QAbstractButton {
    Q_OBJECT
public:
    IconButton(const QString& iconName, int glyphSize, int frameSize, QWidget* parent = nullptr);

    QString iconName() const { return m_iconName; }
    void setIconName(const QString& name);
    // Fills the whole frame with a circle behind the icon (a card's close
    // button).
    void setBackdrop(const Color& fill);
    void setTints(const Color& normal, const Color& highlighted);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    // Draws a small danger dot over the icon's top-right corner.
    void setBadge(bool badge);
    bool hasBadge() const { return m_badge; }

    QSize sizeHint() const override;

    // Everything the button's pixels depend on, colours resolved.
    struct Look {
        QString iconName;
        int glyphSize;
        std::optional<QColor> backdrop;
        std::optional<QColor> highlight;
        QColor tint;
        bool enabled;
        bool down;
        std::optional<QColor> badge;
        bool operator==(const Look&) const = default;
    };
    // The look of a button without backdrop or highlight in `tint`, for
    // views that paint such a button themselves.
    static Look plainLook(const QString& iconName, int glyphSize, const Color& tint, bool enabled, bool down,
                          bool badge);
    // Paints `look` into `frame`, the button's rectangle, at the painter's
    // device pixel ratio.
    static void paintLook(QPainter& painter, const Look& look, const QRect& frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look() const;

    QString m_iconName;
    int m_glyphSize;
    int m_frameSize;
    Color m_tint;
    Color m_highlightTint;
    std::optional<Color> m_backdrop;
    bool m_highlighted = false;
    bool m_badge = false;
    CachedPicture<Look> m_picture;
};

} // namespace korvel
