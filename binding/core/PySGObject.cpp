/*
 * Gives scripts the methods of the base engine object, keeps the books on which engine references
 * scripts own, and ties Python objects to engine objects. A method first looks up the engine
 * object behind `self`, gives None when there is none, and makes its engine call under the guard.
 * Two process-wide containers hold what must be given back: a counted table of script references
 * and a list of objects kept until the end. The table only counts; the matching engine retain or
 * release is made beside it, so the two must change together. Engine objects go back to Python
 * through create_object or bridgeOut, and both link through setEngineObject.
 */
#include "binding/core/PySGObject.h"

#include "binding/core/Conventions.h"
#include "binding/core/Wrapper.h"
#include "engine/platform/Log.h"

#include <unordered_map>
#include <vector>

namespace stage2d {
namespace binding {
namespace {

constexpr const char* kObjectClass = "stage2d::SGObject";

// Script references by object id (ids are never reused, addresses are). An
// object the script holds references on is alive, so its address is good.
struct ScriptHeld {
  stage2d::SGObject* object;
  // At least 1 while the entry exists: the entry is erased when the count reaches zero.
  unsigned int count;
};
// Never destroyed: the host's own end, at process exit, still gives them up.
std::unordered_map<uint32_t, ScriptHeld>& scriptReferences() {
  static auto* held = new std::unordered_map<uint32_t, ScriptHeld>;
  return *held;
}

std::vector<stage2d::SGObject*>& heldUntilTheEnd() {
  static auto* held = new std::vector<stage2d::SGObject*>;
  return *held;
}

// Only books a reference that already exists and does not retain. `object` must not be null.
void addScriptReference(stage2d::SGObject* object) {
  auto& held = scriptReferences();
  auto it = held.find(object->objectId());
  if (it == held.end()) held.emplace(object->objectId(), ScriptHeld{object, 1});
  else ++it->second.count;
}

// True when the script holds a reference it may give up; else logs the refusal.
bool mayGiveUp(const stage2d::SGObject* object, const char* method) {
  if (scriptHoldsReference(object)) return true;
  SGLog("%s() refused: the script holds no reference of its own on this object", method);
  return false;
}

PyObject* retain_Callable(PyObject* self, PyObject*) {
  auto* object = engineObject<stage2d::SGObject>(self);
  if (!object) Py_RETURN_NONE;
  return guard(kObjectClass, [&] {
    takeScriptReference(object);
    return pyNone();
  });
}

// The entry is forgotten before the engine release, because that release may destroy the object
// and its id is needed to find the entry. After two retain() calls the count is 2, so two
// release() calls pass and a third is refused unless the script holds another reference.
PyObject* release_Callable(PyObject* self, PyObject*) {
  auto* object = engineObject<stage2d::SGObject>(self);
  if (!object || !mayGiveUp(object, "release")) Py_RETURN_NONE;
  return guard(kObjectClass, [&] {
    forgetScriptReference(object);
    object->release();
    return pyNone();
  });
}

PyObject* autorelease_Callable(PyObject* self, PyObject*) {
  auto* object = engineObject<stage2d::SGObject>(self);
  if (!object) Py_RETURN_NONE;
  // A refusal still gives a Python object for the same engine object, so a script that uses the
  // result of autorelease() works either way.
  if (!mayGiveUp(object, "autorelease")) return CPySGObject::create<CPySGObject>(object);
  return guard(kObjectClass, [&] {
    forgetScriptReference(object);
    return CPySGObject::create<CPySGObject>(object->autorelease());
  });
}

PyObject* copy_Callable(PyObject* self, PyObject*) {
  auto* object = engineObject<stage2d::SGObject>(self);
  if (!object) Py_RETURN_NONE;
  return guard(kObjectClass, [&] {
    stage2d::SGObject* duplicate = object->copy();
    // No retain here: the booking covers the reference that copy() returned, and a later release()
    // from the script gives it up.
    if (duplicate) addScriptReference(duplicate);  // its one reference is the script's
    return CPySGObject::create<CPySGObject>(duplicate);
  });
}

PyObject* retainCount_Callable(PyObject* self, PyObject*) {
  auto* object = engineObject<stage2d::SGObject>(self);
  if (!object) Py_RETURN_NONE;
  return guard(kObjectClass, [&] { return Py_BuildValue("I", object->retainCount()); });
}

PyObject* isSingleReference_Callable(PyObject* self, PyObject*) {
  auto* object = engineObject<stage2d::SGObject>(self);
  if (!object) Py_RETURN_NONE;
  // Counts every holder, the engine's included, so true does not mean that the one reference is
  // the script's.
  return guard(kObjectClass, [&] { return pyBool(object->retainCount() == 1); });
}

PyObject* isEqual_Callable(PyObject* self, PyObject* args) {
  PyObject* other = nullptr;
  if (!PyArg_ParseTuple(args, "O", &other)) return argsFailed();
  auto* object = engineObject<stage2d::SGObject>(self);
  auto* otherObject = bridgeIn<stage2d::SGObject>(other);
  // A missing engine object on either side gives None, not False.
  if (!object || !otherObject) Py_RETURN_NONE;
  return guard(kObjectClass, [&] { return pyBool(object->isEqual(otherObject)); });
}

PyObject* typeto_Callable(PyObject* self, PyObject* args) {
  PyObject* cls = nullptr;
  if (!PyArg_ParseTuple(args, "O", &cls)) return argsFailed();
  // The view must be a binding type derived from SGObject; anything else gives None.
  PyTypeObject* objectType = __CPyClassBase::GetType<CPySGObject>();
  // PyType_Check must come first, as the cast is only valid for a type object. The engine object's
  // own class is not compared with `cls`.
  bool valid = PyType_Check(cls) && PyType_IsSubtype(reinterpret_cast<PyTypeObject*>(cls), objectType);
  Py_DECREF(objectType);
  if (!valid) Py_RETURN_NONE;
  auto* record = reinterpret_cast<CPySGObjectRecord*>(self);
  return create_object(reinterpret_cast<PyTypeObject*>(cls), record->m_pObject);
}

// Parses its number and does nothing with it; the result is None in either case.
PyObject* update_Callable(PyObject*, PyObject* args) {
  float dt = 0;
  if (!PyArg_ParseTuple(args, "f", &dt)) return argsFailed();
  Py_RETURN_NONE;
}

PyObject* getter_ptr(PyObject* self, void*) {
  return PyLong_FromUnsignedLongLong(reinterpret_cast<CPyPointerRecord*>(self)->ptr);
}
int setter_ptr(PyObject* self, PyObject* value, void*) {
  // Deleting the attribute stores 0; a value that does not convert leaves the field as it was.
  unsigned long long v = value ? PyLong_AsUnsignedLongLongMask(value) : 0;
  if (PyErr_Occurred()) return setterFailed();
  reinterpret_cast<CPyPointerRecord*>(self)->ptr = static_cast<uintptr_t>(v);
  return 0;
}
PyObject* getter_size(PyObject* self, void*) {
  return Py_BuildValue("I", reinterpret_cast<CPyPointerRecord*>(self)->size);
}
int setter_size(PyObject* self, PyObject* value, void*) {
  // The mask conversion wraps instead of raising on overflow, and the cast below keeps the low 32
  // bits: 4294967297 is stored as 1.
  unsigned long v = value ? PyInt_AsUnsignedLongMask(value) : 0;
  if (PyErr_Occurred()) return setterFailed();
  reinterpret_cast<CPyPointerRecord*>(self)->size = static_cast<uint32_t>(v);
  return 0;
}

}  // namespace

PyMethodDef CPySGObject::__methods__[] = {
    {"retain", retain_Callable, METH_VARARGS, ""},
    {"release", release_Callable, METH_VARARGS, ""},
    {"autorelease", autorelease_Callable, METH_VARARGS, ""},
    {"copy", copy_Callable, METH_VARARGS, ""},
    {"retainCount", retainCount_Callable, METH_VARARGS, ""},
    {"isSingleReference", isSingleReference_Callable, METH_VARARGS, ""},
    {"isEqual", isEqual_Callable, METH_VARARGS, ""},
    {"typeto", typeto_Callable, METH_VARARGS, ""},
    {"update", update_Callable, METH_VARARGS, ""},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef CPyPointer::__getsets__[] = {
    {const_cast<char*>("ptr"), getter_ptr, setter_ptr, nullptr, nullptr},
    {const_cast<char*>("size"), getter_size, setter_size, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

void takeScriptReference(stage2d::SGObject* object) {
  object->retain();
  addScriptReference(object);
}

bool scriptHoldsReference(const stage2d::SGObject* object) {
  // Presence is enough, since no entry stays at count zero.
  return scriptReferences().count(object->objectId()) != 0;
}

void forgetScriptReference(const stage2d::SGObject* object) {
  auto& held = scriptReferences();
  auto it = held.find(object->objectId());
  if (it != held.end() && --it->second.count == 0) held.erase(it);
}

void holdUntilTheEnd(stage2d::SGObject* object) {
  // Duplicates are kept: an object added twice is released twice, so each call must bring its own
  // reference.
  if (object) heldUntilTheEnd().push_back(object);
}

void releaseScriptReferences() {
  // Releasing may destroy script-made objects whose Python side releases more.
  while (!scriptReferences().empty() || !heldUntilTheEnd().empty()) {
    std::unordered_map<uint32_t, ScriptHeld> held;
    // Swapping into a local empties the shared table before anything is released, so code run by a
    // release can change the table without disturbing this loop. What it adds is picked up by the
    // next round of the outer loop.
    held.swap(scriptReferences());
    for (auto& entry : held)
      for (unsigned int i = 0; i < entry.second.count; ++i) entry.second.object->release();
    std::vector<stage2d::SGObject*> kept;
    kept.swap(heldUntilTheEnd());
    for (stage2d::SGObject* object : kept) object->release();
  }
}

// Until this initialiser has run the pointer is null, and isSGObject answers false for everything.
PyTypeObject* const g_pSGObjectType = __CPyClassBase::GetTypeObject<CPySGObject>();

void setEngineObject(PyObject* self, stage2d::SGObject* object) {
  auto* record = reinterpret_cast<CPySGObjectRecord*>(self);
  // Returning early keeps the same field from being registered twice with one object.
  if (record->m_pObject == object) return;
  // The weak link registers the address of the record's field, so the old object must drop it
  // before the field is overwritten, and the record must be detached before its memory goes away.
  if (record->m_pObject) record->m_pObject->removeWeakLink(&record->m_pObject);
  record->m_pObject = object;
  if (object) object->addWeakLink(&record->m_pObject);
}

void detachEngineObject(PyObject* self) { setEngineObject(self, nullptr); }

PyObject* create_object(PyTypeObject* type, stage2d::SGObject* object) {
  PyObject* self = type->tp_alloc(type, 0);  // zero-filled: every field empty
  if (!self) return nullptr;
  setEngineObject(self, object);
  return self;
}

PyObject* bridgeOut(PyTypeObject* type, stage2d::SGObject* object) {
  if (!object) Py_RETURN_NONE;
  // A script-made object brings its own type: if its Python object is gone, the new one is made
  // from GetPythonType() and the `type` argument is not used.
  if (auto* wrapper = CastCache<IWrapper>::cast(object)) {
    if (PyObject* own = wrapper->GetPythonObject()) {
      // The caller receives a new reference on each path, so the existing object needs one more.
      Py_INCREF(own);
      return own;
    }
    return create_object(wrapper->GetPythonType(), object);
  }
  return create_object(type, object);
}

}  // namespace binding
}  // namespace stage2d
