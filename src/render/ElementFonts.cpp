#include "render/ElementFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <algorithm>

namespace korvel {

namespace {

struct ResolvedFamilies {
    QString handDrawn, normal, monospace, serif, system;
};

QString installedOr(const QString& requested, const QString& fallback)
{
    return QFontDatabase::hasFamily(requested) ? requested : fallback;
}

// Registering the bundled faces and asking the font database are done once:
// later calls only read the answers, from any thread.
const ResolvedFamilies& families()
{
    static const ResolvedFamilies resolved = [] {
        // Registered by their bytes, which every thread's copy of a face then
        // shares: registered by their resource name, each thread that draws
        // text would read each file into memory of its own.
        for (const char* file : {":/korvel/fonts/ComicNeue-Regular.otf", ":/korvel/fonts/Inconsolata.otf",
                 ":/korvel/fonts/Caladea-Regular.ttf"}) {
            QFile face(QString::fromLatin1(file));
            if (face.open(QIODevice::ReadOnly))
                QFontDatabase::addApplicationFontFromData(face.readAll());
        }
        // The family the system font really is, not an alias such as "Sans Serif".
        const QString system = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
        return ResolvedFamilies{
            installedOr(ElementFonts::requestedFamily(FontFamily::handDrawn), QStringLiteral("Comic Neue")),
            installedOr(ElementFonts::requestedFamily(FontFamily::normal), system),
            installedOr(ElementFonts::requestedFamily(FontFamily::monospace), QStringLiteral("Inconsolata")),
            installedOr(ElementFonts::requestedFamily(FontFamily::serif), QStringLiteral("Caladea")),
            system,
        };
    }();
    return resolved;
}

QFont makeFont(const QString& family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(std::max(1, pixelSize));
    // Unhinted outlines scale evenly, so text keeps its shape and width at
    // every zoom.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

} // namespace

QString ElementFonts::requestedFamily(FontFamily family)
{
    switch (family) {
    case FontFamily::handDrawn:
        return QStringLiteral("Bradley Hand");
    case FontFamily::normal:
        return QStringLiteral("Helvetica");
    case FontFamily::monospace:
        return QStringLiteral("Menlo");
    case FontFamily::serif:
        return QStringLiteral("Georgia");
    }
    return QStringLiteral("Helvetica");
}

QString ElementFonts::resolvedFamily(FontFamily family)
{
    const ResolvedFamilies& f = families();
    switch (family) {
    case FontFamily::handDrawn:
        return f.handDrawn;
    case FontFamily::normal:
        return f.normal;
    case FontFamily::monospace:
        return f.monospace;
    case FontFamily::serif:
        return f.serif;
    }
    return f.normal;
}

QFont ElementFonts::font(FontFamily family, int pixelSize)
{
    return makeFont(resolvedFamily(family), pixelSize);
}

QFont ElementFonts::systemFont(int pixelSize)
{
    return makeFont(families().system, pixelSize);
}

} // namespace korvel
