#pragma once

#include <QString>
#include <QStringList>

namespace korvel {

// What an open or save panel offers.
struct FileDialogRequest {
    // The file name the panel starts with; empty for none.
    QString proposedName;
    // Added to a typed name that has no extension of its own.
    QString defaultSuffix;
    // The kinds of file listed, as "Description (*.ext)".
    QStringList nameFilters;

    // Panels of the editor's file commands.
    static FileDialogRequest saveDocument(const QString& proposedName);
    static FileDialogRequest openDocument();
    static FileDialogRequest savePNG(const QString& proposedName);
    static FileDialogRequest saveSVG(const QString& proposedName);
    // The picture the image tool inserts: PNG, JPEG, GIF, BMP, TIFF, HEIC or WebP.
    static FileDialogRequest openImage();
};

} // namespace korvel
