/*
 * Checks the SVG text written for a drawing, from single numbers and escaped strings up to whole
 * documents. SvgText supplies the number format and the escaping, svgElement writes one indented
 * line for an element or nothing at all, and exportImage wraps those lines in a header whose view
 * box is the drawing's bounds plus the given padding. The comparisons are mostly character for
 * character, so attribute order, spacing and line ends are part of what is fixed.
 */
#include "render/SVGExporter.h"
#include "render/SvgText.h"

#include "TestElements.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvel {
namespace {

using test::element;
using test::linear;

// Ends in a space so that the viewBox attribute can follow directly.
const QString kHeaderStart = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" ");

TEST(SvgText, NumbersReadBackAndAlwaysShowAFraction)
{
    struct Case {
        double value;
        const char* text;
    };
    // Whole numbers get ".0", and other values keep just enough digits to read back, as
    // 0.30000000000000004 does. Exponents take over for small values between 0.0001 and 0.00001,
    // and for large ones somewhere above 1e15, as 9007199254740992 already has one. An exponent
    // has at least two digits and needs no added fraction.
    for (const Case& c : {Case{20, "20.0"}, Case{0.5, "0.5"}, Case{-10, "-10.0"}, Case{0, "0.0"}, Case{-0.0, "-0.0"},
             Case{0.1 + 0.2, "0.30000000000000004"}, Case{0.0001, "0.0001"}, Case{0.00001, "1e-05"},
             Case{-0.000015, "-1.5e-05"}, Case{123456.789, "123456.789"}, Case{1e15, "1000000000000000.0"},
             Case{9007199254740992.0, "9.007199254740992e+15"}, Case{1e16, "1e+16"}, Case{1e300, "1e+300"},
             Case{std::numeric_limits<double>::infinity(), "inf"}}) {
        EXPECT_EQ(SvgText::number(c.value), QString::fromLatin1(c.text)) << c.text;
        // Only finite values are held to reading back unchanged. Since -0.0 equals 0.0 in this
        // comparison, its sign is checked by the text alone.
        if (std::isfinite(c.value)) {
            EXPECT_EQ(SvgText::number(c.value).toDouble(), c.value) << c.text;
        }
    }
}

TEST(SvgText, EscapingTable)
{
    struct Case {
        QString raw, content, attribute;
    };
    // Content and attribute text differ only in the double quote, which would end an attribute but
    // is harmless between tags. Characters that XML 1.0 does not allow, such as the bell, NUL,
    // U+FFFE and half of a surrogate pair, are dropped because escaping could not make them valid.
    // Tabs, newlines and the complete pair of an emoji stay.
    const QList<Case> cases{
        {"a<b", "a&lt;b", "a&lt;b"},
        {"<&", "&lt;&amp;", "&lt;&amp;"},
        {"&lt;", "&amp;lt;", "&amp;lt;"}, // an entity already there is escaped once more
        {"x>y", "x&gt;y", "x&gt;y"},
        {"say \"hi\"", "say \"hi\"", "say &quot;hi&quot;"},
        {"two\nlines", "two\nlines", "two\nlines"},
        {QStringLiteral("bell\u0007 nul") + QChar(0) + QStringLiteral("!"), "bell nul!", "bell nul!"},
        {QStringLiteral("keep\ttab"), "keep\ttab", "keep\ttab"},
        {QStringLiteral("\uFFFE\uFFFFok"), "ok", "ok"},
        {QString(QChar(0xD800)) + QStringLiteral("lone"), "lone", "lone"},
        {QString::fromUtf8("emoji \xF0\x9F\x94\x92"), QString::fromUtf8("emoji \xF0\x9F\x94\x92"),
            QString::fromUtf8("emoji \xF0\x9F\x94\x92")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SvgText::content(c.raw), c.content) << c.raw.toStdString();
        EXPECT_EQ(SvgText::attribute(c.raw), c.attribute) << c.raw.toStdString();
    }
}

