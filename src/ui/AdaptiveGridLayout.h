#pragma once

#include <QLayout>
#include <QList>

namespace korvel {

// Items in rows of as many columns as fit the width, each column at least
// `minimumColumnWidth` wide and all sharing the width equally; each item
// keeps its own size, centred in its cell.
class AdaptiveGridLayout : public QLayout {
public:
    AdaptiveGridLayout(int minimumColumnWidth, int columnSpacing, int rowSpacing, QWidget* parent = nullptr);
    ~AdaptiveGridLayout() override;

    // How many columns a width of `width` holds.
    int columnCount(int width) const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;

private:
    // The height the items take in `rect`; places them there when `place`.
    int arrange(const QRect& rect, bool place) const;

    int m_minimumColumnWidth;
    int m_columnSpacing;
    int m_rowSpacing;
    QList<QLayoutItem*> m_items;
};

} // namespace korvel
