#pragma once

#include "document/KorvelElement.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <vector>

namespace korvel {

// Applies a batch of edits by id to a scene's element list and builds the
// result once: removals only mark slots and replacements and appends only
// point at the records they were given, so each element of the result is
// copied exactly once, whatever the list's length. The records handed to
// replaceFirst() and append() must outlive the editor.
class ElementListEditor {
public:
    // Only elements whose id is in `ids` can be edited; finding them is one
    // pass over `elements`.
    ElementListEditor(const QList<KorvelElement>& elements, const QSet<QString>& ids);

    // Removes every element with `id`.
    void removeAll(const QString& id);
    // Replaces the first element with `element`'s id; does nothing when no
    // element has it.
    void replaceFirst(const KorvelElement& element);
    void append(const KorvelElement& element);

    // The edited list, in order.
    QList<KorvelElement> result() const;

private:
    // The live slots of one id, linked through `m_next` in list order.
    struct Chain {
        qsizetype first = -1;
        qsizetype last = -1;
    };

    void link(const QString& id, qsizetype slot);

    // Held so that the slots' pointers into it stay valid.
    const QList<KorvelElement> m_original;
    std::vector<const KorvelElement*> m_slots;
    std::vector<bool> m_removed;
    std::vector<qsizetype> m_next;
    QHash<QString, Chain> m_chains;
    qsizetype m_removedCount = 0;
};

} // namespace korvel
