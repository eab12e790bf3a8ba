/*
 * Feeds hand-written JSON and URLs straight into AIService's functions and checks the values that
 * come back, without opening a connection. Literals go through json(), and element arrays on
 * through parse(), so a test body shows little more than input and expected result. Element and
 * usage parsing are pinned first by themselves, then readReply, which turns a status, a body and a
 * transport sentence into either a DiagramResult or an AIError. The last test covers the opposite
 * direction, the request and its body. The tests share no state and can run in any order.
 */
#include "account/AISettings.h"
#include "services/AIService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRectF>
#include <gtest/gtest.h>

namespace korvel {
namespace {

// A QJsonDocument holds an object or an array, so the text is wrapped in brackets and the entry
// taken back out; that lets bare values such as null or 7 through. Text that doesn't parse gives
// an empty array, whose first() is Undefined.
QJsonValue json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first();
}

QList<KorvelElement> parse(const char* elements) { return AIService::parseElements(json(elements)); }

TEST(AIServiceTest, ReplyShapesThatGiveNoElements)
{
    // Two good rectangles followed by 7 give nothing at all: an entry that isn't an object voids
    // the whole array. An object without a type, as in [{}], is merely dropped.
    for (const char* value : {"null", "{}", "7", "\"x\"", "[]", R"([{"type":"rectangle"},{"type":"rectangle"},7])",
                              R"([{"type":"rectangle"},null])", "[{}]"})
        EXPECT_TRUE(parse(value).isEmpty()) << value;
    // Undefined is what QJsonObject::value returns for an absent key. It differs from the null
    // tried above, and JSON text can't express it.
    EXPECT_TRUE(AIService::parseElements(QJsonValue(QJsonValue::Undefined)).isEmpty());
}

TEST(AIServiceTest, AnEntryWithOnlyATypeIsADefaultRectangle)
{
    const QList<KorvelElement> elements = parse(R"([{"type":"rectangle","id":"kept?"}])");
    ASSERT_EQ(elements.size(), 1);
    const KorvelElement& e = elements.first();
    EXPECT_EQ(e.type, ElementType::rectangle);
    EXPECT_EQ(QRectF(e.x, e.y, e.width, e.height), QRectF(0, 0, 0, 0));
    EXPECT_EQ(e.strokeColor, "#1e1e1e");
    EXPECT_EQ(e.backgroundColor, "transparent");
    // An id in the entry is not taken over, so an element can't be found again by the id the reply
    // gave it.
    EXPECT_NE(e.id, "kept?");
    EXPECT_EQ(e.version, 1);
}

TEST(AIServiceTest, UnknownAndUndrawableKindsAreSkippedAndTheRestKeepTheirOrder)
{
    // Kinds match by exact case, so "Rectangle" is dropped. Unlike a bare 7 in the array, an
    // object with a wrong or missing type costs just itself: of nine entries, those at index 1 and
    // 8 remain and become 0 and 1.
    const QList<KorvelElement> elements = parse(
        R"([{"type":"Rectangle"},{"type":"ellipse"},{"type":"freedraw"},{"type":"image"},{"type":"frame"},
            {"type":"selection"},{"type":7},{"x":1},{"type":"diamond"}])");
    ASSERT_EQ(elements.size(), 2);
    EXPECT_EQ(elements[0].type, ElementType::ellipse);
    EXPECT_EQ(elements[1].type, ElementType::diamond);
}

