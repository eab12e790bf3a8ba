#pragma once

#include <QColor>
#include <QFont>
#include <QTextEdit>

namespace korvel {

// The plain-text field laid over a text element while it is typed on the
// canvas: transparent, frameless, the glyphs starting exactly at its corner.
// Return without Shift asks to commit, Escape to discard; the canvas decides.
// It keeps the keys it uses away from menu shortcuts while it has the focus.
class InPlaceTextEditor : public QTextEdit {
    Q_OBJECT
public:
    // `minimumHeight` is the height the field keeps while its text is shorter.
    InPlaceTextEditor(const QString& text, const QFont& font, const QColor& color, int minimumHeight,
        QWidget* parent = nullptr);

    // Whether a key press belongs to the text field rather than to a shortcut.
    static bool claimsKey(const QKeyEvent& event);

signals:
    void commitRequested();
    void cancelRequested();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void growToText();

    int m_minimumHeight;
};

} // namespace korvel
