#pragma once

#include <QAbstractButton>

namespace korvel {

// A painted button of fixed size that shows a mark while its option is the
// editor's current choice. Reachable with Tab; a click leaves the keyboard
// focus where it was (with the canvas).
class MarkableButton : public QAbstractButton {
    Q_OBJECT
public:
    bool isMarked() const { return m_marked; }
    void setMarked(bool marked);

    QSize sizeHint() const override;

protected:
    MarkableButton(QSize size, QWidget* parent);

private:
    QSize m_size;
    bool m_marked = false;
};

} // namespace korvel
