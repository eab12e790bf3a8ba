#pragma once

#include <QWidget>

namespace korvel {

// A horizontal divider one pixel high in the light border colour, inset
// from both sides.
class Hairline : public QWidget {
    Q_OBJECT
public:
    explicit Hairline(int inset = 0, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_inset;
};

} // namespace korvel
