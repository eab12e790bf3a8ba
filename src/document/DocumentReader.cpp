/*
 * Turns JSON bytes into drawing records in one forward pass, without first building a tree of the
 * whole document. The public functions give readWhole a starting record; it sets up a parser and a
 * RecordReader, whose methods call one another down the nesting, from file to elementArray to
 * element and its parts. Required members are gathered in optionals or bits and checked once their
 * object has ended. A mismatch at whatever depth throws JsonReadFailure, which readWhole turns
 * into an empty result, so no partly read record gets out. Long element arrays are finished on
 * several threads, each with parsers of its own.
 */
#include "document/DocumentReader.h"

#include "document/ElementIdentity.h"
#include "document/JsonPullParser.h"
#include "platform/BandScheduler.h"

#include <QSet>
#include <algorithm>
#include <atomic>
#include <cstring>

namespace korvel {

namespace {

using Kind = JsonPullParser::Kind;

// Leaves the whole read at once, however deep the nesting. readWhole catches it, except inside the
// ranges of elementArray, which catch it themselves and raise it again after the run.
[[noreturn]] void fail() { throw JsonReadFailure{}; }

// Compares a key exactly, case included. The view carries a length and promises no closing zero,
// so the lengths are compared first and memcmp then stays within both texts.
bool is(QByteArrayView key, const char* name)
{
    const auto length = qsizetype(std::strlen(name));
    return key.size() == length && std::memcmp(key.data(), name, std::size_t(length)) == 0;
}

// Serves two checks: a required member still empty when its object has ended, and an enumeration
// value that its FromRawValue function did not know.
template <typename T>
T orFail(std::optional<T> value)
{
    if (!value)
        fail();
    return *value;
}

// Reads the records of a document straight off the parser, one member at a
// time; required keys are ticked off as they arrive.
class RecordReader {
public:
    // Here m_colours refers to the reader's own set. A copied reader would still refer to the set
    // of the first one, so readers are passed by reference.
    explicit RecordReader(JsonPullParser& parser) : p(parser), m_colours(m_ownColours) {}
    // A reader of one element among many, sharing colours with the others.
    RecordReader(JsonPullParser& parser, QSet<QString>& colours) : p(parser), m_colours(colours) {}

    KorvelFile file();
    QList<KorvelElement> elementArray();
    FileMap fileMap();

private:
    // A null value counts as a missing key: it is consumed and skipped.
    bool skipNull()
    {
        if (p.peek() != Kind::null)
            return false;
        p.readNull();
        return true;
    }

    // Peeks first, so a value of another type fails the read before the parser is asked to consume
    // it. The other typed readers below follow the same pattern.
    QString string()
    {
        if (p.peek() != Kind::string)
            fail();
        return p.readString();
    }

    // Accepts whole numbers and fractions alike; the integer form that the parser also offers is
    // dropped.
    double number()
    {
        if (p.peek() != Kind::number)
            fail();
        bool isInteger = false;
        qint64 integer = 0;
        return p.readNumber(isInteger, integer);
    }

    // Takes the parser's qint64 instead of converting the double, which cannot hold every whole
    // number above 2^53. A number such as 2.5 leaves isInteger false and fails the read.
    qint64 integer()
    {
        if (p.peek() != Kind::number)
            fail();
        bool isInteger = false;
        qint64 value = 0;
        p.readNumber(isInteger, value);
        if (!isInteger)
            fail();
        return value;
    }

    // A drawing uses few colours: elements of one colour share its text.
    QString colour()
    {
        // Copies of a QString share one buffer, so returning the stored copy lets the text just
        // read be freed when this call ends.
        QString value = string();
        if (const auto known = m_colours.constFind(value); known != m_colours.cend())
            return *known;
        // The set stops growing at kSharedColours entries. Colours first met after that are still
        // returned, each with a text of its own.
        if (m_colours.size() < kSharedColours)
            m_colours.insert(value);
        return value;
    }

    bool boolean()
    {
        if (p.peek() != Kind::boolean)
            fail();
        return p.readBool();
    }

    // Each call of `readItem` must consume one whole item, because nextItem then looks for what
    // follows it. An empty array makes no calls.
    template <typename ReadItem>
    void array(ReadItem&& readItem)
    {
        if (p.peek() != Kind::array)
            fail();
        p.beginArray();
        while (p.nextItem())
            readItem();
    }