TEST(AIServiceTest, GeometryAndColoursPerKind)
{
    struct Case {
        const char* entry;
        ElementType type;
        QRectF box;
        // Compared only when not empty, so an empty list leaves linearData unchecked for that row.
        QList<ElementPoint> points;
    };
    // A coordinate of the wrong type counts as 0, as "10" and true show, while a negative
    // rectangle width stays -30. A line keeps its extent in its points alone, with a 0 by 0 box.
    // An arrow keeps it in both places, and its box takes the absolute size: width -40 gives a box
    // 40 wide and a second point at (-40, 0).
    const Case cases[] = {
        {R"({"type":"rectangle","x":"10","y":true,"width":-30,"height":20.5})", ElementType::rectangle,
         QRectF(0, 0, -30, 20.5), {}},
        {R"({"type":"ellipse","x":1,"y":2,"width":3,"height":4})", ElementType::ellipse, QRectF(1, 2, 3, 4), {}},
        {R"({"type":"line","x":10,"y":20,"width":30,"height":-5})", ElementType::line, QRectF(10, 20, 0, 0),
         {{0, 0}, {30, -5}}},
        {R"({"type":"arrow","x":5,"y":6,"width":-40,"height":0})", ElementType::arrow, QRectF(5, 6, 40, 0),
         {{0, 0}, {-40, 0}}},
        {R"({"type":"text","x":7,"y":8})", ElementType::text, QRectF(7, 8, 0, 0), {}},
        {R"({"type":"text","x":7,"y":8,"width":50,"height":25,"text":"Start"})", ElementType::text,
         QRectF(7, 8, 50, 25), {}},
    };
    for (const Case& c : cases) {
        const QList<KorvelElement> elements = AIService::parseElements(QJsonArray{json(c.entry)});
        ASSERT_EQ(elements.size(), 1) << c.entry;
        const KorvelElement& e = elements.first();
        EXPECT_EQ(e.type, c.type) << c.entry;
        EXPECT_EQ(QRectF(e.x, e.y, e.width, e.height), c.box) << c.entry;
        if (!c.points.isEmpty()) {
            // Ends the test here if linearData is missing, since the next line dereferences it.
            ASSERT_TRUE(e.linearData) << c.entry;
            EXPECT_EQ(e.linearData->points, c.points) << c.entry;
        }
    }
    // Copied by value, because parse() returns a temporary list and a reference to its first
    // element would dangle after this statement.
    const KorvelElement arrow = parse(R"([{"type":"arrow","width":1}])").first();
    EXPECT_EQ(arrow.linearData->endArrowhead, Arrowhead::triangle);
    // A text element has textData even when the entry gives no text, so the text is "" and not
    // absent. On a rectangle the key is dropped.
    EXPECT_EQ(parse(R"([{"type":"text"}])").first().textData->text, "");
    EXPECT_EQ(parse(R"([{"type":"text","text":"Start"}])").first().textData->text, "Start");
    EXPECT_EQ(parse(R"([{"type":"rectangle","text":"ignored"}])").first().textData, std::nullopt);

    const KorvelElement coloured
        = parse(R"([{"type":"diamond","strokeColor":"not a colour","backgroundColor":"#ABCDEF12"}])").first();
    // Colour strings are carried over as they stand, letter case included, without a check that
    // they name a colour. The number 5 is no string, so the default stroke applies.
    EXPECT_EQ(coloured.strokeColor, "not a colour");
    EXPECT_EQ(coloured.backgroundColor, "#ABCDEF12");
    EXPECT_EQ(parse(R"([{"type":"diamond","strokeColor":5}])").first().strokeColor, "#1e1e1e");
}

TEST(AIServiceTest, EntriesWithAnEdgeAtInfinityAreSkipped)
{
    // 1e308 + 1e308 exceeds the largest double and becomes infinity, and the line's bottom edge
    // does the same downwards. In the third entry the far edge is 1e308 - 1e308 = 0, so it stays
    // although x is just as large.
    const QList<KorvelElement> elements = parse(
        R"([{"type":"rectangle","x":1e308,"width":1e308},{"type":"line","y":-1e308,"height":-1e308},
            {"type":"rectangle","x":1e308,"width":-1e308}])");
    ASSERT_EQ(elements.size(), 1);
    EXPECT_EQ(elements.first().x, 1e308);
}

