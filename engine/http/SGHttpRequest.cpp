#include "engine/http/SGHttpRequest.h"

#include "engine/http/SGHttpResponse.h"

namespace stage2d {

SGHttpRequest* SGHttpRequest::create() { return autoreleased(new SGHttpRequest()); }

SGHttpRequest::~SGHttpRequest() { SG_SAFE_RELEASE(m_target); }

void SGHttpRequest::setRequestData(const char* data, size_t size) {
  if (!data) size = 0;
  m_data.assign(data, data + size);
}

// The new target is retained before the old one goes: the same target twice stays alive.
void SGHttpRequest::setResponseCallback(SGObject* target, SEL_HttpResponse selector) {
  SG_SAFE_RETAIN(target);
  SG_SAFE_RELEASE(m_target);
  m_target = target;
  m_selector = target ? selector : nullptr;
}

SGHttpResponse::SGHttpResponse(SGHttpRequest* request) : m_request(request) { SG_SAFE_RETAIN(m_request); }

SGHttpResponse::~SGHttpResponse() { SG_SAFE_RELEASE(m_request); }

}  // namespace stage2d
