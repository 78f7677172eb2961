#pragma once

// Compiles the browser build's libsodium stand-in under other names, so the
// test can hold it against the real library in one program.

#define sodium_init shim_sodium_init
#define randombytes_buf shim_randombytes_buf
#define crypto_secretbox_easy shim_crypto_secretbox_easy
#define crypto_secretbox_open_easy shim_crypto_secretbox_open_easy
#define sodium_bin2hex shim_sodium_bin2hex
#define sodium_hex2bin shim_sodium_hex2bin
#define sodium_bin2base64 shim_sodium_bin2base64
#define sodium_base642bin shim_sodium_base642bin
