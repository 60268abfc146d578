// The traditional PKWARE encryption of zip items, one byte at a time, over the key
// schedule of the minizip crypt facility.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// The three keys of one item. Thirty-two bits each, kept in the facility's type.
typedef struct TraditionalKeys {
  unsigned long keys[3];
} TraditionalKeys;

// Sets the keys up from a zero-terminated password.
void InitTraditionalKeys(TraditionalKeys* keys, const char* password);
// Encrypts one plain byte and moves the keys on with it.
unsigned char EncryptTraditionalByte(TraditionalKeys* keys, unsigned char plain);
// Decrypts one byte and moves the keys on with the plain byte.
unsigned char DecryptTraditionalByte(TraditionalKeys* keys, unsigned char cipher);

#ifdef __cplusplus
}
#endif
