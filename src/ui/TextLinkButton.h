#pragma once

#include "ui/Color.h"

#include <QAbstractButton>

namespace korvel {

// A button drawn as nothing but its text, in a colour that follows the
// appearance: the panel's links ("Sign up", "Forgot password?", ...).
class TextLinkButton : public QAbstractButton {
    Q_OBJECT
public:
    TextLinkButton(const QString& text, const QFont& font, Color color, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Color m_color;
};

} // namespace korvel
