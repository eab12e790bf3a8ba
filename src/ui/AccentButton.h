#pragma once

#include <QAbstractButton>

namespace korvel {

class ProgressSpinner;

// The prominent button: its title in black on the accent gradient, with a
// spinner before the title while busy, and drawn faded while dimmed.
class AccentButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit AccentButton(QWidget* parent = nullptr);

    bool isBusy() const;
    void setBusy(bool busy);
    bool isDimmed() const { return m_dimmed; }
    void setDimmed(bool dimmed);
    // Room around the title: 13 on every side unless set.
    void setPadding(int horizontal, int vertical);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProgressSpinner* m_spinner;
    bool m_dimmed = false;
    int m_horizontalPadding = 13;
    int m_verticalPadding = 13;
};

} // namespace korvel
