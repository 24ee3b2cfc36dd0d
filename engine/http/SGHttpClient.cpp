#include "engine/http/SGHttpClient.h"

#include <curl/curl.h>

#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/http/SGHttpRequest.h"
#include "engine/http/SGHttpResponse.h"
#include "engine/platform/Log.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGScheduler.h"

namespace stage2d {

namespace {

SGHttpClient* g_client = nullptr;

void stopAtExit() { SGHttpClient::destroyInstance(); }

}  // namespace

// One request as the worker performs it: copies of what it asks for, made on the
// engine thread at send(), and what came back. Only `request` is an engine
// object, and only the engine thread touches it.
struct SGHttpClient::Transfer {
  SGHttpRequest* request = nullptr;  // retained
  std::string url;
  int type = SGHttpRequest::kHttpUnknown;
  std::vector<char> body;
  std::vector<std::string> headers;
  long connectTimeout = 0, readTimeout = 0;
  std::string caBundle;

  bool succeed = false;
  long code = 0;
  std::vector<char> data, header;
  std::string error;

  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {0};

  bool start(CURLM* multi);
  void complete(CURLcode result);
  void cleanUp(CURLM* multi, bool quickExit);
};

namespace {

size_t appendBytes(char* bytes, size_t size, size_t count, void* userdata) {
  auto* out = static_cast<std::vector<char>*>(userdata);
  out->insert(out->end(), bytes, bytes + size * count);
  return size * count;
}

}  // namespace

// Sets up the easy handle and adds it to `multi`; false (with the error set,
// nothing left to clean but the handle) when the request cannot be performed.
bool SGHttpClient::Transfer::start(CURLM* multi) {
  easy = curl_easy_init();
  if (!easy) {
    error = "cannot make a transfer";
    return false;
  }
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  // HTTP only, and a redirect is the script's to follow: the request's header
  // lines are never sent on to another host by the client itself.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBytes);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &data);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, appendBytes);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &header);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caBundle.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caBundle.c_str());
  if (connectTimeout > 0) curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, connectTimeout);
  if (readTimeout > 0) {  // no byte for readTimeout seconds ends the transfer
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, readTimeout);
  }

  const char* method = nullptr;
  switch (type) {
    case SGHttpRequest::kHttpGet: break;
    case SGHttpRequest::kHttpPost: method = "POST"; break;
    case SGHttpRequest::kHttpPut: method = "PUT"; break;
    case SGHttpRequest::kHttpDelete: method = "DELETE"; break;
    default:
      error = "unknown request type " + std::to_string(type);
      return false;
  }
  // A body goes with every method but GET; POST and PUT always send one, even empty.
  bool alwaysBody = type == SGHttpRequest::kHttpPost || type == SGHttpRequest::kHttpPut;
  if (alwaysBody || (method && !body.empty())) {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.empty() ? "" : body.data());
  }
  if (method && type != SGHttpRequest::kHttpPost) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method);

  bool ownExpect = false;
  for (const std::string& line : headers) {
    headerList = curl_slist_append(headerList, line.c_str());
    if (line.compare(0, 7, "Expect:") == 0) ownExpect = true;
  }
  // Without it, a body over 1 KB waits a second for a "100 Continue" many servers never send.
  if (!ownExpect) headerList = curl_slist_append(headerList, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);

  if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
    error = "cannot start the transfer";
    return false;
  }
  return true;
}

// The result of a finished (or failed) transfer.
void SGHttpClient::Transfer::complete(CURLcode result) {
  if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
  if (result != CURLE_OK) {
    error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(result);
    succeed = false;
  } else if (code >= 400) {
    error = "The requested URL returned error: " + std::to_string(code);
    succeed = false;
  } else {
    succeed = true;
  }
}

// Detaches the transfer from libcurl. quickExit: a name lookup still running
// is left to finish by itself instead of being waited for.
void SGHttpClient::Transfer::cleanUp(CURLM* multi, bool quickExit) {
  if (easy) {
#if LIBCURL_VERSION_NUM >= 0x075700
    if (quickExit) curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    easy = nullptr;
  }
  curl_slist_free_all(headerList);
  headerList = nullptr;
}

// ------------------------------------------------------------------ the instance

// libcurl (and with it the TLS library) is set up first, then the stop at exit is
// registered: exit handlers run in reverse order, so the worker stops while
// both are still there, and before the host's own clean-up ends the interpreter.
SGHttpClient* SGHttpClient::getInstance() {
  if (!g_client) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    g_client = new SGHttpClient();
    static bool registered = false;
    if (!registered) {
      registered = true;
      std::atexit(stopAtExit);
    }
  }
  return g_client;
}

void SGHttpClient::destroyInstance() {
  if (!g_client) return;
  SGHttpClient* client = g_client;
  g_client = nullptr;
  client->stopWorker();
  client->releaseUndelivered();
  client->setScheduled(false);
  client->release();
  curl_global_cleanup();
}

SGHttpClient::SGHttpClient() = default;

SGHttpClient::~SGHttpClient() {
  stopWorker();
  releaseUndelivered();
}

