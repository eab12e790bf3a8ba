/*
 * Edits a list of elements by id without moving any until the end. Each element has a slot holding
 * a pointer, and slots sharing an id are chained, so an edit walks only that id's slots. Elements
 * passed to `replaceFirst` and `append` are held by address and must stay alive until `result` has
 * copied them.
 */
#include "editor/ElementListEditor.h"

namespace korvel {

ElementListEditor::ElementListEditor(const QList<KorvelElement>& elements, const QSet<QString>& ids)
    : m_original(elements)
    , m_removed(elements.size(), false)
    , m_next(elements.size(), -1)
{
    m_slots.reserve(m_original.size());
    m_chains.reserve(ids.size());
    for (const KorvelElement& element : m_original) {
        m_slots.push_back(&element);
        if (ids.contains(element.id))
            link(element.id, qsizetype(m_slots.size()) - 1);
    }
}

void ElementListEditor::link(const QString& id, qsizetype slot)
{
    // For ids a, b, a, the chain of a has first 0 and last 2, with m_next[0] = 2 and m_next[2] =
    // -1.
    Chain& chain = m_chains[id];
    if (chain.first < 0)
        chain.first = slot;
    else
        m_next[chain.last] = slot;
    chain.last = slot;
}

void ElementListEditor::removeAll(const QString& id)
{
    const auto chain = m_chains.constFind(id);
    if (chain == m_chains.cend())
        return;
    for (qsizetype i = chain->first; i >= 0; i = m_next[i]) {
        m_removed[i] = true;
        ++m_removedCount;
    }
    // Dropping the chain keeps a repeated removal from counting slots twice, and lets a later
    // append of this id start afresh.
    m_chains.erase(chain);
}

void ElementListEditor::replaceFirst(const KorvelElement& element)
{
    const auto chain = m_chains.constFind(element.id);
    if (chain != m_chains.cend())
        m_slots[chain->first] = &element;
}

void ElementListEditor::append(const KorvelElement& element)
{
    m_slots.push_back(&element);
    m_removed.push_back(false);
    m_next.push_back(-1);
    link(element.id, qsizetype(m_slots.size()) - 1);
}

QList<KorvelElement> ElementListEditor::result() const
{
    QList<KorvelElement> kept;
    kept.reserve(qsizetype(m_slots.size()) - m_removedCount);
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        if (!m_removed[i])
            kept.append(*m_slots[i]);
    return kept;
}

} // namespace korvel
