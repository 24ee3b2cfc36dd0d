// Data utilities: CSV tables, the cipher and the encrypted database.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"

namespace stage2d {
namespace binding {

struct CPySmartCSV : PyClass<CPySmartCSV, CPyPlainRecord> {
  static constexpr const char* __name__ = "SGSmartCSV";
  static constexpr const char* __doc__ = "Python SGSmartCSV Object";
};

struct CPyCipher : PyClass<CPyCipher, CPySGObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "Cipher";
  static constexpr const char* __doc__ = "Python Cipher Object";
};

struct CPySqlite : PyClass<CPySqlite, CPyPlainRecord> {
  static constexpr const char* __name__ = "HVSqlite";
  static constexpr const char* __doc__ = "Python HVSqlite Object";
};

}  // namespace binding
}  // namespace stage2d
