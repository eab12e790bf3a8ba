#include "render/ElementFonts.h"
#include "render/ElementRenderer.h"
#include "render/RenderCache.h"
#include "render/SceneRenderer.h"
#include "render/TextBlock.h"
#include "render/TextBlockAdvances.h"
#include "render/TextBlockCache.h"

#include "TestElements.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace korvel {
namespace {

qsizetype inkIn(const QImage& image, const QRect& area)
{
    qsizetype ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    return ink;
}

// Pixels apart by more than a quarter of the range: a glyph placed up to a
// 1/64 pixel elsewhere changes a few edge pixels by less; a wrong or missing
// glyph changes many by more.
qsizetype clearlyDifferent(const QImage& a, const QImage& b)
{
    qsizetype count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64 ? 1 : 0;
    return count;
}

// Lines of `columns` characters, each its own mix of letters.
QString longText(int lines, int columns)
{
    QString words;
    for (int line = 0; line < lines; ++line) {
        for (int c = 0; c < columns; ++c)
            words.append(QChar(u'a' + (line * 7 + c * 3) % 26));
        if (line + 1 < lines)
            words.append(u'\n');
    }
    return words;
}

// The glyphs a block keeps from its layout are the ones Qt draws for each
// line by itself, at the same places (to the 1/64 pixel a glyph is settled
// on), whatever the scale and alignment, and the lines that need more than
// the font's own face come out the same too.
TEST(TextBlock, DrawsEachLineAsQtDrawsItsText)
{
    const QStringList texts{
        "AVAWAY To. Ty\nfi fl ffi",
        "\ttabs\tand trailing spaces   \n   leading",
        "caf\u00e9 e\u0301 \u05e9\u05b8\u05dc\u05d5\u05b9\u05dd hi\r\nnext",
        "\u4e2d\u6587 \U0001F600 mixed\n\nafter an empty line",
    };
    const QFont font = ElementFonts::font(FontFamily::normal, 20);
    const QFontMetricsF metrics(font);
    for (const QString& words : texts) {
        const QStringList lines = words.split(QRegularExpression("\r\n|\n"));
        const TextBlock block(words, font, 20);
        ASSERT_EQ(block.lineCount(), lines.size()) << words.toStdString();
        for (const double scale : {0.3, 1.0, 2.5})
            for (const TextAlign align : {TextAlign::left, TextAlign::center, TextAlign::right}) {
                const QRectF box(3.25, 4.5, 420, block.naturalSize().height());
                QImage drawn = test::canvas(1200, 400);
                QImage expected = drawn;
                {
                    QPainter painter(&drawn);
                    painter.scale(scale, scale);
                    block.draw(painter, box, align, Qt::black, QRectF(0, 0, 5000, 5000));
                }
                {
                    QPainter painter(&expected);
                    painter.scale(scale, scale);
                    painter.setFont(font);
                    painter.setPen(Qt::black);
                    double baseline = box.top() + metrics.ascent();
                    for (const QString& line : lines) {
                        const double free = box.width() - metrics.horizontalAdvance(line);
                        const double x = align == TextAlign::left ? 0 : align == TextAlign::center ? free / 2 : free;
                        painter.drawText(QPointF(box.left() + x, baseline), line);
                        baseline += metrics.lineSpacing();
                    }
                }
                const qsizetype ink = inkIn(expected, expected.rect());
                EXPECT_GT(ink, 0);
                EXPECT_LE(clearlyDifferent(drawn, expected), ink / 50)
                    << words.toStdString() << " at " << scale << ", align " << int(align);
            }
    }
}

// A block drawn by many band threads at once, round after round, gives the
// picture one painter gives, to the last bit, even where a band's edge cuts
// a line whose baseline falls on a pixel boundary.
TEST(TextBlock, BandsDrawWhatOneDirectDrawDoes)
{
    RenderCache cache;
    QList<KorvelElement> elements;
    for (int i = 0; i < 12; ++i) {
        KorvelElement e = test::text(5 + i * 37, 3 + i * 11, longText(40, 60), 7 + i * 1.5);
        e.textData->textAlign = allTextAligns()[i % 3];
        e.width = 500;
        e.strokeColor = i % 2 ? "#1971c2" : "#000000";
        e.opacity = i % 3 == 0 ? 0.6 : 1;
        e.angle = i % 4 == 0 ? 0.05 : 0;
        elements.append(e);
    }
    const QTransform transform = QTransform::fromScale(0.7, 0.7);
    QImage single = test::canvas(700, 500);
    SceneRenderer::render(single, elements, transform, nullptr, 1, cache);
    ASSERT_GT(inkIn(single, single.rect()), 10000);
    for (int round = 0; round < 3; ++round) {
        QImage banded = test::canvas(700, 500);
        SceneRenderer::render(banded, elements, transform, nullptr, 40, cache);
        EXPECT_EQ(banded, single) << "round " << round;
    }
}

// Only the lines and glyphs near the area drawn are visited, and none of the
// pixels there is lost: a clip on the middle of a long text shows what the
// whole text shows.
TEST(TextBlock, AClipOnTheMiddleLinesDrawsTheSamePixelsThere)
{
    const QRect middle(170, 230, 260, 90);
    for (const TextAlign align : allTextAligns())
        for (const double scale : {1.0, 0.45}) {
            KorvelElement e = test::text(-300, -900, longText(300, 400), 18);
            e.textData->textAlign = align;
            e.width = 4000;
            QImage whole = test::canvas(600, 500);
            QImage clipped = whole;
            {
                QPainter painter(&whole);
                painter.scale(scale, scale);
                ElementRenderer::drawElement(e, painter, nullptr);
            }
            {
                QPainter painter(&clipped);
                painter.setClipRect(middle);
                painter.scale(scale, scale);
                ElementRenderer::drawElement(e, painter, nullptr);
            }
            EXPECT_GT(inkIn(clipped, middle), 1000) << int(align) << " at " << scale;
            EXPECT_EQ(clipped.copy(middle), whole.copy(middle)) << int(align) << " at " << scale;
            EXPECT_EQ(inkIn(clipped, clipped.rect()), inkIn(clipped, middle));
        }
}

// A long text lays out its plain lines from the face's pair advances, and
// they come out as shaping each line alone puts them: kerned pairs,
// ligatures, tabs and other scripts included, in every family.
TEST(TextBlock, LongTextsLayOutAsEachLineAlone)
{
    const QStringList kinds{
        "AVAWAY To. Ty Yo LT P. Wa fi fl ffi office, flaw",
        " !\"#$%&'()*+,-./0123456789:;<=>?@[\\]^_`{|}~ ",
        "\ttabs\tand trailing spaces   ",
        "caf\u00e9 na\u00efve \u05e9\u05dc\u05d5\u05dd",
        "",
    };
    QStringList lines;
    for (int i = 0; lines.join(u'\n').size() < 3000; ++i)
        lines.append(i % 3 == 0 ? kinds[(i / 3) % kinds.size()] : longText(1, 30 + i % 50).mid(i % 7));
    const QString words = lines.join(u'\n');
    for (const FontFamily family : {FontFamily::handDrawn, FontFamily::normal, FontFamily::monospace, FontFamily::serif}) {
        const QFont font = ElementFonts::font(family, 20);
        const TextBlock block(words, font, 20);
        ASSERT_EQ(block.lineCount(), lines.size());
        const QRectF box(2, 3, 900, block.naturalSize().height());
        QImage whole = test::canvas(900, 900);
        QImage byLine = whole;
        {
            QPainter painter(&whole);
            block.draw(painter, box, TextAlign::center, Qt::black, QRectF(0, 0, 900, 900));
        }
        double widest = 0;
        {
            QPainter painter(&byLine);
            const double lineHeight = block.naturalSize().height() / lines.size();
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const TextBlock alone(lines[i], font, 20);
                widest = std::max(widest, alone.naturalSize().width());
                alone.draw(painter, box.translated(0, double(i) * lineHeight), TextAlign::center, Qt::black,
                    QRectF(0, 0, 900, 900));
            }
        }
        EXPECT_EQ(block.naturalSize().width(), widest) << int(family);
        EXPECT_GT(inkIn(whole, whole.rect()), 10000) << int(family);
        EXPECT_EQ(clearlyDifferent(whole, byLine), 0) << int(family);
    }
    // Shaping of the fixed-width face goes pair by pair: its table is used.
    QFont monospace = ElementFonts::font(FontFamily::monospace, 20);
    monospace.setPixelSize(20);
    EXPECT_NE(TextBlockAdvances::forFont(monospace), nullptr);
}

