#pragma once

#include "ui/Color.h"

#include <QIconEngine>
#include <QString>

namespace korvel {

// Draws a one-colour SVG in a tint chosen by the caller: the SVG's shapes
// give the coverage, the tint gives the colour. A disabled icon is faded.
class TintedIconEngine final : public QIconEngine {
public:
    TintedIconEngine(QString svgPath, Color tint);

    // The SVG drawn at `pixelSize` device pixels, cached.
    static QPixmap render(const QString& svgPath, const QColor& tint, const QSize& pixelSize,
                          QIcon::Mode mode = QIcon::Normal);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QIconEngine* clone() const override;
    QString key() const override;

private:
    QString m_svgPath;
    Color m_tint;
};

} // namespace korvel
