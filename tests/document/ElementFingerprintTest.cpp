/*
 * Checks that ElementFingerprint::of turns an element into two separate digests: look, which
 * reacts to stroke color, background color and opacity, and rest, which reacts to the other fields
 * tried here. One fully filled element serves as the baseline; the first test changes copies of it
 * one field at a time and compares both digests with the baseline's. The second test goes the
 * other way and shows that equal values give equal digests wherever they are stored.
 */
#include "document/ElementFingerprint.h"

#include <gtest/gtest.h>
#include <functional>

namespace korvel {
namespace {

// Fills the optional members as well, whatever the element type would normally use, because the
// cases below write straight through them: e.textData->text or (*e.boundElements)[0] needs a value
// to be there. A new optional field needs a value here before a case can change its contents.
KorvelElement richElement()
{
    KorvelElement e = KorvelElement::newArrow(QPointF(10, 20), QPointF(60, 90));
    // Joined together these read G1G2, and so do the G and 1G2 of the split case, so a digest that
    // ignored where one string ends would miss that change.
    e.groupIds = {"G1", "G2"};
    e.frameId = QString("F");
    e.boundElements = QList<BoundElement>{{"T", "text"}};
    e.link = QString("https://example.com");
    // The integer sits inside an array inside the dictionary, so the case that swaps it for the
    // double 1 is noticed only if the digest descends into nested values and includes their kind.
    e.customData = AnyCodableDictionary{{"k", AnyCodableValue::array({AnyCodableValue::integer(1)})}};
    e.textData = TextElementData{20, FontFamily::handDrawn, TextAlign::left, "label"};
    e.freeDrawData = FreeDrawData{{{0, 0}, {1, 1}}, {0.5, 0.5}, false};
    e.startBinding = ElementBinding{"A", 0.1, 4};
    e.endBinding = ElementBinding{"B", -0.2, 4};
    e.fileId = QString("IMG");
    return e;
}

TEST(ElementFingerprint, EveryFieldShowsInItsDigest)
{
    const KorvelElement base = richElement();
    enum Digest { look, rest };
    struct Case {
        const char* name;
        std::function<void(KorvelElement&)> change;
        // Names the one digest that has to change; the other has to stay as it was.
        Digest changes;
    };
    // Some changes are subtle on purpose. Swapping x and y keeps the same two numbers, 10 and 20,
    // in other places, and a negative zero angle compares equal to zero under ==, yet both must
    // alter rest. The selection and preview flags count too. A field added to the element needs
    // its own row, since nothing here finds fields by itself.
    const Case cases[] = {
        {"strokeColor", [](KorvelElement& e) { e.strokeColor = "#e03131"; }, look},
        {"backgroundColor", [](KorvelElement& e) { e.backgroundColor = "#ffc9c9"; }, look},
        {"opacity", [](KorvelElement& e) { e.opacity = 0.5; }, look},
        {"id", [](KorvelElement& e) { e.id += "x"; }, rest},
        {"type", [](KorvelElement& e) { e.type = ElementType::line; }, rest},
        {"x", [](KorvelElement& e) { e.x += 1; }, rest},
        {"y", [](KorvelElement& e) { e.y += 1; }, rest},
        {"x and y swapped", [](KorvelElement& e) { std::swap(e.x, e.y); }, rest},
        {"width", [](KorvelElement& e) { e.width += 1; }, rest},
        {"height", [](KorvelElement& e) { e.height += 1; }, rest},
        {"angle", [](KorvelElement& e) { e.angle = 0.5; }, rest},
        {"negative zero angle", [](KorvelElement& e) { e.angle = -0.0; }, rest},
        {"fillStyle", [](KorvelElement& e) { e.fillStyle = FillStyle::dots; }, rest},
        {"strokeWidth", [](KorvelElement& e) { e.strokeWidth = 4; }, rest},
        {"strokeStyle", [](KorvelElement& e) { e.strokeStyle = StrokeStyle::dashed; }, rest},
        {"roughness", [](KorvelElement& e) { e.roughness = 2; }, rest},
        {"roundness", [](KorvelElement& e) { e.roundness = 3; }, rest},
        {"seed", [](KorvelElement& e) { e.seed += 1; }, rest},
        {"version", [](KorvelElement& e) { e.version += 1; }, rest},
        {"versionNonce", [](KorvelElement& e) { e.versionNonce += 1; }, rest},
        {"groupIds split otherwise", [](KorvelElement& e) { e.groupIds = {"G", "1G2"}; }, rest},
        {"frameId", [](KorvelElement& e) { e.frameId.reset(); }, rest},
        {"boundElements type", [](KorvelElement& e) { (*e.boundElements)[0].type = "arrow"; }, rest},
        {"isDeleted", [](KorvelElement& e) { e.isDeleted = true; }, rest},
        {"locked", [](KorvelElement& e) { e.locked = true; }, rest},
        {"link", [](KorvelElement& e) { e.link = QString(); }, rest},
        {"nested customData", [](KorvelElement& e) {
             (*e.customData)["k"] = AnyCodableValue::array({AnyCodableValue::number(1)});
         }, rest},
        {"linear point", [](KorvelElement& e) { e.linearData->points[1].y += 1; }, rest},
        {"linear arrowhead", [](KorvelElement& e) { e.linearData->startArrowhead = Arrowhead::bar; }, rest},
        {"text", [](KorvelElement& e) { e.textData->text = "labels"; }, rest},
        {"fontSize", [](KorvelElement& e) { e.textData->fontSize = 28; }, rest},
        {"fontFamily", [](KorvelElement& e) { e.textData->fontFamily = FontFamily::serif; }, rest},
        {"textAlign", [](KorvelElement& e) { e.textData->textAlign = TextAlign::center; }, rest},
        {"free-hand point", [](KorvelElement& e) { e.freeDrawData->points[0].x = 0.25; }, rest},
        {"pressure", [](KorvelElement& e) { e.freeDrawData->pressures[1] = 0.75; }, rest},
        {"simulatePressure", [](KorvelElement& e) { e.freeDrawData->simulatePressure = true; }, rest},
        {"startArrowhead", [](KorvelElement& e) { e.startArrowhead = Arrowhead::dot; }, rest},
        {"endArrowhead", [](KorvelElement& e) { e.endArrowhead = Arrowhead::circle; }, rest},
        {"startBinding focus", [](KorvelElement& e) { e.startBinding->focus = 0.2; }, rest},
        {"endBinding element", [](KorvelElement& e) { e.endBinding->elementId = "C"; }, rest},
        {"fileId", [](KorvelElement& e) { e.fileId = QString("IMH"); }, rest},
        {"isPreview", [](KorvelElement& e) { e.isPreview = true; }, rest},
        {"isSelected", [](KorvelElement& e) { e.isSelected = true; }, rest},
    };
    const ElementFingerprint before = ElementFingerprint::of(base);
    for (const Case& c : cases) {
        // Starting from the baseline again keeps changes from piling up, so a difference can come
        // only from the current case.
        KorvelElement changed = base;
        c.change(changed);
        const ElementFingerprint after = ElementFingerprint::of(changed);
        // Comparing two booleans checks both directions at once. For opacity, look must differ
        // (true == true) and rest must not (false == false in the next check); a field that leaked
        // into both digests would fail.
        EXPECT_EQ(after.look != before.look, c.changes == look) << c.name;
        EXPECT_EQ(after.rest != before.rest, c.changes == rest) << c.name;
    }
}

TEST(ElementFingerprint, EqualElementsShareTheirDigests)
{
    // Built once and copied, because a second call to the factory would bring another id and seed.
    const KorvelElement base = richElement();
    KorvelElement copy = base;
    // A detached copy: equal values in other memory.
    copy.linearData->points.detach();
    // Building from a pointer and a length copies the characters into a new buffer, whereas plain
    // assignment would share the old one. A digest that took in addresses instead of contents
    // would differ here.
    copy.id = QString(base.id.constData(), base.id.size());
    EXPECT_EQ(ElementFingerprint::of(copy), ElementFingerprint::of(base));
}

} // namespace
} // namespace korvel
