#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QString>

namespace korvel {

// The drawing's name in the title bar, with a small pencil after it; a
// press starts renaming.
class NameButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit NameButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The name's width in the button's font. The button lies over the
    // canvas and is painted at every pan step; measuring shapes the text.
    int textWidth() const;

    mutable QString m_measuredText;
    mutable QFont m_measuredFont;
    mutable int m_textWidth = 0;
};

} // namespace korvel
