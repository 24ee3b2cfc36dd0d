// One HTTP request as the engine's HTTP client performs it: what to ask for
// (URL, method, header lines, body), a tag for the caller, and the response
// target whose notification function receives the response on the engine thread.
#pragma once

#include <string>
#include <vector>

#include "engine/base/SGObject.h"

namespace stage2d {

class SGHttpClient;
class SGHttpResponse;

// The response notification: target->*selector(client, response), on the engine thread.
typedef void (SGObject::*SEL_HttpResponse)(SGHttpClient* client, SGHttpResponse* response);
#define httpresponse_selector(_SELECTOR) static_cast<stage2d::SEL_HttpResponse>(&_SELECTOR)

class SGHttpRequest : public SGObject {
 public:
  // The method numbers scripts use.
  enum Type : int { kHttpGet = 0, kHttpPost = 1, kHttpPut = 2, kHttpDelete = 3, kHttpUnknown = 4 };

  static SGHttpRequest* create();                                   // autoreleased
  SGHttpRequest() = default;
  ~SGHttpRequest() override;

  void setUrl(const char* url) { m_url = url ? url : ""; }
  const char* getUrl() const { return m_url.c_str(); }
  void setRequestType(int type) { m_type = type; }                  // any int; unknown ones fail when sent
  int getRequestType() const { return m_type; }
  void setRequestData(const char* data, size_t size);               // the body bytes, copied
  const std::vector<char>& getRequestData() const { return m_data; }
  void setTag(const char* tag) { m_tag = tag ? tag : ""; }
  const char* getTag() const { return m_tag.c_str(); }
  void setHeaders(std::vector<std::string> headers) { m_headers = std::move(headers); }  // "Name: value" lines
  const std::vector<std::string>& getHeaders() const { return m_headers; }

  // The response target, retained while the request holds it (null clears it).
  void setResponseCallback(SGObject* target, SEL_HttpResponse selector);
  SGObject* getTarget() const { return m_target; }
  SEL_HttpResponse getSelector() const { return m_selector; }

 private:
  std::string m_url;
  int m_type = kHttpGet;
  std::vector<char> m_data;
  std::string m_tag;
  std::vector<std::string> m_headers;
  SGObject* m_target = nullptr;
  SEL_HttpResponse m_selector = nullptr;
};

}  // namespace stage2d
