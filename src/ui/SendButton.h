#pragma once

#include "ui/ProgressSpinner.h"

#include <QAbstractButton>

namespace korvel {

// The prompt sheet's round send button: the accent gradient with an up
// arrow, or a spinner while a generation runs; half transparent when it
// cannot be pressed.
class SendButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SendButton(QWidget* parent = nullptr);

    void setProcessing(bool processing);
    bool isProcessing() const { return m_processing; }

    QSize sizeHint() const override { return QSize(40, 40); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProgressSpinner m_spinner;
    bool m_processing = false;
};

} // namespace korvel
