#pragma once

#include "document/DocumentWriter.h"

#include <ostream>

namespace korvel {

// Failed expectations show elements as their document JSON instead of bytes.
inline void PrintTo(const KorvelElement& element, std::ostream* os)
{
    const auto json = DocumentWriter::writeElements({element});
    *os << (json ? json->toStdString() : std::string("<element with a non-finite number>"));
}

} // namespace korvel
