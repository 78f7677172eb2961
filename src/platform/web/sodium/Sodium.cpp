// XSalsa20-Poly1305 secretbox and the text encodings, written to libsodium's
// formats (checked against libsodium itself by the desktop test).

#include "sodium.h"

#include <sys/random.h>

#include <cstdint>
#include <cstring>

namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;

u32 Load32(const unsigned char* p) {
    return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
           static_cast<u32>(p[3]) << 24;
}

void Store32(unsigned char* p, u32 v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

u32 Rotl(u32 v, int n) { return (v << n) | (v >> (32 - n)); }

// The Salsa20 state from a key, 16 bytes of input and the constants.
void SalsaState(u32 x[16], const unsigned char key[32], const unsigned char in[16]) {
    static const unsigned char sigma[17] = "expand 32-byte k";
    x[0] = Load32(sigma);
    x[5] = Load32(sigma + 4);
    x[10] = Load32(sigma + 8);
    x[15] = Load32(sigma + 12);
    for (int i = 0; i < 4; ++i) {
        x[1 + i] = Load32(key + 4 * i);
        x[11 + i] = Load32(key + 16 + 4 * i);
        x[6 + i] = Load32(in + 4 * i);
    }
}

void Rounds(u32 x[16]) {
    for (int i = 0; i < 20; i += 2) {
        x[4] ^= Rotl(x[0] + x[12], 7);   x[8] ^= Rotl(x[4] + x[0], 9);
        x[12] ^= Rotl(x[8] + x[4], 13);  x[0] ^= Rotl(x[12] + x[8], 18);
        x[9] ^= Rotl(x[5] + x[1], 7);    x[13] ^= Rotl(x[9] + x[5], 9);
        x[1] ^= Rotl(x[13] + x[9], 13);  x[5] ^= Rotl(x[1] + x[13], 18);
        x[14] ^= Rotl(x[10] + x[6], 7);  x[2] ^= Rotl(x[14] + x[10], 9);
        x[6] ^= Rotl(x[2] + x[14], 13);  x[10] ^= Rotl(x[6] + x[2], 18);
        x[3] ^= Rotl(x[15] + x[11], 7);  x[7] ^= Rotl(x[3] + x[15], 9);
        x[11] ^= Rotl(x[7] + x[3], 13);  x[15] ^= Rotl(x[11] + x[7], 18);
        x[1] ^= Rotl(x[0] + x[3], 7);    x[2] ^= Rotl(x[1] + x[0], 9);
        x[3] ^= Rotl(x[2] + x[1], 13);   x[0] ^= Rotl(x[3] + x[2], 18);
        x[6] ^= Rotl(x[5] + x[4], 7);    x[7] ^= Rotl(x[6] + x[5], 9);
        x[4] ^= Rotl(x[7] + x[6], 13);   x[5] ^= Rotl(x[4] + x[7], 18);
        x[11] ^= Rotl(x[10] + x[9], 7);  x[8] ^= Rotl(x[11] + x[10], 9);
        x[9] ^= Rotl(x[8] + x[11], 13);  x[10] ^= Rotl(x[9] + x[8], 18);
        x[12] ^= Rotl(x[15] + x[14], 7); x[13] ^= Rotl(x[12] + x[15], 9);
        x[14] ^= Rotl(x[13] + x[12], 13); x[15] ^= Rotl(x[14] + x[13], 18);
    }
}

void HSalsa20(unsigned char out[32], const unsigned char in[16], const unsigned char key[32]) {
    u32 x[16];
    SalsaState(x, key, in);
    Rounds(x);
    const int pick[8] = {0, 5, 10, 15, 6, 7, 8, 9};
    for (int i = 0; i < 8; ++i) Store32(out + 4 * i, x[pick[i]]);
}

// XORs `len` bytes of XSalsa20's stream, starting at stream byte `skip`
// (below 64), into `out` (which may be `in`).
void XSalsa20Xor(unsigned char* out, const unsigned char* in, u64 len, u64 skip, const unsigned char nonce[24],
                 const unsigned char key[32]) {
    unsigned char subkey[32];
    HSalsa20(subkey, nonce, key);
    unsigned char block_in[16] = {};
    std::memcpy(block_in, nonce + 16, 8);
    u64 counter = 0;
    unsigned char stream[64];
    u64 done = 0;
    while (done < len) {
        for (int i = 0; i < 8; ++i) block_in[8 + i] = static_cast<unsigned char>(counter >> (8 * i));
        u32 x[16], start[16];
        SalsaState(start, subkey, block_in);
        std::memcpy(x, start, sizeof x);
        Rounds(x);
        for (int i = 0; i < 16; ++i) Store32(stream + 4 * i, x[i] + start[i]);
        for (u64 i = skip; i < 64 && done < len; ++i, ++done) out[done] = in[done] ^ stream[i];
        skip = 0;
        ++counter;
    }
    std::memset(subkey, 0, sizeof subkey);
}

void Poly1305(unsigned char mac[16], const unsigned char* m, u64 len, const unsigned char key[32]) {
    const u32 mask = 0x3ffffff;
    const u32 r0 = Load32(key) & 0x3ffffff, r1 = (Load32(key + 3) >> 2) & 0x3ffff03,
              r2 = (Load32(key + 6) >> 4) & 0x3ffc0ff, r3 = (Load32(key + 9) >> 6) & 0x3f03fff,
              r4 = (Load32(key + 12) >> 8) & 0x00fffff;
    const u32 s1 = r1 * 5, s2 = r2 * 5, s3 = r3 * 5, s4 = r4 * 5;
    u32 h0 = 0, h1 = 0, h2 = 0, h3 = 0, h4 = 0;
    while (len > 0) {
        unsigned char block[16] = {};
        u32 hibit = 1u << 24;
        const u64 n = len < 16 ? len : 16;
        std::memcpy(block, m, static_cast<std::size_t>(n));
        if (n < 16) {
            block[n] = 1;
            hibit = 0;
        }
        h0 += Load32(block) & mask;
        h1 += (Load32(block + 3) >> 2) & mask;
        h2 += (Load32(block + 6) >> 4) & mask;
        h3 += (Load32(block + 9) >> 6) & mask;
        h4 += (Load32(block + 12) >> 8) | hibit;
        const u64 d0 = u64{h0} * r0 + u64{h1} * s4 + u64{h2} * s3 + u64{h3} * s2 + u64{h4} * s1;
        u64 d1 = u64{h0} * r1 + u64{h1} * r0 + u64{h2} * s4 + u64{h3} * s3 + u64{h4} * s2;
        u64 d2 = u64{h0} * r2 + u64{h1} * r1 + u64{h2} * r0 + u64{h3} * s4 + u64{h4} * s3;
        u64 d3 = u64{h0} * r3 + u64{h1} * r2 + u64{h2} * r1 + u64{h3} * r0 + u64{h4} * s4;
        u64 d4 = u64{h0} * r4 + u64{h1} * r3 + u64{h2} * r2 + u64{h3} * r1 + u64{h4} * r0;
        u32 c = static_cast<u32>(d0 >> 26);
        h0 = static_cast<u32>(d0) & mask;
        d1 += c; c = static_cast<u32>(d1 >> 26); h1 = static_cast<u32>(d1) & mask;
        d2 += c; c = static_cast<u32>(d2 >> 26); h2 = static_cast<u32>(d2) & mask;
        d3 += c; c = static_cast<u32>(d3 >> 26); h3 = static_cast<u32>(d3) & mask;
        d4 += c; c = static_cast<u32>(d4 >> 26); h4 = static_cast<u32>(d4) & mask;
        h0 += c * 5; c = h0 >> 26; h0 &= mask; h1 += c;
        m += n;
        len -= n;
    }
    u32 c = h1 >> 26; h1 &= mask;
    h2 += c; c = h2 >> 26; h2 &= mask;
    h3 += c; c = h3 >> 26; h3 &= mask;
    h4 += c; c = h4 >> 26; h4 &= mask;
    h0 += c * 5; c = h0 >> 26; h0 &= mask;
    h1 += c;
    // h - p, taken when it does not go below zero.
    u32 g0 = h0 + 5; c = g0 >> 26; g0 &= mask;
    u32 g1 = h1 + c; c = g1 >> 26; g1 &= mask;
    u32 g2 = h2 + c; c = g2 >> 26; g2 &= mask;
    u32 g3 = h3 + c; c = g3 >> 26; g3 &= mask;
    u32 g4 = h4 + c - (1u << 26);
    u32 pick = (g4 >> 31) - 1;  // all ones when g4 did not wrap
    g0 &= pick; g1 &= pick; g2 &= pick; g3 &= pick; g4 &= pick;
    pick = ~pick;
    h0 = (h0 & pick) | g0; h1 = (h1 & pick) | g1; h2 = (h2 & pick) | g2; h3 = (h3 & pick) | g3;
    h4 = (h4 & pick) | g4;
    h0 = h0 | (h1 << 26);
    h1 = (h1 >> 6) | (h2 << 20);
    h2 = (h2 >> 12) | (h3 << 14);
    h3 = (h3 >> 18) | (h4 << 8);
    u64 f = u64{h0} + Load32(key + 16); h0 = static_cast<u32>(f);
    f = u64{h1} + Load32(key + 20) + (f >> 32); h1 = static_cast<u32>(f);
    f = u64{h2} + Load32(key + 24) + (f >> 32); h2 = static_cast<u32>(f);
    f = u64{h3} + Load32(key + 28) + (f >> 32); h3 = static_cast<u32>(f);
    Store32(mac, h0); Store32(mac + 4, h1); Store32(mac + 8, h2); Store32(mac + 12, h3);
}

// The one-time Poly1305 key: the first 32 bytes of the stream.
void MacKey(unsigned char out[32], const unsigned char nonce[24], const unsigned char key[32]) {
    std::memset(out, 0, 32);
    XSalsa20Xor(out, out, 32, 0, nonce, key);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int B64Value(char c) {
    const char* p = std::strchr(kB64, c);
    return c != '\0' && p != nullptr ? static_cast<int>(p - kB64) : -1;
}

}  // namespace

extern "C" {

int sodium_init(void) { return 0; }

void randombytes_buf(void* buf, size_t size) {
    auto* p = static_cast<unsigned char*>(buf);
    while (size > 0) {
        const size_t n = size < 256 ? size : 256;  // getentropy's limit per call
        if (getentropy(p, n) != 0) __builtin_trap();  // no randomness: never hand out a guessable key
        p += n;
        size -= n;
    }
}

int crypto_secretbox_easy(unsigned char* c, const unsigned char* m, unsigned long long mlen, const unsigned char* n,
                          const unsigned char* k) {
    XSalsa20Xor(c + crypto_secretbox_MACBYTES, m, mlen, 32, n, k);
    unsigned char polyKey[32];
    MacKey(polyKey, n, k);
    Poly1305(c, c + crypto_secretbox_MACBYTES, mlen, polyKey);
    std::memset(polyKey, 0, sizeof polyKey);
    return 0;
}

int crypto_secretbox_open_easy(unsigned char* m, const unsigned char* c, unsigned long long clen,
                               const unsigned char* n, const unsigned char* k) {
    if (clen < crypto_secretbox_MACBYTES) return -1;
    unsigned char polyKey[32], mac[16];
    MacKey(polyKey, n, k);
    Poly1305(mac, c + crypto_secretbox_MACBYTES, clen - crypto_secretbox_MACBYTES, polyKey);
    std::memset(polyKey, 0, sizeof polyKey);
    unsigned diff = 0;
    for (int i = 0; i < 16; ++i) diff |= static_cast<unsigned>(mac[i] ^ c[i]);
    if (diff != 0) return -1;
    XSalsa20Xor(m, c + crypto_secretbox_MACBYTES, clen - crypto_secretbox_MACBYTES, 32, n, k);
    return 0;
}

char* sodium_bin2hex(char* hex, size_t hex_maxlen, const unsigned char* bin, size_t bin_len) {
    if (hex_maxlen < bin_len * 2 + 1) __builtin_trap();  // libsodium aborts here too
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < bin_len; ++i) {
        hex[2 * i] = digits[bin[i] >> 4];
        hex[2 * i + 1] = digits[bin[i] & 15];
    }
    hex[bin_len * 2] = '\0';
    return hex;
}

int sodium_hex2bin(unsigned char* bin, size_t bin_maxlen, const char* hex, size_t hex_len, const char* ignore,
                   size_t* bin_len, const char** hex_end) {
    size_t out = 0, i = 0;
    int ret = 0;
    while (i + 1 < hex_len + 1 && i < hex_len) {
        const int hi = HexValue(hex[i]);
        if (hi < 0) {
            if (ignore != nullptr && std::strchr(ignore, hex[i]) != nullptr) {
                ++i;
                continue;
            }
            break;
        }
        if (i + 1 >= hex_len || HexValue(hex[i + 1]) < 0) {
            ret = -1;  // half a byte
            break;
        }
        if (out >= bin_maxlen) {
            ret = -1;
            break;
        }
        bin[out++] = static_cast<unsigned char>(hi << 4 | HexValue(hex[i + 1]));
        i += 2;
    }
    if (hex_end != nullptr) *hex_end = hex + i;
    else if (i != hex_len) ret = -1;
    if (bin_len != nullptr) *bin_len = ret == 0 ? out : 0;
    return ret;
}

char* sodium_bin2base64(char* b64, size_t b64_maxlen, const unsigned char* bin, size_t bin_len, int variant) {
    if (b64_maxlen < sodium_base64_ENCODED_LEN(bin_len, variant)) __builtin_trap();
    const bool pad = (variant & 2) == 0;
    size_t o = 0, i = 0;
    for (; i + 3 <= bin_len; i += 3) {
        const u32 v = u32{bin[i]} << 16 | u32{bin[i + 1]} << 8 | bin[i + 2];
        for (int s = 18; s >= 0; s -= 6) b64[o++] = kB64[(v >> s) & 63];
    }
    if (const size_t rest = bin_len - i; rest > 0) {
        const u32 v = u32{bin[i]} << 16 | (rest == 2 ? u32{bin[i + 1]} << 8 : 0);
        b64[o++] = kB64[(v >> 18) & 63];
        b64[o++] = kB64[(v >> 12) & 63];
        if (rest == 2) b64[o++] = kB64[(v >> 6) & 63];
        if (pad)
            for (size_t k = rest; k < 3; ++k) b64[o++] = '=';
    }
    b64[o] = '\0';
    return b64;
}

int sodium_base642bin(unsigned char* bin, size_t bin_maxlen, const char* b64, size_t b64_len, const char* ignore,
                      size_t* bin_len, const char** b64_end, int variant) {
    u32 acc = 0;
    int bits = 0;
    size_t out = 0, i = 0;
    int ret = 0;
    for (; i < b64_len; ++i) {
        const int v = B64Value(b64[i]);
        if (v < 0) {
            if (ignore != nullptr && std::strchr(ignore, b64[i]) != nullptr) continue;
            break;
        }
        acc = (acc << 6) | static_cast<u32>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            if (out >= bin_maxlen) {
                ret = -1;
                break;
            }
            bin[out++] = static_cast<unsigned char>(acc >> bits);
        }
    }
    // Leftover bits must be zero, and a padded variant needs its padding.
    if (ret == 0 && (bits > 4 || (acc & ((1u << bits) - 1)) != 0)) ret = -1;
    if (ret == 0 && (variant & 2) == 0) {
        int padding = bits / 2;
        while (padding > 0 && i < b64_len) {
            if (b64[i] == '=') {
                --padding;
            } else if (ignore == nullptr || std::strchr(ignore, b64[i]) == nullptr) {
                break;
            }
            ++i;
        }
        if (padding > 0) ret = -1;
    }
    if (b64_end != nullptr) *b64_end = b64 + i;
    else if (ret == 0 && i != b64_len) ret = -1;
    if (bin_len != nullptr) *bin_len = ret == 0 ? out : 0;
    return ret;
}

}  // extern "C"
