// The HTTP client, requests and responses.
//
// The tables, __new__ and __init__ live with the rest of the HTTP binding in
// net/python_http.cpp.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"

namespace stage2d {
namespace binding {

extern PyMethodDef kHttpClientMethods[];
extern PyGetSetDef kHttpClientGetSets[];
extern PyGetSetDef kHttpRequestGetSets[];
extern PyGetSetDef kHttpResponseGetSets[];
PyObject* httpClientNew(PyTypeObject* type, PyObject* args, PyObject* kwds);
int httpClientInit(PyObject* self, PyObject* args, PyObject* kwds);
PyObject* httpRequestNew(PyTypeObject* type, PyObject* args, PyObject* kwds);
int httpRequestInit(PyObject* self, PyObject* args, PyObject* kwds);

// A request object made by HttpRequest() owns its engine request (the one
// reference creation gives) and drops it when it dies; one that stands for a
// response's request (HttpResponse.HttpRequest) owns nothing.
struct CPyHttpRequestRecord : CPySGObjectRecord {
  stage2d::SGObject* m_pOwned;

  static void initFields(CPyHttpRequestRecord*) {}
  static void freeFields(CPyHttpRequestRecord* self);
};

struct CPyHttpClient : PyClass<CPyHttpClient, CPySGObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "HttpClient";
  static constexpr const char* __doc__ = "Python SGHttpClient";
  static inline PyMethodDef* const __methods__ = kHttpClientMethods;
  static inline PyGetSetDef* const __getsets__ = kHttpClientGetSets;
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds) { return httpClientNew(type, args, kwds); }
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds) { return httpClientInit(self, args, kwds); }
};

struct CPyHttpRequest : PyClass<CPyHttpRequest, CPyHttpRequestRecord, CPySGObject> {
  static constexpr const char* __name__ = "HttpRequest";
  static constexpr const char* __doc__ = "Python SGHttpRequest";
  static inline PyGetSetDef* const __getsets__ = kHttpRequestGetSets;
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds) { return httpRequestNew(type, args, kwds); }
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds) { return httpRequestInit(self, args, kwds); }
};

struct CPyHttpResponse : PyClass<CPyHttpResponse, CPySGObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "HttpResponse";
  static constexpr const char* __doc__ = "Python SGHttpResponse";
  static inline PyGetSetDef* const __getsets__ = kHttpResponseGetSets;
};

}  // namespace binding
}  // namespace stage2d
