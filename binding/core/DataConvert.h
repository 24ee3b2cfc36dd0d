// SGPyDataConvert: engine arrays and sets to and from Python lists.
#pragma once

#include <Python.h>

namespace stage2d {
class SGArray;
class SGSet;

namespace binding {

class SGPyDataConvert {
 public:
  // A new list, one item per element: None for an empty slot, a new object of the
  // wrapper's Python type for a script-made element, else a new SGObject. No array: [].
  static PyObject* SGArrayToPyList(SGArray* array);
  // A new autoreleased array of the engine objects of the SGObject items (others are
  // skipped). An SGObject item holding nothing raises ValueError "Value is NULL for
  // type SGObject" and gives null. No sequence: an empty array.
  static SGArray* SGArrayFromPyList(PyObject* sequence);
  // A new autoreleased set of the engine objects of the SGObject items; items that
  // hold nothing are skipped, nothing is raised.
  static SGSet* SGSetFromPyList(PyObject* sequence);
};

}  // namespace binding
}  // namespace stage2d
