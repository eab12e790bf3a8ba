/*
 * Checks the exact text DocumentWriter produces, what DocumentReader accepts or refuses, and that
 * a document survives the way through both. fullElement and sampleFiles supply data with the
 * optional fields filled in. For faults in the structure, validDocument turns that data into a Qt
 * JSON object, a Mutation changes it, and readMutated serialises and reads the result. Faults in
 * the JSON text itself are written by hand, since a Qt JSON object cannot hold them. Reading
 * yields a whole document or list, or nothing.
 */
#include "document/DocumentReader.h"
#include "document/DocumentWriter.h"
#include "ElementPrinting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <functional>
#include <limits>

namespace korvel {
namespace {

// Fills optional fields with values that can be told from the defaults, so a field lost on the way
// shows up as a difference. Other tests reach into its optional parts without checking them, so it
// must keep setting `linearData`, `freeDrawData`, `customData` and `endBinding`.
KorvelElement fullElement()
{
    // 0.1 + 0.2 is not the double nearest to 0.3 and needs 17 significant digits to come back
    // exactly.
    KorvelElement e = KorvelElement::newArrow(QPointF(0.1 + 0.2, -5), QPointF(40, 60));
    e.angle = 0.5;
    e.fillStyle = FillStyle::crossHatch;
    e.strokeStyle = StrokeStyle::dotted;
    e.roughness = 2;
    e.roundness = 3.25;
    e.opacity = 0.75;
    // The two ends of the 64-bit range would lose digits if the reader or writer took them through
    // a double, which is exact only up to 2^53.
    e.seed = std::numeric_limits<qint64>::max();
    e.versionNonce = std::numeric_limits<qint64>::min();
    e.version = 7;
    e.groupIds = {"G1", "G2"};
    e.frameId = "F";
    e.boundElements = QList<BoundElement>{{"T", "text"}};
    e.isDeleted = true;
    e.locked = true;
    e.link = "https://example.test/a/b";
    AnyCodableDictionary nested;
    nested.insert("inner", AnyCodableValue::array({AnyCodableValue::integer(1), AnyCodableValue()}));
    AnyCodableDictionary custom;
    custom.insert("string", AnyCodableValue::string("s/\"q\"\n"));
    custom.insert("int", AnyCodableValue::integer(1));
    custom.insert("double", AnyCodableValue::number(1.5));
    custom.insert("bool", AnyCodableValue::boolean(true));
    custom.insert("null", AnyCodableValue());
    custom.insert("array", AnyCodableValue::array({AnyCodableValue::dictionary(nested)}));
    custom.insert("dictionary", AnyCodableValue::dictionary(nested));
    e.customData = custom;
    // The linear data and the element each have arrowheads of their own; different values here and
    // below reveal a mix-up.
    e.linearData->startArrowhead = Arrowhead::dot;
    // Text and freehand data sit on an arrow on purpose: they are written and read because they
    // are present, whatever the element's type.
    e.textData = TextElementData{28, FontFamily::serif, TextAlign::right, QString::fromUtf8("h\u00e9llo\tworld")};
    e.freeDrawData = FreeDrawData{{{0, 0}, {1.5, 2}}, {0.5, 1}, true};
    e.startArrowhead = Arrowhead::bar;
    e.endArrowhead = Arrowhead::circle;
    e.startBinding = ElementBinding{"S", 0.25, 4};
    e.endBinding = ElementBinding{"E", -0.5, 8};
    e.fileId = "FILE";
    return e;
}

FileMap sampleFiles()
{
    FileMap files;
    // The key matches the `fileId` of fullElement. The slashes in the data have to be escaped and
    // restored, and the half in `created` shows that it is kept as a double.
    files.insert("FILE", BinaryFileData{"FILE", "image/png", "data:image/png;base64,ab/+cd==", 1.7e12 + 0.5});
    return files;
}

TEST(DocumentWriter, WritesTheEmptyDocumentExactly)
{
    const auto bytes = DocumentWriter::write(KorvelFile{});
    ASSERT_TRUE(bytes);
    // Pins the layout byte by byte: sorted keys, a blank on both sides of the colon, no line break
    // at the end, and no `gridSize` or `files` while they are unset.
    EXPECT_EQ(*bytes, QByteArray("{\n"
                                 "  \"appState\" : {\n"
                                 "    \"viewBackgroundColor\" : \"#ffffff\"\n"
                                 "  },\n"
                                 "  \"elements\" : [],\n"
                                 "  \"source\" : \"Korvel\",\n"
                                 "  \"type\" : \"korvel\",\n"
                                 "  \"version\" : 2\n"
                                 "}"));
}

TEST(DocumentWriter, SortsKeysEscapesSlashesAndWritesIntegralDoublesBare)
{
    KorvelElement e = KorvelElement::newRectangle(QPointF(100, 0.1 + 0.2), QSizeF(20, 10));
    e.link = "a/b";
    KorvelFile file;
    file.elements = {e};
    file.appState.gridSize = 20;
    const QByteArray text = *DocumentWriter::write(file);
    EXPECT_TRUE(text.contains("\"link\" : \"a\\/b\""));
    // The comma is part of the match, so "100.0" would not pass.
    EXPECT_TRUE(text.contains("\"x\" : 100,"));
    EXPECT_TRUE(text.contains("\"y\" : 0.30000000000000004"));
    EXPECT_TRUE(text.contains("\"gridSize\" : 20"));
    // Order is checked at three places: the start and the end of an element's keys, and the root's
    // keys.
    EXPECT_LT(text.indexOf("\"angle\""), text.indexOf("\"backgroundColor\""));
    EXPECT_LT(text.indexOf("\"versionNonce\""), text.indexOf("\"width\""));
    EXPECT_LT(text.indexOf("\"appState\""), text.indexOf("\"elements\""));
    // The selection is not part of a saved document, and an unset optional is left out rather than
    // written as null.
    EXPECT_FALSE(text.contains("isSelected"));
    EXPECT_FALSE(text.contains("frameId"));
}

// JSON has no way to write NaN or infinity, so one such number anywhere makes the whole write
// return nothing instead of a damaged document.
TEST(DocumentWriter, RefusesNonFiniteNumbersAnywhere)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::function<void(KorvelFile&)> cases[] = {
        [&](KorvelFile& f) { f.elements[0].x = nan; },
        [&](KorvelFile& f) { f.elements[0].opacity = -inf; },
        [&](KorvelFile& f) { f.elements[0].linearData->points[1].y = inf; },
        [&](KorvelFile& f) { f.elements[0].freeDrawData->pressures[0] = nan; },
        [&](KorvelFile& f) { f.elements[0].customData->insert("n", AnyCodableValue::number(nan)); },
        [&](KorvelFile& f) { f.elements[0].endBinding->gap = inf; },
        [&](KorvelFile& f) { (*f.files)["FILE"].created = nan; },
    };
    for (const auto& change : cases) {
        // A fresh file for each case, so that a failure can come only from the one number that
        // case changes.
        KorvelFile file;
        file.elements = {fullElement()};
        file.files = sampleFiles();
        change(file);
        EXPECT_FALSE(DocumentWriter::write(file));
    }
}

TEST(DocumentCodec, RoundTripsEveryField)
{
    KorvelFile file;
    // The plain text beside the full element covers the other side, optional fields that are
    // absent.
    file.elements = {fullElement(), KorvelElement::newText(QPointF(3, 4), "plain")};
    file.appState.gridSize = 20;
    file.files = sampleFiles();
    const auto bytes = DocumentWriter::write(file);
    ASSERT_TRUE(bytes);
    const auto read = DocumentReader::read(*bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->elements, file.elements);
    EXPECT_EQ(read->files, file.files);
    EXPECT_EQ(read->appState, file.appState);
    // These values are compared directly as well, so the test does not rest on the element's own
    // comparison alone.
    EXPECT_EQ(read->elements[0].seed, std::numeric_limits<qint64>::max());
    EXPECT_EQ(read->elements[0].x, 0.1 + 0.2);
    EXPECT_EQ(read->elements[0].customData->value("dictionary").kind(), AnyCodableValue::Kind::dictionary);
    // Writing what was read must give the same bytes, which shows that saving an opened document
    // unchanged does not alter it.
    EXPECT_EQ(DocumentWriter::write(*read), bytes);
}

// The QJsonObject keeps its keys sorted, so `version` ends the root when it is turned into text
// again; the replacement of the version at the end of RejectsAnyFault relies on that.
QJsonObject validDocument()
{
    KorvelFile file;
    file.elements = {fullElement()};
    file.files = sampleFiles();
    return QJsonDocument::fromJson(*DocumentWriter::write(file)).object();
}

using Mutation = std::function<void(QJsonObject&)>;

// Applies `change` to the first element object of the document.
Mutation onElement(std::function<void(QJsonObject&)> change)
{
    // toArray and toObject return copies, so the element has to be put back into the array and the
    // array into the root, or the document would stay as it was. The lambda holds `change` by
    // value because it is called after onElement has returned.
    return [change](QJsonObject& root) {
        QJsonArray elements = root["elements"].toArray();
        QJsonObject e = elements[0].toObject();
        change(e);
        elements[0] = e;
        root["elements"] = elements;
    };
}

// `key` should name an object that fullElement sets. For another key, `change` would work on an
// empty object and the case would then test something else.
Mutation onNested(const QString& key, std::function<void(QJsonObject&)> change)
{
    return onElement([key, change](QJsonObject& e) {
        QJsonObject nested = e[key].toObject();
        change(nested);
        e[key] = nested;
    });
}

// Begins with a new valid document on each call, so mutations do not add up.
std::optional<KorvelFile> readMutated(const Mutation& mutation)
{
    QJsonObject root = validDocument();
    mutation(root);
    return DocumentReader::read(QJsonDocument(root).toJson());
}

// Each case spoils one thing in a valid document: a required key missing or null, a value of the
// wrong JSON type, a name outside the known set, or a number that does not fit. For example, a
// seed of 1e19 lies above the largest 64-bit integer, about 9.2e18.
TEST(DocumentReader, RejectsAnyFault)
{
    struct Case {
        const char* name;
        Mutation mutation;
    };
    const Case cases[] = {
        {"no elements", [](QJsonObject& r) { r.remove("elements"); }},
        {"no appState", [](QJsonObject& r) { r.remove("appState"); }},
        {"null type", [](QJsonObject& r) { r["type"] = QJsonValue::Null; }},
        {"no source", [](QJsonObject& r) { r.remove("source"); }},
        {"fractional version", [](QJsonObject& r) { r["version"] = 2.5; }},
        {"no background", [](QJsonObject& r) { r["appState"] = QJsonObject(); }},
        {"elements not an array", [](QJsonObject& r) { r["elements"] = QJsonObject(); }},
        {"null element", [](QJsonObject& r) { r["elements"] = QJsonArray{QJsonValue::Null}; }},
        {"null appState", [](QJsonObject& r) { r["appState"] = QJsonValue::Null; }},
        {"fractional gridSize", [](QJsonObject& r) { r["appState"] = QJsonObject{{"viewBackgroundColor", "#fff"}, {"gridSize", 20.5}}; }},
        {"null file record", [](QJsonObject& r) { r["files"] = QJsonObject{{"FILE", QJsonValue::Null}}; }},
        {"customData not an object", onElement([](QJsonObject& e) { e["customData"] = QJsonArray{1}; })},
        {"file without dataURL", [](QJsonObject& r) {
             // Each level is a copy here too, so the changed record goes back into `files` and
             // that back into the root.
             QJsonObject files = r["files"].toObject();
             QJsonObject f = files["FILE"].toObject();
             f.remove("dataURL");
             files["FILE"] = f;
             r["files"] = files;
         }},
        {"element without id", onElement([](QJsonObject& e) { e.remove("id"); })},
        {"element with null width", onElement([](QJsonObject& e) { e["width"] = QJsonValue::Null; })},
        {"x as text", onElement([](QJsonObject& e) { e["x"] = "12"; })},
        {"type in other case", onElement([](QJsonObject& e) { e["type"] = "Arrow"; })},
        {"unknown fill", onElement([](QJsonObject& e) { e["fillStyle"] = "zigzag"; })},
        {"unknown stroke style", onElement([](QJsonObject& e) { e["strokeStyle"] = "wavy"; })},
        {"unknown arrowhead", onElement([](QJsonObject& e) { e["endArrowhead"] = "arrow"; })},
        {"fractional roughness", onElement([](QJsonObject& e) { e["roughness"] = 1.5; })},
        {"seed beyond 64 bits", onElement([](QJsonObject& e) { e["seed"] = 1e19; })},
        {"isDeleted as number", onElement([](QJsonObject& e) { e["isDeleted"] = 0; })},
        {"groupIds with a number", onElement([](QJsonObject& e) { e["groupIds"] = QJsonArray{1}; })},
        {"text without align", onNested("textData", [](QJsonObject& t) { t.remove("textAlign"); })},
        {"font family 5", onNested("textData", [](QJsonObject& t) { t["fontFamily"] = 5; })},
        {"font family 0", onNested("textData", [](QJsonObject& t) { t["fontFamily"] = 0; })},
        {"unknown text align", onNested("textData", [](QJsonObject& t) { t["textAlign"] = "justify"; })},
        {"linear points missing", onNested("linearData", [](QJsonObject& l) { l.remove("points"); })},
        {"linear arrowhead unknown", onNested("linearData", [](QJsonObject& l) { l["endArrowhead"] = "x"; })},
        {"point without y", onNested("linearData", [](QJsonObject& l) { l["points"] = QJsonArray{QJsonObject{{"x", 1}}}; })},
        {"pressures missing", onNested("freeDrawData", [](QJsonObject& f) { f.remove("pressures"); })},
        {"binding without gap", onNested("endBinding", [](QJsonObject& b) { b.remove("gap"); })},
        {"bound element without type", onElement([](QJsonObject& e) { e["boundElements"] = QJsonArray{QJsonObject{{"id", "x"}}}; })},
    };
    // The unchanged document must read well, or the refusals below would prove nothing about their
    // mutations.
    ASSERT_TRUE(readMutated([](QJsonObject&) {}));
    for (const Case& c : cases)
        EXPECT_FALSE(readMutated(c.mutation)) << c.name;

    EXPECT_FALSE(DocumentReader::read("not json"));
    // Valid JSON, but the root has to be an object.
    EXPECT_FALSE(DocumentReader::read("[]"));
    // A number beyond 64 bits in an integer field, written as text.
    EXPECT_FALSE(DocumentReader::read(QJsonDocument(validDocument()).toJson().replace(
        "\"version\": 2\n}", "\"version\": 92233720368547758070\n}")));
}

TEST(DocumentReader, RejectsMalformedJsonText)
{
    const QByteArray head = R"({"type":"korvel","version":2,"source":"Korvel","appState":{"viewBackgroundColor":"#fff"},"elements":[)";
    // `tail` closes the list and the root; cases about the end of the text pass their own.
    const auto document = [&](const QByteArray& element, const QByteArray& tail = "]}") { return head + element + tail; };
    const QByteArray good = R"({"id":"A","type":"text","x":0,"y":0,"width":0,"height":0})";
    // Shows that the frame and the bare element are accepted, so a refusal below comes from the
    // fault added to them.
    ASSERT_TRUE(DocumentReader::read(document(good)));

    // 1e400 is well-formed but lies beyond the largest double, about 1.8e308. Among the byte
    // faults, c0 af is a two-byte form of the slash, ed a0 80 encodes the surrogate U+D800, and e2
    // 82 lacks its third byte. The deep nesting sits under an unknown key, so the depth limit has
    // to hold for values that are skipped as well.
    const std::pair<const char*, QByteArray> cases[] = {
        {"trailing text", document(good, "]} x")},
        {"missing comma", document(good + good)},
        {"trailing comma", document(good + ",")},
        {"leading zero", document(R"({"id":"A","type":"text","x":01,"y":0,"width":0,"height":0})")},
        {"bare fraction", document(R"({"id":"A","type":"text","x":.5,"y":0,"width":0,"height":0})")},
        {"beyond doubles", document(R"({"id":"A","type":"text","x":1e400,"y":0,"width":0,"height":0})")},
        {"raw line break in text", document("{\"id\":\"A\n\",\"type\":\"text\",\"x\":0,\"y\":0,\"width\":0,\"height\":0}")},
        {"unknown escape", document(R"({"id":"A\q","type":"text","x":0,"y":0,"width":0,"height":0})")},
        {"short unicode escape", document(R"({"id":"A\u12","type":"text","x":0,"y":0,"width":0,"height":0})")},
        {"unterminated", document(good, "]")},
        {"invalid UTF-8 byte", document("{\"id\":\"A\xff\",\"type\":\"text\",\"x\":0,\"y\":0,\"width\":0,\"height\":0}")},
        {"overlong UTF-8", document("{\"id\":\"A\xc0\xaf\",\"type\":\"text\",\"x\":0,\"y\":0,\"width\":0,\"height\":0}")},
        {"surrogate in UTF-8", document("{\"id\":\"A\xed\xa0\x80\",\"type\":\"text\",\"x\":0,\"y\":0,\"width\":0,\"height\":0}")},
        {"cut-off UTF-8", document("{\"id\":\"A\xe2\x82\",\"type\":\"text\",\"x\":0,\"y\":0,\"width\":0,\"height\":0}")},
        {"invalid UTF-8 in a key", document("{\"id\":\"A\",\"type\":\"text\",\"x\":0,\"y\":0,\"width\":0,\"height\":0,\"k\x80\":1}")},
        {"lone high surrogate", document(R"({"id":"A\ud83d","type":"text","x":0,"y":0,"width":0,"height":0})")},
        {"lone low surrogate", document(R"({"id":"A\ude00 ","type":"text","x":0,"y":0,"width":0,"height":0})")},
        {"reversed surrogates", document(R"({"id":"A\ude00\ud83d","type":"text","x":0,"y":0,"width":0,"height":0})")},
        {"deep nesting", document(R"({"id":"A","type":"text","x":0,"y":0,"width":0,"height":0,"u":)" + QByteArray(100000, '[')
                                  + QByteArray(100000, ']') + "}")},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(DocumentReader::read(bytes)) << name;
}

TEST(DocumentReader, DecodesEscapesInKeysAndTexts)
{
    const QByteArray text = R"({"type":"korvel","version":2,"source":"Korvel","appState":{"viewBackgroundColor":"#fff"},
        "elements":[{"\u0069d":"caf\u00e9 \ud83d\ude00 a\/b","type":"text","x":0,"y":0,"width":0,"height":0}]})";
    const auto read = DocumentReader::read(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->elements[0].id, QString::fromUtf8("caf\u00e9 \U0001F600 a/b"));
}

