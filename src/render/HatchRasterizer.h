#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <initializer_list>
#include <span>
#include <vector>

namespace korvel {

// Fills the thin bands along hachure lines, and along the pieces of strokes
// a device pixel wide, by its own antialiased coverage. Qt rasterizes each
// band as a polygon, walking all of its edges for every area drawn, which
// made hachure the dearest fill by far, and draws thin strokes with a line
// walker that starts where a clip cuts the line; here each band adds its
// coverage straight into the pixels it crosses. A pixel's coverage
// comes from the band and the pixel's own position alone, never from where
// a clip or band of rows starts, so a partial redraw shows what a full one
// does.
class HatchRasterizer {
public:
    // Whether the painter draws onto an image through a transform that maps
    // circles to circles, blending over what is there.
    static bool canDraw(const QPainter& painter);

    // Fills the bands `width` world units wide along every line of
    // `families` (world units; a family may be null) in `color`: where bands overlap, their
    // coverage adds up to at most the whole pixel. The painter's clip and
    // opacity apply.
    static void fill(QPainter& painter, std::initializer_list<std::span<const QLineF>> families, double width,
        const QColor& color);
    static void fill(QPainter& painter, std::initializer_list<const QList<QLineF>*> families, double width,
        const QColor& color);

    // The straight pieces of strokes traced into it (by moveTo and lineTo,
    // as into a painter path), gathered in a buffer the thread reuses from
    // one draw to the next.
    class Pieces {
    public:
        Pieces();
        ~Pieces();
        Pieces(const Pieces&) = delete;
        Pieces& operator=(const Pieces&) = delete;

        void moveTo(QPointF p) { m_last = p; }
        void lineTo(QPointF p)
        {
            m_lines.push_back(QLineF(m_last, p));
            m_last = p;
        }
        // Every piece of a path of moves and lines.
        void add(const QPainterPath& path);
        std::span<const QLineF> lines() const { return m_lines; }

    private:
        std::vector<QLineF> m_lines;
        QPointF m_last;
    };
};

} // namespace korvel
