// Output: the stream objects that replace sys.stdout and sys.stderr, so that
// everything scripts print goes to the engine's log, one log call per write.
#pragma once

#include <Python.h>

#include "binding/core/ClassBase.h"

namespace stage2d {
namespace binding {

struct CPyOutputRecord {
  PyObject_HEAD
  const char* m_tag;
  int m_softspace;  // the print statement's flag: a space goes before its next item
  static void initFields(CPyOutputRecord* self) { self->m_tag = "python"; }
  static void freeFields(CPyOutputRecord*) {}
};

struct CPyOutput : PyClass<CPyOutput, CPyOutputRecord> {
  static constexpr const char* __name__ = "Output";
  static constexpr const char* __doc__ = "Python Output Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];

  // Installs two Output objects as sys.stdout ("[python]") and sys.stderr
  // ("[python-error]"), logging a line for each.
  static void redirectStandardStreams();
};

}  // namespace binding
}  // namespace stage2d
