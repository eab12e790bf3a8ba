#include "editor/CopiedBindings.h"

namespace korvel {

namespace {

void remap(std::optional<ElementBinding>& binding, const QHash<QString, QString>& copyIdBySourceId)
{
    if (!binding)
        return;
    const auto copy = copyIdBySourceId.constFind(binding->elementId);
    if (copy == copyIdBySourceId.cend())
        binding.reset();
    else
        binding->elementId = *copy;
}

void remap(std::optional<QList<BoundElement>>& bound, const QHash<QString, QString>& copyIdBySourceId)
{
    if (!bound)
        return;
    QList<BoundElement> kept;
    for (const BoundElement& entry : std::as_const(*bound)) {
        const auto copy = copyIdBySourceId.constFind(entry.id);
        if (copy != copyIdBySourceId.cend())
            kept.append(BoundElement{*copy, entry.type});
    }
    // A list that only named elements left behind goes, as if nothing had
    // ever been bound; one that was empty already stays as it was.
    if (kept.isEmpty() && !bound->isEmpty())
        bound.reset();
    else
        bound = kept;
}

} // namespace

void remapCopiedBindings(QList<KorvelElement>& copies, const QHash<QString, QString>& copyIdBySourceId)
{
    for (KorvelElement& copy : copies) {
        remap(copy.startBinding, copyIdBySourceId);
        remap(copy.endBinding, copyIdBySourceId);
        remap(copy.boundElements, copyIdBySourceId);
    }
}

} // namespace korvel
