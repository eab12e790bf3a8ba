#pragma once

#include "ui/Color.h"

#include <QLabel>

namespace korvel {

// Short bold black text on a filled capsule: the news badges and the
// prompt sheet's "AI Beta".
class CapsuleLabel : public QLabel {
    Q_OBJECT
public:
    CapsuleLabel(const QString& text, int pixelSize, const Color& fill, int paddingX, int paddingY,
                 QWidget* parent = nullptr);

    QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
};

} // namespace korvel