// Letters too small on the device to tell apart are drawn as an even tint
// over each line's words and nothing over blank lines; a little larger,
// they are glyphs again.
TEST(TextBlock, LettersTooSmallToReadDrawAsTheTintOfTheirLines)
{
    const TextBlock block("words and more words\n\n   \nshort", ElementFonts::font(FontFamily::normal, 20), 20);
    const double lineHeight = block.naturalSize().height() / 4;
    const auto drawnAt = [&](double scale) {
        QImage image = test::canvas(300, 100);
        QPainter painter(&image);
        painter.scale(scale, scale);
        block.draw(painter, QRectF(QPointF(10, 10), block.naturalSize()), TextAlign::left, Qt::black,
            QRectF(0, 0, 1000, 1000));
        return image;
    };
    const double tiny = 0.2;
    const QImage greeked = drawnAt(tiny);
    const auto rowsOf = [&](int line) {
        return QRect(0, int((10 + line * lineHeight) * tiny), 300, int(std::ceil(lineHeight * tiny)));
    };
    EXPECT_GT(inkIn(greeked, rowsOf(0)), 0);
    EXPECT_GT(inkIn(greeked, rowsOf(3)), 0);
    EXPECT_EQ(inkIn(greeked, rowsOf(1).united(rowsOf(2)).adjusted(0, 1, 0, -1)), 0);
    EXPECT_EQ(inkIn(greeked, greeked.rect()), inkIn(greeked, rowsOf(0)) + inkIn(greeked, rowsOf(3)));
    // The first line's tint runs as far as its words, evenly.
    const int right = int(std::round((10 + block.naturalSize().width()) * tiny));
    EXPECT_EQ(inkIn(greeked, QRect(right + 1, 0, 300 - right - 1, 100)), 0);
    int darkest = 255;
    int lightest = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x)
            if (greeked.pixel(x, y) != qRgb(255, 255, 255)) {
                darkest = std::min(darkest, qGray(greeked.pixel(x, y)));
                lightest = std::max(lightest, qGray(greeked.pixel(x, y)));
            }
    EXPECT_GT(darkest, 64);
    EXPECT_LE(lightest - darkest, 64);

    const QImage readable = drawnAt(0.32);
    int darkestGlyph = 255;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x)
            darkestGlyph = std::min(darkestGlyph, qGray(readable.pixel(x, y)));
    EXPECT_LT(darkestGlyph, 64);
}

