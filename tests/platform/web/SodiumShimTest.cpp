// The browser build's stand-in for libsodium against libsodium itself: the
// same boxes byte for byte, each opens the other's, and the text encodings
// agree, so a save enciphered on one side reads on the other.

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstring>
#include <string>
#include <vector>

extern "C" {
int shim_crypto_secretbox_easy(unsigned char* c, const unsigned char* m, unsigned long long mlen,
                               const unsigned char* n, const unsigned char* k);
int shim_crypto_secretbox_open_easy(unsigned char* m, const unsigned char* c, unsigned long long clen,
                                    const unsigned char* n, const unsigned char* k);
char* shim_sodium_bin2base64(char* b64, size_t b64_maxlen, const unsigned char* bin, size_t bin_len, int variant);
int shim_sodium_base642bin(unsigned char* bin, size_t bin_maxlen, const char* b64, size_t b64_len,
                           const char* ignore, size_t* bin_len, const char** b64_end, int variant);
char* shim_sodium_bin2hex(char* hex, size_t hex_maxlen, const unsigned char* bin, size_t bin_len);
int shim_sodium_hex2bin(unsigned char* bin, size_t bin_maxlen, const char* hex, size_t hex_len, const char* ignore,
                        size_t* bin_len, const char** hex_end);
void shim_randombytes_buf(void* buf, size_t size);
}

namespace {

using Bytes = std::vector<unsigned char>;

class SodiumShim : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GE(sodium_init(), 0); }
    static Bytes Random(std::size_t n) {
        Bytes b(n);
        if (n > 0) randombytes_buf(b.data(), n);  // an empty vector's data() may be null
        return b;
    }
};

// Lengths around the 16-byte Poly1305 blocks and the 64-byte stream blocks, and the 32 bytes the MAC key takes.
const std::size_t kLengths[] = {0, 1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 127, 128, 300, 4096};

TEST_F(SodiumShim, SealsAsLibsodiumDoesAndOpensItsBoxes) {
    for (const std::size_t len : kLengths) {
        SCOPED_TRACE("length " + std::to_string(len));
        const Bytes key = Random(crypto_secretbox_KEYBYTES), nonce = Random(crypto_secretbox_NONCEBYTES);
        const Bytes plain = Random(len);
        Bytes real(len + crypto_secretbox_MACBYTES), shim(len + crypto_secretbox_MACBYTES);
        crypto_secretbox_easy(real.data(), plain.data(), len, nonce.data(), key.data());
        shim_crypto_secretbox_easy(shim.data(), plain.data(), len, nonce.data(), key.data());
        EXPECT_EQ(shim, real);

        Bytes opened(len);
        ASSERT_EQ(shim_crypto_secretbox_open_easy(opened.data(), real.data(), real.size(), nonce.data(), key.data()), 0);
        EXPECT_EQ(opened, plain);
        ASSERT_EQ(crypto_secretbox_open_easy(opened.data(), shim.data(), shim.size(), nonce.data(), key.data()), 0);
        EXPECT_EQ(opened, plain);
    }
}

TEST_F(SodiumShim, RefusesATamperedBoxOrAnotherKey) {
    const Bytes key = Random(32), nonce = Random(24), plain = Random(40);
    Bytes box(plain.size() + 16);
    crypto_secretbox_easy(box.data(), plain.data(), plain.size(), nonce.data(), key.data());
    Bytes out(plain.size());
    // A flipped bit in the tag, in the first and in the last byte of the text.
    for (const std::size_t at : {std::size_t{0}, std::size_t{16}, box.size() - 1}) {
        Bytes bad = box;
        bad[at] ^= 0x01;
        EXPECT_NE(shim_crypto_secretbox_open_easy(out.data(), bad.data(), bad.size(), nonce.data(), key.data()), 0)
            << "byte " << at;
    }
    Bytes other = key;
    other[5] ^= 0x80;
    EXPECT_NE(shim_crypto_secretbox_open_easy(out.data(), box.data(), box.size(), nonce.data(), other.data()), 0);
    EXPECT_NE(shim_crypto_secretbox_open_easy(out.data(), box.data(), 15, nonce.data(), key.data()), 0);
}

