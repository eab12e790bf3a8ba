/*
 * Checks the popover by itself, with share results and errors handed to it directly. Those two
 * optional values decide what it shows: an error wins over a link, and with neither there is a
 * spinner. The tests cover the choice at construction, then copying to the clipboard, then new
 * values arriving through setContent() while the popover is open.
 */
#include "QtPrinters.h"
#include "ui/AccentButton.h"
#include "ui/LinkBox.h"
#include "ui/SharePopover.h"
#include "ui/Spinner.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

namespace korvel {
namespace {

using Content = SharePopover::Content;
using Result = ShareService::ShareResult;

const Result shared{QStringLiteral("s1"), QStringLiteral("https://korvel.example/s/s1")};

TEST(SharePopoverTest, ShowsTheErrorElseTheLinkElseASpinner)
{
    // The first row carries both a result and an error, which proves that the error takes
    // precedence. Its text holds tags that would vanish if it were rendered as rich text.
    const struct {
        std::optional<Result> result;
        std::optional<QString> error;
        Content content;
    } cases[] = {
        {shared, QStringLiteral("<b>Storage</b> is down."), Content::error},
        {std::nullopt, QStringLiteral("Unexpected response from the server."), Content::error},
        {shared, std::nullopt, Content::result},
        {std::nullopt, std::nullopt, Content::progress},
    };
    for (const auto& c : cases) {
        SharePopover popover(c.result, c.error);
        popover.show();
        // Pending layout work has to run before sizes and positions are read.
        QApplication::processEvents();
        EXPECT_EQ(popover.content(), c.content);
        EXPECT_EQ(popover.width(), 340);
        // Parts that do not belong to the current content are null, not merely hidden.
        EXPECT_EQ(popover.errorLabel() != nullptr, c.content == Content::error);
        EXPECT_EQ(popover.linkBox() != nullptr, c.content == Content::result);
        EXPECT_EQ(popover.copyButton() != nullptr, c.content == Content::result);
        EXPECT_EQ(popover.findChild<Spinner*>() != nullptr, c.content == Content::progress);
        // The popover is tall enough for what it shows.
        for (QWidget* shown : {static_cast<QWidget*>(popover.errorLabel()), static_cast<QWidget*>(popover.copyButton()),
                               static_cast<QWidget*>(popover.findChild<Spinner*>())}) {
            if (!shown)
                continue;
            // A part may sit inside nested widgets, so its corner is translated to the popover's
            // coordinates before the comparison.
            EXPECT_TRUE(popover.rect().contains(QRect(shown->mapTo(&popover, QPoint()), shown->size())));
        }
        if (QLabel* error = popover.errorLabel()) {
            // Server texts are shown as they are, never as markup.
            EXPECT_EQ(error->textFormat(), Qt::PlainText);
            EXPECT_EQ(error->text(), *c.error);
        }
        if (popover.linkBox()) {
            EXPECT_EQ(popover.linkBox()->link(), shared.url);
            EXPECT_EQ(popover.copyButton()->text(), "Copy");
        }
    }
}

TEST(SharePopoverTest, ALongLinkIsElidedInTheMiddleAndCopiedWhole)
{
    // 25 characters in front, 200 in the middle and 4 at the end make 229, far more than fits in a
    // popover 340 pixels wide.
    const Result longLink{QStringLiteral("s2"),
                          QStringLiteral("https://korvel.example/s/") + QString(200, QLatin1Char('x'))
                              + QStringLiteral("/end")};
    SharePopover popover(longLink, std::nullopt);
    popover.show();
    QApplication::processEvents();
    const QString shown = popover.linkBox()->displayedText();
    EXPECT_LT(shown.size(), longLink.url.size());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("https://"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/end"))) << shown.toStdString();
    // U+2026 is the single ellipsis character, not three dots.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_EQ(popover.width(), 340);

    // Whatever the clipboard held is replaced by the link alone, as plain text.
    auto* other = new QMimeData;
    // Two foreign formats go in first. If copying merely added its text, they would still be
    // listed in formats() below.
    other->setHtml(QStringLiteral("<p>other</p>"));
    other->setData(QStringLiteral("application/x-other"), "data");
    // The clipboard takes ownership of the object, so the test does not delete it.
    QApplication::clipboard()->setMimeData(other);
    QTest::mouseClick(popover.copyButton(), Qt::LeftButton);
    EXPECT_TRUE(popover.copied());
    EXPECT_EQ(popover.copyButton()->text(), "Copied");
    EXPECT_EQ(QApplication::clipboard()->text(), longLink.url);
    EXPECT_EQ(QApplication::clipboard()->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});

    // A second press copies again; the label stays.
    QApplication::clipboard()->setText(QStringLiteral("something else"));
    // The clipboard was changed in between, so finding the link there again proves that this press
    // wrote it.
    QTest::mouseClick(popover.copyButton(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), longLink.url);
    EXPECT_EQ(popover.copyButton()->text(), "Copied");
    popover.close();
}

TEST(SharePopoverTest, FollowsTheWindowsShareStateWhileOpen)
{
    // Neither value is known yet, as while a share is under way.
    SharePopover popover(std::nullopt, std::nullopt);
    popover.show();
    ASSERT_EQ(popover.content(), Content::progress);

    popover.setContent(shared, std::nullopt);
    ASSERT_EQ(popover.content(), Content::result);
    QTest::mouseClick(popover.copyButton(), Qt::LeftButton);
    const Result next{QStringLiteral("s3"), QStringLiteral("https://korvel.example/s/s3")};
    popover.setContent(next, std::nullopt);
    EXPECT_EQ(popover.linkBox()->link(), next.url);
    // The label belongs to the popover and not to one link, so it outlasts the change to the next
    // one.
    EXPECT_EQ(popover.copyButton()->text(), "Copied");

    // A short error gives the height to compare with, and is shown even though a result comes with
    // it.
    popover.setContent(shared, QStringLiteral("Short."));
    QApplication::processEvents();
    const int shortHeight = popover.height();
    // Six times 68 characters is 408, which has to wrap over several lines because the width is
    // fixed.
    const QString longError = QStringLiteral("The backend refused the drawing for a reason it explains at length. ").repeated(6);
    popover.setContent(std::nullopt, longError);
    QApplication::processEvents();
    ASSERT_EQ(popover.content(), Content::error);
    EXPECT_EQ(popover.errorLabel()->text(), longError);
    EXPECT_EQ(popover.width(), 340);
    // The popover must grow by more than three lines of text, so a long error is not cut off.
    EXPECT_GT(popover.height(), shortHeight + 3 * popover.errorLabel()->fontMetrics().height());
    popover.close();
}

} // namespace
} // namespace korvel