// A layout depends on the words, the face and the size alone: a text that
// moves, turns or changes colour keeps it, any other change makes another.
TEST(TextBlockCache, KeepsOneLayoutPerWordsFaceAndSize)
{
    RenderCache shapes;
    KorvelElement e = test::text(10, 10, "one\ntwo", 20);
    KorvelElement moved = e;
    moved.x = 400;
    moved.angle = 1;
    moved.strokeColor = "#ff0000";
    EXPECT_EQ(shapes.shape(moved)->text.get(), shapes.shape(e)->text.get());

    TextBlockCache cache;
    const auto layout = cache.forTextData(*e.textData);
    EXPECT_EQ(cache.forTextData(*e.textData).get(), layout.get());
    const QList<std::pair<const char*, TextElementData>> others{
        {"words", {20, FontFamily::normal, TextAlign::left, "one\ntwo!"}},
        {"size", {21, FontFamily::normal, TextAlign::left, "one\ntwo"}},
        {"family", {20, FontFamily::monospace, TextAlign::left, "one\ntwo"}},
    };
    for (const auto& [what, data] : others)
        EXPECT_NE(cache.forTextData(data).get(), layout.get()) << what;
    EXPECT_NE(cache.frameLabel("one\ntwo").get(), layout.get());
    EXPECT_EQ(cache.size(), 5);
}

TEST(TextBlockCache, StaysWithinItsBoundAndIsClearedWithTheRenderCache)
{
    const qsizetype one = TextBlock::forTextData({20, FontFamily::normal, TextAlign::left, longText(20, 50)}).cost();
    TextBlockCache cache(one * 10);
    std::shared_ptr<const TextBlock> first;
    for (int i = 0; i < 40; ++i) {
        const auto block = cache.forTextData({20, FontFamily::normal, TextAlign::left, longText(20, 50) + QString::number(i)});
        if (i == 0)
            first = block;
        EXPECT_LE(cache.bytes(), one * 11);
    }
    EXPECT_LT(cache.size(), 12);
    // A layout still in use stays whole when the cache lets it go.
    EXPECT_GT(first->naturalSize().width(), 0);

    TextBlockCache::shared().forTextData({20, FontFamily::normal, TextAlign::left, "kept"});
    ASSERT_GT(TextBlockCache::shared().size(), 0);
    RenderCache::shared().clear();
    EXPECT_EQ(TextBlockCache::shared().size(), 0);
}

} // namespace
} // namespace korvel
