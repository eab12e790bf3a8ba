/*
 * Reads JSON text one token at a time, without building a tree. The caller opens a container with
 * beginObject or beginArray, then calls nextMember or nextItem until it returns false, and must
 * read or skip each value before asking for the next. m_pos marks the place in the text, m_depth
 * the nesting, and m_first whether each open container is still before its first item. Faults are
 * thrown as JsonReadFailure, so callers get no partial result to check. Views handed out point
 * into the text, or into a key buffer that is reused.
 */
#include "document/JsonPullParser.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace korvel {

namespace {

// Deeper nesting than any document needs; hostile input must not exhaust the stack.
constexpr int kMaxDepth = 512;

// Being noreturn, it lets functions such as hexValue and readBool end on a failure without
// returning a value.
[[noreturn]] void fail() { throw JsonReadFailure{}; }

// Writes the shortest UTF-8 form: U+20AC falls in the three-byte range and becomes E2 82 AC. The
// caller has already ruled out surrogates.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

unsigned hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return unsigned(c - '0');
    if (c >= 'a' && c <= 'f')
        return unsigned(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return unsigned(c - 'A' + 10);
    fail();
}

// Moves the caller's pointer past the four digits: "00e9" gives 14 * 16 + 9 = 233.
unsigned readHex4(const char*& p, const char* end)
{
    if (end - p < 4)
        fail();
    unsigned value = 0;
    for (int i = 0; i < 4; ++i)
        value = value * 16 + hexValue(*p++);
    return value;
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Steps over one multi-byte UTF-8 sequence starting at `p`, or fails when it
// is not well formed: overlong forms, surrogates and values beyond U+10FFFF
// are refused, as strict UTF-8 requires.
const char* skipUtf8Sequence(const char* p, const char* end)
{
    const auto lead = static_cast<unsigned char>(*p);
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    // Leads 80 to C1 and F5 to FF match no branch and fail. The second byte is narrowed for four
    // leads: after E0 it starts at A0, as less would be overlong, and after ED it stops at 9F, as
    // more would be a surrogate. F0 and F4 are bounded likewise, at U+10000 and U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        fail();
    }
    if (end - p < length)
        fail();
    const auto second = static_cast<unsigned char>(p[1]);
    if (second < low || second > high)
        fail();
    for (int i = 2; i < length; ++i)
        if (!isContinuation(static_cast<unsigned char>(p[i])))
            fail();
    return p + length;
}

} // namespace

JsonPullParser::JsonPullParser(QByteArrayView text)
    : JsonPullParser(text, 0)
{
}

// The depth counts containers around the text towards the nesting limit: starting at 2 leaves 510
// further levels.
JsonPullParser::JsonPullParser(QByteArrayView text, int depth)
    : m_pos(text.data())
    , m_end(text.data() + text.size())
    , m_depth(depth)
{
}

void JsonPullParser::skipWhitespace()
{
    while (m_pos < m_end && (*m_pos == ' ' || *m_pos == '\n' || *m_pos == '\r' || *m_pos == '\t'))
        ++m_pos;
}

// Skips whitespace and returns the next character without consuming it; the end of the text is a
// failure.
char JsonPullParser::next()
{
    skipWhitespace();
    if (m_pos >= m_end)
        fail();
    return *m_pos;
}

void JsonPullParser::expect(char c)
{
    if (next() != c)
        fail();
    ++m_pos;
}

// Compares at m_pos as it stands, so callers run next() first to get past whitespace. What follows
// the word is not looked at: in "[truex]" the x fails when the array looks for its comma.
void JsonPullParser::expectWord(const char* word)
{
    const std::size_t length = std::strlen(word);
    if (std::size_t(m_end - m_pos) < length || std::memcmp(m_pos, word, length) != 0)
        fail();
    m_pos += length;
}

JsonPullParser::Kind JsonPullParser::peek()
{
    switch (next()) {
    case 'n': return Kind::null;
    case 't':
    case 'f': return Kind::boolean;
    case '"': return Kind::string;
    case '[': return Kind::array;
    case '{': return Kind::object;
    // Any other character is reported as a number, and readNumber refuses it if it cannot start
    // one.
    default: return Kind::number;
    }
}

void JsonPullParser::enter()
{
    // Limits the recursion of skipValue too, since each container it descends into passes through
    // here.
    if (++m_depth > kMaxDepth)
        fail();
    m_first.push_back(1);
}

void JsonPullParser::beginObject()
{
    expect('{');
    enter();
}

// Shared by objects and arrays. For "[1,2]" the first call sees 1 and clears the flag, the second
// consumes the comma, and the third consumes the bracket and returns false. In "[1,]" the comma is
// accepted, and reading the bracket as a value then fails.
bool JsonPullParser::another(char closer)
{
    if (next() == closer) {
        ++m_pos;
        --m_depth;
        m_first.pop_back();
        return false;
    }
    if (m_first.back())
        m_first.back() = 0;
    else
        expect(',');
    return true;
}

