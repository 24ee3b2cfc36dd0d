// The HTTP binding: HttpClient, HttpRequest and HttpResponse over the engine's
// HTTP client, and PyHttpRespCallback, the engine object that carries a
// script's callable and turns the client's response notification into a
// Python call. Everything here runs on the engine thread; the client's worker
// thread never reaches this file.
#include <Python.h>

#include <string>
#include <vector>

#include "binding/core/Conventions.h"
#include "binding/core/ErrorReport.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PropertyRows.h"
#include "engine/http/SGHttpClient.h"
#include "engine/http/SGHttpRequest.h"
#include "engine/http/SGHttpResponse.h"
#include "engine/platform/Log.h"
#include "import/objects/sg/python_object_sg_http.h"

namespace stage2d {
namespace binding {

// ---------------------------------------------------------------- the callback object

// Holds one reference on the script's callable (any object; None holds nothing).
class PyHttpRespCallback : public SGObject {
 public:
  static PyHttpRespCallback* create(PyObject* callable) {
    auto* callback = autoreleased(new PyHttpRespCallback());
    Py_XINCREF(callable);
    callback->m_callable = callable;
    return callback;
  }

  // The response notification: callable(client, response), on the engine thread.
  // Its result is ignored; an error it raises is printed and cleared.
  void onCallback(SGHttpClient* client, SGHttpResponse* response) {
    if (!m_callable || m_callable == Py_None || !Py_IsInitialized()) return;
    retain();  // the call may replace the request's callback, which drops this one
    PyObject* callable = m_callable;
    Py_INCREF(callable);
    PyObject* clientObject = CPySGObject::create<CPyHttpClient>(client);
    PyObject* responseObject = CPySGObject::create<CPyHttpResponse>(response);
    if (clientObject && responseObject) {
      PyObject* result = PyObject_CallFunctionObjArgs(callable, clientObject, responseObject, nullptr);
      Py_XDECREF(result);
    }
    if (PyErr_Occurred()) PrintPythonError();
    Py_XDECREF(responseObject);
    Py_XDECREF(clientObject);
    Py_DECREF(callable);
    release();
  }

  ~PyHttpRespCallback() override {
    if (Py_IsInitialized()) Py_XDECREF(m_callable);  // after the interpreter's end there is nothing to drop
    m_callable = nullptr;
  }

