/*
 * Exports a scene and its editor state to JSON and reads such bytes back, checking the keys
 * written, the values kept and the input refused. Export gives no bytes when a number cannot be
 * written, and import gives no document when the input is malformed or incomplete. The fixture's
 * scene and state start out empty of elements and images, and each test fills in what it needs
 * before exporting.
 */
#include "ElementFactory.h"
#include "TempSettings.h"

#include "document/ImageStore.h"
#include "document/Scene.h"
#include "editor/AppState.h"
#include "editor/JSONExporter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <gtest/gtest.h>

namespace korvel {
namespace {

class JSONExporterTest : public ::testing::Test {
protected:
    // Uses EXPECT because ASSERT returns without a value and cannot stand in a function that
    // returns one. A failed export falls back to empty bytes, which parse to an empty object, so
    // the caller's checks fail instead of the test crashing.
    QJsonObject exportedRoot()
    {
        const std::optional<QByteArray> bytes = JSONExporter::exportDocument(scene, appState);
        EXPECT_TRUE(bytes.has_value());
        return QJsonDocument::fromJson(bytes.value_or(QByteArray())).object();
    }

    static BinaryFileData file(const QString& id)
    {
        return BinaryFileData{id, "image/png", "data:image/png;base64,iVBORw0KGgo=", 1700000000123.0};
    }

    test::TempSettings settings;
    Scene scene;
    AppState appState{settings.preferences()};
};

// With the grid off, gridSize is left out instead of being written as zero or null, and without
// images there is no files key. QJsonObject returns its keys sorted, so the list is alphabetical.
TEST_F(JSONExporterTest, EmptyDrawingWithoutGridOrImages)
{
    appState.setGridEnabled(false);
    const QJsonObject root = exportedRoot();
    EXPECT_EQ(root.keys(), (QStringList{"appState", "elements", "source", "type", "version"}));
    EXPECT_EQ(root["appState"].toObject(), (QJsonObject{{"viewBackgroundColor", "#ffffff"}}));
    EXPECT_EQ(root["elements"].toArray(), QJsonArray{});
    EXPECT_EQ(root["source"], "Korvel");
    EXPECT_EQ(root["type"], "korvel");
    EXPECT_EQ(root["version"], 2);
}

// F2 is written although no element shows it: export takes the whole store and does not prune. The
// canvas colour set here does not reach the file, which still says #ffffff.
TEST_F(JSONExporterTest, GridAndEveryStoredFileAreWritten)
{
    appState.setCanvasBackground("#1e1e1e");
    appState.images().setFiles({{"F1", file("F1")}, {"F2", file("F2")}});
    KorvelElement image = test::element("I");
    image.type = ElementType::image;
    image.fileId = "F1";
    scene.addElement(image);

    const QJsonObject root = exportedRoot();
    EXPECT_EQ(root["appState"].toObject(), (QJsonObject{{"gridSize", 20}, {"viewBackgroundColor", "#ffffff"}}));
    const QJsonObject files = root["files"].toObject();
    EXPECT_EQ(files.keys(), (QStringList{"F1", "F2"}));
    EXPECT_EQ(files["F2"].toObject()["mimeType"], "image/png");
    EXPECT_EQ(files["F2"].toObject()["created"].toDouble(), 1700000000123.0);
}

// JSON has no form for NaN, so a single such coordinate makes the whole export give nothing.
TEST_F(JSONExporterTest, NonFiniteNumberExportsNothing)
{
    KorvelElement broken = test::element("A");
    broken.x = std::nan("");
    scene.addElement(broken);
    EXPECT_FALSE(JSONExporter::exportDocument(scene, appState).has_value());
}

TEST_F(JSONExporterTest, ImportGivesBackWhatWasExported)
{
    KorvelElement deleted = test::element("B", 3);
    deleted.isDeleted = true;
    // The largest signed 64-bit integer. A double would round it up to 9223372036854775808, so it
    // survives only if it is written and read as an integer.
    deleted.seed = 9223372036854775807;
    scene.setElements({test::element("A", 1.5), deleted});
    appState.images().setFiles({{"F1", file("F1")}});

    const std::optional<QByteArray> bytes = JSONExporter::exportDocument(scene, appState);
    ASSERT_TRUE(bytes.has_value());
    const std::optional<JSONExporter::ImportedDocument> imported = JSONExporter::importFile(*bytes);
    ASSERT_TRUE(imported.has_value());
    EXPECT_EQ(imported->elements, scene.elements());
    EXPECT_EQ(imported->files, appState.images().files());
    EXPECT_EQ(imported->appState.viewBackgroundColor, "#ffffff");
    EXPECT_EQ(imported->appState.gridSize, 20);
}

// Import checks neither the type nor the version, so "other" and 99 are accepted. An absent files
// key gives an empty map and an absent gridSize stays unset. The second bad input is valid JSON
// with the right type, refused because it has no appState.
TEST(JSONExporter, ImportWithoutFilesGivesAnEmptyMapAndBadBytesGiveNothing)
{
    const QByteArray plain = R"({"type":"other","version":99,"source":"x","elements":[],
                                 "appState":{"viewBackgroundColor":"#123456"}})";
    const auto imported = JSONExporter::importFile(plain);
    ASSERT_TRUE(imported.has_value());
    EXPECT_TRUE(imported->files.isEmpty());
    EXPECT_TRUE(imported->elements.isEmpty());
    EXPECT_EQ(imported->appState.viewBackgroundColor, "#123456");
    EXPECT_FALSE(imported->appState.gridSize.has_value());

    for (const QByteArray& bad : {QByteArray("not json"), QByteArray(R"({"type":"korvel","version":2,
                                  "source":"Korvel","elements":[]})")})
        EXPECT_FALSE(JSONExporter::importFile(bad).has_value());
}

} // namespace
} // namespace korvel