bool JsonPullParser::nextMember(QByteArrayView& keyOut)
{
    if (!another('}'))
        return false;
    if (next() != '"')
        fail();
    bool escaped = false;
    const QByteArrayView raw = rawString(escaped);
    // The key stays valid only until the next escaped key is read, including one inside this
    // member's value, so compare or copy it first.
    keyOut = key(escaped, raw);
    expect(':');
    return true;
}

QByteArrayView JsonPullParser::key(bool escaped, QByteArrayView raw)
{
    // A key without escapes is returned as a view into the text, which avoids a copy.
    if (!escaped)
        return raw;
    m_keyBuffer.clear();
    unescape(raw, m_keyBuffer);
    return QByteArrayView(m_keyBuffer.data(), qsizetype(m_keyBuffer.size()));
}

void JsonPullParser::beginArray()
{
    expect('[');
    enter();
}

bool JsonPullParser::nextItem()
{
    return another(']');
}

// Expects m_pos on the opening quote and returns the bytes between the quotes undecoded. Control
// characters and malformed UTF-8 are refused here, which is why the decoding steps need not check
// for them.
QByteArrayView JsonPullParser::rawString(bool& escaped)
{
    ++m_pos; // the opening quote
    const char* start = m_pos;
    escaped = false;
    while (true) {
        if (m_pos >= m_end)
            fail();
        const auto c = static_cast<unsigned char>(*m_pos);
        if (c == '"')
            break;
        if (c < 0x20)
            fail();
        if (c == '\\') {
            escaped = true;
            if (m_pos + 1 >= m_end)
                fail();
            // Stepping over the escaped character as well keeps an escaped quote from ending the
            // string.
            m_pos += 2;
            continue;
        }
        if (c >= 0x80) {
            m_pos = skipUtf8Sequence(m_pos, m_end);
            continue;
        }
        ++m_pos;
    }
    const QByteArrayView raw(start, m_pos - start);
    ++m_pos; // the closing quote
    return raw;
}

void JsonPullParser::unescape(QByteArrayView raw, std::string& out)
{
    out.reserve(out.size() + std::size_t(raw.size()));
    const char* p = raw.data();
    const char* end = p + raw.size();
    while (p < end) {
        // Copies the stretch up to the next backslash in one go. rawString has made sure that a
        // character follows each backslash.
        const char* backslash = static_cast<const char*>(std::memchr(p, '\\', std::size_t(end - p)));
        if (!backslash) {
            out.append(p, std::size_t(end - p));
            break;
        }
        out.append(p, std::size_t(backslash - p));
        p = backslash + 1;
        const char c = *p++;
        switch (c) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
            char32_t cp = readHex4(p, end);
            if (cp >= 0xD800 && cp <= 0xDBFF && end - p >= 6 && p[0] == '\\' && p[1] == 'u') {
                const char* low = p + 2;
                const unsigned second = readHex4(low, end);
                if (second >= 0xDC00 && second <= 0xDFFF) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (second - 0xDC00);
                    p = low;
                }
            }
            // A lone surrogate is no character: strict JSON text refuses it.
            if (cp >= 0xD800 && cp <= 0xDFFF)
                fail();
            appendUtf8(out, cp);
            break;
        }
        default: fail();
        }
    }
}

// Handles ASCII text with short escapes. An empty result is not yet a fault: readString starts
// over with unescape, which either decodes the text or fails.
std::optional<QString> JsonPullParser::unescapeAscii(QByteArrayView raw)
{
    // Long escaped texts are mostly data URLs ("\/" everywhere): decoding
    // them straight into the result saves a second copy of many megabytes.
    QString out(raw.size(), Qt::Uninitialized);
    // The buffer cannot overflow, since each escape takes two bytes and writes one unit; the
    // surplus is cut off at the end.
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    const char* p = raw.data();
    const char* end = p + raw.size();
    while (p < end) {
        const auto c = static_cast<unsigned char>(*p++);
        if (c >= 0x80)
            return std::nullopt;
        if (c != '\\') {
            *dst++ = c;
            continue;
        }
        switch (*p++) {
        case '"': *dst++ = u'"'; break;
        case '\\': *dst++ = u'\\'; break;
        case '/': *dst++ = u'/'; break;
        case 'b': *dst++ = u'\b'; break;
        case 'f': *dst++ = u'\f'; break;
        case 'n': *dst++ = u'\n'; break;
        case 'r': *dst++ = u'\r'; break;
        case 't': *dst++ = u'\t'; break;
        default: return std::nullopt; // \u and faults take the general path
        }
    }
    out.truncate(dst - reinterpret_cast<const char16_t*>(out.constData()));
    return out;
}

QString JsonPullParser::readString()
{
    if (next() != '"')
        fail();
    bool escaped = false;
    const QByteArrayView raw = rawString(escaped);
    // Three routes by cost: plain text is converted directly, escaped ASCII is decoded in place,
    // and the rest passes through a UTF-8 buffer.
    if (!escaped)
        return QString::fromUtf8(raw);
    if (auto ascii = unescapeAscii(raw))
        return std::move(*ascii);
    std::string decoded;
    unescape(raw, decoded);
    return QString::fromUtf8(decoded.data(), qsizetype(decoded.size()));
}

