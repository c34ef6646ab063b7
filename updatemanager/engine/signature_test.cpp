/*
 * Checks signing and verifying with freshly generated key pairs, so no key is stored here. A good
 * signature is made first, then one input at a time is altered: the bytes, the key, the signature
 * text or the section name. The last test covers key texts of the wrong length.
 */
#include "updatemanager/engine/signature.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(SignatureTest, OnlyTheKeysOwnSignatureOfTheseBytesPasses) {
  const SigningKeyPair publisher = GenerateSigningKeys();
  const SigningKeyPair stranger = GenerateSigningKeys();
  const auto key = ParsePublicKey(publisher.public_key);
  ASSERT_TRUE(key);
  const std::string archive = "PK\x03\x04 archive bytes";
  const std::string signature = SignDetached(archive, publisher.secret_key);

  EXPECT_TRUE(VerifyDetached(archive, signature, *key));
  EXPECT_TRUE(VerifyDetached(archive, "  " + signature + "\r\n", *key)) << "white space around is ignored";
  EXPECT_FALSE(VerifyDetached(archive + "x", signature, *key)) << "tampered";
  EXPECT_FALSE(VerifyDetached(archive, SignDetached(archive, stranger.secret_key), *key)) << "another key";
  EXPECT_FALSE(VerifyDetached(archive, "", *key)) << "unsigned";
  EXPECT_FALSE(VerifyDetached(archive, "not base64 at all!", *key));
  // 20 base64 characters decode to 15 bytes, not 64, so the text is refused before any
  // verification.
  EXPECT_FALSE(VerifyDetached(archive, signature.substr(0, 20), *key));
}

TEST(SignatureTest, AnUpdatesSignatureHoldsForItsOwnSectionOnly) {
  const SigningKeyPair publisher = GenerateSigningKeys();
  const auto key = ParsePublicKey(publisher.public_key);
  ASSERT_TRUE(key);
  const std::string archive = "PK\x03\x04 archive bytes";
  const std::string sig = SignUpdate("Update1", archive, publisher.secret_key);
  EXPECT_EQ(sig.rfind("Update1\n", 0), 0u) << sig;

  std::string named;
  EXPECT_EQ(CheckUpdateSignature(sig, "Update1", archive, *key), UpdateSignatureCheck::kValid);
  EXPECT_EQ(CheckUpdateSignature(sig, "Update7", archive, *key, &named), UpdateSignatureCheck::kOtherSection);
  EXPECT_EQ(named, "Update1");
  // Naming another section in the file breaks the signature.
  std::string renamed = sig;
  // Both names have seven characters, so the signature line stays untouched. The check rebuilds
  // the message with Update7, which was never signed, and so answers kInvalid, not kOtherSection.
  renamed.replace(0, 7, "Update7");
  EXPECT_EQ(CheckUpdateSignature(renamed, "Update7", archive, *key), UpdateSignatureCheck::kInvalid);
  EXPECT_EQ(CheckUpdateSignature(sig, "Update1", archive + "x", *key), UpdateSignatureCheck::kInvalid);
  // A bare signature has no line break, so there is no section line to read.
  EXPECT_EQ(CheckUpdateSignature(SignDetached(archive, publisher.secret_key), "Update1", archive, *key),
            UpdateSignatureCheck::kInvalid)
      << "the archive's bytes alone, as signed before";
  EXPECT_THROW(SignUpdate("", archive, publisher.secret_key), SignatureError);
  EXPECT_THROW(SignUpdate("Two\nLines", archive, publisher.secret_key), SignatureError);
}

TEST(SignatureTest, KeyTexts) {
  const SigningKeyPair keys = GenerateSigningKeys();
  // 32 bytes make 11 groups of four characters, the last one padded.
  EXPECT_EQ(keys.public_key.size(), 44u);
  EXPECT_FALSE(ParsePublicKey(""));
  EXPECT_FALSE(ParsePublicKey(keys.secret_key)) << "a secret key is no public key";
  // 40 characters decode to 30 bytes, two short of a key.
  EXPECT_FALSE(ParsePublicKey(keys.public_key.substr(0, 40)));
  EXPECT_THROW(SignDetached("x", keys.public_key), SignatureError);
}

}  // namespace
}  // namespace zeb
