#pragma once

#include <QAbstractButton>

class QGraphicsOpacityEffect;
class QLabel;

namespace korvel {

// "Continue with Google": the mark and the title centred in a card-coloured
// rounded box. Faded while disabled.
class GoogleSignInButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit GoogleSignInButton(QWidget* parent = nullptr);

    // The title's colour follows the appearance.
    void applyColors();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title;
    QGraphicsOpacityEffect* m_fade;
};

} // namespace korvel
