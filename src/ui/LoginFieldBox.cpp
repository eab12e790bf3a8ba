/*
 * Wraps a given line edit, and a trailing widget if there is one, in a painted box. The box does
 * not take the focus itself: it watches the edit's focus events, keeps the result in m_focused and
 * repaints with the matching outline.
 */
#include "ui/LoginFieldBox.h"

#include "ui/Color.h"
#include "ui/RoundedBox.h"
#include "ui/UiFont.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace korvel {

LoginFieldBox::LoginFieldBox(QLineEdit* edit, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
    , m_edit(edit)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(8);
    m_edit->setFrame(false);
    m_edit->setFont(uiFont(14));
    row->addWidget(m_edit, 1);
    if (trailing)
        row->addWidget(trailing);
    m_edit->installEventFilter(this);
}

bool LoginFieldBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_focused = event->type() == QEvent::FocusIn;
        update();
    }
    // The event is passed on, so the edit still handles its own focus.
    return QWidget::eventFilter(watched, event);
}

void LoginFieldBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_focused)
        paintRoundedBox(painter, rect(), 16, Color::themeCard().current(), Color::themeAccent().current(), 1.5);
    else
        paintRoundedBox(painter, rect(), 16, Color::themeCard().current(), Color::themeBorder().current(), 1);
}

} // namespace korvel
