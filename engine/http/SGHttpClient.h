// The engine's HTTP client: one per process. send() queues a request for the
// client's worker thread, which performs the transfers (several at once) over
// libcurl; finished transfers wait in a queue that a scheduled selector of the
// client empties on the engine thread, once a frame while requests are pending,
// calling each request's response target there. The worker touches no engine
// object: it works on copies made when the request was sent.
//
// Failures (refused connection, unknown host, time-out, TLS, an HTTP status of
// 400 or more) arrive as responses whose success flag is off, with the status
// (0 when none arrived) and the error text. HTTPS peers are always verified.
// Only http and https URLs are fetched; a redirect comes back as its 3xx
// response (a success, with its Location header) for the caller to follow.
//
// The process's exit stops the worker (transfers in flight are dropped, their
// requests released without a callback), before the interpreter or the TLS
// library go away.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/SGObject.h"

namespace stage2d {

class SGHttpRequest;
class SGScheduler;

class SGHttpClient : public SGObject {
 public:
  static SGHttpClient* getInstance();            // made on first use
  static void destroyInstance();                 // stops the worker; pending requests end without callbacks

  void send(SGHttpRequest* request);             // retained until its response has been delivered
  unsigned int getPendingCount() const { return m_pending; }  // sent and not delivered yet

  // Seconds, read when a request is sent; 0 or less: no limit of the client's own.
  void setTimeoutForConnect(int seconds) { m_timeoutForConnect = seconds; }
  int getTimeoutForConnect() const { return m_timeoutForConnect; }
  void setTimeoutForRead(int seconds) { m_timeoutForRead = seconds; }  // longest wait without a byte
  int getTimeoutForRead() const { return m_timeoutForRead; }

  // The CA bundle (PEM file) that verifies HTTPS peers: this, if set; else the
  // STAGE2D_HTTP_CA_BUNDLE environment variable (desktop); empty: the system's
  // bundle. Read when a request is sent.
  void setCABundle(const std::string& path) { m_caBundle = path; }
  std::string getCABundle() const;

  ~SGHttpClient() override;

 private:
  struct Transfer;
  SGHttpClient();
  void startWorker();
  void stopWorker();
  void workerMain();
  void deliverResponses(float dt);
  void releaseUndelivered();
  void setScheduled(bool on);

  int m_timeoutForConnect = 30;
  int m_timeoutForRead = 60;
  std::string m_caBundle;
  unsigned int m_pending = 0;
  SGScheduler* m_scheduler = nullptr;            // retained while the delivery is scheduled on it

  // Shared with the worker: guarded by m_mutex.
  std::mutex m_mutex;
  std::deque<std::unique_ptr<Transfer>> m_incoming;  // sent, not started
  std::deque<std::unique_ptr<Transfer>> m_finished;  // done, not delivered
  bool m_quit = false;
  void* m_multi = nullptr;                       // the worker's libcurl multi handle
  std::thread m_worker;
};

}  // namespace stage2d
