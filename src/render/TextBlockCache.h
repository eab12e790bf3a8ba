#pragma once

#include "document/KorvelElement.h"
#include "render/BoundedCache.h"
#include "render/TextBlock.h"

#include <QString>
#include <memory>

namespace korvel {

// Laid-out texts, keyed on their words, face and size only: a text that
// moves, turns, changes colour or is measured for its extent is never shaped
// again. Bounded by the bytes the layouts hold; the least recently used go
// first once the total passes the limit. Safe to use from any thread.
class TextBlockCache {
public:
    explicit TextBlockCache(qsizetype byteLimit = qsizetype(1) << 30);

    // The cache the renderer uses; cleared together with the shared render
    // cache.
    static TextBlockCache& shared();

    std::shared_ptr<const TextBlock> forTextData(const TextElementData& data);
    std::shared_ptr<const TextBlock> frameLabel(const QString& text);
    // Lays out the texts and frame labels of `elements` not kept yet, on
    // every band thread at once, ahead of a pass that needs them all.
    void layOut(const QList<KorvelElement>& elements);
    void clear();
    qsizetype size() const;
    qsizetype bytes() const;

    struct Key {
        QString text;
        int face = 0; // a font family, or the label face
        double fontSize = 0;
        friend bool operator==(const Key& a, const Key& b);
    };

private:
    template<typename Make> std::shared_ptr<const TextBlock> find(Key key, const Make& make);

    BoundedCache<Key, TextBlock> m_blocks;
};

size_t qHash(const TextBlockCache::Key& key, size_t seed = 0);

} // namespace korvel
