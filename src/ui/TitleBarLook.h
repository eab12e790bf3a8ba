#pragma once

#include "ui/IconButton.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QPainter;

namespace korvel {

struct TitleBarLayout;

// Everything the title bar's pixels depend on, colours resolved, and how
// each item paints itself into its rectangle. Fonts here ask for greyscale
// antialiasing (see KeptTextFont.h): the bar is kept as a picture.
struct TitleBarLook {
    // The drawing's name with a small pencil after it; dimmed while pressed.
    struct Name {
        QString text;
        QFont font;
        QColor ink;
        QColor pencil;
        bool down;
        QSize size() const;
        void paint(QPainter& painter, const QRect& frame) const;
        bool operator==(const Name&) const = default;
    };
    // Plain text, placed for the direction it is written in.
    struct Status {
        QString text;
        QFont font;
        QColor ink;
        QSize size() const;
        void paint(QPainter& painter, const QRect& frame) const;
        bool operator==(const Status&) const = default;
    };
    // "Share" in white on an accent capsule; while a share is under way it
    // shows a spinner.
    struct Share {
        QString text;
        QFont font;
        QColor capsule;
        bool busy;
        int spinnerAngle;
        bool down;
        QSize size() const;
        void paint(QPainter& painter, const QRect& frame) const;
        bool operator==(const Share&) const = default;
    };

    static void paintDot(QPainter& painter, const QColor& fill, const QRect& frame);
    // Every item at its place in `layout`; the name is left out while the
    // rename field stands in for it.
    void paint(QPainter& painter, const TitleBarLayout& layout) const;

    std::optional<Name> name;
    QColor dot;
    Status status;
    IconButton::Look bell;
    IconButton::Look exportIcon;
    Share share;
    IconButton::Look more;
    bool operator==(const TitleBarLook&) const = default;
};

} // namespace korvel
