#include "app/content/FMDownloadObject.hpp"

#include <algorithm>
#include <array>
#include <random>
#include <unordered_map>
#include <unordered_set>

#include "app/content/FileManager.hpp"
#include "app/content/FileUrl.hpp"
#include "app/core/DelegatesExtensions.hpp"
#include "app/core/DocumentLimits.hpp"
#include "app/core/Utilities.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace wobblo {
namespace {

// A fresh GUID in its usual text form.
std::string NewGuidText() {
    thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) text += '-';
        text += kDigits[random() & 15];
    }
    return text;
}

// The request for one pending URL; pictures, audio and video stream into their cache file, which
// the HTTP client puts in place only once the whole body arrived.
std::shared_ptr<engine::HttpRequest> MakeRequest(const std::string& urlWithQuery, const std::filesystem::path& saveFolder) {
    auto request = engine::HttpRequest::Create(urlWithQuery);
    const FileUrlResult classified = ClassifyFileUrl(WithoutQuery(urlWithQuery), saveFolder);
    // Refused before a batch is made; kept in memory, it then fails to be stored.
    if (!classified) return request;
    // Not flushed file by file: a cached file lost to a power cut is fetched again.
    if (classified->kind != EFileType::Data) {
        request->SetDestination(classified->cachePath, false);
    } else {
        // Documents are held in memory whole; a huge one is cut off before it costs that much.
        request->SetMaxBytes(DocumentLimits::MaxBytes());
    }
    return request;
}

}  // namespace

std::string OwnerKeyOf(const engine::Object* owner) {
    return owner != nullptr ? std::to_string(owner->GetInstanceId()) : std::string();
}

float BatchProgress(std::size_t finished, std::span<const float> running, std::size_t total) {
    if (total == 0) return 0;
    double sum = static_cast<double>(finished);
    for (float p : running) sum += std::max(0.0f, p);
    return static_cast<float>(static_cast<int>(sum / static_cast<double>(total) * 100.0));
}

std::shared_ptr<FMDownloadObject> FMDownloadObject::CreateRequest(const std::vector<std::string>& urls,
                                                                  FMCompleteCallback onComplete, engine::Object* owner,
                                                                  std::string id, FMProgressCallback onProgress,
                                                                  FMFailureCallback onFail, bool needDataOnDownload,
                                                                  const std::vector<bool>* cached) {
    auto batch = std::make_shared<FMDownloadObject>();
    batch->_saveFolder = Utilities::SavePath();
    batch->Id = std::move(id);
    batch->Owner = owner;
    batch->OwnerKey = OwnerKeyOf(owner);
    batch->NeedDataOnComplete = needDataOnDownload;
    batch->OnCompleteCallback.Add(batch->OwnerKey, std::move(onComplete));
    batch->ProgressCallback.Add(batch->OwnerKey, std::move(onProgress));
    batch->OnFailureCallback = {batch->OwnerKey, std::move(onFail)};

    // Each pending URL gets one character of a fresh random text as its query, so that no cache
    // between us and the server answers with an old copy.
    const std::string random = Utilities::GetMD5CheckSum(NewGuidText());
    // A URL listed twice is one file: a second transfer would only write it again.
    std::unordered_map<std::string, std::size_t> queued;
    batch->Urls.reserve(urls.size());
    for (std::size_t i = 0; i < urls.size(); ++i) {
        std::string absolute = AbsoluteUrl(urls[i]);
        if (auto first = queued.find(absolute); first != queued.end()) {
            batch->Urls.push_back(batch->Urls[first->second]);
            continue;
        }
        const bool downloaded = cached != nullptr && i < cached->size() ? (*cached)[i] : FileManager::IsFileDownloaded(absolute);
        if (!downloaded) {
            queued.emplace(absolute, batch->Urls.size());
            batch->_queue.push_back(batch->Urls.size());
            absolute += "?p=";
            absolute += random[(batch->_queue.size() - 1) % random.size()];
        }
        batch->Urls.push_back(std::move(absolute));
    }
    return batch;
}

void FMDownloadObject::StartDownload() {
    if (IsDownloadStarted) return;
    IsDownloadStarted = true;
    // Every file arrived in the meantime: nothing to wait for.
    if (_queue.empty()) {
        Finish();
        return;
    }
    FrameTasks.push_back(FileManager::Instance().StartTask(RunTask(shared_from_this())));
}

engine::Task FMDownloadObject::RunTask(std::shared_ptr<FMDownloadObject> self) {
    self->SendMore();
    self->ReportRunningProgress();
    while (true) {
        co_await engine::NextFrame();
        if (!self->TakeArrived()) co_return;
        self->SendMore();
        self->ReportRunningProgress();
    }
}

void FMDownloadObject::SendMore() {
    while (!_ended && Requests.size() < MaxInFlight && _sent < _queue.size()) {
        auto request = MakeRequest(Urls[_queue[_sent++]], _saveFolder);
        // The client raises the end of a transfer while it moves them all; the batch takes it in
        // its own frame task, where its callbacks run.
        std::weak_ptr<FMDownloadObject> batch = weak_from_this();
        std::weak_ptr<engine::HttpRequest> ended = request;
        request->completed.AddListener([batch, ended](engine::AsyncOperation&) {
            auto self = batch.lock();
            auto done = ended.lock();
            if (self && done && !self->_ended) self->_arrived.push_back(std::move(done));
        });
        Requests.push_back(request);
        request->Send();
    }
}