    // Visits every member of an object, nulls included: in an object that
    // maps keys to records, a null is a record missing, which fails the read.
    template <typename ReadMember>
    void map(ReadMember&& readMember)
    {
        if (p.peek() != Kind::object)
            fail();
        p.beginObject();
        QByteArrayView key;
        while (p.nextMember(key))
            readMember(key);
    }

    // Visits every member of a record; `readMember` returns false for keys
    // it does not know, whose values are then skipped. A null value counts
    // as a missing key and never reaches it.
    template <typename ReadMember>
    void object(ReadMember&& readMember)
    {
        map([&](QByteArrayView key) {
            // The order matters: skipNull consumes a null and ends the test, so the callback is
            // not called for it. A callback that returns false must have left the value unread,
            // since skipValue then consumes it.
            if (!skipNull() && !readMember(key))
                p.skipValue();
        });
    }

    AnyCodableValue anyValue();
    QList<ElementPoint> points();
    // Either yields a value or throws; the optional it returns is never empty. A null arrowhead is
    // dropped by object() before it gets here, which leaves the field unset.
    std::optional<Arrowhead> arrowhead() { return orFail(arrowheadFromRawValue(string())); }
    ElementBinding binding();
    LinearElementData linearData();
    TextElementData textData();
    FreeDrawData freeDrawData();
    KorvelElement element();
    BinaryFileData fileRecord();