bool JsonPullParser::readBool()
{
    const char c = next();
    if (c == 't') {
        expectWord("true");
        return true;
    }
    if (c == 'f') {
        expectWord("false");
        return false;
    }
    fail();
}

void JsonPullParser::readNull()
{
    next();
    expectWord("null");
}

// The integer is meaningful only when isInteger comes back true; the returned double holds the
// value either way.
double JsonPullParser::readNumber(bool& isInteger, qint64& integer)
{
    next();
    const char* start = m_pos;
    const char* p = m_pos;
    if (p < m_end && *p == '-')
        ++p;
    // JSON's grammar: no leading zeros, digits after '.', and an exponent with digits.
    if (p >= m_end || !(*p >= '0' && *p <= '9'))
        fail();
    // A zero ends the whole part, so "012" is read as 0 and the leftover 12 fails at the next
    // read.
    if (*p == '0')
        ++p;
    else
        while (p < m_end && *p >= '0' && *p <= '9')
            ++p;
    bool plain = true;
    if (p < m_end && *p == '.') {
        plain = false;
        ++p;
        if (p >= m_end || !(*p >= '0' && *p <= '9'))
            fail();
        while (p < m_end && *p >= '0' && *p <= '9')
            ++p;
    }
    if (p < m_end && (*p == 'e' || *p == 'E')) {
        plain = false;
        ++p;
        if (p < m_end && (*p == '+' || *p == '-'))
            ++p;
        if (p >= m_end || !(*p >= '0' && *p <= '9'))
            fail();
        while (p < m_end && *p >= '0' && *p <= '9')
            ++p;
    }
    m_pos = p;

    // Digits alone are read as an integer first, to stay exact: 9007199254740993 survives here but
    // would round to ...992 as a double. A value too large for qint64 falls through to the double
    // route.
    if (plain) {
        const auto result = std::from_chars(start, p, integer);
        if (result.ec == std::errc() && result.ptr == p) {
            isInteger = true;
            return double(integer);
        }
    }
    double value = 0;
    const auto result = std::from_chars(start, p, value);
    // A number beyond the range of doubles is refused rather than read as infinite.
    if (result.ec != std::errc() || result.ptr != p)
        fail();
    // Whole values count as integers however they are written, so 2.0 and 1e3 qualify. The upper
    // bound is exclusive because 2^63 itself does not fit in qint64, while the lower bound, -2^63,
    // does.
    isInteger = std::trunc(value) == value && value >= -9223372036854775808.0 && value < 9223372036854775808.0;
    if (isInteger)
        integer = qint64(value);
    return value;
}

// Uses the same readers as a real read, so skipped numbers, words and structure are still checked.
// peek() leaves m_pos on the opening quote, as rawString requires.
void JsonPullParser::skipValue()
{
    switch (peek()) {
    case Kind::null: readNull(); break;
    case Kind::boolean: readBool(); break;
    case Kind::string: {
        bool escaped = false;
        rawString(escaped);
        break;
    }
    case Kind::number: {
        bool isInteger = false;
        qint64 integer = 0;
        readNumber(isInteger, integer);
        break;
    }
    case Kind::array:
        beginArray();
        while (nextItem())
            skipValue();
        break;
    case Kind::object: {
        beginObject();
        QByteArrayView key;
        while (nextMember(key))
            skipValue();
        break;
    }
    }
}

namespace {

// Where the container opening at `p` ends, by its brackets alone: strings are
// stepped over so that brackets inside them do not count. Whether the text in
// between is well formed is left to the parser that reads it.
const char* containerEnd(const char* p, const char* end)
{
    // The text must start on an opening bracket, or the count would wrap below zero. In {"a":"}"}
    // the quoted brace is stepped over, and the last one brings the count from 1 to 0.
    std::size_t open = 0;
    for (; p < end; ++p) {
        switch (*p) {
        case '"':
            for (++p; p < end && *p != '"'; ++p) {
                // An escaped character is passed over together with its backslash, so an escaped
                // quote does not end the string.
                if (*p == '\\' && ++p == end)
                    break;
            }
            if (p >= end)
                fail();
            break;
        case '{':
        case '[': ++open; break;
        case '}':
        case ']':
            if (--open == 0)
                return p + 1;
            break;
        default: break;
        }
    }
    fail();
}

} // namespace

// Call it inside an open array, after beginArray or after some items have been read; it consumes
// the closing bracket. Each view covers one object and points into the parser's text, so that text
// must outlive the views.
std::vector<QByteArrayView> JsonPullParser::splitRemainingObjects()
{
    std::vector<QByteArrayView> items;
    while (another(']')) {
        if (next() != '{')
            fail();
        const char* start = m_pos;
        // Jumps over the whole object without entering it, so m_depth and m_first still describe
        // the array.
        m_pos = containerEnd(m_pos, m_end);
        items.emplace_back(start, m_pos - start);
    }
    return items;
}

// To be called after the outermost value; without it, text trailing that value would go unnoticed.
void JsonPullParser::expectEnd()
{
    skipWhitespace();
    if (m_pos != m_end)
        fail();
}

} // namespace korvel
