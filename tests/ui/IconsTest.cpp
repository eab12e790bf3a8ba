/*
 * Looks icons up by name and draws them into small pixmaps, then judges the result by its pixels:
 * which are fully opaque, and whether those carry the tint. Names without an icon must give a null
 * icon or pixmap rather than a blank one. The last test switches the appearance of the shared
 * theme, which outlives the test, so it puts the earlier value back.
 */
#include "ui/Icons.h"
#include "ui/Theme.h"

#include <QImage>
#include <gtest/gtest.h>

namespace korvel {
namespace {

// Every icon name the interface shows.
const char* const kInterfaceIconNames[] = {
    "minus", "plus", "arrow.down.right.and.arrow.up.left", "pencil", "bell", "bell.slash",
    "square.and.arrow.up", "ellipsis", "hand.raised", "arrow.uturn.backward",
    "arrow.uturn.forward", "square.on.square.badge.person.crop", "doc.text", "doc.fill", "clock",
    "heart", "heart.fill", "trash", "folder", "gearshape", "lock", "cursorarrow", "rectangle",
    "diamond", "circle", "arrow.right", "line.diagonal", "pencil.tip", "textformat", "photo",
    "eraser", "wand.and.stars", "dash", "square.3.layers.3d.top.filled",
    "square.2.layers.3d.top.filled", "square.2.layers.3d.bottom.filled",
    "square.3.layers.3d.bottom.filled", "bookmark", "xmark", "checkmark", "checkmark.seal.fill",
    "eye", "eye.slash", "arrow.up", "person.crop.circle", "slider.horizontal.3", "keyboard",
    "info.circle",
};

// Opaque pixels of the icon, and whether all of them carry the tint.
struct Coverage {
    int opaque = 0;
    bool allTinted = true;
};

// A picture without opaque pixels comes back as allTinted == true, because nothing contradicted
// it. Callers therefore also check that opaque is above 0.
Coverage coverageOf(const QPixmap& pixmap, const QColor& tint)
{
    Coverage coverage;
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Soft edge pixels are left out: their colour is rounded when it is stored multiplied
            // by a low alpha, so it need not equal the tint exactly.
            if (pixel.alpha() < 255)
                continue;
            ++coverage.opaque;
            coverage.allTinted = coverage.allTinted && pixel.rgb() == tint.rgb();
        }
    }
    return coverage;
}

TEST(Icons, EveryInterfaceNameDrawsInItsTint)
{
    const QColor tint(0x5A, 0x67, 0xD8);
    for (const char* name : kInterfaceIconNames) {
        SCOPED_TRACE(name);
        const QIcon icon = Icons::named(QString::fromLatin1(name), tint);
        // A null icon ends the whole test here, so names later in the list are not tried; the
        // trace tells which name it was.
        ASSERT_FALSE(icon.isNull());
        const Coverage coverage = coverageOf(icon.pixmap(QSize(24, 24)), tint);
        EXPECT_GT(coverage.opaque, 0);
        EXPECT_TRUE(coverage.allTinted);
    }
}

TEST(Icons, EveryMappedNameHasItsFile)
{
    // This goes from the lookup's own list, so it also reaches names that kInterfaceIconNames
    // lacks.
    for (const QString& name : Icons::names()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(Icons::named(name, QColor(Qt::black)).isNull());
    }
}

TEST(Icons, UnknownNamesGiveNothing)
{
    EXPECT_TRUE(Icons::named(QStringLiteral("no.such.icon"), QColor(Qt::black)).isNull());
    EXPECT_TRUE(Icons::pixmap(QStringLiteral("no.such.icon"), Qt::black, QSize(16, 16)).isNull());
}

TEST(Icons, PixmapsHonourTheDevicePixelRatio)
{
    // The requested size is in logical units while QPixmap::size() counts device pixels: 16 x 2.0
    // = 32 a side.
    const QPixmap pixmap = Icons::pixmap(QStringLiteral("plus"), Qt::red, QSize(16, 16), 2.0);
    EXPECT_EQ(pixmap.size(), QSize(32, 32));
    EXPECT_EQ(pixmap.devicePixelRatio(), 2.0);
}

TEST(Icons, DisabledIconsAreFaded)
{
    const QIcon icon = Icons::named(QStringLiteral("heart.fill"), QColor(Qt::red));
    const QImage normal = icon.pixmap(QSize(24, 24), QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(QSize(24, 24), QIcon::Disabled).toImage();
    // The middle of the 24 by 24 picture lies inside the filled heart, away from its soft edges,
    // so its alpha shows the fading alone.
    const QPoint centre(12, 12);
    EXPECT_EQ(normal.pixelColor(centre).alpha(), 255);
    EXPECT_LT(disabled.pixelColor(centre).alpha(), 128);
}

TEST(Icons, AnAdaptiveTintFollowsTheAppearanceWhenPainted)
{
    const QColor light(0x24, 0x20, 0x1B);
    const QColor dark(0xF0, 0xED, 0xE8);
    // One icon is made before either appearance is set and serves both, so a colour fixed at
    // creation would fail one of the two checks.
    const QIcon icon = Icons::named(QStringLiteral("plus"), Color(light, dark));
    Theme& theme = Theme::shared();
    const Appearance before = theme.appearance();

    theme.setAppearance(Appearance::Light);
    const Coverage underLight = coverageOf(icon.pixmap(QSize(24, 24)), light);
    theme.setAppearance(Appearance::Dark);
    const Coverage underDark = coverageOf(icon.pixmap(QSize(24, 24)), dark);
    // Restored before the checks, which need only the two stored results.
    theme.setAppearance(before);

    EXPECT_GT(underLight.opaque, 0);
    EXPECT_TRUE(underLight.allTinted);
    EXPECT_GT(underDark.opaque, 0);
    EXPECT_TRUE(underDark.allTinted);
}

} // namespace
} // namespace korvel