bool FMDownloadObject::TakeArrived() {
    auto self = shared_from_this();
    std::vector<std::shared_ptr<engine::HttpRequest>> arrived = std::move(_arrived);
    _arrived.clear();
    if (arrived.empty()) return !_ended;
    // All at once: a frame may bring hundreds of them.
    std::unordered_set<const engine::HttpRequest*> ended;
    for (const auto& request : arrived) ended.insert(request.get());
    std::erase_if(Requests, [&ended](const auto& request) { return ended.contains(request.get()); });
    for (const auto& request : arrived) {
        if (_ended) return false;
        if (request->HasFailed()) {
            engine::Log::Info("Download Failed for Url ->  " + request->Url() + "  , Error  -> " + request->GetError());
            OnFailure();
            return false;
        }
        OnRequestFinished(*request);
    }
    return !_ended;
}

void FMDownloadObject::ReportRunningProgress() {
    std::array<float, MaxInFlight> running{};
    std::size_t count = 0;
    for (const auto& request : Requests) running[count++] = request->DownloadProgress();
    ReportProgress(BatchProgress(static_cast<std::size_t>(downloadCounter), std::span<const float>(running.data(), count),
                                 _queue.size()));
}

void FMDownloadObject::OnRequestFinished(const engine::HttpRequest& request) {
    if (_ended) return;
    if (!FileManager::SaveToCache(request)) {
        engine::Log::Info("Download Failed for Url ->  " + request.Url() + "  , Error  -> cannot store the file");
        OnFailure();
        return;
    }
    DecodeAhead(std::string(WithoutQuery(request.Url())));
    ++downloadCounter;
    if (downloadCounter != static_cast<int>(_queue.size())) return;
    Finish();
}

void FMDownloadObject::Finish() {
    StopTasks();
    ReportProgress(100);
    for (std::string& url : Urls) url = std::string(WithoutQuery(url));

    std::vector<FMCompleteCallback> callbacks;
    for (const auto& entry : OnCompleteCallback.entries) callbacks.push_back(entry.call);
    // The last pictures are still decoding at most; waiting for them costs less than decoding the
    // whole batch here would.
    DecodedImages decoded;
    for (auto& [url, job] : Decoding)
        if (auto texture = job->Wait()) decoded.emplace(url, std::move(texture));
    Decoding.clear();
    auto self = shared_from_this();
    FileManager::DeliverContents(callbacks, Urls, NeedDataOnComplete, false, [self] { self->End(); }, &decoded);
}

void FMDownloadObject::DecodeAhead(const std::string& url) {
    if (!NeedDataOnComplete) return;
    const FileUrlResult classified = ClassifyFileUrl(url);
    if (classified && classified->kind == EFileType::Image)
        Decoding[url] = engine::ImageDecodePool::DecodeFile(classified->cachePath);
}

void FMDownloadObject::AppendDownload(const std::string& url, FMCompleteCallback onComplete,
                                      FMProgressCallback onProgress, FMFailureCallback onFail, std::string ownerKey) {
    if (FileManager::GetFileType(url) == EFileType::Invalid) return;
    OnCompleteCallback.Add(ownerKey, std::move(onComplete));
    ProgressCallback.Add(ownerKey, std::move(onProgress));
    OnFailureCallback = {std::move(ownerKey), std::move(onFail)};
}

void FMDownloadObject::OnFailure() {
    if (_ended) return;
    auto self = shared_from_this();
    ReportProgress(0);
    StopTasks();
    // Cancelling raises their ends; nobody is left to take them.
    const auto running = std::move(Requests);
    Requests.clear();
    _queue.clear();
    for (const auto& request : running) request->Cancel();
    _arrived.clear();
    FMFailureCallback onFail = OnFailureCallback.call;
    DelegatesExtensions::SafeInvoke(onFail);
    NullCallBacks();
    End();
}

void FMDownloadObject::NullCallBacks() {
    OnCompleteCallback.Clear();
    OnFailureCallback = {};
}

void FMDownloadObject::NullCallBacksOf(const std::string& ownerKey) {
    OnCompleteCallback.RemoveOwner(ownerKey);
    ProgressCallback.RemoveOwner(ownerKey);
    if (OnFailureCallback.ownerKey == ownerKey) OnFailureCallback = {};
}

void FMDownloadObject::ReportProgress(float value) {
    // A callback may add or drop callbacks; the ones present when the value came are called.
    const auto entries = ProgressCallback.entries;
    for (const auto& entry : entries) DelegatesExtensions::SafeInvoke(entry.call, value);
}

void FMDownloadObject::StopTasks() {
    if (engine::Engine::HasCurrent()) {
        for (const auto& handle : FrameTasks) engine::Engine::Current().StopTask(handle);
    }
    FrameTasks.clear();
}

void FMDownloadObject::End() {
    if (_ended) return;
    _ended = true;
    auto self = shared_from_this();
    OnDownloadComplete.Invoke(*this);
}

}  // namespace wobblo
