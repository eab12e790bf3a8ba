#include "document/JsonTextWriter.h"

#include <charconv>
#include <cmath>

namespace korvel {

JsonTextWriter::JsonTextWriter()
{
    m_out.reserve(4096);
}

void JsonTextWriter::newlineAndIndent()
{
    m_out.append('\n');
    m_out.append(QByteArray(qsizetype(m_levelHasItems.size()) * 2, ' '));
}

void JsonTextWriter::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levelHasItems.empty())
        return;
    if (m_levelHasItems.back())
        m_out.append(',');
    m_levelHasItems.back() = true;
    newlineAndIndent();
}

void JsonTextWriter::open(char bracket)
{
    beforeValue();
    m_out.append(bracket);
    m_levelHasItems.push_back(false);
}

void JsonTextWriter::close(char bracket)
{
    const bool hadItems = m_levelHasItems.back();
    m_levelHasItems.pop_back();
    if (hadItems)
        newlineAndIndent();
    m_out.append(bracket);
}

void JsonTextWriter::beginObject() { open('{'); }
void JsonTextWriter::endObject() { close('}'); }
void JsonTextWriter::beginArray() { open('['); }
void JsonTextWriter::endArray() { close(']'); }

void JsonTextWriter::key(const char* name)
{
    key(QString::fromLatin1(name));
}

void JsonTextWriter::key(const QString& name)
{
    beforeValue();
    writeEscaped(name);
    m_out.append(" : ");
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
    m_out.append(buffer, result.ptr - buffer);
}

void JsonTextWriter::number(double value)
{
    beforeValue();
    if (!std::isfinite(value)) {
        m_failed = true;
        m_out.append('0');
        return;
    }
    // Shortest text that reads back as the same double; integral values come
    // out without a fraction ("2", not "2.0").
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr - buffer);
}

void JsonTextWriter::boolean(bool value)
{
    beforeValue();
    m_out.append(value ? "true" : "false");
}

void JsonTextWriter::null()
{
    beforeValue();
    m_out.append("null");
}

void JsonTextWriter::writeEscaped(const QString& text)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    const char* data = utf8.constData();
    const qsizetype size = utf8.size();
    m_out.reserve(m_out.size() + size + size / 8 + 2);
    m_out.append('"');
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c >= 0x20 && c != '"' && c != '\\' && c != '/')
            continue;
        m_out.append(data + runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
        case '"': m_out.append("\\\""); break;
        case '\\': m_out.append("\\\\"); break;
        case '/': m_out.append("\\/"); break;
        case '\n': m_out.append("\\n"); break;
        case '\r': m_out.append("\\r"); break;
        case '\t': m_out.append("\\t"); break;
        case '\b': m_out.append("\\b"); break;
        case '\f': m_out.append("\\f"); break;
        default: {
            const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xf]};
            m_out.append(escape, sizeof escape);
        }
        }
    }
    m_out.append(data + runStart, size - runStart);
    m_out.append('"');
}

} // namespace korvel