    JsonPullParser& p;
    // Bounds the set, and with it the cost of copying it for each range in elementArray.
    static constexpr qsizetype kSharedColours = 1024;
    // Below this many elements a thread costs more than it saves.
    static constexpr qsizetype kElementsPerThread = 1000;
    // Filled only when the reader was built without a set from outside; otherwise it stays empty
    // and m_colours refers to the caller's set, which must outlive the reader.
    QSet<QString> m_ownColours;
    QSet<QString>& m_colours;
};

// Reads a value of any shape by recursion, keeping nulls as values. Integers and other numbers
// stay separate kinds, so writeValue can later write each back in its own form.
AnyCodableValue RecordReader::anyValue()
{
    switch (p.peek()) {
    case Kind::null: p.readNull(); return AnyCodableValue();
    case Kind::boolean: return AnyCodableValue::boolean(p.readBool());
    case Kind::string: return AnyCodableValue::string(p.readString());
    case Kind::number: {
        bool isInteger = false;
        qint64 integer = 0;
        const double value = p.readNumber(isInteger, integer);
        return isInteger ? AnyCodableValue::integer(integer) : AnyCodableValue::number(value);
    }
    case Kind::array: {
        AnyCodableArray items;
        p.beginArray();
        while (p.nextItem())
            items.append(anyValue());
        return AnyCodableValue::array(items);
    }
    case Kind::object: {
        AnyCodableDictionary entries;
        p.beginObject();
        QByteArrayView key;
        while (p.nextMember(key)) {
            // The key is only a view, so it is turned into a string before the recursive call
            // moves the parser on.
            const QString name = QString::fromUtf8(key);
            entries.insert(name, anyValue());
        }
        return AnyCodableValue::dictionary(entries);
    }
    }
    return AnyCodableValue();
}

QList<ElementPoint> RecordReader::points()
{
    QList<ElementPoint> result;
    array([&] {
        // Declared inside the item callback, so each point starts with both empty. A point without
        // a y fails instead of taking over the y of the point before it.
        std::optional<double> x, y;
        object([&](QByteArrayView key) {
            if (is(key, "x"))
                x = number();
            else if (is(key, "y"))
                y = number();
            else
                return false;
            return true;
        });
        result.append(ElementPoint{orFail(x), orFail(y)});
    });
    return result;
}

// All three members are required: an object with elementId and focus but no gap fails the read.
ElementBinding RecordReader::binding()
{
    std::optional<QString> elementId;
    std::optional<double> focus, gap;
    object([&](QByteArrayView key) {
        if (is(key, "elementId"))
            elementId = string();
        else if (is(key, "focus"))
            focus = number();
        else if (is(key, "gap"))
            gap = number();
        else
            return false;
        return true;
    });
    return ElementBinding{orFail(elementId), orFail(focus), orFail(gap)};
}

LinearElementData RecordReader::linearData()
{
    // Held apart from data because an empty list there could not be told from a missing key. An
    // empty "points" array is accepted, an absent one is not; the arrowheads may be absent.
    std::optional<QList<ElementPoint>> pts;
    LinearElementData data;
    object([&](QByteArrayView key) {
        if (is(key, "points"))
            pts = points();
        else if (is(key, "startArrowhead"))
            data.startArrowhead = arrowhead();
        else if (is(key, "endArrowhead"))
            data.endArrowhead = arrowhead();
        else
            return false;
        return true;
    });
    data.points = orFail(pts);
    return data;
}

TextElementData RecordReader::textData()
{
    std::optional<double> fontSize;
    std::optional<FontFamily> fontFamily;
    std::optional<TextAlign> textAlign;
    std::optional<QString> text;
    object([&](QByteArrayView key) {
        if (is(key, "fontSize"))
            fontSize = number();
        else if (is(key, "fontFamily"))
            fontFamily = orFail(fontFamilyFromRawValue(integer()));
        else if (is(key, "textAlign"))
            textAlign = orFail(textAlignFromRawValue(string()));
        else if (is(key, "text"))
            text = string();
        else
            return false;
        return true;
    });
    return TextElementData{orFail(fontSize), orFail(fontFamily), orFail(textAlign), orFail(text)};
}

FreeDrawData RecordReader::freeDrawData()
{
    std::optional<QList<ElementPoint>> pts;
    std::optional<QList<double>> pressures;
    std::optional<bool> simulatePressure;
    object([&](QByteArrayView key) {
        if (is(key, "points")) {
            pts = points();
        } else if (is(key, "pressures")) {
            // Collected in a fresh list and then assigned, so a repeated key replaces the earlier
            // pressures instead of adding to them.
            QList<double> values;
            array([&] { values.append(number()); });
            pressures = values;
        } else if (is(key, "simulatePressure")) {
            simulatePressure = boolean();
        } else {
            return false;
        }
        return true;
    });
    return FreeDrawData{orFail(pts), orFail(pressures), orFail(simulatePressure)};
}

// Fills a default element member by member, so an absent optional key leaves the default in place.
// For a large array this runs on several threads at once, so what it calls, randomSeed included,
// must bear concurrent calls.
KorvelElement RecordReader::element()
{
    KorvelElement e;
    // One bit per required key, and All is their sum: 1 + 2 + 4 + 8 + 16 + 32 = 63. An element
    // without a height ends with 31 and fails. Repeating a key sets the same bit again, so it
    // cannot stand in for a missing one. A new required key needs the next bit and a larger All.
    enum Required { Id = 1, Type = 2, X = 4, Y = 8, Width = 16, Height = 32, All = 63 };
    int seen = 0;
    // Flags are used instead of a test for zero, so a seed or nonce of 0 in the text is kept and
    // not replaced.
    bool hasSeed = false;
    bool hasNonce = false;
    object([&](QByteArrayView key) {
        if (is(key, "id")) {
            e.id = string();
            seen |= Id;
        } else if (is(key, "type")) {
            e.type = orFail(elementTypeFromRawValue(string()));
            seen |= Type;
        } else if (is(key, "x")) {
            e.x = number();
            seen |= X;
        } else if (is(key, "y")) {
            e.y = number();
            seen |= Y;
        } else if (is(key, "width")) {
            e.width = number();
            seen |= Width;
        } else if (is(key, "height")) {
            e.height = number();
            seen |= Height;
        } else if (is(key, "angle")) {
            e.angle = number();
        } else if (is(key, "strokeColor")) {
            e.strokeColor = colour();
        } else if (is(key, "backgroundColor")) {
            e.backgroundColor = colour();
        } else if (is(key, "fillStyle")) {
            e.fillStyle = orFail(fillStyleFromRawValue(string()));
        } else if (is(key, "strokeWidth")) {
            e.strokeWidth = number();
        } else if (is(key, "strokeStyle")) {
            e.strokeStyle = orFail(strokeStyleFromRawValue(string()));
        } else if (is(key, "roughness")) {
            e.roughness = integer();
        } else if (is(key, "roundness")) {
            e.roundness = number();
        } else if (is(key, "opacity")) {
            e.opacity = number();
        } else if (is(key, "seed")) {
            e.seed = integer();
            hasSeed = true;
        } else if (is(key, "version")) {
            e.version = integer();
        } else if (is(key, "versionNonce")) {
            e.versionNonce = integer();
            hasNonce = true;
        } else if (is(key, "groupIds")) {
            // Starts from an empty list, so a repeated key replaces the earlier groups.
            e.groupIds.clear();
            array([&] { e.groupIds.append(string()); });
        } else if (is(key, "frameId")) {
            e.frameId = string();
        } else if (is(key, "boundElements")) {
            QList<BoundElement> bound;
            array([&] {
                std::optional<QString> id, type;
                object([&](QByteArrayView k) {
                    if (is(k, "id"))
                        id = string();
                    else if (is(k, "type"))
                        type = string();
                    else
                        return false;
                    return true;
                });
                bound.append(BoundElement{orFail(id), orFail(type)});
            });
            // Assigned even when the array was empty: an empty list is then present, and
            // writeElement writes it as an empty array, whereas an absent key stays absent.
            e.boundElements = bound;
        } else if (is(key, "isDeleted")) {
            e.isDeleted = boolean();
        } else if (is(key, "locked")) {
            e.locked = boolean();
        } else if (is(key, "link")) {
            e.link = string();
        } else if (is(key, "customData")) {
            // Nulls inside custom data are values of their own, so this object
            // is read whole rather than member by member.
            if (p.peek() != Kind::object)
                fail();
            e.customData = anyValue().dictionaryValue();
        } else if (is(key, "linearData")) {
            e.linearData = linearData();
        } else if (is(key, "textData")) {
            e.textData = textData();
        } else if (is(key, "freeDrawData")) {
            e.freeDrawData = freeDrawData();
        } else if (is(key, "startArrowhead")) {
            e.startArrowhead = arrowhead();
        } else if (is(key, "endArrowhead")) {
            e.endArrowhead = arrowhead();
        } else if (is(key, "startBinding")) {
            e.startBinding = binding();
        } else if (is(key, "endBinding")) {
            e.endBinding = binding();
        } else if (is(key, "fileId")) {
            e.fileId = string();
        } else {
            return false;
        }
        return true;
    });
    if (seen != All)
        fail();
    // Missing seeds are drawn anew, the seed first, then the nonce.
    if (!hasSeed)
        e.seed = randomSeed();
    if (!hasNonce)
        e.versionNonce = randomSeed();
    return e;
}

BinaryFileData RecordReader::fileRecord()
{
    std::optional<QString> id, mimeType, dataURL;
    std::optional<double> created;
    object([&](QByteArrayView key) {
        if (is(key, "id"))
            id = string();
        else if (is(key, "mimeType"))
            mimeType = string();
        else if (is(key, "dataURL"))
            dataURL = string();
        else if (is(key, "created"))
            created = number();
        else
            return false;
        return true;
    });
    return BinaryFileData{orFail(id), orFail(mimeType), orFail(dataURL), orFail(created)};
}

QList<KorvelElement> RecordReader::elementArray()
{
    QList<KorvelElement> elements;
    if (p.peek() != Kind::array)
        fail();
    p.beginArray();
    // A small drawing is read straight through. In a big one, the rest of
    // the elements is read on several threads, each element from its own
    // text into its own place, so the order stays; each thread's elements
    // share colours, starting from those the first elements met.
    while (elements.size() < kElementsPerThread) {
        if (!p.nextItem()) {
            // The list lives as long as the drawing: no room to spare.
            elements.squeeze();
            return elements;
        }
        elements.append(element());
    }
    // Taken while the parser still stands inside the array. Each item's parser is constructed with
    // it, as it sees only its own piece of the text.
    const int itemDepth = p.depth();
    // The views own nothing, so the text they point into must stay alive until the run is over. An
    // array of exactly 1000 elements also gets here, with no items left; count is then 0 and the
    // single range does nothing.
    const std::vector<QByteArrayView> items = p.splitRemainingObjects();
    const qsizetype first = elements.size();
    elements.reserve(first + qsizetype(items.size()));
    // Every place exists before the threads start, so the list does not grow or move under them.
    elements.resize(first + qsizetype(items.size()));
    // Fetched once, before the run, because data() on a non-const QList may detach. The threads
    // then write through a plain pointer, each to its own indexes.
    KorvelElement* const read = elements.data() + first;
    std::atomic<bool> failed = false;
    const qsizetype count = qsizetype(items.size());
    // One range per 1000 items, at least one and at most one per thread. With 3500 items left and
    // four threads, 3500 / 1000 gives 3 ranges.
    const int ranges = int(std::clamp<qsizetype>(count / kElementsPerThread, 1, BandScheduler::threadCount()));
    BandScheduler::run(ranges, [&](int range) {
        // Multiplying before dividing makes the ranges meet without gap or overlap and end exactly
        // at count: 3500 items in 3 ranges give 0 to 1166, 1166 to 2333 and 2333 to 3500.
        const qsizetype from = count * range / ranges;
        const qsizetype to = count * (range + 1) / ranges;
        // Each range works on its own copy, because colour() inserts without a lock. m_colours is
        // only read during the run, and colours found by the ranges are not merged back.
        QSet<QString> colours = m_colours;
        try {
            // The flag lets the other ranges stop early once one has failed. Relaxed order is
            // enough, as a late look only costs some wasted reading.
            for (qsizetype i = from; i < to && !failed.load(std::memory_order_relaxed); ++i) {
                JsonPullParser itemParser(items[std::size_t(i)], itemDepth);
                RecordReader itemReader(itemParser, colours);
                read[i] = itemReader.element();
                // Nothing may follow the element inside its own piece of text.
                itemParser.expectEnd();
            }
        } catch (const JsonReadFailure&) {
            // The exception stops here, inside the range that threw it; only the flag carries the
            // failure back to the calling thread.
            failed = true;
        }
    });
    if (failed)
        fail();
    return elements;
}

// Uses map() and not object(), so a null record reaches fileRecord's reader and fails there. A
// repeated key keeps its last record, as QMap::insert replaces.
FileMap RecordReader::fileMap()
{
    FileMap files;
    map([&](QByteArrayView key) { files.insert(QString::fromUtf8(key), fileRecord()); });
    return files;
}

KorvelFile RecordReader::file()
{
    KorvelFile file;
    std::optional<QString> type, source, background;
    std::optional<qint64> version;
    std::optional<QList<KorvelElement>> elements;
    bool hasAppState = false;
    FileMap files;
    object([&](QByteArrayView key) {
        if (is(key, "type")) {
            type = string();
        } else if (is(key, "version")) {
            version = integer();
        } else if (is(key, "source")) {
            source = string();
        } else if (is(key, "elements")) {
            elements = elementArray();
        } else if (is(key, "appState")) {
            // Set only for a value that is not null, so a null "appState" counts as missing and
            // fails below.
            hasAppState = true;
            object([&](QByteArrayView k) {
                if (is(k, "viewBackgroundColor"))
                    background = string();
                else if (is(k, "gridSize"))
                    file.appState.gridSize = integer();
                else
                    return false;
                return true;
            });
        } else if (is(key, "files")) {
            files = fileMap();
        } else {
            return false;
        }
        return true;
    });
    if (!hasAppState)
        fail();
    file.type = orFail(type);
    file.version = orFail(version);
    file.source = orFail(source);
    file.elements = orFail(elements);
    file.appState.viewBackgroundColor = orFail(background);
    // A document without "files" gets an empty map here, not an absent one, so writing it again
    // produces an empty "files" object.
    file.files = files;
    return file;
}

// Runs one reading function over the whole input. The return type is an optional of whatever that
// function returns, and JsonReadFailure does not pass beyond this point.
template <typename Read>
auto readWhole(const QByteArray& bytes, Read&& read) -> std::optional<decltype(read(std::declval<RecordReader&>()))>
{
    try {
        JsonPullParser parser(bytes);
        RecordReader reader(parser);
        auto result = read(reader);
        // Text left over after the outermost value fails the read, even though the value itself
        // was complete.
        parser.expectEnd();
        return result;
    } catch (const JsonReadFailure&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<KorvelFile> DocumentReader::read(const QByteArray& bytes)
{
    return readWhole(bytes, [](RecordReader& reader) { return reader.file(); });
}

std::optional<QList<KorvelElement>> DocumentReader::readElements(const QByteArray& bytes)
{
    return readWhole(bytes, [](RecordReader& reader) { return reader.elementArray(); });
}

std::optional<FileMap> DocumentReader::readFiles(const QByteArray& bytes)
{
    return readWhole(bytes, [](RecordReader& reader) { return reader.fileMap(); });
}

} // namespace korvel
