#pragma once

#include <QList>
#include <QWidget>

namespace korvel {

// A row of swatches at a fixed spacing that neither wraps nor shrinks them:
// what does not fit the row's width is cut off at its edge, and the row asks
// for no more width than it is given.
class SwatchRow : public QWidget {
    Q_OBJECT
public:
    explicit SwatchRow(int spacing, QWidget* parent = nullptr);

    // Appends `item` at the end of the row; the row takes it as a child.
    void add(QWidget* item);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    int m_spacing;
    QList<QWidget*> m_items;
};

} // namespace korvel