TEST(AIServiceTest, UsageFigures)
{
    struct Case {
        const char* usage;
        std::optional<AIUsage> expected;
    };
    // Fractions are cut towards zero: 3.9 gives 3 and -2.5 gives -2. 9007199254740993 is 2^53 + 1,
    // which a double can't hold, so whole numbers must be read as 64-bit integers. 1e19 lies above
    // the 64-bit maximum of about 9.22e18. One unusable or missing figure voids the pair.
    const Case cases[] = {
        {R"({"remaining":4,"limit":10})", AIUsage{4, 10}},
        {R"({"remaining":3.9,"limit":10})", AIUsage{3, 10}},
        {R"({"remaining":-2.5,"limit":10})", AIUsage{-2, 10}},
        {R"({"remaining":9007199254740993,"limit":9223372036854775807})",
         AIUsage{9007199254740993, 9223372036854775807}},
        {R"({"remaining":"4","limit":10})", std::nullopt},
        {R"({"remaining":4})", std::nullopt},
        {R"({"remaining":true,"limit":10})", std::nullopt},
        {R"({"remaining":1e19,"limit":10})", std::nullopt},
        {R"({"remaining":4,"limit":-1e300})", std::nullopt},
        {"[4,10]", std::nullopt},
        {"null", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AIService::parseUsage(json(c.usage)), c.expected) << c.usage;
}

TEST(AIServiceTest, RepliesAndTheirSentences)
{
    struct Case {
        // No value means that the request ended without an HTTP status.
        std::optional<int> status;
        const char* body;
        QString description;
    };
    // For 401 and 429 the status decides before the body's error code or message. The 429 sentence
    // shows limit minus remaining, so 20 - 0 gives 20/20, and missing usage gives 0/0. That
    // subtraction must stop at the 64-bit ends: the maximum minus a large negative stays the
    // maximum, and the reverse stays the minimum. A 500 changes its opening words with the code
    // upstream_error, and a 502 has those words even with an empty body. Status 201 is a failure
    // although its body holds elements.
    const Case cases[] = {
        {400, R"({"error":{"code":"bad","message":""}})", "Invalid request: "},
        {400, R"({"error":{"message":"Prompt too long"}})", "Invalid request: Prompt too long"},
        {401, R"({"error":{"code":"upstream_error","message":"x"}})",
         "Your sign-in session has expired. Please sign in again."},
        {401, "<html>", "Your sign-in session has expired. Please sign in again."},
        {429, R"({"usage":{"remaining":0,"limit":20},"error":{"message":"ignored"}})",
         "You've reached your daily AI limit (20/20). Try again tomorrow."},
        {429, R"({"error":{"message":"slow down"}})", "You've reached your daily AI limit (0/0). Try again tomorrow."},
        {429, R"({"usage":{"remaining":-9223372036854775807,"limit":9223372036854775807}})",
         "You've reached your daily AI limit (9223372036854775807/9223372036854775807). Try again tomorrow."},
        {429, R"({"usage":{"remaining":9223372036854775807,"limit":-9223372036854775807}})",
         "You've reached your daily AI limit (-9223372036854775808/-9223372036854775807). Try again tomorrow."},
        {500, R"({"error":{"code":"upstream_error","message":"model timed out"}})",
         "The AI service couldn't process that: model timed out"},
        {500, R"({"error":{"code":"internal","message":"boom"}})", "Something went wrong: boom"},
        {502, "", "The AI service couldn't process that: Request failed (502)."},
        {503, "", "Something went wrong: Request failed (503)."},
        {503, R"({"error":"flat text"})", "Something went wrong: Request failed (503)."},
        {503, R"({"error":{"message":7}})", "Something went wrong: Request failed (503)."},
        {201, R"({"elements":[{"type":"rectangle"}]})", "Something went wrong: Request failed (201)."},
        {200, R"([{"type":"rectangle"}])", "Received an unexpected response from the server."},
        {200, "not json", "Received an unexpected response from the server."},
        {std::nullopt, "", "Something went wrong: Connection refused"},
    };
    for (const Case& c : cases) {
        // Every row gets the same transport sentence, but just the row without a status may show
        // it; elsewhere it would be a leak into the wrong message.
        const AIService::Outcome outcome = AIService::readReply(c.status, c.body, QStringLiteral("Connection refused"));
        const AIError* error = std::get_if<AIError>(&outcome);
        ASSERT_NE(error, nullptr) << c.body;
        EXPECT_EQ(error->errorDescription(), c.description) << c.status.value_or(0) << " " << c.body;
    }
}

TEST(AIServiceTest, ASuccessfulReplyGivesElementsAndUsage)
{
    const AIService::Outcome outcome = AIService::readReply(
        200, R"({"elements":[{"type":"rectangle"},{"type":"text","text":"a"}],"usage":{"remaining":4,"limit":10}})", {});
    const auto* result = std::get_if<AIService::DiagramResult>(&outcome);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->elements.size(), 2);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(result->usage, (AIUsage{4, 10}));

    // A 200 whose object has neither key is still a success, so a caller must be ready for a
    // result without elements or usage.
    const auto empty = std::get<AIService::DiagramResult>(AIService::readReply(200, "{}", {}));
    EXPECT_TRUE(empty.elements.isEmpty());
    EXPECT_EQ(empty.usage, std::nullopt);
}

TEST(AIServiceTest, TheRequestCarriesTheTokenAndThePromptUnchanged)
{
    const QNetworkRequest request = AIService::diagramRequest(QUrl("http://127.0.0.1:8080/dev"), "tok.en");
    // The base URL's own path stays in front. Resolving "/api/ai/diagram" against the base would
    // have dropped "/dev".
    EXPECT_EQ(request.url(), QUrl("http://127.0.0.1:8080/dev/api/ai/diagram"));
    EXPECT_EQ(request.rawHeader("Authorization"), "Bearer tok.en");
    EXPECT_EQ(request.header(QNetworkRequest::ContentTypeHeader).toString(), "application/json");

    const QString prompt = QStringLiteral("  a login flow\nwith \"three\" steps \u00e9  ");
    const QJsonDocument body = QJsonDocument::fromJson(AIService::diagramBody(prompt));
    EXPECT_EQ(body.object(), (QJsonObject{{"mode", "textToDiagram"}, {"prompt", prompt}}));
    // The body is compact JSON: the prompt's own line break travels as an escape, and an indented
    // body would fail here.
    EXPECT_FALSE(AIService::diagramBody(prompt).contains('\n'));
}

} // namespace
} // namespace korvel