TEST(SVGExporter, RectangleDocument)
{
    Scene scene;
    scene.addElement(element(ElementType::rectangle, 10, 20, 100, 50));
    // The padding of 20 goes on every side: the box starts at 10 - 20 = -10 and 20 - 20 = 0, and
    // measures 100 + 40 = 140 by 50 + 40 = 90.
    EXPECT_EQ(SVGExporter::exportImage(scene, 20),
        kHeaderStart
            + "viewBox=\"-10.0 0.0 140.0 90.0\" width=\"140.0\" height=\"90.0\">\n"
              "  <rect x=\"10.0\" y=\"20.0\" width=\"100.0\" height=\"50.0\" stroke=\"#1e1e1e\" fill=\"transparent\" "
              "stroke-width=\"2.0\" opacity=\"1.0\"/>\n"
              "</svg>");
}

TEST(SVGExporter, ElementLines)
{
    KorvelElement diamond = element(ElementType::diamond, 0, 0, 80, 60);
    diamond.backgroundColor = "#ffc9c9";
    diamond.opacity = 0.5;
    // Written by centre and radii: the box from (10, 20), 30 by 50, becomes centre (25, 45) with
    // radii 15 and 25.
    KorvelElement ellipse = element(ElementType::ellipse, 10, 20, 30, 50);
    ellipse.strokeWidth = 1;
    // Points are relative to the element's position and are written as absolute ones: (20, -10)
    // from (100, 50) becomes (120, 40).
    KorvelElement line = linear(ElementType::line, 100, 50, {{0, 0}, {20, -10}, {40.5, 0}});
    KorvelElement arrow = linear(ElementType::arrow, 0, 0, {{0, 0}, {10, 10}});
    arrow.strokeColor = "#e03131";
    KorvelElement freehand = linear(ElementType::freedraw, 1, 2, {{0, 0}, {3, 4}});
    // SVG places text by its baseline, so y is the top plus the font size: 6 + 16 = 22. The quotes
    // stay as they are because this is content, not an attribute.
    KorvelElement words = test::text(5, 6, "a <b> & \"c\"", 16);

    struct Case {
        KorvelElement element;
        const char* line;
    };
    // An arrow is written as its bare path, without a head. The last five rows expect an empty
    // string, so a line of one point or an image, for instance, leaves no empty tag in the
    // document.
    const QList<Case> cases{
        {diamond, "  <polygon points=\"40.0,0.0 80.0,30.0 40.0,60.0 0.0,30.0\" stroke=\"#1e1e1e\" fill=\"#ffc9c9\" "
                  "stroke-width=\"2.0\" opacity=\"0.5\"/>\n"},
        {ellipse, "  <ellipse cx=\"25.0\" cy=\"45.0\" rx=\"15.0\" ry=\"25.0\" stroke=\"#1e1e1e\" fill=\"transparent\" "
                  "stroke-width=\"1.0\" opacity=\"1.0\"/>\n"},
        {line, "  <path d=\"M 100.0 50.0 L 120.0 40.0 L 140.5 50.0\" stroke=\"#1e1e1e\" stroke-width=\"2.0\" "
               "opacity=\"1.0\" fill=\"none\"/>\n"},
        {arrow, "  <path d=\"M 0.0 0.0 L 10.0 10.0\" stroke=\"#e03131\" stroke-width=\"2.0\" opacity=\"1.0\" "
                "fill=\"none\"/>\n"},
        {freehand, "  <path d=\"M 1.0 2.0 L 4.0 6.0\" stroke=\"#1e1e1e\" stroke-width=\"2.0\" opacity=\"1.0\" "
                   "fill=\"none\"/>\n"},
        {words, "  <text x=\"5.0\" y=\"22.0\" font-size=\"16.0\" fill=\"#1e1e1e\" opacity=\"1.0\">a &lt;b&gt; &amp; "
                "\"c\"</text>\n"},
        {linear(ElementType::line, 0, 0, {{0, 0}}), ""},
        {element(ElementType::text, 0, 0, 10, 10), ""},
        {element(ElementType::image, 0, 0, 10, 10), ""},
        {element(ElementType::frame, 0, 0, 10, 10), ""},
        {element(ElementType::selection, 0, 0, 10, 10), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SVGExporter::svgElement(c.element), QString::fromUtf8(c.line)) << c.line;
}

TEST(SVGExporter, RotationAndFillStyleAreNotExported)
{
    KorvelElement plain = element(ElementType::rectangle, 0, 0, 10, 10);
    plain.backgroundColor = "#a5d8ff";
    KorvelElement styled = plain;
    styled.angle = 1.2;
    styled.fillStyle = FillStyle::hachure;
    styled.strokeStyle = StrokeStyle::dashed;
    styled.roughness = 2;
    // Equal strings show that angle, fill style, stroke style and roughness leave no trace in the
    // output. Exporting any of them means changing this test as well.
    EXPECT_EQ(SVGExporter::svgElement(styled), SVGExporter::svgElement(plain));
}

TEST(SVGExporter, NegativeSizesAreWrittenTurnedAround)
{
    // Starting at (110, 70) and running -100 by -50 covers the box from (10, 20) to (110, 70), so
    // both spellings must give the same line. SVG does not accept negative widths or radii.
    EXPECT_EQ(SVGExporter::svgElement(element(ElementType::rectangle, 110, 70, -100, -50)),
        SVGExporter::svgElement(element(ElementType::rectangle, 10, 20, 100, 50)));
    EXPECT_TRUE(SVGExporter::svgElement(element(ElementType::ellipse, 40, 70, -30, -50))
                    .contains("rx=\"15.0\" ry=\"25.0\""));
}

TEST(SVGExporter, ColourTextsCannotInjectMarkup)
{
    // Colours are free text placed inside attributes, so a quote in one must not end its
    // attribute. The whole value has to stay within stroke or fill as escaped text.
    KorvelElement e = element(ElementType::rectangle, 0, 0, 10, 10);
    e.strokeColor = "\"/><script>alert(1)</script><x a=\"";
    e.backgroundColor = "red\" onload=\"x";
    const QString line = SVGExporter::svgElement(e);
    EXPECT_FALSE(line.contains("<script"));
    EXPECT_TRUE(line.contains("stroke=\"&quot;/&gt;&lt;script&gt;alert(1)&lt;/script&gt;&lt;x a=&quot;\""));
    EXPECT_TRUE(line.contains("fill=\"red&quot; onload=&quot;x\""));
}

TEST(SVGExporter, EmptyDrawings)
{
    // With nothing to measure, the header has a plain zero view box, no width or height, and no
    // padding, although 20 is passed in.
    const QString empty = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 0 0\"></svg>");
    Scene scene;
    EXPECT_EQ(SVGExporter::exportImage(scene, 20), empty);
    // A deleted element stays in the scene but must count neither towards the bounds nor as
    // content, so the result matches that of an empty scene.
    KorvelElement gone = element(ElementType::rectangle, 0, 0, 10, 10);
    gone.isDeleted = true;
    scene.addElement(gone);
    EXPECT_EQ(SVGExporter::exportImage(scene, 20), empty);
}

