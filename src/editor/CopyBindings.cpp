/*
 * Rewrites the bindings inside copied elements through a map from original id to copy id. An id
 * the map lacks means its element was not copied, so that binding or entry is dropped.
 */
#include "editor/CopyBindings.h"

namespace korvel {

namespace {

void remapBinding(std::optional<ElementBinding>& binding, const QHash<QString, QString>& newIds)
{
    if (!binding)
        return;
    const auto copy = newIds.constFind(binding->elementId);
    if (copy == newIds.cend())
        binding.reset();
    else
        binding->elementId = *copy;
}

} // namespace

void remapCopyBindings(QList<KorvelElement>& copies, const QHash<QString, QString>& newIds)
{
    for (KorvelElement& e : copies) {
        remapBinding(e.startBinding, newIds);
        remapBinding(e.endBinding, newIds);
        if (!e.boundElements)
            continue;
        QList<BoundElement> kept;
        for (const BoundElement& bound : std::as_const(*e.boundElements)) {
            const auto copy = newIds.constFind(bound.id);
            if (copy != newIds.cend())
                kept.append(BoundElement{*copy, bound.type});
        }
        // An absent list was skipped above, so this also turns a list that was present but empty
        // into an absent one.
        if (kept.isEmpty())
            e.boundElements.reset();
        else
            e.boundElements = kept;
    }
}

} // namespace korvel
