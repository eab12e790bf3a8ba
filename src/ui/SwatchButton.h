#pragma once

#include "ui/MarkableButton.h"
#include "ui/ThemePalette.h"

namespace korvel {

// One colour of a palette as a pressable swatch, ringed in the accent colour
// while it is the editor's current choice.
class SwatchButton : public MarkableButton {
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCircle(QPainter& painter) const;
    void paintSquare(QPainter& painter) const;

    Shape m_shape;
    ThemePalette::Entry m_entry;
};

} // namespace korvel
