#pragma once

#include "ui/Color.h"

#include <QAbstractButton>

namespace korvel {

// The sidebar's "New Drawing" button: a plus, the title and, at the end, the
// platform's text for the New key as a hint. The hint is only text; the key
// itself belongs to the File menu.
class NewDrawingButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit NewDrawingButton(QWidget* parent = nullptr);

    // Light text in the light appearance, dark text on the light button of
    // the dark appearance.
    static Color labelColor();
    const QString& shortcutHint() const { return m_hint; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_hint;
};

} // namespace korvel
