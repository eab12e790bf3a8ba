#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace korvel {

// A streaming writer of pretty-printed JSON. The caller gives keys in the
// order they must appear; strings escape "/" as "\/". A non-finite number
// marks the output failed instead of writing something no reader accepts.
class JsonTextWriter {
public:
    enum class Layout { pretty, compact };
    explicit JsonTextWriter(Layout layout = Layout::pretty);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // A fixed ASCII record key, written without escaping.
    void key(const char* name);
    void key(const QString& name);

    void string(const QString& value);
    void integer(qint64 value);
    void number(double value);
    void boolean(bool value);
    void null();

    bool failed() const { return m_failed; }
    QByteArray take() { return std::move(m_out); }

private:
    void beforeValue();
    void newlineAndIndent();
    void open(char bracket);
    void close(char bracket);
    void writeEscaped(const QString& text);
    void reserveFor(qsizetype extra);
    void put(char c);
    void put(const char* text);
    void put(const char* data, qsizetype size);

    Layout m_layout;
    QByteArray m_out;
    std::vector<bool> m_levelHasItems;
    bool m_afterKey = false;
    bool m_failed = false;
};

} // namespace korvel
