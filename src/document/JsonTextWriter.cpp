/*
 * Streams JSON into one growing buffer, adding commas, line breaks and indentation itself. Keys,
 * values and opening brackets go through beforeValue, which picks the separator from a stack with
 * one flag per open container and from a flag that key sets. Closing brackets pop that stack, so
 * begin and end calls must pair up, and in an object each value must follow a key.
 */
#include "document/JsonTextWriter.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace korvel {

JsonTextWriter::JsonTextWriter(Layout layout)
    : m_layout(layout)
{
    m_out.reserve(4096);
}

// QByteArray grows by small steps once a capacity was reserved, which turns
// a big document into many reallocations; doubling keeps appends amortised.
void JsonTextWriter::reserveFor(qsizetype extra)
{
    // With 4090 bytes held and a capacity of 4096, 10 more need 4100 and reserve 8192.
    const qsizetype needed = m_out.size() + extra;
    if (needed > m_out.capacity())
        m_out.reserve(std::max(needed, m_out.capacity() * 2));
}

void JsonTextWriter::put(char c)
{
    reserveFor(1);
    m_out.append(c);
}

void JsonTextWriter::put(const char* text)
{
    put(text, qsizetype(std::strlen(text)));
}

void JsonTextWriter::put(const char* data, qsizetype size)
{
    reserveFor(size);
    m_out.append(data, size);
}

void JsonTextWriter::newlineAndIndent()
{
    if (m_layout == Layout::compact)
        return;
    static const char spaces[] = "                                                                ";
    put('\n');
    qsizetype indent = qsizetype(m_levelHasItems.size()) * 2;
    while (indent > 0) {
        // Two spaces per open level, written in pieces no longer than the constant; sizeof also
        // counts its terminating zero, hence the minus one.
        const qsizetype chunk = std::min<qsizetype>(indent, sizeof spaces - 1);
        put(spaces, chunk);
        indent -= chunk;
    }
}

void JsonTextWriter::beforeValue()
{
    // The value stays on its key's line: key has already written the comma and the indentation.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levelHasItems.empty())
        return;
    if (m_levelHasItems.back())
        put(',');
    m_levelHasItems.back() = true;
    newlineAndIndent();
}

void JsonTextWriter::open(char bracket)
{
    beforeValue();
    put(bracket);
    // Pushed only after beforeValue, which has to mark the parent's level as filled, not this new
    // one.
    m_levelHasItems.push_back(false);
}

void JsonTextWriter::close(char bracket)
{
    const bool hadItems = m_levelHasItems.back();
    // Popping first puts the bracket at the parent's indentation; an empty container skips the
    // line break and comes out as {} or [].
    m_levelHasItems.pop_back();
    if (hadItems)
        newlineAndIndent();
    put(bracket);
}

void JsonTextWriter::beginObject() { open('{'); }
void JsonTextWriter::endObject() { close('}'); }
void JsonTextWriter::beginArray() { open('['); }
void JsonTextWriter::endArray() { close(']'); }

void JsonTextWriter::key(const char* name)
{
    // The record keys are plain ASCII names that need no escaping.
    beforeValue();
    put('"');
    put(name);
    put(m_layout == Layout::pretty ? "\" : " : "\":");
    m_afterKey = true;
}

void JsonTextWriter::key(const QString& name)
{
    beforeValue();
    writeEscaped(name);
    put(m_layout == Layout::pretty ? " : " : ":");
    m_afterKey = true;
}

void JsonTextWriter::string(const QString& value)
{
    beforeValue();
    writeEscaped(value);
}

void JsonTextWriter::integer(qint64 value)
{
    beforeValue();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    put(buffer, result.ptr - buffer);
}

void JsonTextWriter::number(double value)
{
    beforeValue();
    if (!std::isfinite(value)) {
        // The 0 keeps the text well-formed, while the flag, which nothing resets, tells the caller
        // that a value was lost.
        m_failed = true;
        put('0');
        return;
    }
    // Shortest text that reads back as the same double; integral values come
    // out without a fraction ("2", not "2.0").
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    put(buffer, result.ptr - buffer);
}

void JsonTextWriter::boolean(bool value)
{
    beforeValue();
    put(value ? "true" : "false");
}

void JsonTextWriter::null()
{
    beforeValue();
    put("null");
}

void JsonTextWriter::writeEscaped(const QString& text)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    const char* data = utf8.constData();
    const qsizetype size = utf8.size();
    put('"');
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        // Unsigned, so that the bytes of multi-byte UTF-8 characters compare as 0x80 or more and
        // pass unescaped.
        const auto c = static_cast<unsigned char>(data[i]);
        if (c >= 0x20 && c != '"' && c != '\\' && c != '/')
            continue;
        // Flushes the plain bytes before this one in a single append: a/b goes out as a, then \/,
        // and b with the last run after the loop.
        put(data + runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
        case '"': put("\\\""); break;
        case '\\': put("\\\\"); break;
        case '/': put("\\/"); break;
        case '\n': put("\\n"); break;
        case '\r': put("\\r"); break;
        case '\t': put("\\t"); break;
        case '\b': put("\\b"); break;
        case '\f': put("\\f"); break;
        default: {
            const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xf]};
            put(escape, sizeof escape);
        }
        }
    }
    put(data + runStart, size - runStart);
    put('"');
}

} // namespace korvel
