#pragma once

#include "editor/Delta.h"
#include "editor/Snapshot.h"

#include <functional>
#include <optional>

namespace korvel {

// The difference between two snapshots. Elements are matched by id; where a
// snapshot holds an id more than once, its first occurrence stands for the id
// (as in the scene's lookups) and the others only count as added or removed
// together with it.
namespace SnapshotDiff {

// Nothing when neither the elements nor the selection differ.
std::optional<Delta> compute(const Snapshot& from, const Snapshot& to);

// The same difference when `to` holds `from`'s elements in the same order
// under the same ids, changed at most at the indices `edited` (ascending,
// each once): only those are compared, so a capture costs what changed
// rather than what the drawing holds. `from` is brought up to `to` on the
// way, its replaced records moving into the difference rather than being
// copied. `firstIndexOf` says where an id first occurs in either list; it
// is left empty when no id repeats. Lists of different lengths are
// compared whole.
std::optional<Delta> advanceEdited(Snapshot& from, const Snapshot& to, const QList<qsizetype>& edited,
    const std::function<qsizetype(const QString&)>& firstIndexOf);

} // namespace SnapshotDiff
} // namespace korvel
