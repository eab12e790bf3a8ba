#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <cstring>
#include <optional>
#include <type_traits>

namespace korvel {

// A 64-bit digest of a sequence of values, for telling a thing's states
// apart without keeping a copy of it. Every step is a bijection of the
// digest so far, so two sequences of the same shape that differ in one
// value always differ; several differences collide with the odds of a
// random 64-bit number. Numbers count bitwise (-0 and 0 differ) and texts
// by their code units.
class Fingerprint {
public:
    void add(quint64 word)
    {
        // The finaliser of MurmurHash3: a bijection that spreads every bit.
        quint64 x = m_state ^ word;
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ULL;
        x ^= x >> 33;
        m_state = x;
    }
    void add(double value)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        add(bits);
    }
    void add(qint64 value) { add(quint64(value)); }
    void add(int value) { add(quint64(qint64(value))); }
    void add(bool value) { add(quint64(value ? 1 : 2)); }
    void add(const QString& text)
    {
        add(quint64(text.size()));
        const ushort* units = text.utf16();
        qsizetype i = 0;
        for (; i + 4 <= text.size(); i += 4)
            add(quint64(units[i]) | quint64(units[i + 1]) << 16 | quint64(units[i + 2]) << 32
                | quint64(units[i + 3]) << 48);
        quint64 tail = 0;
        for (int shift = 0; i < text.size(); ++i, shift += 16)
            tail |= quint64(units[i]) << shift;
        add(tail);
    }
    template <typename T>
    void add(const QList<T>& items)
    {
        add(quint64(items.size()));
        for (const T& item : items)
            add(item);
    }
    // A missing value counts apart from every present one.
    template <typename T>
    void add(const std::optional<T>& value)
    {
        add(value.has_value());
        if (value)
            add(*value);
    }
    template <typename Enum>
        requires std::is_enum_v<Enum>
    void add(Enum value)
    {
        add(quint64(value));
    }

    quint64 value() const { return m_state; }

private:
    quint64 m_state = 0x9e3779b97f4a7c15ULL;
};

} // namespace korvel
