#pragma once

// The part of libsodium's interface the preference cipher uses, for builds
// where the library is not available (the browser): XSalsa20-Poly1305
// secretbox, random bytes, hex and base64. Same formats as libsodium, so a
// store written by one reads with the other.

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define crypto_secretbox_KEYBYTES 32U
#define crypto_secretbox_NONCEBYTES 24U
#define crypto_secretbox_MACBYTES 16U

#define sodium_base64_VARIANT_ORIGINAL 1
#define sodium_base64_VARIANT_ORIGINAL_NO_PADDING 3

// Characters for BIN_LEN bytes in this variant, with the terminating zero.
#define sodium_base64_ENCODED_LEN(BIN_LEN, VARIANT)                                                      \
    (((BIN_LEN) / 3U) * 4U +                                                                            \
     (((BIN_LEN) % 3U == 0U) ? 0U : (((VARIANT) & 2) != 0 ? ((BIN_LEN) % 3U) + 1U : 4U)) + 1U)

int sodium_init(void);
void randombytes_buf(void* buf, size_t size);

int crypto_secretbox_easy(unsigned char* c, const unsigned char* m, unsigned long long mlen, const unsigned char* n,
                          const unsigned char* k);
int crypto_secretbox_open_easy(unsigned char* m, const unsigned char* c, unsigned long long clen,
                               const unsigned char* n, const unsigned char* k);

char* sodium_bin2hex(char* hex, size_t hex_maxlen, const unsigned char* bin, size_t bin_len);
int sodium_hex2bin(unsigned char* bin, size_t bin_maxlen, const char* hex, size_t hex_len, const char* ignore,
                   size_t* bin_len, const char** hex_end);
char* sodium_bin2base64(char* b64, size_t b64_maxlen, const unsigned char* bin, size_t bin_len, int variant);
int sodium_base642bin(unsigned char* bin, size_t bin_maxlen, const char* b64, size_t b64_len, const char* ignore,
                      size_t* bin_len, const char** b64_end, int variant);

#ifdef __cplusplus
}
#endif
