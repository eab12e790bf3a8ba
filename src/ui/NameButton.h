#pragma once

#include <QAbstractButton>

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
};

} // namespace korvel
