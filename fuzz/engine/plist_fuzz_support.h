// What the property-list fuzzers share: writing an input to the file the
// reader opens, and walking the names of one top-level dictionary of the input
// as libplist parses it, so a target can check what the reader took under each.
#pragma once

#include <plist/plist.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace stage2d_fuzz {

inline bool writeFile(const std::string& path, const void* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(data, 1, size, f) == size;
  return fclose(f) == 0 && ok;
}

// Calls visit(name) for every key of the dictionary `section` of the input's
// root dictionary; returns how many there were (0 without such a dictionary).
template <class Visit>
unsigned forEachName(const uint8_t* data, size_t size, const char* section, Visit visit) {
  plist_t root = nullptr;
  plist_from_memory(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), &root);
  plist_t dict = root && plist_get_node_type(root) == PLIST_DICT ? plist_dict_get_item(root, section) : nullptr;
  unsigned named = 0;
  if (dict && plist_get_node_type(dict) == PLIST_DICT) {
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(dict, &it);
    for (;;) {
      char* key = nullptr;
      plist_t entry = nullptr;
      plist_dict_next_item(dict, it, &key, &entry);
      if (!key) break;
      ++named;
      visit(key);
      free(key);
    }
    free(it);
  }
  if (root) plist_free(root);
  return named;
}

}  // namespace stage2d_fuzz
