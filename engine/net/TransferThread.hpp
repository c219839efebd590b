#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/net/DownloadStore.hpp"
#include "engine/net/HttpClient.hpp"

namespace engine {

// How the transfers sent from now on are made, fixed on the main thread when the options change.
struct TransferSetup {
    HttpOptions options;
    std::string userAgent;
};

// The thread on which libcurl's multi interface moves every transfer, so that a frame that takes
// long to draw does not hold the downloads up, nor the downloads the frame. It owns the requests
// between Start() and their hand-over: their transfer state, and their body while it arrives. A
// finished request goes, through the store workers when its body belongs in a file, into the
// finished list that the main thread takes each frame; nothing of the requests' own (listeners,
// completion) runs here.
class TransferThread {
public:
    // Started on first use; stopped and joined when the program ends.
    static TransferThread& Instance();
    ~TransferThread();
    TransferThread(const TransferThread&) = delete;
    TransferThread& operator=(const TransferThread&) = delete;

    // Main thread. A request stopped before its transfer began never begins.
    void Start(std::shared_ptr<HttpRequest> request);
    void Stop(std::shared_ptr<HttpRequest> request);
    // Main thread: closes the connections kept open for reuse once no transfer runs, as the end of
    // an engine's run must, so that a server stopped after it (the bundled sample content's) is
    // not held up by connections kept alive. Returns once they are closed, or after `timeout`
    // when a transfer still runs.
    void CloseConnections(std::chrono::milliseconds timeout);
    // Main thread: the requests handed over since the last call, in the order they finished.
    std::vector<std::shared_ptr<HttpRequest>> TakeFinished();
    // Main thread: sleeps until a request is handed over or `timeout` passed; when some already
    // wait to be taken, the whole timeout, so that a frame loop waiting for its next frame does
    // not spin on them.
    void WaitForFinished(std::chrono::milliseconds timeout);

private:
    TransferThread();
    void Run();
    // Hands the request to libcurl, or queues it while libcurl has its fill.
    void Begin(std::shared_ptr<HttpRequest> request);
    void BeginWaiting();
    void AddTransfer(const std::shared_ptr<HttpRequest>& request);
    void End(HttpRequest* request, int result);
    void HandOver(std::shared_ptr<HttpRequest> request);
    void Recycle(void* easy);
    // A new multi handle, with no connections, in place of the old one and its connections.
    void RenewMulti();
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* request);

    void* _multi = nullptr;

    std::mutex _mutex;
    bool _stop = false;
    bool _closeConnections = false;
    std::condition_variable _connectionsClosed;
    std::vector<std::shared_ptr<HttpRequest>> _starting;
    std::vector<std::shared_ptr<HttpRequest>> _stopping;

    std::mutex _finishedMutex;
    std::condition_variable _finishedChanged;
    std::vector<std::shared_ptr<HttpRequest>> _finished;

    // Transfer thread only: the requests whose transfer runs, by the pointer libcurl gives back.
    std::unordered_map<HttpRequest*, std::shared_ptr<HttpRequest>> _running;
    std::deque<std::shared_ptr<HttpRequest>> _waiting;
    // Handles of ended transfers, reset for the next ones: making a handle and its buffers anew
    // for each of tens of thousands of small files costs more than the transfer's own work.
    std::vector<void*> _spareHandles;

    // Declared last: its workers hand over into the finished list, so they stop first.
    DownloadStore _store;
    std::thread _thread;
};

}  // namespace engine
