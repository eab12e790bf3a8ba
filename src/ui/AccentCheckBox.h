#pragma once

#include <QAbstractButton>

namespace korvel {

// A checkable box with its label: filled with the accent and ticked while
// checked, an empty outlined box otherwise.
class AccentCheckBox : public QAbstractButton {
    Q_OBJECT
public:
    explicit AccentCheckBox(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace korvel
