#pragma once

#include <QSet>
#include <QString>

namespace korvel {

// The part of the editor state that the undo history records: the selection.
struct PartialAppState {
    QSet<QString> selectedElementIds;
    friend bool operator==(const PartialAppState&, const PartialAppState&) = default;
};

} // namespace korvel
