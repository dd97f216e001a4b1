/*
 * Hashes and checks passwords with PBKDF2-HMAC-SHA256 from OpenSSL. Hash draws a fresh random salt
 * and writes the prefix, the iteration count, the Base64 salt and the Base64 digest separated by
 * '$'. Verify parses that form and recomputes the digest from the entry with the stored salt and
 * count, comparing in constant time; a stored value that does not parse is compared with the entry
 * byte for byte. The same iteration bounds govern both hashing and parsing.
 */
#include "platform/password.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <QStringList>
#include <stdexcept>

#include "platform/runtime_error.h"

namespace vm::password {
namespace {

constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;
// Bounds on a stored count: below the floor the hash is too weak to trust, above the ceiling a
// crafted value would hang the dialog.
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 10000000;
const QString kPrefix = QStringLiteral("$pbkdf2-sha256$");

// The fields of a stored hash after parsing and Base64 decoding.
struct Parsed {
  int iterations = 0;
  QByteArray salt;
  QByteArray digest;
};

// Returns false, leaving out untouched, unless the string has the prefix, exactly three
// '$'-separated fields, a count within the bounds, valid Base64 for both, a salt of at least 8
// bytes and a 32-byte digest. A stray extra '$' makes four fields and fails.
bool parse(const QString& stored, Parsed& out) {
  if (!stored.startsWith(kPrefix)) return false;
  const QStringList parts = stored.mid(kPrefix.size()).split(u'$');
  if (parts.size() != 3) return false;
  bool ok = false;
  const int iterations = parts[0].toInt(&ok);
  if (!ok || iterations < kMinIterations || iterations > kMaxIterations) return false;
  const auto salt = QByteArray::fromBase64Encoding(parts[1].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  const auto digest = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  // The salt only needs 8 bytes here, fewer than the 16 Hash writes.
  if (!salt || !digest || salt.decoded.size() < 8 || digest.decoded.size() != kDigestBytes) return false;
  out.iterations = iterations;
  out.salt = *salt;
  out.digest = *digest;
  return true;
}

// Throws RuntimeError when OpenSSL reports failure rather than returning a zero digest.
QByteArray derive(const QString& plain, const QByteArray& salt, int iterations) {
  const QByteArray utf8 = plain.toUtf8();
  QByteArray digest(kDigestBytes, '\0');
  if (PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()),
                        reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                        iterations, EVP_sha256(), kDigestBytes,
                        reinterpret_cast<unsigned char*>(digest.data())) != 1)
    throw RuntimeError(0, QStringLiteral("PBKDF2 failed"));
  return digest;
}

// Constant-time comparison of two byte strings; only their lengths may leak.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

}  // namespace

QString Hash(const QString& plain, int iterations) {
  // An out-of-range count is the caller's error (invalid_argument); a failing random source is a
  // RuntimeError.
  if (iterations < kMinIterations || iterations > kMaxIterations)
    throw std::invalid_argument("iteration count out of range");
  // Each call gets a new salt, so hashing one password twice gives two different strings.
  QByteArray salt(kSaltBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
    throw RuntimeError(0, QStringLiteral("no random salt available"));
  const QByteArray digest = derive(plain, salt, iterations);
  return kPrefix + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64()) +
         u'$' + QString::fromLatin1(digest.toBase64());
}

bool IsHashed(const QString& stored) {
  Parsed p;
  return parse(stored, p);
}

bool Verify(const QString& entry, const QString& stored) {
  Parsed p;
  if (parse(stored, p)) {
    try {
      return sameBytes(derive(entry, p.salt, p.iterations), p.digest);
    } catch (const RuntimeError&) {
      return false;
    }
  }
  // Reached only when the stored value is not in the hashed form.
  return sameBytes(entry.toUtf8(), stored.toUtf8());
}

}  // namespace vm::password
