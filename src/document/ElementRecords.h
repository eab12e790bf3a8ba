#pragma once

#include "document/ElementEnums.h"
#include "document/TextEquality.h"

#include <QList>
#include <QString>
#include <optional>

namespace korvel {

// A point of a line, arrow or free-hand stroke, relative to its element's x and y.
struct ElementPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const ElementPoint&, const ElementPoint&) = default;
};

struct LinearElementData {
    QList<ElementPoint> points;
    std::optional<Arrowhead> startArrowhead;
    std::optional<Arrowhead> endArrowhead;
    friend bool operator==(const LinearElementData&, const LinearElementData&) = default;
};

struct TextElementData {
    double fontSize = 20;
    FontFamily fontFamily = FontFamily::handDrawn;
    TextAlign textAlign = TextAlign::left;
    QString text;
    friend bool operator==(const TextElementData& a, const TextElementData& b)
    {
        return a.fontSize == b.fontSize && a.fontFamily == b.fontFamily && a.textAlign == b.textAlign
            && canonicallyEqual(a.text, b.text);
    }
};

struct FreeDrawData {
    QList<ElementPoint> points;
    QList<double> pressures;
    bool simulatePressure = false;
    friend bool operator==(const FreeDrawData&, const FreeDrawData&) = default;
};

// An entry naming an element bound to this one; `type` is free text.
struct BoundElement {
    QString id;
    QString type;
    friend bool operator==(const BoundElement& a, const BoundElement& b)
    {
        return canonicallyEqual(a.id, b.id) && canonicallyEqual(a.type, b.type);
    }
};

// The binding of a line or arrow end to the element `elementId`.
struct ElementBinding {
    QString elementId;
    double focus = 0;
    double gap = 0;
    friend bool operator==(const ElementBinding& a, const ElementBinding& b)
    {
        return canonicallyEqual(a.elementId, b.elementId) && a.focus == b.focus && a.gap == b.gap;
    }
};

} // namespace korvel
