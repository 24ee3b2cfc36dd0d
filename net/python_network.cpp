// The script side of the network object: the engine object a script's
// SGNetwork stands for, and the type's methods and __new__.
//
// The type record (CPyNetwork, import/objects/sg/python_object_sg_network.h)
// names kNetworkMethods as its method table and networkNew as its __new__.
#include <Python.h>

#include "binding/core/ErrorReport.h"
#include "binding/core/Conventions.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/Wrapper.h"
#include "binding/core/WrapperImpl.h"
#include "import/objects/sg/python_object_sg_network.h"
#include "net/Network.h"
#include "net/PythonCodec.h"

namespace stage2d {
namespace binding {

// The CNetwork a script makes. It holds one reference on its SGNetwork object,
// decodes every payload into a new dict for the object's on_packet_in, and
// forwards no other engine callback: its per-frame update is the poll.
class __CNetworkWrapper : public CNetwork, public IWrapper {
 public:
  static __CNetworkWrapper* create();
  bool init() override;
  ~__CNetworkWrapper() override;

  void setPyObject(PyObject* object);                 // takes one reference
  PyTypeObject* GetPythonType() override { return __CPyClassBase::GetTypeObject<CPyNetwork>(); }
  PyObject* GetPythonObject() override { return m_pyObject; }

  void onPacket(const uint8_t* data, unsigned length) override;
  bool SendPacketOut(PyObject* object);

 private:
  __CNetworkWrapper() = default;
  void deliver(PyObject* packet);

  CPythonCodec m_codec;
  PyObject* m_pyObject = nullptr;
};

__CNetworkWrapper* __CNetworkWrapper::create() {
  auto* network = new (std::nothrow) __CNetworkWrapper();
  if (!network) return nullptr;
  if (!network->init()) {
    network->release();
    return nullptr;
  }
  return autoreleased(network);
}

bool __CNetworkWrapper::init() {
  m_pyObject = nullptr;
  return CNetwork::init();
}

// The engine destroys the object: its SGNetwork object is left holding
// nothing, and our reference on it goes (the object may die here).
__CNetworkWrapper::~__CNetworkWrapper() {
  PyObject* noCallable = nullptr;
  unlinkPythonObject(&m_pyObject, &noCallable);
}

void __CNetworkWrapper::setPyObject(PyObject* object) {
  Py_XINCREF(object);
  Py_XDECREF(m_pyObject);
  m_pyObject = object;
}

// One payload from the server. Nothing without a Python object. A payload that
// decodes to an empty dict (the empty dictionary, a list, another tag, only
// skipped entries) is not delivered but written to the dump file.
void __CNetworkWrapper::onPacket(const uint8_t* data, unsigned length) {
  if (!m_pyObject || !Py_IsInitialized()) return;
  PyObject* packet = PyDict_New();
  if (!packet) {
    PrintPythonError();
    return;
  }
  CBufferReader reader(data, length);
  m_codec.GetDecoder()->Decode(&reader, packet);
  if (PyErr_Occurred()) PrintPythonError();  // defensive: the decoder reports by its result
  if (PyDict_Size(packet) == 0) {
    DumpNullPacket(data, length);
  } else {
    deliver(packet);
  }
  Py_DECREF(packet);
}

// Calls on_packet_in by name, so that a subclass's override is found. The
// object is held across the call: the script may drop every other reference.
void __CNetworkWrapper::deliver(PyObject* packet) {
  PyObject* self = m_pyObject;
  Py_INCREF(self);
  PyObject* result = PyObject_CallMethod(self, const_cast<char*>("on_packet_in"), const_cast<char*>("(O)"), packet);
  Py_XDECREF(result);
  if (PyErr_Occurred()) PrintPythonError();
  Py_DECREF(self);
}

// Encodes object into the scratch buffer that all network objects share (a
// dict as a dictionary, another sequence as a list) and sends it. False, with
// nothing sent, for anything else, and when Send drops the payload.
bool __CNetworkWrapper::SendPacketOut(PyObject* object) {
  static CAutoExpandBuffer<4096> scratch;
  scratch.Reset(false);
  if (!m_codec.GetEncoder()->Encode(&scratch, object)) {
    if (PyErr_Occurred()) PyErr_Clear();  // defensive: an unencodable object is dropped silently
    return false;
  }
  return CNetwork::SendPacketOut(&scratch);
}

// ---------------------------------------------------------------- methods
namespace {

constexpr const char* kNetworkClass = "CNetwork";

CNetwork* networkOf(PyObject* self) { return engineObject<CNetwork>(self); }

// set_remote(host, port): closes the connection and stores the address.
PyObject* set_remote_Callable(PyObject* self, PyObject* args) {
  const char* host = nullptr;
  unsigned int port = 0;
  if (!PyArg_ParseTuple(args, "sI", &host, &port)) return argsFailed();
  CNetwork* network = networkOf(self);
  if (!network) Py_RETURN_NONE;
  return guard(kNetworkClass, [&] {
    network->SetRemote(host, port);
    return pyNone();
  });
}

// send(obj): a dict or sequence goes out; anything else is dropped silently.
PyObject* send_Callable(PyObject* self, PyObject* args) {
  PyObject* object = nullptr;
  if (!PyArg_ParseTuple(args, "O", &object)) return argsFailed();
  auto* network = engineObject<__CNetworkWrapper>(self);
  if (!network) Py_RETURN_NONE;
  return guard(kNetworkClass, [&] {
    network->SendPacketOut(object);
    return pyNone();
  });
}

// alive(): False also for an object without its engine object.
PyObject* alive_Callable(PyObject* self, PyObject*) {
  CNetwork* network = networkOf(self);
  if (!network) return pyBool(false);
  return guard(kNetworkClass, [&] { return pyBool(network->alive()); });
}

PyObject* close_Callable(PyObject* self, PyObject*) {
  CNetwork* network = networkOf(self);
  if (!network) Py_RETURN_NONE;
  return guard(kNetworkClass, [&] {
    network->close();
    return pyNone();
  });
}

// on_packet_in(packet): the default receives and ignores; subclasses override it.
PyObject* on_packet_in_Callable(PyObject*, PyObject*) { Py_RETURN_NONE; }

}  // namespace

PyMethodDef kNetworkMethods[] = {
    {"set_remote", set_remote_Callable, METH_VARARGS, "set_remote(host, port): the server to connect to"},
    {"send", send_Callable, METH_VARARGS, "send(obj): sends a dict or a sequence to the server"},
    {"alive", alive_Callable, METH_NOARGS, "alive() -> True while connected"},
    {"close", close_Callable, METH_NOARGS, "close(): ends the connection, dropping unsent packets"},
    {"on_packet_in", on_packet_in_Callable, METH_VARARGS, "on_packet_in(packet): called with each server packet"},
    {nullptr, nullptr, 0, nullptr},
};

// The object (None while no module exists), then its CNetwork, linked both ways.
PyObject* networkNew(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__CNetworkWrapper>(PyClass<CPyNetwork, CPyNodeRecord, CPyLayer>::__new__(type, args, kwds));
}

}  // namespace binding
}  // namespace stage2d
