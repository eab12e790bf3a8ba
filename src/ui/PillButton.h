#pragma once

#include "ui/MarkableButton.h"

#include <QString>

namespace korvel {

// A 36 × 28 option pill: filled with the accent colour while marked, with a
// label that is either a short bar (a stroke width) or an icon.
class PillButton : public MarkableButton {
    Q_OBJECT
public:
    // The bar is 18 wide and as tall as `strokeWidth`, at least 1.5.
    static PillButton* withBar(double strokeWidth, QWidget* parent = nullptr);
    // `iconSize` is the side of the icon's box.
    static PillButton* withIcon(const QString& icon, int iconSize, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit PillButton(QWidget* parent);

    double m_barHeight = 0;
    QString m_icon;
    int m_iconSize = 0;
};

} // namespace korvel
