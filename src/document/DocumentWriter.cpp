/*
 * Streams records into a JsonTextWriter, one key and value at a time, and hands back the finished
 * bytes. The three public functions each create a writer, call the helpers for the parts they need
 * and close with finish. The helpers return nothing: a failure is remembered by the writer and
 * looked at in finish, so a caller gets either the whole text or no text. Keys appear in the order
 * of the calls, which makes the order of the statements part of the output format.
 */
#include "document/DocumentWriter.h"


namespace korvel {

namespace {

// Every object's keys are written in ascending order.

void writeValue(JsonTextWriter& out, const AnyCodableValue& value)
{
    switch (value.kind()) {
    case AnyCodableValue::Kind::string: out.string(value.stringValue()); break;
    case AnyCodableValue::Kind::Int: out.integer(value.intValue()); break;
    case AnyCodableValue::Kind::Double: out.number(value.doubleValue()); break;
    case AnyCodableValue::Kind::Bool: out.boolean(value.boolValue()); break;
    case AnyCodableValue::Kind::null: out.null(); break;
    case AnyCodableValue::Kind::array:
        out.beginArray();
        for (const AnyCodableValue& item : value.arrayValue())
            writeValue(out, item);
        out.endArray();
        break;
    case AnyCodableValue::Kind::dictionary:
        out.beginObject();
        // The two iterators come from separate calls, so dictionaryValue() has to refer to the
        // same dictionary each time. Keys follow that dictionary's own order; nothing is sorted
        // here.
        for (auto it = value.dictionaryValue().cbegin(); it != value.dictionaryValue().cend(); ++it) {
            out.key(it.key());
            writeValue(out, it.value());
        }
        out.endObject();
        break;
    }
}

void writePoints(JsonTextWriter& out, const QList<ElementPoint>& points)
{
    out.beginArray();
    for (const ElementPoint& p : points) {
        out.beginObject();
        out.key("x");
        out.number(p.x);
        out.key("y");
        out.number(p.y);
        out.endObject();
    }
    out.endArray();
}

void writeBinding(JsonTextWriter& out, const ElementBinding& binding)
{
    out.beginObject();
    out.key("elementId");
    out.string(binding.elementId);
    out.key("focus");
    out.number(binding.focus);
    out.key("gap");
    out.number(binding.gap);
    out.endObject();
}

// A new field must go in at its place in the alphabet, since nothing sorts the keys afterwards.
// The six keys the reader requires (id, type, x, y, width and height) are written without a
// condition, as are the other plain fields; an optional field is written only when set.
void writeElement(JsonTextWriter& out, const KorvelElement& e)
{
    out.beginObject();
    out.key("angle");
    out.number(e.angle);
    out.key("backgroundColor");
    out.string(e.backgroundColor);
    // Tests whether the list is set, not whether it has entries: a list that is set but empty is
    // written as an empty array.
    if (e.boundElements) {
        out.key("boundElements");
        out.beginArray();
        for (const BoundElement& bound : *e.boundElements) {
            out.beginObject();
            out.key("id");
            out.string(bound.id);
            out.key("type");
            out.string(bound.type);
            out.endObject();
        }
        out.endArray();
    }
    if (e.customData) {
        out.key("customData");
        // Wrapped as a dictionary value so that writeValue handles the outer object and whatever
        // is nested in it alike.
        writeValue(out, AnyCodableValue::dictionary(*e.customData));
    }
    if (e.endArrowhead) {
        out.key("endArrowhead");
        out.string(rawValue(*e.endArrowhead));
    }
    if (e.endBinding) {
        out.key("endBinding");
        writeBinding(out, *e.endBinding);
    }
    if (e.fileId) {
        out.key("fileId");
        out.string(*e.fileId);
    }
    out.key("fillStyle");
    out.string(rawValue(e.fillStyle));
    if (e.frameId) {
        out.key("frameId");
        out.string(*e.frameId);
    }
    if (e.freeDrawData) {
        out.key("freeDrawData");
        out.beginObject();
        out.key("points");
        writePoints(out, e.freeDrawData->points);
        out.key("pressures");
        out.beginArray();
        for (double pressure : e.freeDrawData->pressures)
            out.number(pressure);
        out.endArray();
        out.key("simulatePressure");
        out.boolean(e.freeDrawData->simulatePressure);
        out.endObject();
    }
    out.key("groupIds");
    out.beginArray();
    for (const QString& group : e.groupIds)
        out.string(group);
    out.endArray();
    out.key("height");
    out.number(e.height);
    out.key("id");
    out.string(e.id);
    out.key("isDeleted");
    out.boolean(e.isDeleted);
    if (e.linearData) {
        out.key("linearData");
        out.beginObject();
        // These arrowheads belong to linearData and are written apart from the element's own
        // fields of the same name. The end one comes before the points and the start one after, to
        // keep the keys ascending.
        if (e.linearData->endArrowhead) {
            out.key("endArrowhead");
            out.string(rawValue(*e.linearData->endArrowhead));
        }
        out.key("points");
        writePoints(out, e.linearData->points);
        if (e.linearData->startArrowhead) {
            out.key("startArrowhead");
            out.string(rawValue(*e.linearData->startArrowhead));
        }
        out.endObject();
    }
    if (e.link) {
        out.key("link");
        out.string(*e.link);
    }
    out.key("locked");
    out.boolean(e.locked);
    out.key("opacity");
    out.number(e.opacity);
    out.key("roughness");
    // Roughness, seed, version and versionNonce go through integer(), matching the reader, which
    // refuses a fraction for these keys.
    out.integer(e.roughness);
    out.key("roundness");
    out.number(e.roundness);
    out.key("seed");
    out.integer(e.seed);
    if (e.startArrowhead) {
        out.key("startArrowhead");
        out.string(rawValue(*e.startArrowhead));
    }
    if (e.startBinding) {
        out.key("startBinding");
        writeBinding(out, *e.startBinding);
    }
    out.key("strokeColor");
    out.string(e.strokeColor);
    out.key("strokeStyle");
    out.string(rawValue(e.strokeStyle));
    out.key("strokeWidth");
    out.number(e.strokeWidth);
    if (e.textData) {
        out.key("textData");
        out.beginObject();
        out.key("fontFamily");
        // The font family is the one enumeration here written as a number; the others are written
        // as text.
        out.integer(rawValue(e.textData->fontFamily));
        out.key("fontSize");
        out.number(e.textData->fontSize);
        out.key("text");
        out.string(e.textData->text);
        out.key("textAlign");
        out.string(rawValue(e.textData->textAlign));
        out.endObject();
    }
    out.key("type");
    out.string(rawValue(e.type));
    out.key("version");
    out.integer(e.version);
    out.key("versionNonce");
    out.integer(e.versionNonce);
    out.key("width");
    out.number(e.width);
    out.key("x");
    out.number(e.x);
    out.key("y");
    out.number(e.y);
    out.endObject();
}

// Shared by whole documents and bare element lists, so both write an element the same way.
void writeElementArray(JsonTextWriter& out, const QList<KorvelElement>& elements)
{
    out.beginArray();
    for (const KorvelElement& e : elements) {
        writeElement(out, e);
        // A failed writer yields no text in the end, so the remaining elements are skipped. Only
        // the loop is left: endArray still runs, which keeps the begin and end calls paired.
        if (out.failed())
            break;
    }
    out.endArray();
}

// The one place where a failure turns into an empty result. It depends on failed() staying true
// from the first failure on, because most calls are not checked one by one.
std::optional<QByteArray> finish(JsonTextWriter& out)
{
    if (out.failed())
        return std::nullopt;
    return out.take();
}

void writeFileMap(JsonTextWriter& out, const FileMap& files)
{
    out.beginObject();
    // QMap iterates in ascending key order, which keeps the file keys sorted without further work.
    // The map key and the record's own id are written separately and are not compared.
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        out.key(it.key());
        out.beginObject();
        out.key("created");
        out.number(it->created);
        out.key("dataURL");
        out.string(it->dataURL);
        out.key("id");
        out.string(it->id);
        out.key("mimeType");
        out.string(it->mimeType);
        out.endObject();
    }
    out.endObject();
}

} // namespace

