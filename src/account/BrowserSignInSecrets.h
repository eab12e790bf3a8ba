#pragma once

#include <QString>

namespace korvel {

// The two secrets of one browser sign-in. The state ties the callback to the
// sign-in this program started, so a link fired by some other page or
// program cannot sign the user into a foreign account. The code verifier
// proves to the token endpoint that the code is exchanged by the program
// that asked for it, since any program can claim the "korvel:" scheme.
struct BrowserSignInSecrets {
    QString state;
    QString codeVerifier;

    // Fresh random values (256 bits each, from the system's generator),
    // base64url without padding.
    static BrowserSignInSecrets generate();
    // The S256 challenge of a verifier: base64url(SHA-256(verifier)), unpadded.
    static QString codeChallenge(const QString& codeVerifier);
};

} // namespace korvel
