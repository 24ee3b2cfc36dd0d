// What the HTTP client hands back for one request: whether the transfer worked,
// the status code, the body and header bytes exactly as received, and the
// transport's error text. Made on the engine thread, once the transfer is over.
#pragma once

#include <string>
#include <vector>

#include "engine/base/SGObject.h"

namespace stage2d {

class SGHttpRequest;

class SGHttpResponse : public SGObject {
 public:
  explicit SGHttpResponse(SGHttpRequest* request);  // retains the request
  ~SGHttpResponse() override;

  SGHttpRequest* getHttpRequest() const { return m_request; }
  bool isSucceed() const { return m_succeed; }      // completed, and a status below 400
  long getResponseCode() const { return m_code; }   // the HTTP status; 0 when none arrived
  const std::vector<char>& getResponseData() const { return m_data; }
  const std::vector<char>& getResponseHeader() const { return m_header; }
  const char* getErrorBuffer() const { return m_error.c_str(); }

  void setSucceed(bool succeed) { m_succeed = succeed; }
  void setResponseCode(long code) { m_code = code; }
  void setResponseData(std::vector<char> data) { m_data = std::move(data); }
  void setResponseHeader(std::vector<char> header) { m_header = std::move(header); }
  void setErrorBuffer(std::string error) { m_error = std::move(error); }

 private:
  SGHttpRequest* m_request;
  bool m_succeed = false;
  long m_code = 0;
  std::vector<char> m_data, m_header;
  std::string m_error;
};

}  // namespace stage2d
