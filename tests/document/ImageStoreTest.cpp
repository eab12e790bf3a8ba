/*
 * Exercises the image store from adding bytes to getting a decoded picture back. Records hold
 * their bytes as data URLs in files(), image() decodes them on demand and keeps successes in a
 * cache, and the signals report changes to either. Records removed by retain, clear or replaceAll
 * leave files() but can be brought back by id through restoreEvicted. The last tests cover which
 * formats, sizes and SVG contents are decoded at all.
 */
#include "FakeClock.h"
#include "TempFolder.h"
#include "document/ImageDecoder.h"
#include "document/ImageStore.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace korvel {
namespace {

// Makes a one-color picture in memory. When Qt has no writer for the format, save fails and the
// result is empty, which is why the TIFF and ICO callers assert on it before going on.
QByteArray encoded(const QSize& size, QColor color, const char* format = "PNG")
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Turns a rectangle into an image element, as only the type, the file id and the deleted flag
// matter to retain.
KorvelElement imageElement(const QString& fileId, bool deleted = false)
{
    KorvelElement e = KorvelElement::newRectangle(QPointF(), QSizeF(10, 10));
    e.type = ElementType::image;
    e.fileId = fileId;
    e.isDeleted = deleted;
    return e;
}

class ImageStoreTest : public ::testing::Test {
protected:
    // Has to be declared before the store, since members are constructed in declaration order and
    // the store is given the clock.
    test::FakeClock clock{1'734'000'000.25};
    ImageStore store{clock};
};

TEST_F(ImageStoreTest, AddsDecodableImagesAsDataURLs)
{
    QSignalSpy spy(&store, &ImageStore::filesChanged);
    // Bytes that don't decode leave no trace: no id, no record and no signal.
    EXPECT_FALSE(store.addImage("just some text", "text/plain"));
    EXPECT_TRUE(store.files().isEmpty());
    EXPECT_EQ(spy.count(), 0);

    const QByteArray png = encoded(QSize(3, 2), Qt::red);
    const auto id = store.addImage(png, ImageStore::mimeType("png"));
    ASSERT_TRUE(id);
    const BinaryFileData& file = store.files().value(*id);
    EXPECT_EQ(file.id, *id);
    EXPECT_EQ(file.mimeType, "image/png");
    EXPECT_EQ(file.dataURL, "data:image/png;base64," + QString::fromLatin1(png.toBase64()));
    // The clock counts seconds and the record milliseconds: 1'734'000'000.25 times 1000 keeps the
    // quarter second as 250.
    EXPECT_EQ(file.created, 1'734'000'000'250.0);
    EXPECT_EQ(spy.count(), 1);

    // The same bytes added again get an id and a record of their own; the store doesn't merge
    // duplicates.
    const auto second = store.addImage(png, "image/png");
    EXPECT_NE(second, id);
    EXPECT_EQ(store.files().size(), 2);

    const auto image = store.image(id);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(3, 2));
}

TEST_F(ImageStoreTest, DecodesStrictlyAndCachesOnlySuccess)
{
    const QString payload = QString::fromLatin1(encoded(QSize(4, 4), Qt::blue).toBase64());
    FileMap files;
    // A bare payload without the data URL prefix is still accepted.
    files.insert("no comma", BinaryFileData{"no comma", "image/png", payload, 0});
    // The line break sits inside the payload after 8 characters, and a decoder that skipped
    // foreign characters would let it pass.
    files.insert("line break", BinaryFileData{"line break", "image/png", "data:image/png;base64," + payload.left(8) + "\n" + payload.mid(8), 0});
    files.insert("not an image", BinaryFileData{"not an image", "image/png", "data:image/png;base64,aGVsbG8=", 0});
    store.replaceAll(files);

    // Two successful calls give one signal, because the second is answered from the cache. The
    // failing lookups that follow, including an unknown id and no id at all, must leave the count
    // at 1.
    QSignalSpy cacheSpy(&store, &ImageStore::imageCacheChanged);
    EXPECT_TRUE(store.image(QString("no comma")));
    EXPECT_TRUE(store.image(QString("no comma")));
    EXPECT_EQ(cacheSpy.count(), 1);
    EXPECT_FALSE(store.image(QString("line break")));
    EXPECT_FALSE(store.image(QString("line break")));
    EXPECT_FALSE(store.image(QString("not an image")));
    EXPECT_FALSE(store.image(QString("missing")));
    EXPECT_FALSE(store.image(std::nullopt));
    EXPECT_EQ(cacheSpy.count(), 1);
}

TEST_F(ImageStoreTest, ReplacingTheMapDropsDecodedImages)
{
    FileMap files;
    files.insert("F", BinaryFileData{"F", "image/png", ImageStore::makeDataURL(encoded(QSize(2, 2), Qt::red), "image/png"), 0});
    store.replaceAll(files);
    // This call also puts the red picture into the cache; without it the green check at the end
    // could not reveal a stale entry.
    EXPECT_EQ(store.image(QString("F"))->pixelColor(0, 0), QColor(Qt::red));

    QSignalSpy filesSpy(&store, &ImageStore::filesChanged);
    // An identical map is no change and stays silent.
    store.replaceAll(files);
    EXPECT_EQ(filesSpy.count(), 0);

    // The id stays the same and only the content differs, so a cache keyed by id has to be emptied
    // when the map is replaced.
    files["F"].dataURL = ImageStore::makeDataURL(encoded(QSize(2, 2), Qt::green), "image/png");
    store.replaceAll(files);
    EXPECT_EQ(filesSpy.count(), 1);
    EXPECT_EQ(store.image(QString("F"))->pixelColor(0, 0), QColor(Qt::green));
}

TEST_F(ImageStoreTest, RetainKeepsFilesOfEveryReferencingElement)
{
    const auto kept = *store.addImage(encoded(QSize(1, 1), Qt::red), "image/png");
    const auto keptByDeleted = *store.addImage(encoded(QSize(1, 1), Qt::red), "image/png");
    const auto dropped = *store.addImage(encoded(QSize(1, 1), Qt::red), "image/png");
    // Decoded before the eviction so that the later lookup proves the cached picture goes away
    // together with its record.
    store.image(dropped);

    store.retain({imageElement(kept), imageElement(keptByDeleted, true)});
    EXPECT_TRUE(store.files().contains(kept));
    EXPECT_TRUE(store.files().contains(keptByDeleted));
    EXPECT_FALSE(store.files().contains(dropped));
    EXPECT_FALSE(store.image(dropped));

    store.retain({});
    EXPECT_TRUE(store.files().isEmpty());

    store.addImage(encoded(QSize(1, 1), Qt::red), "image/png");
    QSignalSpy spy(&store, &ImageStore::filesChanged);
    store.clear();
    EXPECT_TRUE(store.files().isEmpty());
    EXPECT_EQ(spy.count(), 1);
}

// Whatever takes a record out of `files` keeps it aside for the history to
// bring back, while `files` itself holds exactly the drawing's images.
struct EvictionCase {
    const char* name;
    // Must take the test's record out of the store by whichever route the case is about.
    std::function<void(ImageStore&)> evict;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of EvictionCase.
// Failures then show the case's name instead of raw bytes.
void PrintTo(const EvictionCase& c, std::ostream* os) { *os << c.name; }

class ImageStoreEvictionTest : public ImageStoreTest, public ::testing::WithParamInterface<EvictionCase> {};

TEST_P(ImageStoreEvictionTest, EvictedRecordsComeBackOnlyWhenAsked)
{
    const QString id = *store.addImage(encoded(QSize(2, 2), Qt::red), "image/png");
    // Copied before the eviction, to compare with what comes back.
    const BinaryFileData record = store.files().value(id);

    GetParam().evict(store);
    ASSERT_FALSE(store.files().contains(id));
    // Not always empty: after replaceAll it holds the OTHER record, which the restore must leave
    // in place.
    const FileMap afterEviction = store.files();

    QSignalSpy spy(&store, &ImageStore::filesChanged);
    // Ids that were never stored are ignored, and with nothing brought back there is no signal.
    // Mixed with a known id, as in the next call, they don't stop that one from returning.
    store.restoreEvicted({"unknown"});
    EXPECT_EQ(spy.count(), 0);
    store.restoreEvicted({id, "unknown"});
    EXPECT_EQ(spy.count(), 1);
    FileMap expected = afterEviction;
    expected.insert(id, record);
    EXPECT_EQ(store.files(), expected);
    // The restored record must also decode again, not merely be listed.
    EXPECT_EQ(store.image(id)->pixelColor(0, 0), QColor(Qt::red));
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Evictions, ImageStoreEvictionTest,
    ::testing::Values(EvictionCase{"retain", [](ImageStore& s) { s.retain({}); }},
                      EvictionCase{"clear", [](ImageStore& s) { s.clear(); }},
                      EvictionCase{"replaceAll",
                                   [](ImageStore& s) {
                                       // The data URL is no picture, which does not matter here:
                                       // replaceAll takes records as they are, and decoding waits
                                       // until image() asks.
                                       s.replaceAll({{"OTHER", BinaryFileData{"OTHER", "image/png", "x", 1}}});
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageStoreTest, RestoringNeverReplacesAStoredRecord)
{
    FileMap first{{"F", BinaryFileData{"F", "image/png", "first", 1}}};
    FileMap second{{"F", BinaryFileData{"F", "image/png", "second", 2}}};
    store.replaceAll(first);
    // Pushes the first version of F aside while another F takes its place. Asking for F must then
    // leave the current record alone, as the id is already in use.
    store.replaceAll(second);
    store.restoreEvicted({"F"});
    EXPECT_EQ(store.files(), second);

    QSignalSpy spy(&store, &ImageStore::filesChanged);
    // addMissing follows the same rule for records passed in by the caller: a known id is skipped
    // silently even if its content differs, and only G, which is new, is added and signaled.
    store.addMissing(first);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(store.files(), second);
    store.addMissing({{"G", BinaryFileData{"G", "image/png", "g", 3}}});
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(store.files().keys(), (QStringList{"F", "G"}));
}

TEST(ImageStoreMimeTypes, MapExtensionsInAnyCase)
{
    // The unmapped tiff and the empty extension both fall back to the generic type, which does not
    // prevent decoding, as the next test shows.
    const std::pair<const char*, const char*> cases[] = {
        {"png", "image/png"},   {"JPG", "image/jpeg"},   {"jpeg", "image/jpeg"},
        {"Gif", "image/gif"},   {"webp", "image/webp"},  {"svg", "image/svg+xml"},
        {"bmp", "image/bmp"},   {"heic", "image/heic"},  {"tiff", "application/octet-stream"},
        {"", "application/octet-stream"},
    };
    for (const auto& [extension, mime] : cases)
        EXPECT_EQ(ImageStore::mimeType(extension), mime) << extension;
}

TEST(ImageStoreDecoding, AcceptsTypesWithoutAMimeMappingAndRefusesHugeImages)
{
    test::FakeClock clock;
    ImageStore store(clock);
    const QByteArray tiff = encoded(QSize(2, 2), Qt::red, "TIFF");
    ASSERT_FALSE(tiff.isEmpty()) << "TIFF plugin missing";
    // The type is application/octet-stream here, so the picture can be recognized only by its
    // bytes.
    const auto id = store.addImage(tiff, ImageStore::mimeType("tiff"));
    ASSERT_TRUE(id);
    EXPECT_TRUE(store.image(id));

    // A tiny file that claims 40000 x 40000 pixels is beyond the decoder's
    // allocation limit: it counts as undecodable rather than taking 6 GB.
    QImage header(1, 1, QImage::Format_Mono);
    // Written by Qt as a valid 1 x 1 bitmap, so that just the size fields need patching.
    QByteArray bmp;
    {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        header.save(&buffer, "BMP");
    }
    // A BMP header stores width at byte 18 and height at byte 22, four bytes each with the lowest
    // first. The bytes of side are copied as they lie in memory, which matches on little-endian
    // machines. Each call patches a fresh copy.
    const auto withSide = [&](qint32 side) {
        QByteArray copy = bmp;
        copy.replace(18, 4, reinterpret_cast<const char*>(&side), 4);
        copy.replace(22, 4, reinterpret_cast<const char*>(&side), 4);
        return copy;
    };
    // The control case: the patched header is accepted at 400 although the file has pixel data for
    // one pixel only, so the refusal at 40000 comes from the size and not from the patching.
    EXPECT_TRUE(ImageDecoder::decode(withSide(400), "image/bmp"));
    EXPECT_FALSE(ImageDecoder::decode(withSide(40000), "image/bmp"));
}

// Embedded files come from anyone: only the picker's picture formats decode,
// and an SVG only as declared and when it refers to nothing outside itself.
TEST(ImageStoreDecoding, DecodesOnlyAdmittedFormatsAndSelfContainedSVG)
{
    test::TempFolder folder;
    const QByteArray png = encoded(QSize(4, 4), Qt::green);
    // The file really exists and is a valid picture, so the SVG cases that point to it can't fail
    // merely because nothing is there.
    folder.write("secret.png", png);
    const QString secretUrl = QUrl::fromLocalFile(folder.filePath("secret.png")).toString();
    const auto svg = [](const QByteArray& body) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"4\" height=\"4\">"
            + body + "</svg>";
    };
    const QByteArray dataImage = "data:image/png;base64," + png.toBase64();
    const QByteArray icon = encoded(QSize(4, 4), Qt::blue, "ICO");
    // Shows that Qt can handle ICO here, so its refusal below comes from the store's choice of
    // formats and not from a missing plugin.
    ASSERT_FALSE(icon.isEmpty()) << "ICO plugin missing";

    struct Case {
        const char* name;
        QByteArray bytes;
        const char* mimeType;
        bool decodes;
    };
    // Raster pictures go by their bytes, so a PNG passes under another type, while an SVG needs
    // the matching type. References to a fragment such as #g or to an embedded data URL stay
    // inside the document and are allowed; a path, a file URL, a style url() or an external entity
    // makes the whole SVG undecodable.
    const Case cases[] = {
        {"PNG", png, "image/png", true},
        {"PNG under another type", png, "application/octet-stream", true},
        {"ICO declared as PNG", icon, "image/png", false},
        {"self-contained SVG",
         svg("<defs><linearGradient id=\"g\"/></defs><rect width=\"4\" height=\"4\" fill=\"url(#g)\"/>"
             "<image width=\"4\" height=\"4\" xlink:href=\"" + dataImage + "\"/>"),
         "image/svg+xml", true},
        {"SVG not declared as SVG", svg("<rect width=\"4\" height=\"4\"/>"), "image/png", false},
        {"SVG drawing a local file", svg("<image width=\"4\" height=\"4\" xlink:href=\"" + folder.filePath("secret.png").toUtf8() + "\"/>"),
         "image/svg+xml", false},
        {"SVG drawing a file URL", svg("<image width=\"4\" height=\"4\" href=\"" + secretUrl.toUtf8() + "\"/>"), "image/svg+xml", false},
        {"SVG with an outside style", svg("<rect width=\"4\" height=\"4\" style=\"fill:url(" + secretUrl.toUtf8() + ")\"/>"),
         "image/svg+xml", false},
        {"SVG with an external entity",
         "<!DOCTYPE svg [<!ENTITY e SYSTEM \"" + secretUrl.toUtf8() + "\">]>" + svg("<text>&e;</text>"), "image/svg+xml", false},
        {"SVG that is not XML", "<svg><rect", "image/svg+xml", false},
    };
    for (const Case& c : cases) {
        // A new store for each case keeps records and cached pictures of the previous one out of
        // the result.
        ImageStore store;
        store.replaceAll({{"F", BinaryFileData{"F", c.mimeType, ImageStore::makeDataURL(c.bytes, c.mimeType), 0}}});
        // Bytes can arrive in two ways, through a loaded map that is decoded on request and
        // through addImage, which decodes before storing. Both must reach the same verdict, or a
        // picture could be added and then not shown.
        EXPECT_EQ(store.image(QString("F")).has_value(), c.decodes) << c.name;
        EXPECT_EQ(store.addImage(c.bytes, c.mimeType).has_value(), c.decodes) << c.name;
    }
}

} // namespace
} // namespace korvel
