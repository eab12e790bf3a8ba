#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

// Thrown on the first syntax or shape fault of a document being read.
struct JsonReadFailure {};

// A strict, allocation-light pull parser over UTF-8 JSON text: ill-formed
// UTF-8 and escapes of lone surrogates are faults too. The reader asks for
// the value it expects next; anything else throws JsonReadFailure.
// Numbers with an exact 64-bit integer value ("2", "2.0", "2e0") read as
// integers, everything else as doubles.
class JsonPullParser {
public:
    enum class Kind { null, boolean, number, string, array, object };

    explicit JsonPullParser(QByteArrayView text);
    // A parser over one value taken from a document where it sits inside
    // `depth` containers, so that the nesting limit still counts from the
    // document's root.
    JsonPullParser(QByteArrayView text, int depth);

    // The kind of the next value, without consuming it.
    Kind peek();

    void beginObject();
    // Reads the next member's key and its ':'; false at the object's end.
    bool nextMember(QByteArrayView& key);
    void beginArray();
    // True when another item follows; false at the array's end.
    bool nextItem();

    QString readString();
    bool readBool();
    void readNull();
    // A number; `isInteger` tells whether it has an exact 64-bit integer value.
    double readNumber(bool& isInteger, qint64& integer);
    void skipValue();
    // Steps over the rest of the array being read, whose items must all be
    // objects, and returns each item's text, for parsers of their own at
    // depth() as it stands before the call. Only what lies between the items
    // is checked here; an item's text is known to start with '{' and end at
    // its matching bracket, nothing more.
    std::vector<QByteArrayView> splitRemainingObjects();
    int depth() const { return m_depth; }

    // Throws unless only whitespace is left.
    void expectEnd();

private:
    void skipWhitespace();
    char next();
    void expect(char c);
    void expectWord(const char* word);
    // The raw text of a string without its quotes; `escaped` tells whether it
    // holds backslash escapes that still need decoding.
    QByteArrayView rawString(bool& escaped);
    QByteArrayView key(bool escaped, QByteArrayView raw);
    static void unescape(QByteArrayView raw, std::string& out);
    static std::optional<QString> unescapeAscii(QByteArrayView raw);
    void enter();
    // Closes the container at `closer`, or steps over the comma before its next entry.
    bool another(char closer);

    const char* m_pos;
    const char* m_end;
    int m_depth = 0;
    // First item or member of each open container, as a bit per level.
    std::string m_first;
    std::string m_keyBuffer;
};

} // namespace korvel
