#pragma once

#include "ui/ThemePalette.h"

#include <QAbstractButton>

namespace korvel {

// One colour of a palette as a pressable swatch, ringed in the accent colour
// while it is the editor's current choice.
class SwatchButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Shape {
        // A circle of 28.
        strokeCircle,
        // A circle of 28 with a faint outline; the clear colour is crossed out.
        fillCircle,
        // A rounded square of 32.
        canvasSquare,
    };

    SwatchButton(Shape shape, ThemePalette::Entry entry, QWidget* parent = nullptr);

    // The colour text the swatch stands for, as written into the drawing.
    const QString& colorText() const { return m_entry.text; }
    bool isMarked() const { return m_marked; }
    void setMarked(bool marked);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCircle(QPainter& painter) const;
    void paintSquare(QPainter& painter) const;

    Shape m_shape;
    ThemePalette::Entry m_entry;
    bool m_marked = false;
};

} // namespace korvel