TEST_F(SodiumShim, Base64AsLibsodium) {
    for (std::size_t len = 0; len <= 10; ++len) {
        SCOPED_TRACE("length " + std::to_string(len));
        const Bytes bin = Random(len);
        std::string real(sodium_base64_ENCODED_LEN(len, sodium_base64_VARIANT_ORIGINAL), 'x');
        std::string shim = real;
        sodium_bin2base64(real.data(), real.size(), bin.data(), len, sodium_base64_VARIANT_ORIGINAL);
        shim_sodium_bin2base64(shim.data(), shim.size(), bin.data(), len, sodium_base64_VARIANT_ORIGINAL);
        EXPECT_EQ(shim, real);
    }
    // Texts the cipher may meet in a damaged save: both libraries give the same verdict and bytes.
    const char* texts[] = {"", "QQ==", "QUI=", "QUJD", "QUJDRA==", "Q", "QQ", "QQ=", "QR==", "QUJ", "QUJ=x",
                           "QU JD", "QUJD\n", "!!!!", "QUJDRA==QUJD", "====", "QUI=="};
    for (const char* text : texts) {
        SCOPED_TRACE(std::string("text \"") + text + "\"");
        Bytes a(16), b(16);
        std::size_t lenA = 99, lenB = 99;
        const char* endA = nullptr;
        const char* endB = nullptr;
        const int ra = sodium_base642bin(a.data(), a.size(), text, std::strlen(text), nullptr, &lenA, &endA,
                                         sodium_base64_VARIANT_ORIGINAL);
        const int rb = shim_sodium_base642bin(b.data(), b.size(), text, std::strlen(text), nullptr, &lenB, &endB,
                                              sodium_base64_VARIANT_ORIGINAL);
        // The cipher takes a text only when it decodes to its very end.
        const bool takenA = ra == 0 && endA == text + std::strlen(text);
        const bool takenB = rb == 0 && endB == text + std::strlen(text);
        EXPECT_EQ(takenB, takenA);
        if (takenA && takenB) {
            EXPECT_EQ(lenB, lenA);
            EXPECT_TRUE(std::equal(a.begin(), a.begin() + static_cast<long>(lenA), b.begin()));
        }
    }
}

TEST_F(SodiumShim, HexAsLibsodium) {
    const Bytes key = Random(32);
    std::string real(65, 'x'), shim(65, 'x');
    sodium_bin2hex(real.data(), real.size(), key.data(), key.size());
    shim_sodium_bin2hex(shim.data(), shim.size(), key.data(), key.size());
    EXPECT_EQ(shim, real);
    const char* texts[] = {"00ff", "0AfF", "abc", "zz", "12 34", "", "0g"};
    for (const char* text : texts) {
        SCOPED_TRACE(std::string("text \"") + text + "\"");
        Bytes a(8), b(8);
        std::size_t lenA = 99, lenB = 99;
        const char* endA = nullptr;
        const char* endB = nullptr;
        const int ra = sodium_hex2bin(a.data(), a.size(), text, std::strlen(text), nullptr, &lenA, &endA);
        const int rb = shim_sodium_hex2bin(b.data(), b.size(), text, std::strlen(text), nullptr, &lenB, &endB);
        const bool takenA = ra == 0 && endA == text + std::strlen(text);
        const bool takenB = rb == 0 && endB == text + std::strlen(text);
        EXPECT_EQ(takenB, takenA);
        if (takenA && takenB) {
            EXPECT_EQ(lenB, lenA);
            EXPECT_TRUE(std::equal(a.begin(), a.begin() + static_cast<long>(lenA), b.begin()));
        }
    }
}

TEST_F(SodiumShim, RandomBytesAreNotRepeated) {
    Bytes a(64), b(64);
    shim_randombytes_buf(a.data(), a.size());
    shim_randombytes_buf(b.data(), b.size());
    EXPECT_NE(a, b);
    EXPECT_NE(a, Bytes(64, 0));
}

}  // namespace