std::string SGHttpClient::getCABundle() const {
  if (!m_caBundle.empty()) return m_caBundle;
  const char* fromEnvironment = std::getenv("STAGE2D_HTTP_CA_BUNDLE");
  return fromEnvironment ? fromEnvironment : "";
}

// ------------------------------------------------------------------ sending

// A null request is ignored. The request is copied here, on the engine thread,
// so that the worker never reads an engine object.
void SGHttpClient::send(SGHttpRequest* request) {
  if (!request) return;
  auto transfer = std::make_unique<Transfer>();
  transfer->request = request;
  request->retain();
  transfer->url = request->getUrl();
  transfer->type = request->getRequestType();
  transfer->body = request->getRequestData();
  transfer->headers = request->getHeaders();
  transfer->connectTimeout = m_timeoutForConnect > 0 ? m_timeoutForConnect : 0;
  transfer->readTimeout = m_timeoutForRead > 0 ? m_timeoutForRead : 0;
  transfer->caBundle = getCABundle();
  ++m_pending;
  setScheduled(true);
  startWorker();
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_incoming.push_back(std::move(transfer));
  }
  curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

// The delivery runs on the director's scheduler of the moment; the client
// remembers which one, so that it is unscheduled from the same.
void SGHttpClient::setScheduled(bool on) {
  SGScheduler* current = on ? SGDirector::getInstance()->getScheduler() : nullptr;
  if (current == m_scheduler) return;
  if (m_scheduler) {
    m_scheduler->unscheduleSelector(schedule_selector(SGHttpClient::deliverResponses), this);
    SG_SAFE_RELEASE_NULL(m_scheduler);
  }
  if (current) {
    current->retain();
    m_scheduler = current;
    m_scheduler->scheduleSelector(schedule_selector(SGHttpClient::deliverResponses), this, 0, false);
  }
}

// ------------------------------------------------------------------ the worker

void SGHttpClient::startWorker() {
  if (m_worker.joinable()) return;
  m_multi = curl_multi_init();
  m_quit = false;
  m_worker = std::thread(&SGHttpClient::workerMain, this);
}

// Transfers in flight are dropped and go back to the incoming queue, whose
// requests the caller releases.
void SGHttpClient::stopWorker() {
  if (!m_worker.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_quit = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(m_multi));
  m_worker.join();
  curl_multi_cleanup(static_cast<CURLM*>(m_multi));
  m_multi = nullptr;
}

// Takes new transfers, drives them all, moves the finished ones to the queue
// of the engine thread, and sleeps until libcurl has work or send() wakes it.
void SGHttpClient::workerMain() {
  auto* multi = static_cast<CURLM*>(m_multi);
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
  std::vector<std::unique_ptr<Transfer>> done;
  while (true) {
    std::deque<std::unique_ptr<Transfer>> fresh;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_quit) break;
      fresh.swap(m_incoming);
    }
    for (auto& transfer : fresh) {
      if (transfer->start(multi)) {
        CURL* easy = transfer->easy;
        active.emplace(easy, std::move(transfer));
      } else {
        transfer->cleanUp(multi, false);
        done.push_back(std::move(transfer));
      }
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto it = active.find(message->easy_handle);
      if (it == active.end()) continue;  // defensive: every handle added is in the map
      it->second->complete(message->data.result);
      it->second->cleanUp(multi, false);
      done.push_back(std::move(it->second));
      active.erase(it);
    }
    if (!done.empty()) {
      std::lock_guard<std::mutex> lock(m_mutex);
      for (auto& transfer : done) m_finished.push_back(std::move(transfer));
      done.clear();
    }
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto& entry : active) {
    entry.second->cleanUp(multi, true);
    m_incoming.push_back(std::move(entry.second));
  }
}

// ------------------------------------------------------------------ delivery

// On the engine thread, each frame while requests are pending: every response
// finished by now is delivered, in the order the transfers ended. The response
// and the client's hold on the request go after the callback.
void SGHttpClient::deliverResponses(float) {
  std::deque<std::unique_ptr<Transfer>> ready;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    ready.swap(m_finished);
  }
  retain();  // a callback may drop the last other hold on the client
  for (auto& transfer : ready) {
    SGHttpRequest* request = transfer->request;
    auto* response = new SGHttpResponse(request);
    response->setSucceed(transfer->succeed);
    response->setResponseCode(transfer->code);
    response->setResponseData(std::move(transfer->data));
    response->setResponseHeader(std::move(transfer->header));
    response->setErrorBuffer(std::move(transfer->error));
    if (m_pending) --m_pending;  // a callback may have destroyed the client, which zeroes it
    SGObject* target = request->getTarget();
    SEL_HttpResponse selector = request->getSelector();
    if (target && selector) (target->*selector)(this, response);
    response->release();
    request->release();
  }
  if (m_pending == 0) setScheduled(false);
  release();
}

// Requests that will get no response: their holds go, without a callback.
void SGHttpClient::releaseUndelivered() {
  std::deque<std::unique_ptr<Transfer>> left;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    left.swap(m_incoming);
    for (auto& transfer : m_finished) left.push_back(std::move(transfer));
    m_finished.clear();
  }
  for (auto& transfer : left) SG_SAFE_RELEASE(transfer->request);
  m_pending = 0;
}

}  // namespace stage2d
