/* The traditional PKWARE encryption over minizip's crypt facility. The facility's
 * functions take a CRC-32 table of unsigned long, while zlib's table has 32-bit
 * entries, so a copy of zlib's table in that type is made once, on first use. */
#include "zip/traditional_crypt.h"

#include <pthread.h>
#include <zlib.h>

#include "minizip/crypt.h"

static unsigned long g_crcTable[256];
static pthread_once_t g_crcTableOnce = PTHREAD_ONCE_INIT;

static void FillCrcTable(void) {
  const z_crc_t* table = get_crc_table();
  for (int i = 0; i < 256; ++i) g_crcTable[i] = (unsigned long)table[i];
}

static const unsigned long* CrcTable(void) {
  pthread_once(&g_crcTableOnce, FillCrcTable);
  return g_crcTable;
}

void InitTraditionalKeys(TraditionalKeys* keys, const char* password) {
  init_keys(password, keys->keys, CrcTable());
}

unsigned char EncryptTraditionalByte(TraditionalKeys* keys, unsigned char plain) {
  const unsigned long* table = CrcTable();
  int mask = decrypt_byte(keys->keys, table);
  update_keys(keys->keys, table, plain);
  return (unsigned char)(plain ^ mask);
}

unsigned char DecryptTraditionalByte(TraditionalKeys* keys, unsigned char cipher) {
  const unsigned long* table = CrcTable();
  unsigned char plain = (unsigned char)(cipher ^ decrypt_byte(keys->keys, table));
  update_keys(keys->keys, table, plain);
  return plain;
}
