/*
 * Drives a DocumentStore against a temporary folder and a clock moved by hand, so times and files
 * come out predictable. Tests save the fixture's scene under a name taken from appState, then
 * check the result in the store's lists, in the bytes on disk, and in a second store opened on the
 * same folder. That second store stands both for a restart and for another window. Failure tests
 * block or limit writes, and the parameterised suite plants a damaged index before a store is
 * opened on it.
 */
#include "EditorWindow.h"
#include "ElementFactory.h"
#include "ElementPrinting.h"
#include "FileSizeLimit.h"
#include "TempFolder.h"

#include "editor/DocumentStore.h"
#include "editor/JSONExporter.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrl>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace korvel {
namespace {

using test::element;

QStringList idsOf(const QList<DocumentMeta>& entries)
{
    QStringList ids;
    for (const DocumentMeta& entry : entries)
        ids.append(entry.id);
    return ids;
}

QStringList namesOf(const QList<DocumentMeta>& entries)
{
    QStringList names;
    for (const DocumentMeta& entry : entries)
        names.append(entry.name);
    return names;
}

// Both paths are relative to the temporary folder. Its read, write and exists helpers take them as
// they are, while Qt and the store need folder.filePath() around them.
const QString kLibrary = QStringLiteral("Korvel/Documents");
const QString kIndex = QStringLiteral("Korvel/Documents/index.json");

class DocumentStoreTest : public ::testing::Test, protected test::EditorWindow {
protected:
    DocumentStoreTest()
    {
        // The store member is already open when this body runs, because default member
        // initialisers come first. Saves start from this time, so the first saveNew() stamps
        // 1'700'000'001.
        clock.set(1'700'000'000);
        scene.setElements({element("A")});
    }

    // Gives an independent store on the same folder and clock. What it lists at first was read
    // from disk, which is how tests tell a written change from one held in memory.
    std::unique_ptr<DocumentStore> openStore()
    {
        return std::make_unique<DocumentStore>(folder.filePath(kLibrary), clock);
    }
    // Saves a new drawing named `name` a second after the previous save.
    QString saveNew(const QString& name)
    {
        // Moving on before the save gives successive drawings different times, which the
        // newest-first lists sort by.
        clock.advance(1);
        appState.setCustomDocumentName(name);
        // The result is dereferenced unchecked, so call this only where the save is expected to
        // give an id.
        return *store->save(scene, appState, std::nullopt);
    }
    QString drawingFile(const QString& id) const { return kLibrary + "/" + id + ".korvel"; }

    // Must stay declared before the store: openStore() uses the folder while members are being
    // initialised, and the store is then destroyed before the folder.
    test::TempFolder folder;
    std::unique_ptr<DocumentStore> store = openStore();
};

TEST_F(DocumentStoreTest, CreatesTheFolderWhenItOnlyReadsTheIndex)
{
    // The fixture has opened a store but saved nothing. Opening makes the folder, and the index
    // appears with the first write.
    EXPECT_TRUE(QFileInfo(folder.filePath(kLibrary)).isDir());
    EXPECT_TRUE(store->documents().isEmpty());
    EXPECT_FALSE(folder.exists(kIndex));
}

TEST_F(DocumentStoreTest, NewEntriesTakeThePaletteColoursInTurn)
{
    QStringList colors;
    QStringList ids;
    for (int i = 0; i < 7; ++i)
        ids.append(saveNew(QString::number(i)));
    for (const DocumentMeta& entry : store->documents())
        colors.append(entry.colorHex);
    // There are six colours, so the seventh entry wraps round to the first.
    EXPECT_EQ(colors, (QStringList{"#f59e0b", "#8b5cf6", "#22c55e", "#ef4444", "#3b82f6", "#ec4899", "#f59e0b"}));

    // After deletions the colour follows the number of entries left.
    store->deleteForever(ids[0]);
    store->deleteForever(ids[3]);
    saveNew("after");
    // Seven entries less two leaves five, so the new one takes the sixth colour. A running count
    // of saves would have wrapped to the second, #8b5cf6.
    EXPECT_EQ(store->documents().last().colorHex, "#ec4899");
}

TEST_F(DocumentStoreTest, SavingIntoAnEntryUpdatesItsNameTimeAndFile)
{
    const QString id = saveNew("First");
    const DocumentMeta created = store->documents().first();
    // The fixture starts at 1'700'000'000 and saveNew() adds one second before saving.
    EXPECT_EQ(created.createdAt, 1'700'000'001.0);
    EXPECT_EQ(created.modifiedAt, created.createdAt);
    EXPECT_FALSE(created.isFavorite);
    EXPECT_FALSE(created.isTrashed);
    EXPECT_EQ(store->drawingURL(id), QUrl::fromLocalFile(folder.filePath(drawingFile(id))));

    scene.setElements({element("A"), element("B", 30)});
    appState.setCustomDocumentName("Renamed");
    clock.advance(60);
    // Attached after the first save, so it counts signals from the update alone.
    QSignalSpy spy(store.get(), &DocumentStore::documentsChanged);
    EXPECT_EQ(store->save(scene, appState, id), id);

    ASSERT_EQ(store->documents().size(), 1);
    const DocumentMeta updated = store->documents().first();
    EXPECT_EQ(updated.name, "Renamed");
    // The 60 seconds show up in the modification time, while creation time and colour stay as they
    // were when the entry was made.
    EXPECT_EQ(updated.modifiedAt, created.modifiedAt + 60);
    EXPECT_EQ(updated.createdAt, created.createdAt);
    EXPECT_EQ(updated.colorHex, created.colorHex);
    EXPECT_GE(spy.count(), 1);
    // The file is read back through the importer, which shows that the second element reached the
    // disk and not just the index entry.
    const auto document = JSONExporter::importFile(folder.read(drawingFile(id)));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->elements, scene.elements());
}

TEST_F(DocumentStoreTest, AnIdNoLongerInTheIndexGetsANewEntry)
{
    const QString id = saveNew("Gone");
    store->deleteForever(id);
    EXPECT_FALSE(folder.exists(drawingFile(id)));

    // The id is stale, since its entry and file are both gone. The save must not revive it, but
    // make a fresh id and list that one alone.
    const auto newId = store->save(scene, appState, id);
    ASSERT_TRUE(newId);
    EXPECT_NE(*newId, id);
    EXPECT_EQ(idsOf(store->documents()), QStringList{*newId});
}

TEST_F(DocumentStoreTest, ADrawingThatCannotBeWrittenOutLeavesTheLibraryAlone)
{
    const QString id = saveNew("Kept");
    const QByteArray index = folder.read(kIndex);
    KorvelElement broken = element("B");
    // JSON has no way to write NaN, so the export fails before any file is touched.
    broken.width = std::nan("");
    scene.setElements({broken});

    EXPECT_FALSE(store->save(scene, appState, std::nullopt));
    // An existing entry gives no id here either, unlike a failed disk write, where the save still
    // returns the id it was given.
    EXPECT_FALSE(store->save(scene, appState, id));
    EXPECT_EQ(folder.read(kIndex), index);
    // The listing shows that the refused new drawing left no stray file behind.
    EXPECT_EQ(folder.entries(kLibrary), (QStringList{id + ".korvel", "index.json"}));
}

TEST_F(DocumentStoreTest, AFailedDocumentWriteKeepsTheIndexAndTheLink)
{
    const QString id = saveNew("Kept");
    const QList<DocumentMeta> before = store->documents();
    const QByteArray index = folder.read(kIndex);
    // A folder where the file should be: the write cannot replace it.
    QFile::remove(folder.filePath(drawingFile(id)));
    QDir().mkpath(folder.filePath(drawingFile(id)));

    // Time and name both change, so an index entry updated despite the failed write would differ
    // from the one kept in before.
    clock.advance(10);
    appState.setCustomDocumentName("Other name");
    // The id comes back although the write failed: the entry still exists, so the window stays
    // linked to it and can save again.
    EXPECT_EQ(store->save(scene, appState, id), id);
    EXPECT_EQ(store->documents(), before);
    EXPECT_EQ(folder.read(kIndex), index);
}

TEST_F(DocumentStoreTest, AFailedWriteOfANewDrawingGivesNoId)
{
    // The library folder's place is taken by a file, so nothing can be written.
    folder.write("Blocked", "not a folder");
    // The parent of this path is a plain file, so the library folder cannot be created under it.
    DocumentStore blocked(folder.filePath("Blocked/Documents"), clock);
    QSignalSpy spy(&blocked, &DocumentStore::documentsChanged);
    FileResult result;
    // The empty return says there is no drawing to link to, and the FileResult carries the reason
    // for the failure.
    EXPECT_FALSE(blocked.save(scene, appState, std::nullopt, &result));
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.reason().isEmpty());
    // A link to an entry that is not there gives no id either: there is no
    // drawing under it to link to.
    const QString link = "0F3C8D2A-1B4E-4C5D-9E6F-7A8B9C0D1E2F";
    EXPECT_FALSE(blocked.save(scene, appState, link));
    EXPECT_TRUE(blocked.documents().isEmpty());
    EXPECT_EQ(spy.count(), 0);
}

// A change whose index write failed is not lost when the next change reads
// the index again: it is made again over it and written with it.
TEST_F(DocumentStoreTest, AChangeWhoseIndexWriteFailedIsWrittenWithTheNext)
{
    const QString first = saveNew("first");
    // Ten more entries make the index longer than one drawing's file, which the size limit below
    // depends on.
    for (int i = 0; i < 10; ++i)
        saveNew("filler");
    const qsizetype indexSize = folder.read(kIndex).size();
    ASSERT_LT(folder.read(drawingFile(first)).size(), indexSize) << "the drawing must fit where the index cannot";

    FileResult result;
    std::optional<QString> added;
    {
        // Room for the drawing's file, but not for the longer index.
        const test::FileSizeLimit limit{rlim_t(indexSize)};
        // The limit equals the present index size. The small drawing file fits, but an index with
        // one more entry is longer and cannot be written. The limit ends with this block, so later
        // writes succeed.
        clock.advance(1);
        appState.setCustomDocumentName("added");
        added = store->save(scene, appState, std::nullopt, &result);
    }
    // The result reports the failed index write, yet an id is returned because the drawing's own
    // file was written.
    EXPECT_FALSE(result.ok());
    ASSERT_TRUE(added);
    EXPECT_TRUE(folder.exists(drawingFile(*added)));
    EXPECT_TRUE(namesOf(store->documents()).contains("added"));
    // A fresh store sees only the disk, where the entry is still missing, while the open store
    // already lists it.
    EXPECT_FALSE(namesOf(openStore()->documents()).contains("added"));

    // A change to another entry triggers the next index write, and that write must carry the
    // pending entry as well.
    EXPECT_TRUE(store->toggleFavorite(first).ok());
    EXPECT_TRUE(namesOf(store->documents()).contains("added"));
    const auto reopened = openStore();
    EXPECT_TRUE(namesOf(reopened->documents()).contains("added"));
    EXPECT_TRUE(reopened->favorites().contains(store->documents().first()));
}

TEST_F(DocumentStoreTest, ListsAreSortedNewestFirstWithTiesInIndexOrder)
{
    QStringList ids;
    for (int i = 0; i < 12; ++i) {
        ids.append(saveNew(QString::number(i)));
        // Drawings 4 and 5 are saved at the same moment.
        if (i == 4)
            clock.advance(-1);
    }
    // Stepping back a second cancels the advance in the next saveNew(), so 4 and 5 share a time
    // and keep index order, 4 first. The list stops at ten, which drops 0 and 1.
    EXPECT_EQ(namesOf(store->recents()), (QStringList{"11", "10", "9", "8", "7", "6", "4", "5", "3", "2"}));
    EXPECT_EQ(store->allDrawings().size(), 12);
    EXPECT_EQ(store->allDrawings().last().name, "0");

    store->trash(ids[1]);
    store->trash(ids[7]);
    EXPECT_EQ(namesOf(store->trashed()), (QStringList{"7", "1"}));
    // Twelve drawings less the two trashed ones.
    EXPECT_EQ(store->allDrawings().size(), 10);
    EXPECT_FALSE(namesOf(store->recents()).contains("7"));
}

TEST_F(DocumentStoreTest, FavouritesTrashAndRestore)
{
    const QString a = saveNew("a");
    const QString b = saveNew("b");
    const QString c = saveNew("c");
    store->toggleFavorite(a);
    store->toggleFavorite(c);
    store->toggleFavorite(b);
    store->toggleFavorite(b);
    // The double toggle leaves b unmarked. The order follows the save times, not the order of
    // marking, so c comes before a.
    EXPECT_EQ(namesOf(store->favorites()), (QStringList{"c", "a"}));

    store->trash(c);
    EXPECT_EQ(namesOf(store->favorites()), QStringList{"a"});
    EXPECT_EQ(namesOf(store->trashed()), QStringList{"c"});
    EXPECT_FALSE(namesOf(store->recents()).contains("c"));
    EXPECT_FALSE(namesOf(store->allDrawings()).contains("c"));

    // Saving into a trashed entry leaves it in the trash.
    store->save(scene, appState, c);
    EXPECT_EQ(namesOf(store->trashed()), QStringList{"c"});

    store->restore(c);
    // c returns as a favourite without being marked again, so trashing hides an entry from the
    // favourites but keeps its flag.
    EXPECT_EQ(namesOf(store->favorites()), (QStringList{"c", "a"}));
    EXPECT_TRUE(store->trashed().isEmpty());

    // The flags are on disk: a new store reads them back.
    const auto reopened = openStore();
    EXPECT_EQ(reopened->documents(), store->documents());
}

TEST_F(DocumentStoreTest, FlagChangesAlwaysNotifyAndKeepTheModificationTime)
{
    const QString id = saveNew("a");
    const double modified = store->documents().first().modifiedAt;
    QSignalSpy spy(store.get(), &DocumentStore::documentsChanged);
    store->trash(id);
    // The second call changes no flag but must still send the signal, hence a count of two.
    store->trash(id);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(store->documents().first().modifiedAt, modified);
}

TEST_F(DocumentStoreTest, UnknownIdsWriteNothingExceptDeleteForever)
{
    const QString unknown = "0F3C8D2A-1B4E-4C5D-9E6F-7A8B9C0D1E2F";
    store->toggleFavorite(unknown);
    store->trash(unknown);
    store->restore(unknown);
    EXPECT_FALSE(folder.exists(kIndex));

    store->deleteForever(unknown);
    // Deleting writes the index even when no entry matched, which creates the file. This text is
    // Qt's indented form of an empty array, without its final newline.
    EXPECT_EQ(folder.read(kIndex).trimmed(), "[\n]");
}

TEST_F(DocumentStoreTest, DeleteForeverRemovesTheEntryAndItsFileEvenOutOfTheTrash)
{
    const QString a = saveNew("a");
    const QString b = saveNew("b");
    // The entry was never trashed first; deletion does not require it.
    store->deleteForever(a);
    EXPECT_EQ(idsOf(store->documents()), QStringList{b});
    EXPECT_EQ(folder.entries(kLibrary), (QStringList{b + ".korvel", "index.json"}));
    EXPECT_EQ(idsOf(openStore()->documents()), QStringList{b});
}

TEST_F(DocumentStoreTest, TheIndexIsAnArrayOfEntriesWithEveryKey)
{
    // The slash is harmless in a name because files are named after the id. The name is kept in
    // the index unchanged.
    saveNew("Plan / draft");
    const QJsonDocument index = QJsonDocument::fromJson(folder.read(kIndex));
    ASSERT_TRUE(index.isArray());
    ASSERT_EQ(index.array().size(), 1);
    const QJsonObject entry = index.array().first().toObject();
    // QJsonObject returns its keys sorted, so this list is alphabetical whatever order they were
    // written in.
    EXPECT_EQ(entry.keys(), (QStringList{"colorHex", "createdAt", "id", "isFavorite", "isTrashed", "modifiedAt", "name"}));
    EXPECT_EQ(entry.value("name").toString(), "Plan / draft");
    EXPECT_EQ(entry.value("createdAt").toDouble(), 1'700'000'001.0);
}

// Two windows each hold a store on the same folder; neither may lose the
// other's changes.
TEST_F(DocumentStoreTest, StoresOnTheSameFolderKeepEachOthersChanges)
{
    // Opened while the library is still empty, so this store can learn of "mine" only by reading
    // the index again.
    const auto other = openStore();
    const QString mine = saveNew("mine");
    clock.advance(1);
    appState.setCustomDocumentName("theirs");
    const QString theirs = *other->save(scene, appState, std::nullopt);
    EXPECT_EQ(other->documents().first().colorHex, "#f59e0b");
    // The second colour shows that the other store counted the first window's entry before
    // choosing.
    EXPECT_EQ(other->documents().last().colorHex, "#8b5cf6");

    store->toggleFavorite(theirs);
    other->trash(mine);
    clock.advance(1);
    appState.setCustomDocumentName("mine again");
    // This store last saw the entry outside the trash. Saving must change the name but keep the
    // trashed flag that the other store wrote meanwhile.
    store->save(scene, appState, mine);

    const auto reopened = openStore();
    ASSERT_EQ(reopened->documents().size(), 2);
    EXPECT_EQ(reopened->documents()[0].name, "mine again");
    EXPECT_TRUE(reopened->documents()[0].isTrashed);
    EXPECT_TRUE(reopened->documents()[1].isFavorite);
}

// A damaged index loses only what is damaged, and the old file is kept aside
// before the library writes over it.
struct DamageCase {
    const char* name;
    QByteArray index;
    // Names that should survive, in index order.
    QStringList readable;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// The last argument replaces the colour key, so a case can leave it out or make it null while the
// rest of the entry stays valid.
QByteArray entryJson(const char* id, const char* name, const char* extra = "\"colorHex\": \"#22c55e\"")
{
    return QByteArray("{\"id\": \"") + id + "\", \"name\": \"" + name
        + "\", \"createdAt\": 1.5, \"modifiedAt\": 2, \"isFavorite\": false, \"isTrashed\": false, " + extra + "}";
}

const QByteArray kGood1 = entryJson("11111111-1111-4111-8111-111111111111", "one");
const QByteArray kGood2 = entryJson("22222222-2222-4222-8222-222222222222", "two");

class DocumentStoreDamageTest : public DocumentStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DocumentStoreDamageTest, ReadsWhatItCanAndKeepsTheOldIndexAside)
{
    const DamageCase& c = GetParam();
    folder.write(kIndex, c.index);
    // The fixture's store was opened before the damaged index was written, so a new one has to
    // read it.
    store = openStore();
    EXPECT_EQ(namesOf(store->documents()), c.readable);

    saveNew("new");
    QStringList expected = c.readable;
    expected.append("new");
    EXPECT_EQ(namesOf(openStore()->documents()), expected);
    // The copy must match the damaged bytes exactly, including the entries that could not be read.
    EXPECT_EQ(folder.read(kLibrary + "/index.damaged.json"), c.index);

    // Only the damaged file is kept: the next writes keep no further copies.
    saveNew("newer");
    EXPECT_FALSE(folder.exists(kLibrary + "/index.damaged-2.json"));
}

// A bad entry is dropped alone and its good neighbours stay. Text that does not parse, or is no
// array, gives nothing: the torn case loses even its complete first entry. Ids become file names,
// so a path or a braced UUID is refused. Test names use the index because GoogleTest does not
// allow spaces in them.
INSTANTIATE_TEST_SUITE_P(
    Damage, DocumentStoreDamageTest,
    ::testing::Values(
        DamageCase{"entry without colour",
                   "[" + kGood1 + ", " + entryJson("33333333-3333-4333-8333-333333333333", "x", "\"c\": 1") + ", "
                       + kGood2 + "]",
                   {"one", "two"}},
        DamageCase{"entry with a null key",
                   "[" + kGood1 + ", " + entryJson("33333333-3333-4333-8333-333333333333", "x", "\"colorHex\": null")
                       + "]",
                   {"one"}},
        DamageCase{"id that is a path", "[" + entryJson("../../escape", "x") + ", " + kGood2 + "]", {"two"}},
        DamageCase{"braced id", "[" + entryJson("{11111111-1111-4111-8111-111111111111}", "x") + "]", {}},
        DamageCase{"entry of the wrong kind", "[" + kGood1 + ", 7]", {"one"}},
        DamageCase{"torn file", "[" + kGood1 + ", " + kGood2.left(30), {}},
        DamageCase{"not an array", "{\"id\": 1}", {}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(DocumentStoreTest, AWholeIndexIsNotCopiedAside)
{
    folder.write(kIndex, "[" + kGood1 + "]");
    store = openStore();
    saveNew("new");
    EXPECT_EQ(folder.entries(kLibrary).filter("index"), QStringList{"index.json"});
}

TEST_F(DocumentStoreTest, AnIndexTornWhileOpenKeepsTheEntriesInMemory)
{
    const QString a = saveNew("a");
    folder.write(kIndex, "[{\"id\": ");
    // The index on disk is unreadable at this point, so the save builds on the entries in memory.
    // A newly opened store would have had none to fall back on.
    saveNew("b");
    EXPECT_EQ(namesOf(openStore()->documents()), (QStringList{"a", "b"}));
    EXPECT_EQ(folder.read(kLibrary + "/index.damaged.json"), "[{\"id\": ");
    EXPECT_TRUE(folder.exists(drawingFile(a)));
}

} // namespace
} // namespace korvel
