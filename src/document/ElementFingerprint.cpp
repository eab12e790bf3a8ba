/*
 * Reduces a drawing element to two 64-bit digests, one over its colours and opacity and one over
 * the remaining fields listed in ElementFingerprint::of. The values go one by one into a
 * Fingerprint, whose result depends on their order, so reordering the calls changes the digests.
 * The free add overloads break custom data and bindings down into plain values, while addPoints
 * and addText do the same for geometry and text and also serve other digests.
 */
#include "document/ElementFingerprint.h"

namespace korvel {

namespace {

// Declared ahead because dictionaries and values nest in each other and the two overloads call one
// another.
void add(Fingerprint& f, const AnyCodableValue& value);

void add(Fingerprint& f, const AnyCodableDictionary& dictionary)
{
    // The count goes first, so entries of a dictionary cannot be mistaken for values that follow
    // it.
    f.add(quint64(dictionary.size()));
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        f.add(it.key());
        add(f, it.value());
    }
}

void add(Fingerprint& f, const AnyCodableValue& value)
{
    // The kind goes in before the payload because payloads can coincide: the integer 1 and the
    // boolean true both feed the word 1. For null, the kind is the whole contribution.
    f.add(value.kind());
    switch (value.kind()) {
    case AnyCodableValue::Kind::string: f.add(value.stringValue()); break;
    case AnyCodableValue::Kind::Int: f.add(value.intValue()); break;
    case AnyCodableValue::Kind::Double: f.add(value.doubleValue()); break;
    case AnyCodableValue::Kind::Bool: f.add(value.boolValue()); break;
    case AnyCodableValue::Kind::array:
        f.add(quint64(value.arrayValue().size()));
        for (const AnyCodableValue& item : value.arrayValue())
            add(f, item);
        break;
    case AnyCodableValue::Kind::dictionary: add(f, value.dictionaryValue()); break;
    case AnyCodableValue::Kind::null: break;
    }
}

void add(Fingerprint& f, const std::optional<ElementBinding>& binding)
{
    // The presence flag keeps a missing binding apart from one whose fields are empty or zero.
    f.add(binding.has_value());
    if (!binding)
        return;
    f.add(binding->elementId);
    f.add(binding->focus);
    f.add(binding->gap);
}

} // namespace

void addPoints(Fingerprint& f, const QList<ElementPoint>& points)
{
    f.add(quint64(points.size()));
    for (const ElementPoint& p : points) {
        f.add(p.x);
        f.add(p.y);
    }
}

void addText(Fingerprint& f, const TextElementData& text)
{
    f.add(text.fontSize);
    f.add(text.fontFamily);
    f.add(text.textAlign);
    f.add(text.text);
}

ElementFingerprint ElementFingerprint::of(const KorvelElement& e)
{
    // Kept in a digest of its own, so a recolouring alone leaves the rest digest as it was.
    Fingerprint look;
    look.add(e.strokeColor);
    look.add(e.backgroundColor);
    look.add(e.opacity);

    Fingerprint f;
    f.add(e.id);
    f.add(e.type);
    f.add(e.x);
    f.add(e.y);
    f.add(e.width);
    f.add(e.height);
    f.add(e.angle);
    f.add(e.fillStyle);
    f.add(e.strokeWidth);
    f.add(e.strokeStyle);
    f.add(e.roughness);
    f.add(e.roundness);
    f.add(e.seed);
    f.add(e.version);
    f.add(e.versionNonce);
    f.add(e.groupIds);
    f.add(e.frameId);
    f.add(e.boundElements.has_value());
    if (e.boundElements) {
        f.add(quint64(e.boundElements->size()));
        for (const BoundElement& bound : *e.boundElements) {
            f.add(bound.id);
            f.add(bound.type);
        }
    }
    f.add(e.isDeleted);
    f.add(e.locked);
    f.add(e.link);
    f.add(e.customData.has_value());
    if (e.customData)
        add(f, *e.customData);
    // Each optional part is preceded by its presence flag, so a missing part differs from an empty
    // one.
    f.add(e.linearData.has_value());
    if (e.linearData) {
        addPoints(f, e.linearData->points);
        f.add(e.linearData->startArrowhead);
        f.add(e.linearData->endArrowhead);
    }
    f.add(e.textData.has_value());
    if (e.textData)
        addText(f, *e.textData);
    f.add(e.freeDrawData.has_value());
    if (e.freeDrawData) {
        addPoints(f, e.freeDrawData->points);
        f.add(e.freeDrawData->pressures);
        f.add(e.freeDrawData->simulatePressure);
    }
    f.add(e.startArrowhead);
    f.add(e.endArrowhead);
    add(f, e.startBinding);
    add(f, e.endBinding);
    f.add(e.fileId);
    f.add(e.isPreview);
    f.add(e.isSelected);
    return {look.value(), f.value()};
}

} // namespace korvel
