#pragma once

#include "editor/Delta.h"
#include "editor/Snapshot.h"

#include <optional>

namespace korvel {

// The difference between two snapshots. Elements are matched by id; where a
// snapshot holds an id more than once, its first occurrence stands for the id
// (as in the scene's lookups) and the others only count as added or removed
// together with it.
namespace SnapshotDiff {

// Nothing when neither the elements nor the selection differ.
std::optional<Delta> compute(const Snapshot& from, const Snapshot& to);

} // namespace SnapshotDiff
} // namespace korvel
