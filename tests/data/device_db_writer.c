/* A second writer of the device's database format, apart from our database layer:
 * the amalgamation's own API with the legacy AES-128 settings given as pragmas,
 * as the device's app would.
 *
 *   device_db_writer FILE PASSPHRASE [PAGE_SIZE]
 *
 * makes FILE with a table `saves (slot integer primary key, name text, coins
 * integer, blob_data blob)` holding two rows. Exit status 0 on success. */
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int run(sqlite3* db, const char* sql) {
  char* error = NULL;
  if (sqlite3_exec(db, sql, NULL, NULL, &error) == SQLITE_OK) return 1;
  fprintf(stderr, "device_db_writer: %s: %s\n", sql, error ? error : "?");
  sqlite3_free(error);
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: device_db_writer FILE PASSPHRASE [PAGE_SIZE]\n");
    return 2;
  }
  sqlite3* db = NULL;
  if (sqlite3_open(argv[1], &db) != SQLITE_OK) return 1;
  char sql[256];
  int ok = run(db, "PRAGMA cipher='aes128cbc'") && run(db, "PRAGMA legacy=1");
  /* PRAGMA values cannot be bound: the passphrase goes in as a quoted SQL string. */
  char* keySql = sqlite3_mprintf("PRAGMA key=%Q", argv[2]);
  ok = ok && run(db, keySql);
  sqlite3_free(keySql);
  if (argc > 3) {
    snprintf(sql, sizeof sql, "PRAGMA page_size=%d", atoi(argv[3]));
    ok = ok && run(db, sql);
  }
  ok = ok && run(db, "create table saves (slot integer primary key, name text, coins integer, blob_data blob)") &&
       run(db, "insert into saves values (1, 'first hero', 1200, x'00ff00')") &&
       run(db, "insert into saves values (2, 'caf\xc3\xa9', -5, null)");
  return sqlite3_close(db) == SQLITE_OK && ok ? 0 : 1;
}
