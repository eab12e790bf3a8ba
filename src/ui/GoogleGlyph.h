#pragma once

#include <QWidget>

namespace korvel {

// The four-colour Google mark, drawn to fit whatever size it is given.
class GoogleGlyph : public QWidget {
    Q_OBJECT
public:
    explicit GoogleGlyph(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace korvel
