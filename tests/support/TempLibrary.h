#pragma once

#include "FakeClock.h"
#include "TempFolder.h"
#include "editor/DocumentStore.h"

namespace korvel::test {

// A library in a fresh temporary folder, dated by a clock the test moves.
struct TempLibrary {
    TempFolder folder;
    FakeClock clock;
    DocumentStore store{folder.path(), clock};
};

} // namespace korvel::test
