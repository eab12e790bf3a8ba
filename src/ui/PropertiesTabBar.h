#pragma once

#include <QStringList>
#include <QVariantAnimation>
#include <QWidget>

namespace korvel {

// The panel's row of tabs on a rounded track; the chosen tab sits on an
// accent-coloured plate that slides to a newly chosen tab.
class PropertiesTabBar : public QWidget {
    Q_OBJECT
public:
    explicit PropertiesTabBar(const QStringList& titles, QWidget* parent = nullptr);

    int currentIndex() const { return m_current; }
    // Without animation and without emitting tabChosen.
    void setCurrentIndex(int index);
    // Where tab `index` lies, in the bar's coordinates.
    QRect tabRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user chose tab `index`.
    void tabChosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int tabHeight() const;
    QRectF plateRect() const;

    QStringList m_titles;
    int m_current = 0;
    // The plate's position in tabs: 0 over the first, 1 over the second.
    double m_platePosition = 0;
    QVariantAnimation m_slide;
};

} // namespace korvel
