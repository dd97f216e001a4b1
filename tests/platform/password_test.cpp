/*
 * Tests the password module: Hash builds a "$pbkdf2-sha256$count$salt$digest" string with a fresh
 * salt on each call, IsHashed accepts only strings of exactly that shape with a count and sizes in
 * range, and Verify checks an entry against a stored value. When the stored value is such a hash,
 * the entry is run through the hash function; otherwise the two are compared as plain text. Most
 * tests use a low count for speed, and one checks the default. Table rows run under SCOPED_TRACE,
 * so a failure names its row.
 */
#include "platform/password.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace vm::password {
namespace {

// A low count keeps the table fast; one test below checks the default count.
constexpr int kTestIterations = 1000;

TEST(Password, HashHasTheDocumentedFormAndVerifies) {
  const QString h = Hash("secret", kTestIterations);
  EXPECT_TRUE(h.startsWith("$pbkdf2-sha256$1000$")) << h.toStdString();
  // The string starts with '$', so splitting gives five parts: an empty one, the function name,
  // the count, the salt and the digest.
  const QStringList parts = h.split('$');
  ASSERT_EQ(parts.size(), 5);
  EXPECT_EQ(QByteArray::fromBase64(parts[3].toLatin1()).size(), 16);  // salt
  EXPECT_EQ(QByteArray::fromBase64(parts[4].toLatin1()).size(), 32);  // SHA-256 digest
  EXPECT_FALSE(h.contains("secret"));
  EXPECT_TRUE(IsHashed(h));
  EXPECT_TRUE(Verify("secret", h));
}

TEST(Password, DefaultCountIsHighAndStoredWithTheHash) {
  EXPECT_GE(kDefaultIterations, 600000);
  const QString h = Hash("abc");
  EXPECT_TRUE(h.startsWith("$pbkdf2-sha256$" + QString::number(kDefaultIterations) + "$"));
  EXPECT_TRUE(Verify("abc", h));
  EXPECT_FALSE(Verify("abd", h));
}

TEST(Password, EachHashHasItsOwnSalt) {
  // The two hashes of one password differ only by salt, and each still verifies, so Verify must
  // read the salt back from the stored string.
  const QString a = Hash("same", kTestIterations), b = Hash("same", kTestIterations);
  EXPECT_NE(a, b);
  EXPECT_TRUE(Verify("same", a));
  EXPECT_TRUE(Verify("same", b));
}

// A published PBKDF2-HMAC-SHA-256 test vector (the long-password case of the vectors that
// accompany RFC 6070 for SHA-256): P = "passwordPASSWORDpassword",
// S = "saltSALTsaltSALTsaltSALTsaltSALTsalt", c = 4096; its first 32 bytes.
TEST(Password, DigestMatchesThePublishedVector) {
  const QByteArray salt("saltSALTsaltSALTsaltSALTsaltSALTsalt");
  const QByteArray digest = QByteArray::fromHex(
      "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1");
  // The stored string is built by hand, not by Hash, so the test passes only if Verify takes the
  // count, salt and digest from the string itself.
  const QString stored = "$pbkdf2-sha256$4096$" + QString::fromLatin1(salt.toBase64()) + "$" +
                         QString::fromLatin1(digest.toBase64());
  ASSERT_TRUE(IsHashed(stored));
  EXPECT_TRUE(Verify("passwordPASSWORDpassword", stored));
  // Only the case of the last letter differs.
  EXPECT_FALSE(Verify("passwordPASSWORDpassworD", stored));
}

struct VerifyCase {
  const char* name;
  QString entry;
  QString stored;
  bool matches;
};

TEST(Password, VerifyTable) {
  const QString h = Hash("Tr0ub4dor", kTestIterations);
  // A hash of the empty password is still a hash: an empty entry matches it and "x" does not.
  const QString empty = Hash("", kTestIterations);
  const VerifyCase cases[] = {
      {"hashed, right", "Tr0ub4dor", h, true},
      {"hashed, wrong case", "tr0ub4dor", h, false},
      {"hashed, prefix only", "Tr0ub4", h, false},
      {"hashed, empty entry", "", h, false},
      {"hashed empty password", "", empty, true},
      {"hashed empty password, entry", "x", empty, false},
      {"plain, right", "abc123", "abc123", true},
      {"plain, letter case counts", "ABC123", "abc123", false},
      {"plain, longer entry", "abc1234", "abc123", false},
      {"plain empty, empty entry", "", "", true},
      {"plain empty, any entry", "x", "", false},
      {"entry equal to the stored hash text", h, h, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Verify(c.entry, c.stored), c.matches);
  }
}

TEST(Password, MalformedHashesAreNotHashes) {
  const QString good = Hash("x", kTestIterations);
  const QStringList parts = good.split('$');
  // The good salt and digest are reused, so each bad string below is wrong in one part only.
  const QString salt = parts[3], digest = parts[4];
  const QString bad[] = {
      "$pbkdf2-sha256$",
      "$pbkdf2-sha256$1000$" + salt,                              // no digest
      "$pbkdf2-sha256$abc$" + salt + "$" + digest,                // count not a number
      "$pbkdf2-sha256$10$" + salt + "$" + digest,                 // too few iterations
      "$pbkdf2-sha256$999999999$" + salt + "$" + digest,          // absurd count
      "$pbkdf2-sha256$1000$" + salt + "$" + digest.left(20),      // short digest
      "$pbkdf2-sha256$1000$!!!$" + digest,                        // salt not base64
      "$pbkdf2-sha1$1000$" + salt + "$" + digest,                 // another function
      "$pbkdf2-sha256$1000$" + salt + "$" + digest + "$extra",
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.toStdString());
    EXPECT_FALSE(IsHashed(b));
    EXPECT_FALSE(Verify("x", b));  // compared as plain text, which "x" is not
  }
  // Hash refuses a count as low as the one IsHashed rejects above.
  EXPECT_THROW(Hash("x", 10), std::invalid_argument);
}

}  // namespace
}  // namespace vm::password
