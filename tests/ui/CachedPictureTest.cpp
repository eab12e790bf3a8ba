#include "CardWidgets.h"
#include "ImageDifference.h"

#include "canvas/CanvasView.h"
#include "ui/CardShadow.h"
#include "ui/Color.h"
#include "ui/FloatingCard.h"
#include "ui/IconButton.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace korvel {
namespace {

// A backdrop that shows through every translucent pixel.
const QColor kBackdrop(40, 130, 210);

QImage backdrop(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(kBackdrop);
    return image;
}

// The widget as its parent's repaint puts it over the backdrop.
QImage rendered(QWidget& widget)
{
    QImage image = backdrop(widget.size());
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// What the canvas paints of the card: its pixels outside the card's mask.
void paintRim(QPainter& painter, FloatingCard& card)
{
    const CanvasView::Shadow rim = card.rim();
    painter.save();
    painter.setClipRegion(rim.area);
    painter.drawImage(rim.at, rim.picture);
    painter.restore();
}

// The card over the backdrop as the window composes it: the canvas paints
// its rim, the card the rest.
QImage composed(FloatingCard& card)
{
    QImage image = backdrop(card.size());
    QPainter painter(&image);
    painter.translate(-card.pos());
    paintRim(painter, card);
    test::paintCardWidgets(painter, card);
    painter.end();
    return image;
}

// A window of `size` with a card at `place`.
struct PlacedCard {
    PlacedCard(const FloatingCard::Shadow& look, QSize size, const QRect& place)
        : card(look, &window)
    {
        window.resize(size);
        card.setGeometry(place);
    }
    QWidget window;
    FloatingCard card;
};

// A window of `size` showing `card` painted straight over its whole shadow.
QImage overWholeShadow(const FloatingCard& card, const CanvasView::Shadow& shadow, const FloatingCard::Shadow& look,
                       QSize size)
{
    QImage expected = backdrop(size);
    QPainter painter(&expected);
    painter.drawImage(shadow.at, CardShadow::render(card.size(), FloatingCard::radius, look.opacity, look.blur, 1));
    painter.translate(card.pos());
    FloatingCard::paintBody(painter, card.size(), Color::themeCard().current(), Color::themeBorderLight().current());
    return expected;
}

// A window of `size` showing the shadow only within its area, then the card
// over it, as the canvas and the card's widgets compose them.
QImage overShadowArea(FloatingCard& card, const CanvasView::Shadow& shadow, QSize size)
{
    QImage composed = backdrop(size);
    {
        QPainter painter(&composed);
        painter.setClipRegion(shadow.area);
        painter.drawImage(shadow.at, shadow.picture);
        painter.setClipping(false);
        paintRim(painter, card);
        test::paintCardWidgets(painter, card);
    }
    return composed;
}

class CachedPictureTest : public ::testing::Test {
protected:
    ~CachedPictureTest() override { Theme::shared().setAppearance(Appearance::Light); }
};

// The card's kept body is what painting it straight over the canvas gives,
// and a new appearance paints it anew.
TEST_F(CachedPictureTest, CardLooksAsPaintedDirectlyInEitherAppearance)
{
    QWidget parent;
    FloatingCard card({0.05, 24, 10}, &parent);
    card.resize(230, 54);
    for (const Appearance appearance : {Appearance::Light, Appearance::Dark}) {
        Theme::shared().setAppearance(appearance);
        QImage direct = backdrop(card.size());
        QPainter painter(&direct);
        FloatingCard::paintBody(painter, card.size(), Color::themeCard().current(), Color::themeBorderLight().current());
        painter.end();
        // The kept picture rounds each antialiased edge pixel to 8 bits once
        // more before it is laid over the backdrop: two levels at most.
        for (int paint = 0; paint < 2; ++paint)
            EXPECT_LE(test::largestChannelDifference(composed(card), direct), 2) << int(appearance) << " paint " << paint;
    }
}

// The card's widget paints only its mask and paints it opaque: every device
// pixel of the body within the mask is opaque, at the whole pixel ratios
// where the card is masked, for the sizes of the bars.
TEST_F(CachedPictureTest, CardBodyIsOpaqueWithinTheMask)
{
    for (const qreal ratio : {1.0, 2.0, 3.0})
        for (const QSize size : {QSize(627, 54), QSize(276, 46), QSize(180, 159)}) {
            QImage body((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            body.setDevicePixelRatio(ratio);
            body.fill(Qt::transparent);
            QPainter painter(&body);
            FloatingCard::paintBody(painter, size, Color::themeCard().current(), Color::themeBorderLight().current());
            painter.end();
            const QRegion mask = FloatingCard::opaqueArea(size);
            EXPECT_FALSE(mask.contains(QPoint(0, 0)));
            for (const QRect& r : mask) {
                const QRect device = QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio).toAlignedRect();
                for (int y = device.top(); y <= device.bottom(); ++y)
                    for (int x = device.left(); x <= device.right(); ++x)
                        ASSERT_EQ(qAlpha(body.pixel(x, y)), 255)
                            << "ratio " << ratio << ", " << size.width() << "x" << size.height() << " at " << x << ", " << y;
            }
        }
}

// Each state change shows at once: after any sequence of changes the button
// looks like a new button set straight to the final state.
TEST_F(CachedPictureTest, IconButtonShowsItsCurrentState)
{
    struct State {
        bool highlighted;
        bool enabled;
        bool badge;
        bool down;
    };
    const State states[] = {{false, true, false, false}, {true, true, false, false}, {false, false, false, false},
                            {true, true, true, false},   {false, true, false, true}, {true, false, true, false},
                            {false, true, false, false}};
    const auto apply = [](IconButton& button, const State& s) {
        button.setHighlighted(s.highlighted);
        button.setEnabled(s.enabled);
        button.setBadge(s.badge);
        button.setDown(s.down);
    };
    IconButton kept(QStringLiteral("rectangle"), 20, 38);
    QImage previous;
    for (const State& s : states) {
        apply(kept, s);
        IconButton fresh(QStringLiteral("rectangle"), 20, 38);
        apply(fresh, s);
        const QImage now = rendered(kept);
        EXPECT_EQ(test::largestChannelDifference(now, rendered(fresh)), 0)
            << s.highlighted << s.enabled << s.badge << s.down;
        EXPECT_NE(now, previous) << "each state looks different from the one before";
        previous = now;
    }
    kept.setTints(Color(Qt::red), Color(Qt::red));
    IconButton red(QStringLiteral("rectangle"), 20, 38);
    red.setTints(Color(Qt::red), Color(Qt::red));
    EXPECT_EQ(test::largestChannelDifference(rendered(kept), rendered(red)), 0);
}

// Text and icons drawn into a kept transparent picture and then laid over
// the canvas look as drawn straight onto it: the same antialiasing, no
// blending that only one of the two paths applies, at every whole pixel
// ratio and for a name written right to left.
TEST_F(CachedPictureTest, TextFromAKeptPictureLooksAsDrawnDirectly)
{
    QFont font = QApplication::font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    const QString names[] = {QStringLiteral("Untitled drawing 12"), QStringLiteral("\u05e9\u05e8\u05d8\u05d5\u05d8 \u05d7\u05d3\u05e9"),
                             QStringLiteral("\u0631\u0633\u0645 \u062c\u062f\u064a\u062f")};
    const QColor canvases[] = {QColor(250, 250, 248), QColor(30, 30, 34), kBackdrop};
    const QColor inks[] = {QColor(28, 28, 30), QColor(235, 235, 240), Qt::white};
    const QSize size(160, 24);
    const auto paint = [&](QPainter& painter, const QString& name, const QColor& ink) {
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignVCenter, name);
    };
    for (const qreal ratio : {1.0, 2.0, 3.0})
        for (const QString& name : names)
            for (int i = 0; i < 3; ++i) {
                const auto onCanvas = [&] {
                    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(ratio);
                    image.fill(canvases[i]);
                    return image;
                };
                QImage direct = onCanvas();
                {
                    QPainter painter(&direct);
                    paint(painter, name, inks[i]);
                }
                CachedPicture<QString> kept;
                QImage laid = onCanvas();
                {
                    QPainter painter(&laid);
                    painter.drawPixmap(QPointF(0, 0), kept.picture(name, size, ratio, [&](QPainter& p) { paint(p, name, inks[i]); }));
                }
                EXPECT_NE(direct, onCanvas()) << "the text shows";
                EXPECT_LE(test::largestChannelDifference(laid, direct), 1) << "ratio " << ratio << " " << qPrintable(name) << " canvas " << i;
            }
}

// The shadow leaves out only what the opaque card covers and what its blur
// leaves clear: the card over the shadow's area looks like the card over the
// whole shadow, for a strong shadow and for each look of the bars.
TEST_F(CachedPictureTest, CardOverItsShadowLooksAsOverTheWholeShadow)
{
    const FloatingCard::Shadow looks[] = {{0.2, 12, 4}, {0.05, 24, 10}, {0.04, 12, 4}};
    for (const FloatingCard::Shadow& look : looks) {
        PlacedCard placed(look, {420, 260}, QRect(60, 60, 230, 54));
        const CanvasView::Shadow shadow = placed.card.shadow();
        // The card's kept body rounds its antialiased corners once more
        // (see above): two levels at most.
        EXPECT_LE(test::largestChannelDifference(overShadowArea(placed.card, shadow, {420, 260}),
                                                 overWholeShadow(placed.card, shadow, look, {420, 260})),
                  2)
            << look.opacity << " " << look.blur;
    }
}

// The shadow keeps to the rectangle of the pixels its blur colours, which is
// smaller than its picture, and leaves out the card's opaque middle.
TEST_F(CachedPictureTest, ShadowKeepsToThePixelsItColours)
{
    const FloatingCard::Shadow looks[] = {{0.05, 24, 10}, {0.04, 12, 4}};
    for (const FloatingCard::Shadow& look : looks) {
        PlacedCard placed(look, {420, 260}, QRect(60, 60, 230, 54));
        const CanvasView::Shadow shadow = placed.card.shadow();
        const QImage& whole = shadow.picture;
        EXPECT_EQ(whole, CardShadow::render(placed.card.size(), FloatingCard::radius, look.opacity, look.blur, 1));

        const QRect coloured = CardShadow::colouredRect(whole).translated(shadow.at);
        EXPECT_TRUE(coloured.contains(shadow.area.boundingRect())) << look.blur;
        EXPECT_LT(qint64(coloured.width()) * coloured.height(), qint64(whole.width()) * whole.height()) << look.blur;
        EXPECT_FALSE(shadow.area.contains(placed.card.geometry().center())) << look.blur;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (qAlpha(whole.pixel(x, y)) > 0) {
                    ASSERT_TRUE(coloured.contains(shadow.at + QPoint(x, y))) << look.blur << " at " << x << ", " << y;
                }
    }
}

} // namespace
} // namespace korvel
