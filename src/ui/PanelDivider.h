#pragma once

#include <QWidget>

namespace korvel {

// The hairline between two sections of a panel.
class PanelDivider : public QWidget {
    Q_OBJECT
public:
    explicit PanelDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace korvel