TEST(DocumentReader, ReadsWellFormedUTF8AsItStands)
{
    // Characters of two, three and four bytes, ending with U+10FFFF, the highest code point there
    // is, to show that the checks on bytes do not refuse valid text at the upper limit.
    const QByteArray text = "{\"type\":\"korvel\",\"version\":2,\"source\":\"Korvel\",\"appState\":{\"viewBackgroundColor\":\"#fff\"},"
                            "\"elements\":[{\"id\":\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf\",\"type\":\"text\",\"x\":0,\"y\":0,\"width\":0,\"height\":0}]}";
    const auto read = DocumentReader::read(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->elements[0].id, QString::fromUtf8("\u00e9\u20ac\U0001F600\U0010FFFF"));
}

// The fields were filled before being set to null, so their absence comes from the null. What
// missing means differs: `groupIds` becomes an empty list, `boundElements` an empty optional, and
// `files` a map that is present but empty.
TEST(DocumentReader, NullOptionalListsAndMapsReadAsMissing)
{
    struct Case {
        const char* name;
        Mutation mutation;
        std::function<bool(const KorvelFile&)> readAsMissing;
    };
    const Case cases[] = {
        {"groupIds", onElement([](QJsonObject& e) { e["groupIds"] = QJsonValue::Null; }),
         [](const KorvelFile& f) { return f.elements[0].groupIds.isEmpty(); }},
        {"boundElements", onElement([](QJsonObject& e) { e["boundElements"] = QJsonValue::Null; }),
         [](const KorvelFile& f) { return !f.elements[0].boundElements; }},
        {"files", [](QJsonObject& r) { r["files"] = QJsonValue::Null; },
         [](const KorvelFile& f) { return f.files->isEmpty(); }},
    };
    for (const Case& c : cases) {
        const auto read = readMutated(c.mutation);
        // Stops before the result is used, since the predicates go straight to the first element
        // and the file map.
        ASSERT_TRUE(read) << c.name;
        EXPECT_TRUE(c.readAsMissing(*read)) << c.name;
    }
}

