#pragma once

#include "ui/ProgressSpinner.h"

#include <QColor>
#include <QWidget>

namespace korvel {

// A small indeterminate progress indicator as a widget of its own: it turns
// while shown.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(const QColor& colour, int diameter = 16, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor m_colour;
    ProgressSpinner m_spinner;
};

} // namespace korvel
