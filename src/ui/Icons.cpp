/*
 * Turns the names the views use into tinted drawings of the bundled SVG files. A fixed table gives
 * a file name for each known icon name, and svgPath makes a resource path of it; the public
 * methods go through that path or list the table's keys. A QIcon keeps its tint as a Color and is
 * drawn later by TintedIconEngine, while a pixmap is drawn at once. A name outside the table gives
 * a null icon or pixmap rather than an error.
 */
#include "ui/Icons.h"

#include "ui/TintedIconEngine.h"

#include <QFile>
#include <QHash>

namespace korvel {

namespace {

// Icon name → file under :/icons. Where the set has no icon of the same
// meaning, the nearest glyph stands in.
const QHash<QString, QString>& iconFiles()
{
    // Built on the first call and shared by the later ones. The values carry neither folder nor
    // extension, since svgPath adds both. A new icon needs its row here as well as its file in the
    // resources.
    static const QHash<QString, QString> files = {
        // title bar, zoom and bottom bar
        {QStringLiteral("minus"), QStringLiteral("minus")},
        {QStringLiteral("plus"), QStringLiteral("plus")},
        {QStringLiteral("arrow.down.right.and.arrow.up.left"), QStringLiteral("arrows-diagonal-minimize")},
        {QStringLiteral("pencil"), QStringLiteral("pencil")},
        {QStringLiteral("bell"), QStringLiteral("bell")},
        {QStringLiteral("bell.slash"), QStringLiteral("bell-off")},
        {QStringLiteral("square.and.arrow.up"), QStringLiteral("share-2")},
        {QStringLiteral("ellipsis"), QStringLiteral("dots")},
        {QStringLiteral("hand.raised"), QStringLiteral("hand-stop")},
        {QStringLiteral("arrow.uturn.backward"), QStringLiteral("arrow-back-up")},
        {QStringLiteral("arrow.uturn.forward"), QStringLiteral("arrow-forward-up")},
        // library, sidebar and navigation
        {QStringLiteral("square.on.square.badge.person.crop"), QStringLiteral("chalkboard")},
        {QStringLiteral("doc.text"), QStringLiteral("file-text")},
        {QStringLiteral("doc.fill"), QStringLiteral("file-filled")},
        {QStringLiteral("clock"), QStringLiteral("clock")},
        {QStringLiteral("heart"), QStringLiteral("heart")},
        {QStringLiteral("heart.fill"), QStringLiteral("heart-filled")},
        {QStringLiteral("trash"), QStringLiteral("trash")},
        {QStringLiteral("folder"), QStringLiteral("folder")},
        {QStringLiteral("gearshape"), QStringLiteral("settings")},
        // toolbar
        {QStringLiteral("lock"), QStringLiteral("lock")},
        {QStringLiteral("cursorarrow"), QStringLiteral("pointer")},
        {QStringLiteral("rectangle"), QStringLiteral("rectangle")},
        {QStringLiteral("diamond"), QStringLiteral("square-rotated")},
        {QStringLiteral("circle"), QStringLiteral("circle")},
        {QStringLiteral("arrow.right"), QStringLiteral("arrow-right")},
        {QStringLiteral("line.diagonal"), QStringLiteral("slash")},
        {QStringLiteral("pencil.tip"), QStringLiteral("writing")},
        {QStringLiteral("textformat"), QStringLiteral("letter-case")},
        {QStringLiteral("photo"), QStringLiteral("photo")},
        {QStringLiteral("eraser"), QStringLiteral("eraser")},
        {QStringLiteral("wand.and.stars"), QStringLiteral("wand")},
        // properties panel
        {QStringLiteral("dash"), QStringLiteral("line-dashed")},
        {QStringLiteral("square.3.layers.3d.top.filled"), QStringLiteral("stack-front")},
        {QStringLiteral("square.2.layers.3d.top.filled"), QStringLiteral("stack-forward")},
        {QStringLiteral("square.2.layers.3d.bottom.filled"), QStringLiteral("stack-backward")},
        {QStringLiteral("square.3.layers.3d.bottom.filled"), QStringLiteral("stack-back")},
        {QStringLiteral("bookmark"), QStringLiteral("bookmark")},
        // sheets and popovers
        {QStringLiteral("xmark"), QStringLiteral("x")},
        {QStringLiteral("checkmark"), QStringLiteral("check")},
        {QStringLiteral("checkmark.seal.fill"), QStringLiteral("rosette-discount-check-filled")},
        {QStringLiteral("eye"), QStringLiteral("eye")},
        {QStringLiteral("eye.slash"), QStringLiteral("eye-off")},
        {QStringLiteral("arrow.up"), QStringLiteral("arrow-up")},
        {QStringLiteral("person.crop.circle"), QStringLiteral("user-circle")},
        {QStringLiteral("slider.horizontal.3"), QStringLiteral("adjustments-horizontal")},
        {QStringLiteral("keyboard"), QStringLiteral("keyboard")},
        {QStringLiteral("info.circle"), QStringLiteral("info-circle")},
    };
    return files;
}

// An empty path stands for an unknown name. For example "doc.text" finds "file-text" and gives
// ":/icons/file-text.svg", while "file-text" itself is no key and gives nothing.
QString svgPath(const QString& name)
{
    const auto it = iconFiles().constFind(name);
    if (it == iconFiles().constEnd())
        return {};
    return QStringLiteral(":/icons/%1.svg").arg(*it);
}

} // namespace

QIcon Icons::named(const QString& name, const Color& tint)
{
    const QString path = svgPath(name);
    // The table may name a file that the resources lack, so its presence is checked too; the
    // caller then gets a null icon it can test for.
    if (path.isEmpty() || !QFile::exists(path))
        return {};
    // QIcon takes ownership of the engine and deletes it with its last copy.
    return QIcon(new TintedIconEngine(path, tint));
}

QIcon Icons::named(const QString& name, const QColor& tint)
{
    // The explicit Color picks the other overload; a plain QColor would call this one again
    // without end.
    return named(name, Color(tint));
}

QPixmap Icons::pixmap(const QString& name, const QColor& tint, const QSize& size,
                      qreal devicePixelRatio)
{
    const QString path = svgPath(name);
    if (path.isEmpty())
        return {};
    // The engine lives only for this expression, and the pixmap keeps the tint it was drawn with.
    // A caller that wants it to follow the appearance must ask again, as LibraryGrid::rebuild
    // does.
    return TintedIconEngine(path, Color(tint)).scaledPixmap(size, QIcon::Normal, QIcon::Off,
                                                             devicePixelRatio);
}

QStringList Icons::names()
{
    // QHash keeps no order, so a caller that needs a stable list must sort the names.
    return iconFiles().keys();
}

} // namespace korvel
