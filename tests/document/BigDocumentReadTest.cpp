/*
 * Reads documents of several thousand elements and checks that they come back complete and in
 * order, or not at all. variedElements builds the drawing, elementTexts turns it into one JSON
 * text per element, and documentOf joins such texts into a document. The failure and nesting tests
 * replace a single text before joining, so one element differs from a document that reads well.
 */
#include "document/DocumentReader.h"
#include "document/DocumentWriter.h"
#include "ElementPrinting.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// Enough elements that the reader, past the first thousand, splits them
// across threads.
constexpr int kElements = 5000;

// A varied drawing whose texts hold brackets, quotes and escapes, which must
// not be taken for the ends of elements.
QList<KorvelElement> variedElements()
{
    QList<KorvelElement> elements;
    // The kinds repeat every 4 elements and the custom data every 7, so each kind occurs both with
    // and without custom data.
    for (int i = 0; i < kElements; ++i) {
        KorvelElement e;
        switch (i % 4) {
        case 0: e = KorvelElement::newRectangle(QPointF(i, -i), QSizeF(10, 20)); break;
        case 1: e = KorvelElement::newText(QPointF(i, 0), QStringLiteral("}]\"{[\\ %1 \u00e9\n").arg(i)); break;
        case 2: e = KorvelElement::newArrow(QPointF(0, i), QPointF(i * 0.5, 3)); break;
        default: e = KorvelElement::newLine({QPointF(0, 0), QPointF(i, 1), QPointF(2, i)}); break;
        }
        // A different seed for each element makes two swapped elements show up in the comparison.
        e.seed = i + 1;
        if (i % 7 == 0) {
            AnyCodableDictionary custom;
            custom.insert("n", AnyCodableValue::array({AnyCodableValue::integer(i), AnyCodableValue::string("]}")}));
            e.customData = custom;
        }
        elements.append(e);
    }
    return elements;
}

// Each element's own text, so that single ones can be spoiled.
QList<QByteArray> elementTexts(const QList<KorvelElement>& elements)
{
    QList<QByteArray> texts;
    for (const KorvelElement& e : elements) {
        // A list of one element is written compactly, so its first and last bytes are the list's
        // brackets, and cutting them off leaves the bare element.
        const QByteArray list = *DocumentWriter::writeElements({e}, JsonTextWriter::Layout::compact);
        texts.append(list.mid(1, list.size() - 2));
    }
    return texts;
}

// The blanks, line breaks and tab around the elements are valid JSON that the writer's compact
// layout does not produce, so finding where elements begin and end must cope with them.
QByteArray documentOf(const QList<QByteArray>& elementTexts)
{
    return R"({"type":"korvel","version":2,"source":"Korvel","appState":{"viewBackgroundColor":"#fff"},"elements":[ )"
        + elementTexts.join(" ,\n") + "\t]}";
}

TEST(BigDocumentRead, KeepsEveryElementInOrder)
{
    const QList<KorvelElement> elements = variedElements();
    KorvelFile file;
    file.elements = elements;
    const auto read = DocumentReader::read(*DocumentWriter::write(file));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->elements, elements);
    EXPECT_EQ(DocumentReader::readElements(*DocumentWriter::writeElements(elements)), elements);
    // The same elements again, as compact texts with odd spacing between them, where the write
    // above used the writer's default layout.
    EXPECT_EQ(DocumentReader::read(documentOf(elementTexts(elements)))->elements, elements);
}

TEST(BigDocumentRead, OneBadElementAnywhereFailsTheWholeRead)
{
    const QList<QByteArray> texts = elementTexts(variedElements());
    // Several faults also upset the search for element ends: the unclosed string takes the next
    // quote in the document as its end, turning text and structure around for what follows, and
    // the unpaired bracket leaves the depth wrong.
    const std::pair<const char*, QByteArray> faults[] = {
        {"unknown kind", R"({"id":"A","type":"blob","x":0,"y":0,"width":0,"height":0})"},
        {"missing size", R"({"id":"A","type":"text","x":0,"y":0,"width":0})"},
        {"not an object", "5"},
        {"empty", ""},
        {"unclosed string", R"({"id":"A})"},
        {"brackets that do not pair", R"({"id":"A","type":"text","x":0,"y":0,"width":0,"height":0,"u":[})"},
        {"text after the element", R"({"id":"A","type":"text","x":0,"y":0,"width":0,"height":0} 1)"},
        {"invalid UTF-8", "{\"id\":\"A\xff\",\"type\":\"text\",\"x\":0,\"y\":0,\"width\":0,\"height\":0}"},
    };
    // The first and last elements, both sides of the thousandth and the middle, so that a fault is
    // found wherever the list may be split.
    for (const qsizetype at : {qsizetype(0), qsizetype(999), qsizetype(1000), qsizetype(kElements / 2), texts.size() - 1}) {
        for (const auto& [name, fault] : faults) {
            QList<QByteArray> spoiled = texts;
            spoiled[at] = fault;
            // The read returns nothing at all; the sound elements before and after the fault are
            // not handed out.
            EXPECT_FALSE(DocumentReader::read(documentOf(spoiled))) << name << " at " << at;
        }
    }
    // The raw tab stands only before the closing brackets, so the replacement touches just the end
    // of the document.
    EXPECT_FALSE(DocumentReader::read(documentOf(texts).replace("\t]}", ",]}"))) << "trailing comma";
    EXPECT_FALSE(DocumentReader::read(documentOf(texts).chopped(2))) << "unterminated";
}

TEST(BigDocumentRead, NestingLimitCountsFromTheDocumentRoot)
{
    // The root, the element list, the element and its custom data take four
    // of the 512 levels allowed.
    const QList<QByteArray> texts = elementTexts(variedElements());
    // The outer four levels come on top of `levels`: 4 + 508 = 512 is still read, 4 + 509 = 513 is
    // not.
    const auto nested = [](int levels) {
        return R"({"id":"A","type":"text","x":0,"y":0,"width":0,"height":0,"customData":{"u":)" + QByteArray(levels, '[')
            + QByteArray(levels, ']') + "}}";
    };
    // The last element must meet the same limit as the first, so a part of the list read by itself
    // still has to count the levels around it.
    for (const qsizetype at : {qsizetype(0), qsizetype(kElements - 1)}) {
        QList<QByteArray> deep = texts;
        deep[at] = nested(508);
        EXPECT_TRUE(DocumentReader::read(documentOf(deep))) << at;
        deep[at] = nested(509);
        EXPECT_FALSE(DocumentReader::read(documentOf(deep))) << at;
    }
}

} // namespace
} // namespace korvel
