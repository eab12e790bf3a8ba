#pragma once

#include "ui/Color.h"

#include <QAbstractButton>
#include <optional>

namespace korvel {

// A button drawn as one named icon, optionally centred in a filled circle
// (the close button of a card).
class IconButton : public QAbstractButton {
    Q_OBJECT
public:
    IconButton(const QString& iconName, int iconSize, Color tint, QWidget* parent = nullptr);

    QString iconName() const { return m_iconName; }
    void setIconName(const QString& name);
    // Fills a circle of `diameter` behind the icon; the button takes its size.
    void setBackdrop(Color fill, int diameter);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_iconName;
    int m_iconSize;
    Color m_tint;
    std::optional<Color> m_backdrop;
    int m_diameter = 0;
};

} // namespace korvel