std::optional<QByteArray> DocumentWriter::write(const KorvelFile& file)
{
    JsonTextWriter out;
    out.beginObject();
    out.key("appState");
    out.beginObject();
    // The reader takes a missing grid size as unset, so leaving the key out carries that state
    // through a write and a read.
    if (file.appState.gridSize) {
        out.key("gridSize");
        out.integer(*file.appState.gridSize);
    }
    out.key("viewBackgroundColor");
    out.string(file.appState.viewBackgroundColor);
    out.endObject();
    out.key("elements");
    writeElementArray(out, file.elements);
    // A map that is set but empty still produces an empty "files" object; only an unset one drops
    // the key.
    if (file.files) {
        out.key("files");
        writeFileMap(out, *file.files);
    }
    out.key("source");
    out.string(file.source);
    out.key("type");
    out.string(file.type);
    out.key("version");
    out.integer(file.version);
    out.endObject();
    return finish(out);
}

// The layout affects only the text around the values; keys and their order are the same for both
// layouts.
std::optional<QByteArray> DocumentWriter::writeElements(const QList<KorvelElement>& elements,
                                                       JsonTextWriter::Layout layout)
{
    JsonTextWriter out(layout);
    writeElementArray(out, elements);
    return finish(out);
}

std::optional<QByteArray> DocumentWriter::writeFiles(const FileMap& files, JsonTextWriter::Layout layout)
{
    JsonTextWriter out(layout);
    writeFileMap(out, files);
    return finish(out);
}

} // namespace korvel
