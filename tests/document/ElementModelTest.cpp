/*
 * Pins down the element model that other code builds on: what the factories fill in, how raw
 * strings and numbers become enum values, and when two elements or two custom values count as
 * equal. The factory tests fix defaults and geometry, the raw value tests go from text to enum and
 * back, and the equality tests start from a factory element and alter a copy.
 */
#include "document/KorvelElement.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>

namespace korvel {
namespace {

TEST(ElementFactories, BuildTheStandardElements)
{
    // The first point becomes the element's position and the points are stored relative to it:
    // (30, 50) minus (10, 20) gives (20, 30). Width and height stay 0 for a line, so its extent
    // has to be taken from the points.
    const auto line = KorvelElement::newLine({QPointF(10, 20), QPointF(30, 50)});
    EXPECT_EQ(line.type, ElementType::line);
    EXPECT_EQ(line.x, 10);
    EXPECT_EQ(line.y, 20);
    EXPECT_EQ(line.width, 0);
    EXPECT_EQ(line.height, 0);
    ASSERT_TRUE(line.linearData);
    EXPECT_EQ(line.linearData->points, (QList<ElementPoint>{{0, 0}, {20, 30}}));
    EXPECT_FALSE(line.linearData->startArrowhead);
    EXPECT_FALSE(line.linearData->endArrowhead);

    // Without a first point the position falls back to 0, but linearData is still present, just
    // with no points.
    const auto empty = KorvelElement::newLine({});
    EXPECT_EQ(empty.x, 0);
    ASSERT_TRUE(empty.linearData);
    EXPECT_TRUE(empty.linearData->points.isEmpty());

    // Unlike a line, an arrow gets a size, and it is absolute: from x 100 to 40 gives width 60,
    // while the relative end point keeps its sign as -60.
    const auto arrow = KorvelElement::newArrow(QPointF(100, 100), QPointF(40, 160));
    EXPECT_EQ(arrow.type, ElementType::arrow);
    EXPECT_EQ(arrow.width, 60);
    EXPECT_EQ(arrow.height, 60);
    EXPECT_EQ(arrow.linearData->points, (QList<ElementPoint>{{0, 0}, {-60, 60}}));
    // The default head is set in linearData only; the element's own arrowhead fields stay unset,
    // so the two places are not mirrors of each other.
    EXPECT_EQ(arrow.linearData->endArrowhead, Arrowhead::triangle);
    EXPECT_FALSE(arrow.linearData->startArrowhead);
    EXPECT_FALSE(arrow.endArrowhead);
    EXPECT_FALSE(arrow.startArrowhead);

    // A negative width is kept as given, so readers of width and height can't assume they are
    // positive.
    const auto rect = KorvelElement::newRectangle(QPointF(5, 6), QSizeF(-50, 20));
    EXPECT_EQ(rect.width, -50);
    EXPECT_EQ(rect.strokeColor, "#1e1e1e");
    EXPECT_EQ(rect.backgroundColor, "transparent");
    EXPECT_EQ(rect.strokeWidth, 2);
    EXPECT_EQ(rect.roughness, 1);
    EXPECT_EQ(rect.version, 1);
    EXPECT_EQ(rect.opacity, 1);

    const auto text = KorvelElement::newText(QPointF(1, 2), QString());
    ASSERT_TRUE(text.textData);
    EXPECT_EQ(*text.textData, (TextElementData{20, FontFamily::handDrawn, TextAlign::left, QString()}));
    EXPECT_EQ(text.width, 0);

    EXPECT_EQ(KorvelElement::newDiamond(QPointF(), QSizeF(1, 1)).type, ElementType::diamond);
    EXPECT_EQ(KorvelElement::newEllipse(QPointF(), QSizeF(1, 1)).type, ElementType::ellipse);
}

TEST(ElementFactories, GiveFreshIdentityEachTime)
{
    const auto a = KorvelElement::newRectangle(QPointF(0, 0), QSizeF(10, 10));
    const auto b = KorvelElement::newRectangle(QPointF(0, 0), QSizeF(10, 10));
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a.seed, b.seed);
    EXPECT_NE(a, b);
    // The id has the usual UUID text form in upper case, without braces: 32 hex digits and 4
    // hyphens make 36 characters.
    EXPECT_EQ(a.id, a.id.toUpper());
    EXPECT_EQ(a.id.size(), 36);
    // Repeated because the values vary from call to call; a generator that could yield zero or
    // negative numbers would be likely to show it within 200 elements.
    for (int i = 0; i < 200; ++i) {
        const auto e = KorvelElement::newEllipse(QPointF(), QSizeF());
        EXPECT_GE(e.seed, 1);
        EXPECT_GE(e.versionNonce, 1);
    }
}

TEST(RawValues, ParseExactlyAndCaseSensitively)
{
    EXPECT_EQ(elementTypeFromRawValue("rectangle"), ElementType::rectangle);
    EXPECT_EQ(elementTypeFromRawValue("selection"), ElementType::selection);
    EXPECT_EQ(elementTypeFromRawValue("frame"), ElementType::frame);
    EXPECT_FALSE(elementTypeFromRawValue("Rectangle"));
    EXPECT_FALSE(elementTypeFromRawValue(" rectangle"));
    // The raw value is hyphenated and differs from the enumerator's name, which is why the next
    // line must be refused.
    EXPECT_EQ(fillStyleFromRawValue("cross-hatch"), FillStyle::crossHatch);
    EXPECT_FALSE(fillStyleFromRawValue("crossHatch"));
    EXPECT_EQ(strokeStyleFromRawValue("dotted"), StrokeStyle::dotted);
    EXPECT_EQ(arrowheadFromRawValue("circle"), Arrowhead::circle);
    EXPECT_FALSE(arrowheadFromRawValue("arrow"));
    EXPECT_EQ(textAlignFromRawValue("center"), TextAlign::center);
    // The numbers just outside the range, 0 and 5, give no value instead of being clamped to a
    // neighbor.
    EXPECT_FALSE(fontFamilyFromRawValue(0));
    EXPECT_FALSE(fontFamilyFromRawValue(5));
    EXPECT_FALSE(fontFamilyFromRawValue(-1));
    EXPECT_EQ(fontFamilyFromRawValue(3), FontFamily::monospace);

    // Parsing must undo rawValue for each listed type, so a spelling changed on one side only
    // fails here. The checks after the loop also fix the order of the lists.
    for (ElementType t : allElementTypes())
        EXPECT_EQ(elementTypeFromRawValue(rawValue(t)), t);
    EXPECT_EQ(allElementTypes().first(), ElementType::rectangle);
    EXPECT_EQ(allElementTypes().last(), ElementType::selection);
    EXPECT_EQ(rawValue(allFillStyles().at(2)), "cross-hatch");
}

TEST(ElementEquality, CoversEveryFieldWithTheModelsRules)
{
    const KorvelElement base = KorvelElement::newRectangle(QPointF(1, 2), QSizeF(3, 4));
    struct Case {
        const char* name;
        std::function<void(KorvelElement&)> change;
        bool stillEqual;
    };
    // A present but empty value is not the same as an absent one: a null string in fileId or an
    // empty dictionary in customData makes the element unequal. Negative zero stays equal because
    // doubles are compared with ==, although the fingerprint tells the two zeros apart.
    const Case cases[] = {
        {"isSelected", [](KorvelElement& e) { e.isSelected = true; }, false},
        {"isPreview", [](KorvelElement& e) { e.isPreview = true; }, false},
        {"negative zero", [](KorvelElement& e) { e.angle = -0.0; }, true},
        {"fileId present", [](KorvelElement& e) { e.fileId = QString(); }, false},
        {"version", [](KorvelElement& e) { e.version = 2; }, false},
        {"customData", [](KorvelElement& e) { e.customData = AnyCodableDictionary{}; }, false},
        {"bound element", [](KorvelElement& e) { e.boundElements = QList<BoundElement>{{"A", "arrow"}}; }, false},
    };
    for (const Case& c : cases) {
        KorvelElement changed = base;
        c.change(changed);
        EXPECT_EQ(changed == base, c.stillEqual) << c.name;
    }

    // NaN is unequal to itself, so an element holding one is not even equal to itself, and
    // comparing it with an unchanged copy will report a difference.
    KorvelElement nan = base;
    nan.x = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(nan == nan);
}

TEST(ElementEquality, ComparesTextsByCanonicalEquivalence)
{
    // The accented letter is one code point here and a plain e followed by a combining accent
    // below. The copy shares id and seed, so the text alone decides the result, and the last check
    // shows that dropping the accent still counts as a difference.
    KorvelElement precomposed = KorvelElement::newText(QPointF(), QString::fromUtf8("caf\u00e9"));
    KorvelElement decomposed = precomposed;
    decomposed.textData->text = QString::fromUtf8("cafe\u0301");
    EXPECT_EQ(precomposed, decomposed);
    decomposed.textData->text = QString::fromUtf8("cafe");
    EXPECT_NE(precomposed, decomposed);
}

TEST(AnyCodableValue, KeepsIntegersDoublesAndBooleansApart)
{
    const auto one = AnyCodableValue::integer(1);
    const auto oneDouble = AnyCodableValue::number(1.0);
    const auto yes = AnyCodableValue::boolean(true);
    EXPECT_FALSE(one == oneDouble);
    EXPECT_FALSE(one == yes);
    EXPECT_FALSE(oneDouble == yes);
    EXPECT_TRUE(AnyCodableValue() == AnyCodableValue());

    // The same two entries go in as b, a and then as a, b: insertion order must not matter for a
    // dictionary, while swapping the items of an array must.
    AnyCodableDictionary first;
    first.insert("b", one);
    first.insert("a", yes);
    AnyCodableDictionary second;
    second.insert("a", yes);
    second.insert("b", one);
    EXPECT_TRUE(AnyCodableValue::dictionary(first) == AnyCodableValue::dictionary(second));
    EXPECT_FALSE(AnyCodableValue::array({one, yes}) == AnyCodableValue::array({yes, one}));
}

} // namespace
} // namespace korvel