TEST(DocumentReader, ReadsElementListsAllOrNothing)
{
    const QList<KorvelElement> elements = {fullElement(), KorvelElement::newText(QPointF(1, 2), "t")};
    EXPECT_EQ(DocumentReader::readElements(*DocumentWriter::writeElements(elements)), elements);
    // A single element outside a list is no element list.
    EXPECT_FALSE(DocumentReader::readElements(R"({"id":"A"})"));
    // The first element is fine, yet the 5 after it makes the whole read fail.
    EXPECT_FALSE(DocumentReader::readElements(R"([{"id":"A","type":"text","x":0,"y":0,"width":0,"height":0}, 5])"));
    // An empty list is a success that holds no elements, which is different from the empty
    // optional of a failed read.
    EXPECT_EQ(DocumentReader::readElements("[]"), QList<KorvelElement>());

    const QByteArray compact = *DocumentWriter::writeElements(elements, JsonTextWriter::Layout::compact);
    EXPECT_FALSE(compact.contains('\n'));
    // The compact layout keeps the sorted key order, so `angle` comes first, and it drops the
    // blanks around the colon.
    EXPECT_TRUE(compact.startsWith("[{\"angle\":0.5,"));
    EXPECT_EQ(DocumentReader::readElements(compact), elements);
}