TEST(SVGExporter, ViewBoxTakesInLinesDrawnUpAndLeft)
{
    // An arrow from (100, 100) to (40, 160) as the editor makes it: its box
    // runs right of its origin, its points left of it. Both count.
    KorvelElement arrow = linear(ElementType::arrow, 100, 100, {{0, 0}, {-60, 60}});
    arrow.width = 60;
    arrow.height = 60;
    Scene scene;
    scene.addElement(arrow);
    // The box spans x from 100 to 160 and the points span 40 to 100, so together they cover 40 to
    // 160; y runs from 100 to 160 in both. With 20 of padding that gives 20, 80, 160 and 100.
    EXPECT_TRUE(SVGExporter::exportImage(scene, 20)
                    .startsWith(kHeaderStart + "viewBox=\"20.0 80.0 160.0 100.0\" width=\"160.0\" height=\"100.0\">\n"));
}

TEST(SVGExporter, SkipsElementsWhoseNumbersAreNotFinite)
{
    Scene scene;
    scene.addElement(element(ElementType::rectangle, 0, 0, 10, 10));
    scene.addElement(element(ElementType::rectangle, std::numeric_limits<double>::infinity(), 0, 10, 10));
    // With no padding the view box must be exactly the first rectangle. An infinite position that
    // reached the bounds would spoil the header for the whole drawing, so the element has to be
    // left out of both the bounds and the output.
    const QString svg = SVGExporter::exportImage(scene, 0);
    EXPECT_TRUE(svg.startsWith(kHeaderStart + "viewBox=\"0.0 0.0 10.0 10.0\""));
    EXPECT_EQ(svg.count("<rect"), 1);
}

} // namespace
} // namespace korvel
