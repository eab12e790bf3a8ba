#pragma once

#include <QWidget>

namespace korvel {

// A horizontal slider over a range of real numbers, without steps: a drag
// gives every value the pointer's position stands for, fractions included.
// The track up to the knob is drawn in the accent colour.
class ContinuousSlider : public QWidget {
    Q_OBJECT
public:
    ContinuousSlider(double minimum, double maximum, QWidget* parent = nullptr);

    double value() const { return m_value; }
    // Shows `value`, clamped to the range, without emitting valueEdited.
    void setValue(double value);
    // Moves the slider as the user does: emits valueEdited when the value
    // changes.
    void editValue(double value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user moved the slider to a new value.
    void valueEdited(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double clamped(double value) const;
    double valueAt(double x) const;
    // The stretch the knob's centre travels along.
    double trackStart() const;
    double trackLength() const;

    double m_minimum;
    double m_maximum;
    double m_value;
};

} // namespace korvel