TEST(DocumentReader, FillsDefaultsAndIgnoresUnknownKeys)
{
    // The root's type, version and source have to be there, but their values are not compared with
    // anything. Null counts as missing for `angle`, `isDeleted` and the arrowhead, and the whole
    // number 1.0 is accepted for the font family.
    const QByteArray minimal = R"({
        "type": "something else", "version": 99, "source": "elsewhere", "extra": {"a": 1},
        "appState": {"viewBackgroundColor": "#123456", "zoom": 3},
        "elements": [
            {"id": "A", "type": "rectangle", "x": 1, "y": 2, "width": 3, "height": 4,
             "angle": null, "isDeleted": null, "unknown": [1, 2],
             "linearData": {"points": [{"x": 0, "y": 0, "z": 5}], "startArrowhead": null},
             "textData": {"fontSize": 12, "fontFamily": 1.0, "textAlign": "center", "text": "t"}}
        ]
    })";
    const auto read = DocumentReader::read(minimal);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->files->isEmpty());
    EXPECT_EQ(read->appState.viewBackgroundColor, "#123456");
    EXPECT_FALSE(read->appState.gridSize);
    const KorvelElement& e = read->elements[0];
    EXPECT_EQ(e.angle, 0);
    EXPECT_FALSE(e.isDeleted);
    EXPECT_EQ(e.strokeColor, "#1e1e1e");
    EXPECT_EQ(e.backgroundColor, "transparent");
    EXPECT_EQ(e.fillStyle, FillStyle::solid);
    EXPECT_EQ(e.strokeWidth, 2);
    EXPECT_EQ(e.roughness, 1);
    EXPECT_EQ(e.opacity, 1);
    EXPECT_EQ(e.version, 1);
    // The missing seed is drawn at random, so only its lower bound can be tested. Two reads of
    // such a document therefore do not give equal elements.
    EXPECT_GE(e.seed, 1);
    // One arrowhead was null and the other missing; both end up unset.
    EXPECT_FALSE(e.linearData->startArrowhead);
    EXPECT_FALSE(e.linearData->endArrowhead);
    EXPECT_EQ(e.textData->fontFamily, FontFamily::handDrawn);
    EXPECT_FALSE(e.boundElements);
    EXPECT_FALSE(e.customData);
    EXPECT_FALSE(e.isPreview || e.isSelected);

    // Seeds missing from the document are drawn anew at every read.
    EXPECT_NE(DocumentReader::read(minimal)->elements[0].seed, e.seed);
}

