#pragma once

#include <QWidget>

class QLineEdit;

namespace korvel {

// One field of the login panel: a borderless text field (and, for the
// password fields, a trailing button) in a rounded box whose outline turns
// into the accent ring while the field has the keyboard focus.
class LoginFieldBox : public QWidget {
    Q_OBJECT
public:
    LoginFieldBox(QLineEdit* edit, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    bool isFocused() const { return m_focused; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* m_edit;
    bool m_focused = false;
};

} // namespace korvel
