/*
 * Builds each colour list and the gradient on first use and keeps it in a function-local static,
 * so the returned references stay valid and callers share one instance. The order in a list is the
 * order written here.
 */
#include "ui/ThemePalette.h"

namespace korvel {

namespace {

// Keeps each text exactly as written next to the colour parsed from it, so an entry can be found
// by comparing text.
QList<ThemePalette::Entry> entriesFromHex(std::initializer_list<QStringView> texts)
{
    QList<ThemePalette::Entry> entries;
    for (const QStringView text : texts)
        entries.append({text.toString(), Color::fromHex(text)});
    return entries;
}

} // namespace

const QList<ThemePalette::Entry>& ThemePalette::canvasColors()
{
    static const QList<Entry> entries =
        entriesFromHex({u"#FCFAF6", u"#FFF8E5", u"#F4F1EA", u"#F7F0E3", u"#FFFFFF", u"#F3EEDB"});
    return entries;
}

const QList<ThemePalette::Entry>& ThemePalette::strokeColors()
{
    static const QList<Entry> entries =
        entriesFromHex({u"#232323", u"#D9534F", u"#F39C12", u"#44B97C", u"#5A67D8", u"#A855F7"});
    return entries;
}

const QList<ThemePalette::Entry>& ThemePalette::fillColors()
{
    static const QList<Entry> entries = [] {
        // "transparent" is the clear colour itself, not a hex text.
        QList<Entry> list{{QStringLiteral("transparent"), Color::clear()}};
        list.append(entriesFromHex({u"#FFF5D7", u"#EAF3FF", u"#EAF8EE", u"#FCE8E8", u"#F3EEFF"}));
        return list;
    }();
    return entries;
}

const QLinearGradient& ThemePalette::accentGradient()
{
    static const QLinearGradient gradient = [] {
        // Object coordinates: (0, 0) and (1, 1) are the corners of whatever it fills.
        QLinearGradient g(0, 0, 1, 1);
        g.setCoordinateMode(QGradient::ObjectMode);
        // Takes the light variant of both stops, so the gradient is the same under either
        // appearance.
        g.setColorAt(0, Color::fromHex(u"#FFD24D").light());
        g.setColorAt(1, Color::fromHex(u"#F5B700").light());
        return g;
    }();
    return gradient;
}

} // namespace korvel
