#pragma once

#include "document/KorvelElement.h"

#include <QList>
#include <QString>
#include <cmath>
#include <random>

namespace korvel::bench {

// Drawings made to hurt: a single stroke of a million points, and ten
// thousand long texts. Generated, never stored.
enum class Hostile { line, freedraw, dashedArrow, texts };

inline const char* hostileName(Hostile kind)
{
    switch (kind) {
    case Hostile::line:
        return "line";
    case Hostile::freedraw:
        return "freedraw";
    case Hostile::dashedArrow:
        return "dashedArrow";
    case Hostile::texts:
        return "texts";
    }
    return "";
}

// A random walk of `count` points over about 4,000 by 3,000 units, so that
// the drawing still exports at scale 2 within the size caps.
inline QList<ElementPoint> randomWalk(int count, quint64 seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> step(-6, 6);
    QList<ElementPoint> points;
    points.reserve(count);
    double x = 0, y = 0;
    for (int i = 0; i < count; ++i) {
        points.append({x, y});
        x = std::clamp(x + step(random), -2000.0, 2000.0);
        y = std::clamp(y + step(random), -1500.0, 1500.0);
    }
    return points;
}

inline QList<KorvelElement> hostileDrawing(Hostile kind)
{
    QList<KorvelElement> elements;
    if (kind == Hostile::texts) {
        // 10,000 texts of 128 lines of 80 characters (10 KB each), packed
        // into 4,000 by 4,000 units so that the drawing still exports at
        // scale 2 within the size caps. No two alike, so that no text can
        // borrow another's layout.
        for (int i = 0; i < 10000; ++i) {
            QString words = QString::number(i);
            for (int line = 0; line < 128; ++line) {
                for (int c = line == 0 ? int(words.size()) : 0; c < 79; ++c)
                    words.append(QChar(u'a' + (line * 7 + c * 13 + i) % 26));
                words.append(line + 1 < 128 ? QChar(u'\n') : QChar(u'.'));
            }
            KorvelElement e = KorvelElement::make(ElementType::text, (i % 100) * 32.0, (i / 100) * 8.0, 0, 0);
            e.id = QStringLiteral("T%1").arg(i);
            e.textData = TextElementData{20, FontFamily::normal, TextAlign::left, words};
            elements.append(e);
        }
        return elements;
    }
    const ElementType type = kind == Hostile::freedraw ? ElementType::freedraw
        : kind == Hostile::dashedArrow                 ? ElementType::arrow
                                                       : ElementType::line;
    KorvelElement e = KorvelElement::make(type, 2000, 1500, 0, 0);
    e.id = QStringLiteral("HOSTILE");
    e.roughness = kind == Hostile::freedraw ? 0 : 1;
    e.strokeWidth = 2;
    const QList<ElementPoint> points = randomWalk(1'000'000, 7);
    if (kind == Hostile::freedraw)
        e.freeDrawData = FreeDrawData{points, {}, true};
    else
        e.linearData = LinearElementData{points, std::nullopt, std::nullopt};
    if (kind == Hostile::dashedArrow)
        e.strokeStyle = StrokeStyle::dashed;
    elements.append(e);
    return elements;
}

} // namespace korvel::bench
