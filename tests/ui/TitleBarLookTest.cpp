#include "ImageDifference.h"
#include "ScriptedFileDialogs.h"
#include "TempSettings.h"

#include "document/Scene.h"
#include "editor/AppState.h"
#include "ui/Color.h"
#include "ui/KeptTextFont.h"
#include "ui/Theme.h"
#include "ui/TitleBar.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace korvel {
namespace {

using Item = TitleBar::Item;

// The bar's whole picture over a transparent image, mask or not.
QImage rendered(TitleBar& bar)
{
    QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    bar.render(&image, {}, {}, QWidget::DrawChildren | QWidget::IgnoreMask);
    return image;
}

// The smallest rectangle holding every pixel in which the pictures differ.
QRect differingArea(const QImage& a, const QImage& b)
{
    QRect area;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

QFont sized(int pixels, QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return keptTextFont(font);
}

class TitleBarLookTest : public ::testing::Test {
protected:
    TitleBarLookTest() { appState.setCustomDocumentName(QStringLiteral("Plan")); }
    ~TitleBarLookTest() override { Theme::shared().setAppearance(Appearance::Light); }

    std::unique_ptr<TitleBar> makeBar()
    {
        auto bar = std::make_unique<TitleBar>(appState, scene, dialogs);
        bar->resize(1100, bar->sizeHint().height());
        // Shown, so that it lays itself out for its size at once.
        bar->setAttribute(Qt::WA_DontShowOnScreen);
        bar->show();
        return bar;
    }

    test::TempSettings settings;
    test::ScriptedFileDialogs dialogs;
    Scene scene;
    AppState appState{settings.preferences()};
};

// The bar shows each item in its own look at its place: the name in 13 px
// medium type with the muted pencil, the status dot and the 11 px status
// text in the secondary colour, the three icons in the secondary tint, and
// Share in white on the accent capsule; in either appearance, with the
// bell's dot, unsaved, and while sharing.
TEST_F(TitleBarLookTest, PaintsEachItemInItsLookAtItsPlace)
{
    struct State {
        Appearance appearance;
        bool unsaved;
        bool badge;
        bool sharing;
    };
    const State states[] = {{Appearance::Light, false, false, false}, {Appearance::Dark, false, false, false},
                            {Appearance::Light, true, true, false},   {Appearance::Dark, true, false, true}};
    for (const State& s : states) {
        Theme::shared().setAppearance(s.appearance);
        appState.setHasUnsavedChanges(s.unsaved);
        std::unique_ptr<TitleBar> bar = makeBar();
        bar->setHasUnseenNews(s.badge);
        bar->setIsSharing(s.sharing);

        const Color& secondary = Color::themeTextSecondary();
        const TitleBarLook look{
            TitleBarLook::Name{QStringLiteral("Plan"), sized(13, QFont::Medium), Color::themeTextPrimary().current(),
                               Color::themeTextMuted().current(), false},
            (s.unsaved ? Color::themeWarning() : Color::themeSuccess()).current(),
            {appState.saveStatusText(), sized(11, QFont::Normal), secondary.current()},
            IconButton::plainLook(QStringLiteral("bell"), 14, secondary, true, false, s.badge),
            IconButton::plainLook(QStringLiteral("square.and.arrow.up"), 14, secondary, true, false, false),
            {QStringLiteral("Share"), sized(12, QFont::DemiBold), Color::themeAccent().current(), s.sharing, 0, false},
            IconButton::plainLook(QStringLiteral("ellipsis"), 14, secondary, true, false, false)};
        const TitleBarLayout& at = bar->layout();
        EXPECT_EQ(at.name.size(), look.name->size());
        EXPECT_EQ(at.status.width(), look.status.size().width());
        EXPECT_EQ(at.share.size(), look.share.size());

        QImage expected(bar->size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        {
            QPainter painter(&expected);
            look.name->paint(painter, at.name);
            TitleBarLook::paintDot(painter, look.dot, at.dot);
            look.status.paint(painter, at.status);
            IconButton::paintLook(painter, look.bell, at.bell);
            IconButton::paintLook(painter, look.exportIcon, at.exportIcon);
            look.share.paint(painter, at.share);
            IconButton::paintLook(painter, look.more, at.more);
        }
        EXPECT_EQ(test::largestChannelDifference(rendered(*bar), expected), 0)
            << int(s.appearance) << s.unsaved << s.badge << s.sharing;
    }
}

// A change shows only where its item lies: a pressed item or the bell's dot
// within that item, a new name or status within the name group, which is
// centred anew; the action group stays as it was.
TEST_F(TitleBarLookTest, AChangeShowsOnlyWhereItsItemLies)
{
    using Change = std::function<void(TitleBar&)>;
    const auto press = [](Item item) -> Change {
        return [item](TitleBar& bar) { QTest::mousePress(&bar, Qt::LeftButton, {}, bar.itemRect(item).center()); };
    };
    const auto within = [](Item item) {
        return std::function<QRect(const TitleBarLayout&)>{[item](const TitleBarLayout& at) {
            switch (item) {
            case Item::Name: return at.name;
            case Item::Bell: return at.bell;
            case Item::Export: return at.exportIcon;
            case Item::Share: return at.share;
            case Item::More: return at.more;
            }
            return QRect();
        }};
    };
    const auto nameGroup = [](const TitleBarLayout& at) { return at.nameGroup; };
    const struct {
        const char* what;
        Change change;
        std::function<QRect(const TitleBarLayout&)> area;
    } cases[] = {
        {"badge", [](TitleBar& bar) { bar.setHasUnseenNews(true); }, within(Item::Bell)},
        {"press name", press(Item::Name), within(Item::Name)},
        {"press bell", press(Item::Bell), within(Item::Bell)},
        {"press export", press(Item::Export), within(Item::Export)},
        {"press share", press(Item::Share), within(Item::Share)},
        {"press more", press(Item::More), within(Item::More)},
        {"name", [this](TitleBar&) { appState.setCustomDocumentName(QStringLiteral("Floor plan, second draft")); },
         nameGroup},
        {"status", [this](TitleBar&) { appState.setHasUnsavedChanges(true); }, nameGroup},
    };
    for (const auto& c : cases) {
        appState.setCustomDocumentName(QStringLiteral("Plan"));
        appState.setHasUnsavedChanges(false);
        std::unique_ptr<TitleBar> bar = makeBar();
        const QImage before = rendered(*bar);
        const QRect areaBefore = c.area(bar->layout());
        c.change(*bar);
        const QRect changed = differingArea(before, rendered(*bar));
        EXPECT_FALSE(changed.isEmpty()) << c.what << " shows";
        EXPECT_TRUE((areaBefore | c.area(bar->layout())).contains(changed)) << c.what;
    }
}

// The bar keeps its picture: after each change a kept bar looks like a new
// bar made in the final state, so no change of text, state, colour or
// appearance is left out of what the picture is kept for.
TEST_F(TitleBarLookTest, KeptPictureShowsTheCurrentLook)
{
    using Change = std::function<void(TitleBar&)>;
    const auto pressAt = [](Item item) -> Change {
        return [item](TitleBar& bar) { QTest::mousePress(&bar, Qt::LeftButton, {}, bar.itemRect(item).center()); };
    };
    // Released away from every item, so that nothing is clicked.
    const Change release = [](TitleBar& bar) { QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(0, 0)); };
    const QList<std::pair<const char*, Change>> changes = {
        {"name", [this](TitleBar&) { appState.setCustomDocumentName(QStringLiteral("Floor plan")); }},
        {"right to left",
         [this](TitleBar&) { appState.setCustomDocumentName(QStringLiteral("\u05e9\u05e8\u05d8\u05d5\u05d8")); }},
        {"name pressed", pressAt(Item::Name)},
        {"released", release},
        {"unsaved", [this](TitleBar&) { appState.setHasUnsavedChanges(true); }},
        {"badge", [](TitleBar& bar) { bar.setHasUnseenNews(true); }},
        {"busy", [](TitleBar& bar) { bar.setIsSharing(true); }},
        {"idle", [](TitleBar& bar) { bar.setIsSharing(false); }},
        {"share pressed", pressAt(Item::Share)},
        {"share released", release},
        {"dark", [](TitleBar&) { Theme::shared().setAppearance(Appearance::Dark); }},
        {"saved", [this](TitleBar&) { appState.setHasUnsavedChanges(false); }},
    };
    std::unique_ptr<TitleBar> kept = makeBar();
    QImage previous = rendered(*kept);
    QList<Change> barChanges;
    for (const auto& [what, change] : changes) {
        change(*kept);
        barChanges.append(change);
        std::unique_ptr<TitleBar> fresh = makeBar();
        // The model's changes hold for the new bar already; replaying them
        // changes nothing there.
        for (const Change& earlier : barChanges)
            earlier(*fresh);
        const QImage now = rendered(*kept);
        EXPECT_EQ(test::largestChannelDifference(now, rendered(*fresh)), 0) << what;
        EXPECT_NE(now, previous) << what << " shows";
        previous = now;
    }
}

// The status text is sized and drawn as a label sizes and draws plain text,
// in either direction of writing.
TEST_F(TitleBarLookTest, StatusTextLooksAsALabel)
{
    const QString texts[] = {QStringLiteral("Saved just now"),
                             QStringLiteral("\u05e0\u05e9\u05de\u05e8 \u05e2\u05db\u05e9\u05d9\u05d5")};
    const QColor ink(120, 120, 128);
    for (const QString& text : texts) {
        const TitleBarLook::Status status{text, sized(11, QFont::Normal), ink};
        QLabel label;
        label.setTextFormat(Qt::PlainText);
        label.setFont(status.font);
        QPalette palette = label.palette();
        palette.setColor(QPalette::WindowText, ink);
        label.setPalette(palette);
        label.setText(text);
        EXPECT_EQ(status.size(), label.sizeHint()) << qPrintable(text);
        const QSize area(status.size().width(), 26);
        label.resize(area);

        QImage drawn(area, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        {
            QPainter painter(&drawn);
            status.paint(painter, QRect(QPoint(0, 0), area));
        }
        QImage asLabel(area, QImage::Format_ARGB32_Premultiplied);
        asLabel.fill(Qt::transparent);
        label.render(&asLabel, {}, {}, QWidget::DrawChildren);
        EXPECT_LE(test::largestChannelDifference(drawn, asLabel), 1) << qPrintable(text);
    }
}

} // namespace
} // namespace korvel
