/*
 * Fills in the panel settings for the editor's file commands: save requests carry the caller's
 * proposed name and a default suffix that matches their first filter, while open requests leave
 * both empty.
 */
#include "editor/FileDialogRequest.h"

namespace korvel {

FileDialogRequest FileDialogRequest::saveDocument(const QString& proposedName)
{
    return {proposedName, QStringLiteral("korvel"),
            {QStringLiteral("Korvel drawing (*.korvel)"), QStringLiteral("JSON (*.json)")}};
}

FileDialogRequest FileDialogRequest::openDocument()
{
    // One filter holds both patterns, so the two kinds are listed together; saving has a filter
    // for each.
    return {QString(), QString(), {QStringLiteral("Korvel drawings (*.korvel *.json)")}};
}

FileDialogRequest FileDialogRequest::savePNG(const QString& proposedName)
{
    return {proposedName, QStringLiteral("png"), {QStringLiteral("PNG image (*.png)")}};
}

FileDialogRequest FileDialogRequest::saveSVG(const QString& proposedName)
{
    return {proposedName, QStringLiteral("svg"), {QStringLiteral("SVG image (*.svg)")}};
}

FileDialogRequest FileDialogRequest::openImage()
{
    return {QString(), QString(),
            {QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.tif *.tiff *.heic *.heif *.webp)")}};
}

} // namespace korvel
