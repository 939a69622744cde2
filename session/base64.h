#pragma once
// Strict base64 decoding (standard and URL-safe alphabets) and the reader of Ed25519 public keys
// in PEM form. Signatures are checked against what these return, so they accept only the
// canonical encoding of a byte string and nothing looser.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vxm {

// Standard alphabet ('+' '/'): any number of trailing '=' is stripped first, so padding is
// optional. URL-safe alphabet ('-' '_'): no padding at all. Fails on any character outside the
// alphabet (white space included), on a length that leaves a lone character, and when the last
// character carries non-zero bits beyond the final byte. out is cleared first.
bool decodeBase64(const std::string& text, bool urlSafe, std::vector<uint8_t>& out);
bool decodeBase64Url(const std::string& text, std::vector<uint8_t>& out);

// Reads the first "PUBLIC KEY" PEM block of the text as an Ed25519 SubjectPublicKeyInfo (44 bytes
// of DER) and returns the 32-byte key. out is written only on success.
bool readEd25519PublicKeyPem(const std::string& text, std::array<uint8_t, 32>& out);

}  // namespace vxm
