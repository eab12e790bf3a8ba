#include "render/ElementRenderer.h"
#include "render/SceneRenderer.h"

#include "TestElements.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::element;
using test::linear;

QList<KorvelElement> mixedDrawing()
{
    QList<KorvelElement> elements;
    int i = 0;
    for (const ElementType type : {ElementType::rectangle, ElementType::diamond, ElementType::ellipse}) {
        for (const FillStyle fill : allFillStyles()) {
            KorvelElement e = element(type, 20 + 70 * (i % 6), 15 + 55 * (i / 6), 90, 70);
            e.seed = 100 + i;
            e.fillStyle = fill;
            e.backgroundColor = "#a5d8ff";
            e.strokeStyle = allStrokeStyles()[i % 3];
            e.angle = i % 4 == 0 ? 0.3 : 0;
            e.opacity = i % 5 == 0 ? 0.5 : 1;
            e.locked = i % 7 == 0;
            elements.append(e);
            ++i;
        }
    }
    KorvelElement arrow = linear(ElementType::arrow, 30, 200, {{0, 0}, {200, 30}, {380, -150}});
    arrow.strokeColor = "#e03131";
    elements.append(arrow);
    elements.append(linear(ElementType::freedraw, 300, 20, {{0, 0}, {30, 60}, {60, 10}, {90, 80}}));
    elements.append(test::text(150, 100, "Across the bands\nsecond line", 24));
    return elements;
}

// Drawing in bands on several threads gives the picture that drawing the
// elements one after another does: the same geometry and dashes, with at
// most a rounding step of antialiasing where Qt picks another rasterizer for
// a path cut by a band's edge.
TEST(SceneRenderer, BandsOnThreadsMatchDrawingInOrder)
{
    const QList<KorvelElement> elements = mixedDrawing();
    const QTransform transform = QTransform::fromScale(1.5, 1.5);
    QImage expected = test::canvas(640, 420);
    {
        QPainter painter(&expected);
        painter.setTransform(transform);
        for (const KorvelElement& e : elements)
            ElementRenderer::drawElement(e, painter, nullptr);
    }
    for (const int threads : {1, 3, 8}) {
        QImage banded = test::canvas(640, 420);
        SceneRenderer::render(banded, elements, transform, nullptr, threads);
        int largest = 0;
        for (int y = 0; y < banded.height(); ++y)
            for (int x = 0; x < banded.width(); ++x) {
                const QRgb a = banded.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                    std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(largest, 8) << threads << " threads";
    }
}

TEST(SceneRenderer, SkipsWhatLiesOutsideAndLeavesTheBackground)
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgb(10, 20, 30));
    KorvelElement far = element(ElementType::rectangle, 500, 500, 50, 50);
    far.backgroundColor = "#ff0000";
    SceneRenderer::render(image, {far}, QTransform(), nullptr);
    EXPECT_EQ(image.pixel(50, 50), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(99, 99), qRgb(10, 20, 30));
}

} // namespace
} // namespace korvel

namespace korvel {
namespace {

// Enough elements for the renderer to keep them as pictures.
QList<KorvelElement> manyElements()
{
    QList<KorvelElement> elements;
    const QList<KorvelElement> base = mixedDrawing();
    for (int copy = 0; copy < 16; ++copy)
        for (KorvelElement e : base) {
            e.id = QStringLiteral("C%1-%2").arg(copy).arg(elements.size());
            e.x += (copy % 4) * 37.25;
            e.y += (copy / 4) * 41.5;
            if (e.linearData || e.freeDrawData)
                e.x += 0.5;
            elements.append(e);
        }
    return elements;
}

int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

QImage inOrder(const QList<KorvelElement>& elements, const QTransform& transform)
{
    QImage image = test::canvas(640, 480);
    QPainter painter(&image);
    painter.setTransform(transform);
    for (const KorvelElement& e : elements)
        ElementRenderer::drawElement(e, painter, nullptr);
    return image;
}

// Frames drawn from kept pictures, also after a pan by whole pixels and a
// change of style, match drawing every element afresh.
TEST(SceneRenderer, KeptPicturesDrawWhatDrawingAfreshDoes)
{
    RenderCache::shared().clear();
    QList<KorvelElement> elements = manyElements();
    QTransform transform = QTransform::fromScale(0.75, 0.75) * QTransform::fromTranslate(3.25, 1.5);
    for (int frame = 0; frame < 3; ++frame) {
        QImage image = test::canvas(640, 480);
        SceneRenderer::render(image, elements, transform, nullptr);
        EXPECT_LE(largestDifference(image, inOrder(elements, transform)), 8) << "frame " << frame;
    }
    transform *= QTransform::fromTranslate(-17, 9);
    elements[5].strokeColor = QStringLiteral("#e03131");
    elements[40].angle = 0.9;
    for (int frame = 0; frame < 2; ++frame) {
        QImage image = test::canvas(640, 480);
        SceneRenderer::render(image, elements, transform, nullptr);
        EXPECT_LE(largestDifference(image, inOrder(elements, transform)), 8) << "panned frame " << frame;
    }
}

} // namespace
} // namespace korvel
