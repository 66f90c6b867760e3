#pragma once
// A tiny HTTP server for tests: one thread on 127.0.0.1 at a port the system
// picks, answering each request with the same scripted response. It serves
// at most `maxRequests` requests and stops by itself after `lifetime`, or when
// it is destroyed. A Silent server accepts connections and never answers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace settings_testing {

class LoopbackHTTPServer {
public:
  enum class Mode { Answer, Silent };

  LoopbackHTTPServer(int status, std::string body, Mode mode = Mode::Answer, int maxRequests = 4,
                     std::chrono::seconds lifetime = std::chrono::seconds(20))
      : mResponse(Response(status, body)), mMode(mode), mMaxRequests(maxRequests),
        mDeadline(std::chrono::steady_clock::now() + lifetime) {
    mListener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(mListener, 8);
    socklen_t length = sizeof address;
    getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length);
    mPort = ntohs(address.sin_port);
    mThread = std::thread([this] { Serve(); });
  }
  ~LoopbackHTTPServer() {
    mStop = true;
    mThread.join();
    close(mListener);
  }
  LoopbackHTTPServer(const LoopbackHTTPServer&) = delete;
  LoopbackHTTPServer& operator=(const LoopbackHTTPServer&) = delete;

  std::string URL(const std::string& path = "/feed.plist") const {
    return "http://127.0.0.1:" + std::to_string(mPort) + path;
  }
  int Requests() const { return mRequests; }

  // A port on which nothing listens: bound, then closed again.
  static std::string ClosedPortURL() {
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/feed.plist";
  }

private:
  static std::string Response(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Type: application/xml\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  }

  bool Running() const { return !mStop && std::chrono::steady_clock::now() < mDeadline; }

  // Waits up to 50 ms for the socket; false when it has nothing.
  static bool Ready(int socket) {
    pollfd entry{socket, POLLIN, 0};
    return poll(&entry, 1, 50) > 0;
  }

  void Serve() {
    std::vector<int> silenced;
    while (Running() && mRequests < mMaxRequests) {
      if (!Ready(mListener)) continue;
      int connection = accept(mListener, nullptr, nullptr);
      if (connection < 0) continue;
      std::string request;
      char buffer[1024];
      while (Running() && request.find("\r\n\r\n") == std::string::npos) {
        if (!Ready(connection)) continue;
        ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, size_t(got));
      }
      ++mRequests;
      if (mMode == Mode::Silent) {
        silenced.push_back(connection); // held open, unanswered, until the server stops
        continue;
      }
      for (size_t sent = 0; sent < mResponse.size();) {
        ssize_t put = send(connection, mResponse.data() + sent, mResponse.size() - sent, MSG_NOSIGNAL);
        if (put <= 0) break;
        sent += size_t(put);
      }
      close(connection);
    }
    while (Running() && !silenced.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (int connection : silenced) close(connection);
  }

  std::string mResponse;
  Mode mMode;
  int mMaxRequests;
  std::chrono::steady_clock::time_point mDeadline;
  int mListener = -1;
  uint16_t mPort = 0;
  std::atomic<int> mRequests{0};
  std::atomic<bool> mStop{false};
  std::thread mThread;
};

} // namespace settings_testing
