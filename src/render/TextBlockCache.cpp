/*
 * Looks up laid-out texts by words, face and size, and supplies the function that makes a block
 * when one is needed. Text elements and frame labels share one map, and each block's own cost
 * counts towards the byte limit. The bulk pass goes through the same two lookups from several
 * threads and ignores what they return, since its purpose is to have the blocks in the map
 * beforehand.
 */
#include "render/TextBlockCache.h"

#include "platform/BandScheduler.h"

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
    // Zero and minus zero may hash alike though the keys differ bitwise; equal keys still hash
    // equally, which is what the map needs.
    return qHashMulti(seed, key.text, key.face, key.fontSize);
}

TextBlockCache::TextBlockCache(qsizetype byteLimit)
    : m_blocks(byteLimit)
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
    // Labels have one fixed size, so 0 serves for all, and the face of -1 keeps them apart from
    // text elements with the same words.
    return find(Key{text, kLabelFace, 0}, [&] { return TextBlock::frameLabel(text); });
}

void TextBlockCache::layOut(const QList<KorvelElement>& elements)
{
    // These point into `elements`, which must stay unchanged until the run ends.
    std::vector<const KorvelElement*> texts;
    for (const KorvelElement& e : elements)
        if (hasWords(e))
            texts.push_back(&e);
    // Rounded up: 33 texts make 3 chunks, of 16, 16 and 1.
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
    return m_blocks.find(std::move(key), make, [](const TextBlock& block) { return block.cost(); });
}

void TextBlockCache::clear()
{
    m_blocks.clear();
}

qsizetype TextBlockCache::size() const
{
    return m_blocks.size();
}

qsizetype TextBlockCache::bytes() const
{
    return m_blocks.cost();
}

} // namespace korvel
