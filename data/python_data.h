// Method tables of the data-utility Python types, for the module registrar:
//   SGSmartCSV (stage2d.extension)  instance methods parse, combine
//   HVSqlite   (stage2d.halvor)     class-level methods over the one DBUtil
//   Cipher     (stage2d.halvor)     class-level methods over the one HVCipher
// Each table ends in a sentinel row. Include <Python.h> before this header.
#pragma once

#include <Python.h>

namespace stage2d {
namespace data {

extern PyMethodDef SmartCSV_methods[];
extern PyMethodDef Sqlite_methods[];
extern PyMethodDef Cipher_methods[];

}  // namespace data
}  // namespace stage2d
