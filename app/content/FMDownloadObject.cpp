#include "app/content/FMDownloadObject.hpp"

#include <random>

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
std::shared_ptr<engine::HttpRequest> MakeRequest(const std::string& urlWithQuery) {
    auto request = engine::HttpRequest::Create(urlWithQuery);
    try {
        const std::string_view url = WithoutQuery(urlWithQuery);
        // Not flushed file by file: a cached file lost to a power cut is fetched again.
        if (FileManager::GetFileType(url) != EFileType::Data) {
            request->SetDestination(FileManager::GetFilePath(url), false);
        } else {
            // Documents are held in memory whole; a huge one is cut off before it costs that much.
            request->SetMaxBytes(DocumentLimits::MaxBytes());
        }
    } catch (const std::invalid_argument&) {
        // Refused before a batch is made; kept in memory, it then fails to be stored.
    }
    return request;
}

}  // namespace

std::string OwnerKeyOf(const engine::Object* owner) {
    return owner != nullptr ? std::to_string(owner->GetInstanceId()) : std::string();
}

float BatchProgress(std::span<const float> requestProgress) {
    if (requestProgress.empty()) return 0;
    double sum = 0;
    for (float p : requestProgress) sum += p;
    return static_cast<float>(static_cast<int>(sum / static_cast<double>(requestProgress.size()) * 100.0));
}

std::shared_ptr<FMDownloadObject> FMDownloadObject::CreateRequest(const std::vector<std::string>& urls,
                                                                  FMCompleteCallback onComplete, engine::Object* owner,
                                                                  std::string id, FMProgressCallback onProgress,
                                                                  FMFailureCallback onFail, bool needDataOnDownload) {
    auto batch = std::make_shared<FMDownloadObject>();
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
    std::size_t pending = 0;
    for (const std::string& url : urls) {
        std::string absolute = AbsoluteUrl(url);
        if (!FileManager::IsFileDownloaded(absolute)) {
            absolute += "?p=";
            absolute += random[pending++ % random.size()];
            batch->Requests.push_back(MakeRequest(absolute));
        }
        batch->Urls.push_back(std::move(absolute));
    }
    return batch;
}

void FMDownloadObject::StartDownload() {
    if (IsDownloadStarted) return;
    IsDownloadStarted = true;
    auto self = shared_from_this();
    // Every file arrived in the meantime: nothing to wait for.
    if (Requests.empty()) {
        Finish();
        return;
    }
    FileManager& host = FileManager::Instance();
    for (const auto& request : Requests) FrameTasks.push_back(host.StartTask(RequestTask(self, request)));
    FrameTasks.push_back(host.StartTask(ProgressTask(self)));
}

engine::Task FMDownloadObject::RequestTask(std::shared_ptr<FMDownloadObject> self,
                                           std::shared_ptr<engine::HttpRequest> request) {
    request->Send();
    co_await engine::WaitFor(request);
    if (request->HasFailed()) {
        engine::Log::Info("Download Failed for Url ->  " + request->Url() + "  , Error  -> " + request->GetError());
        self->OnFailure();
        co_return;
    }
    self->OnRequestFinished(*request);
}

engine::Task FMDownloadObject::ProgressTask(std::shared_ptr<FMDownloadObject> self) {
    while (!self->_ended) {
        std::vector<float> progress;
        progress.reserve(self->Requests.size());
        for (const auto& request : self->Requests) progress.push_back(request->DownloadProgress());
        self->ReportProgress(BatchProgress(progress));
        co_await engine::NextFrame();
    }
}

void FMDownloadObject::OnRequestFinished(const engine::HttpRequest& request) {
    if (_ended) return;
    if (!FileManager::SaveToCache(request)) {
        engine::Log::Info("Download Failed for Url ->  " + request.Url() + "  , Error  -> cannot store the file");
        OnFailure();
        return;
    }
    ++downloadCounter;
    if (downloadCounter != static_cast<int>(Requests.size())) return;
    Finish();
}

void FMDownloadObject::Finish() {
    StopTasks();
    ReportProgress(100);
    for (std::string& url : Urls) url = std::string(WithoutQuery(url));

    std::vector<FMCompleteCallback> callbacks;
    for (const auto& entry : OnCompleteCallback.entries) callbacks.push_back(entry.call);
    auto self = shared_from_this();
    FileManager::DeliverContents(callbacks, Urls, NeedDataOnComplete, false, [self] { self->End(); });
}

void FMDownloadObject::AppendDownload(const std::string& url, FMCompleteCallback onComplete,
                                      FMProgressCallback onProgress, FMFailureCallback onFail, std::string ownerKey) {
    try {
        if (FileManager::GetFileType(url) == EFileType::Invalid) return;
    } catch (const std::invalid_argument&) {
        return;
    }
    OnCompleteCallback.Add(ownerKey, std::move(onComplete));
    ProgressCallback.Add(ownerKey, std::move(onProgress));
    OnFailureCallback = {std::move(ownerKey), std::move(onFail)};
}

void FMDownloadObject::OnFailure() {
    if (_ended) return;
    auto self = shared_from_this();
    ReportProgress(0);
    StopTasks();
    for (const auto& request : Requests) request->Cancel();
    Requests.clear();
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
