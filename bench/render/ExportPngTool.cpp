// Exports a document as PNG the way the File menu does (scale 2, padding 20,
// white): the benchmarks time it as a whole process.
#include "document/DocumentReader.h"
#include "document/ImageStore.h"
#include "render/PNGExporter.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DOCUMENT.korvel OUTPUT.png\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFile input(QString::fromLocal8Bit(argv[1]));
    if (!input.open(QIODevice::ReadOnly))
        return 1;
    const auto document = korvel::DocumentReader::read(input.readAll());
    if (!document)
        return 1;
    korvel::ImageStore images;
    images.replaceAll(document->files.value_or(korvel::FileMap()));
    const auto png = korvel::PNGExporter::exportImage(document->elements, 2, 20, Qt::white, &images);
    if (!png)
        return 1;
    QFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly) || output.write(*png) != png->size())
        return 1;
    return 0;
}
