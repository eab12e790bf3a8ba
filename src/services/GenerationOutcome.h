#pragma once

#include <QString>

namespace korvel {

// What a finished generation tells the prompt sheet.
struct GenerationOutcome {
    enum class Kind {
        // The elements are in the drawing: the sheet closes.
        placed,
        // Nothing to draw, or a request error: the sheet shows errorMessage.
        failed,
        // A sign-in error: the sheet shows errorMessage and the login panel.
        signInNeeded,
    };
    Kind kind = Kind::placed;
    QString errorMessage;

    friend bool operator==(const GenerationOutcome&, const GenerationOutcome&) = default;
};

} // namespace korvel
