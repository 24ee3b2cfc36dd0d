// The HTTP client, requests and responses.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"

namespace stage2d {
namespace binding {

struct CPyHttpClient : PyClass<CPyHttpClient, CPySGObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "HttpClient";
  static constexpr const char* __doc__ = "Python SGHttpClient";
};

struct CPyHttpRequest : PyClass<CPyHttpRequest, CPySGObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "HttpRequest";
  static constexpr const char* __doc__ = "Python SGHttpRequest";
};

struct CPyHttpResponse : PyClass<CPyHttpResponse, CPySGObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "HttpResponse";
  static constexpr const char* __doc__ = "Python SGHttpResponse";
};

}  // namespace binding
}  // namespace stage2d
