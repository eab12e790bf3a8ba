#include "render/TextBlockCache.h"

#include "render/BandScheduler.h"

#include <QMutexLocker>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace korvel {

namespace {

// Faces that no font family uses.
constexpr int kLabelFace = -1;
// Texts each band thread lays out at a time.
constexpr int kLayOutChunk = 16;

bool hasWords(const KorvelElement& e)
{
    return (e.type == ElementType::text || e.type == ElementType::frame) && e.textData
        && !e.textData->text.isEmpty() && std::isfinite(e.textData->fontSize);
}

} // namespace

bool operator==(const TextBlockCache::Key& a, const TextBlockCache::Key& b)
{
    // Sizes bitwise, as a number that is not a number equals nothing.
    return a.face == b.face && std::memcmp(&a.fontSize, &b.fontSize, sizeof(double)) == 0 && a.text == b.text;
}

size_t qHash(const TextBlockCache::Key& key, size_t seed)
{
    return qHashMulti(seed, key.text, key.face, key.fontSize);
}

TextBlockCache::TextBlockCache(qsizetype byteLimit)
    : m_byteLimit(byteLimit)
{
}

TextBlockCache& TextBlockCache::shared()
{
    static TextBlockCache cache;
    return cache;
}

std::shared_ptr<const TextBlock> TextBlockCache::forTextData(const TextElementData& data)
{
    return find(Key{data.text, int(data.fontFamily), data.fontSize}, [&] { return TextBlock::forTextData(data); });
}

std::shared_ptr<const TextBlock> TextBlockCache::frameLabel(const QString& text)
{
    return find(Key{text, kLabelFace, 0}, [&] { return TextBlock::frameLabel(text); });
}

void TextBlockCache::layOut(const QList<KorvelElement>& elements)
{
    std::vector<const KorvelElement*> texts;
    for (const KorvelElement& e : elements)
        if (hasWords(e))
            texts.push_back(&e);
    const int chunks = int((texts.size() + kLayOutChunk - 1) / kLayOutChunk);
    BandScheduler::run(chunks, [&](int c) {
        const size_t end = std::min(texts.size(), size_t(c + 1) * kLayOutChunk);
        for (size_t k = size_t(c) * kLayOutChunk; k < end; ++k) {
            const KorvelElement& e = *texts[k];
            if (e.type == ElementType::text)
                forTextData(*e.textData);
            else
                frameLabel(e.textData->text);
        }
    });
}

template<typename Make> std::shared_ptr<const TextBlock> TextBlockCache::find(Key key, const Make& make)
{
    QMutexLocker lock(&m_mutex);
    ++m_clock;
    if (auto found = m_entries.find(key); found != m_entries.end()) {
        found->lastUse = m_clock;
        return found->block;
    }
    // Laid out unlocked: other threads go on finding their texts meanwhile.
    lock.unlock();
    auto block = std::make_shared<const TextBlock>(make());
    lock.relock();
    if (auto found = m_entries.find(key); found != m_entries.end())
        return found->block;
    m_bytes += block->cost();
    m_entries.insert(std::move(key), Entry{block, m_clock});
    if (m_bytes > m_byteLimit)
        evictOldest();
    return block;
}

void TextBlockCache::evictOldest()
{
    // The least recently used go until a quarter of the limit is free again,
    // so eviction stays rare.
    std::vector<std::pair<quint64, const Key*>> byUse;
    byUse.reserve(size_t(m_entries.size()));
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        byUse.emplace_back(it->lastUse, &it.key());
    std::sort(byUse.begin(), byUse.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Key> dropped;
    qsizetype bytes = m_bytes;
    for (const auto& [use, key] : byUse) {
        if (bytes <= m_byteLimit / 4 * 3)
            break;
        bytes -= m_entries.value(*key).block->cost();
        dropped.push_back(*key);
    }
    for (const Key& key : dropped)
        m_entries.remove(key);
    m_bytes = bytes;
}

void TextBlockCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
    m_bytes = 0;
}

qsizetype TextBlockCache::size() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries.size();
}

qsizetype TextBlockCache::bytes() const
{
    QMutexLocker lock(&m_mutex);
    return m_bytes;
}

} // namespace korvel
