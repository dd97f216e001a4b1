#pragma once
// Password hashing for the few secrets the program keeps (the author password of the defaults
// dialog and the installation's master password).
//
// The stored form is "$pbkdf2-sha256$<iterations>$<salt, base64>$<digest, base64>": PBKDF2 with
// HMAC-SHA-256 (RFC 8018, section 5.2) from OpenSSL's libcrypto, a fresh random 16-byte salt per
// hash and a 32-byte digest. The iteration count travels with the hash, so hashes made with an
// older count keep verifying after the default is raised. A stored value that is not in this
// form is an older plain-text password and is compared as text (letter case counting); such a
// value can never be mistaken for a hash, since a plain password is at most 10 characters.
#include <QString>

namespace vm::password {

// OWASP's 2023 recommendation for PBKDF2-HMAC-SHA-256.
inline constexpr int kDefaultIterations = 600000;

// The stored form of plain, under a new random salt. Throws RuntimeError when the
// system's random source fails (nothing weaker is ever used in its place).
QString Hash(const QString& plain, int iterations = kDefaultIterations);

// True when stored is in the hashed form above (well formed, not merely starting like it).
bool IsHashed(const QString& stored);

// True when entry matches stored: the hashed form by recomputing the digest with the stored
// salt and count and comparing in constant time; any other text as a plain password.
bool Verify(const QString& entry, const QString& stored);

}  // namespace vm::password
