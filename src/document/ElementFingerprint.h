#pragma once

#include "document/Fingerprint.h"
#include "document/KorvelElement.h"

#include <QtGlobal>

namespace korvel {

// Digests of an element's fields, for observers that keep something per
// element and must see what changed without holding a copy of it: one of
// what colours its pixels (stroke and background colour, opacity), one of
// every other field. A change of any single field always shows; see
// Fingerprint for the rest.
struct ElementFingerprint {
    quint64 look = 0;
    quint64 rest = 0;

    static ElementFingerprint of(const KorvelElement& element);
    friend bool operator==(const ElementFingerprint&, const ElementFingerprint&) = default;
};

// The parts of an element that other digests take in too.
void addPoints(Fingerprint& f, const QList<ElementPoint>& points);
void addText(Fingerprint& f, const TextElementData& text);

} // namespace korvel
