#pragma once

#include <QAbstractButton>

namespace korvel {

// The dashed circle with a plus sign that ends a swatch row. Adding colours
// is not offered yet, so pressing it changes nothing.
class AddColorButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit AddColorButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace korvel
