#pragma once

#include "ui/Color.h"

#include <QMargins>
#include <QWidget>

namespace korvel {

// One clickable row of the sidebar: an icon in a 20-wide frame, a one-line
// title and, for a favourite drawing, a small heart at the end. A selected
// row is drawn in the accent colour on a tinted rounded background.
class SidebarRow : public QWidget {
    Q_OBJECT
public:
    SidebarRow(const QString& iconName, const Color& iconTint, const QString& title, QMargins padding,
               QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool showsHeart() const { return m_heart; }
    void setShowsHeart(bool heart);

    QSize sizeHint() const override;

signals:
    // A single click anywhere in the row.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_iconName;
    Color m_iconTint;
    QString m_title;
    QMargins m_padding;
    bool m_selected = false;
    bool m_heart = false;
    bool m_pressed = false;
};

} // namespace korvel