 private:
  PyHttpRespCallback() = default;
  PyObject* m_callable = nullptr;
};

namespace {

constexpr const char* kRequestClass = "SGHttpRequest";
constexpr const char* kNotARequest = "Not a HttpRequest object";
constexpr const char* kNotAValidRequest = "Not a valid HttpRequest";

struct RequestCall {
  using Engine = SGHttpRequest;
  static constexpr const char* kClass = kRequestClass;
};
struct ResponseCall {
  using Engine = SGHttpResponse;
  static constexpr const char* kClass = "SGHttpResponse";
};

int raise(const char* message) {
  PyErr_SetString(PyExc_ValueError, message);
  return -1;
}

// A new str of exactly these bytes, embedded NULs included.
PyObject* bytesOut(const std::vector<char>& bytes) {
  return PyString_FromStringAndSize(bytes.empty() ? "" : bytes.data(), static_cast<Py_ssize_t>(bytes.size()));
}

// ---------------------------------------------------------------- construction

// Logs the start and, when an object was made, its address.
template <class T>
PyObject* loggedNew(const char* bindingClass, PyTypeObject* type, PyObject* args, PyObject* kwds) {
  SGLog("%s::__new__ begin", bindingClass);
  PyObject* self = T::PyClass::__new__(type, args, kwds);
  if (self && self != Py_None) SGLog("%s::__new__ end %p", bindingClass, static_cast<void*>(self));
  return self;
}

}  // namespace

PyObject* httpClientNew(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return loggedNew<CPyHttpClient>("CPyHttpClient", type, args, kwds);
}

// The process-wide client; arguments are ignored.
int httpClientInit(PyObject* self, PyObject*, PyObject*) {
  setEngineObject(self, SGHttpClient::getInstance());
  return 0;
}

PyObject* httpRequestNew(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return loggedNew<CPyHttpRequest>("CPyHttpRequest", type, args, kwds);
}

// A new engine request, owned by the object; arguments are ignored. A second
// __init__ gives the object a fresh request and drops the old one.
int httpRequestInit(PyObject* self, PyObject*, PyObject*) {
  auto* record = reinterpret_cast<CPyHttpRequestRecord*>(self);
  auto* request = new SGHttpRequest();
  SGObject* old = record->m_pOwned;
  record->m_pOwned = request;
  setEngineObject(self, request);
  SG_SAFE_RELEASE(old);
  return 0;
}

void CPyHttpRequestRecord::freeFields(CPyHttpRequestRecord* self) {
  setEngineObject(reinterpret_cast<PyObject*>(self), nullptr);
  SG_SAFE_RELEASE_NULL(self->m_pOwned);
}

// ---------------------------------------------------------------- HttpClient

namespace {

// send(request): the request goes to the engine client's queue.
PyObject* send_Callable(PyObject* self, PyObject* args) {
  PyObject* argument = nullptr;
  if (!PyArg_ParseTuple(args, "O", &argument)) return argsFailed();
  auto* client = engineObject<SGHttpClient>(self);
  if (!client) Py_RETURN_NONE;
  SGHttpRequest* request = bridgeIn<SGHttpRequest>(argument);
  if (!request) {
    PyErr_SetString(PyExc_ValueError, kNotAValidRequest);
    return nullptr;
  }
  try {
    client->send(request);
  } catch (...) {
    PyErr_SetString(PyExc_ValueError, kNotAValidRequest);
    return nullptr;
  }
  Py_RETURN_NONE;
}

// A time-out: always the process-wide client's, whatever the object holds.
template <int (SGHttpClient::*Get)() const, void (SGHttpClient::*Set)(int)>
struct Timeout {
  static PyObject* getter_(PyObject*, void*) { return PyInt_FromLong((SGHttpClient::getInstance()->*Get)()); }
  static int setter_(PyObject*, PyObject* value, void*) {
    if (!value) return 0;
    long seconds = PyInt_AsLong(value);
    if (PyErr_Occurred()) return setterFailed();
    (SGHttpClient::getInstance()->*Set)(static_cast<int>(seconds));
    return 0;
  }
};
using TimeoutForConnect = Timeout<&SGHttpClient::getTimeoutForConnect, &SGHttpClient::setTimeoutForConnect>;
using TimeoutForRead = Timeout<&SGHttpClient::getTimeoutForRead, &SGHttpClient::setTimeoutForRead>;

}  // namespace

PyMethodDef kHttpClientMethods[] = {
    {"send", send_Callable, METH_VARARGS, "send(request): performs the HttpRequest; its callback comes in a later frame"},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef kHttpClientGetSets[] = {
    property("TimeoutForConnect", &TimeoutForConnect::getter_, &TimeoutForConnect::setter_),
    property("TimeoutForRead", &TimeoutForRead::getter_, &TimeoutForRead::setter_),
    kEndOfProperties,
};

// ---------------------------------------------------------------- HttpRequest

namespace {

struct BodyOrNone {  // the request body: None when empty
  static PyObject* toPython(const std::vector<char>& v) {
    if (v.empty()) Py_RETURN_NONE;
    return bytesOut(v);
  }
};

// RequestData: a str or bytearray is the body, every byte of it; None empties
// it; other values are ignored, as for every property.
int setter_RequestData(PyObject* self, PyObject* value, void*) {
  auto* request = engineObject<SGHttpRequest>(self);
  if (!request || !value) return 0;
  const char* bytes = nullptr;
  Py_ssize_t size = 0;
  if (PyString_Check(value)) {
    bytes = PyString_AS_STRING(value);
    size = PyString_GET_SIZE(value);
  } else if (PyByteArray_Check(value)) {
    bytes = PyByteArray_AS_STRING(value);
    size = PyByteArray_GET_SIZE(value);
  } else if (value != Py_None) {
    return 0;
  }
  return guardSetter(kRequestClass, [&] { request->setRequestData(bytes, static_cast<size_t>(size)); });
}

PyObject* getter_Headers(PyObject* self, void*) {
  auto* request = engineObject<SGHttpRequest>(self);
  if (!request) Py_RETURN_NONE;
  try {
    const std::vector<std::string>& lines = request->getHeaders();
    PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(lines.size()));
    if (!tuple) return nullptr;
    for (size_t i = 0; i < lines.size(); ++i) {
      PyObject* line = PyString_FromStringAndSize(lines[i].data(), static_cast<Py_ssize_t>(lines[i].size()));
      if (!line) {
        Py_DECREF(tuple);
        return nullptr;
      }
      PyTuple_SET_ITEM(tuple, static_cast<Py_ssize_t>(i), line);
    }
    return tuple;
  } catch (...) {
    PyErr_SetString(PyExc_ValueError, kNotARequest);
    return nullptr;
  }
}

// Headers: every item of the sequence is one header line, in order; the list
// is replaced only when every item is a str.
int setter_Headers(PyObject* self, PyObject* value, void*) {
  auto* request = engineObject<SGHttpRequest>(self);
  if (!request || !value) return 0;
  if (!PySequence_Check(value)) return raise("A tuple of strings is expected");
  Py_ssize_t count = PySequence_Size(value);
  if (count < 0) return -1;
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(count));
  for (Py_ssize_t i = 0; i < count; ++i) {
    PyObject* item = PySequence_GetItem(value, i);
    if (!item) return -1;
    if (!PyString_Check(item)) {
      Py_DECREF(item);
      return raise("Invalid string");
    }
    lines.emplace_back(PyString_AS_STRING(item), static_cast<size_t>(PyString_GET_SIZE(item)));
    Py_DECREF(item);
  }
  return guardSetter(kRequestClass, [&] { request->setHeaders(std::move(lines)); });
}

// ResponseCallback: a new PyHttpRespCallback for the callable becomes the
// request's response target; None removes it.
int setter_ResponseCallback(PyObject* self, PyObject* value, void*) {
  auto* request = engineObject<SGHttpRequest>(self);
  if (!request || !value) return 0;
  try {
    if (value == Py_None) {
      request->setResponseCallback(nullptr, nullptr);
    } else {
      request->setResponseCallback(PyHttpRespCallback::create(value),
                                   httpresponse_selector(PyHttpRespCallback::onCallback));
    }
    return 0;
  } catch (...) {
    return raise(kNotARequest);
  }
}

using RequestData = PropertyRow<RequestCall, BodyOrNone, &SGHttpRequest::getRequestData, nullptr>;

}  // namespace

PyGetSetDef kHttpRequestGetSets[] = {
    property<String<RequestCall, &SGHttpRequest::getUrl, &SGHttpRequest::setUrl>>("Url"),
    property<Int<RequestCall, &SGHttpRequest::getRequestType, &SGHttpRequest::setRequestType>>("RequestType"),
    property("RequestData", &RequestData::getter_, setter_RequestData),
    property<String<RequestCall, &SGHttpRequest::getTag, &SGHttpRequest::setTag>>("Tag"),
    property("Headers", getter_Headers, setter_Headers),
    property("ResponseCallback", nullptr, setter_ResponseCallback),
    kEndOfProperties,
};

// ---------------------------------------------------------------- HttpResponse

namespace {

struct Bytes {  // exactly the bytes; the empty str when there are none
  static PyObject* toPython(const std::vector<char>& v) { return bytesOut(v); }
};
struct RequestOut {  // the response's request, by the bridge-out rule
  static PyObject* toPython(SGHttpRequest* request) { return CPySGObject::create<CPyHttpRequest>(request); }
};

template <auto Get, class Kind>
using ResponseRow = PropertyRow<ResponseCall, Kind, Get, nullptr>;

}  // namespace

PyGetSetDef kHttpResponseGetSets[] = {
    readOnly<ResponseRow<&SGHttpResponse::getHttpRequest, RequestOut>>("HttpRequest"),
    readOnly<BoolIsTrue<ResponseCall, &SGHttpResponse::isSucceed>>("Succeed"),
    readOnly<Int<ResponseCall, &SGHttpResponse::getResponseCode>>("ResponseCode"),
    readOnly<ResponseRow<&SGHttpResponse::getResponseData, Bytes>>("ResponseData"),
    readOnly<ResponseRow<&SGHttpResponse::getResponseHeader, Bytes>>("ResponseHeader"),
    readOnly<String<ResponseCall, &SGHttpResponse::getErrorBuffer>>("ErrorBuffer"),
    kEndOfProperties,
};

}  // namespace binding
}  // namespace stage2d