TEST(DocumentReader, ReadsCustomDataKindsAsWritten)
{
    const QByteArray text = R"({"type": "korvel", "version": 2, "source": "Korvel",
        "appState": {"viewBackgroundColor": "#ffffff"},
        "elements": [{"id": "A", "type": "text", "x": 0, "y": 0, "width": 0, "height": 0,
            "customData": {"b": true, "i": 1, "f": 1.5, "w": 1.0, "s": "x", "n": null, "a": [1], "d": {"k": false}}}]})";
    const auto read = DocumentReader::read(text);
    ASSERT_TRUE(read);
    // A reference into `read`, valid for as long as `read` is kept.
    const AnyCodableDictionary& data = *read->elements[0].customData;
    using K = AnyCodableValue::Kind;
    // The kind follows the value and not the spelling: 1.0 becomes an integer like 1, while 1.5
    // stays a double. Booleans do not turn into numbers, and a null is kept as a value of its own
    // kind.
    const std::pair<const char*, K> expected[] = {{"b", K::Bool},   {"i", K::Int},  {"f", K::Double},
                                                  {"w", K::Int},    {"s", K::string}, {"n", K::null},
                                                  {"a", K::array}, {"d", K::dictionary}};
    for (const auto& [key, kind] : expected)
        EXPECT_EQ(data.value(key).kind(), kind) << key;

    const QByteArray written = *DocumentWriter::writeElements(read->elements);
    // Finding the null again in the written text shows that the entry was kept and not dropped
    // while reading.
    EXPECT_TRUE(written.contains("\"n\" : null"));
    EXPECT_TRUE(written.contains("\"f\" : 1.5"));
    EXPECT_TRUE(written.contains("\"b\" : true"));
}

} // namespace
} // namespace korvel
