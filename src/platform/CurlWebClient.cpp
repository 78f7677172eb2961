#include "platform/Web.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include <dlfcn.h>

#include <cstring>

#include <curl/curl.h>

namespace platform {
namespace {

// libcurl is loaded on the first request, not at start: a game whose fetch is
// switched off never maps it and its TLS libraries.
struct CurlApi {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    std::string error;  // why it could not be loaded; empty when it was
};

template <class F>
bool Bind(void* library, const char* name, F& f) {
    void* symbol = dlsym(library, name);
    if (symbol == nullptr) return false;
    static_assert(sizeof f == sizeof symbol);
    std::memcpy(&f, &symbol, sizeof f);
    return true;
}

CurlApi LoadCurl() {
    CurlApi api;
    void* library = nullptr;
    for (const char* name : {"libcurl.so.4", "libcurl.so"})
        if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
    if (library == nullptr) {
        const char* why = dlerror();
        api.error = std::string("libcurl is not available: ") + (why != nullptr ? why : "not found");
        return api;
    }
    // Kept loaded for the rest of the run: transfers may still be finishing when a client goes.
    const bool bound = Bind(library, "curl_global_init", api.globalInit) &&
                       Bind(library, "curl_easy_init", api.easyInit) &&
                       Bind(library, "curl_easy_setopt", api.easySetopt) &&
                       Bind(library, "curl_easy_perform", api.easyPerform) &&
                       Bind(library, "curl_easy_getinfo", api.easyGetinfo) &&
                       Bind(library, "curl_easy_cleanup", api.easyCleanup) &&
                       Bind(library, "curl_easy_strerror", api.easyStrerror);
    if (!bound) {
        api.error = "libcurl lacks a function the game uses";
        return api;
    }
    if (api.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) api.error = "libcurl failed to start";
    return api;
}

// Loaded once, on the first call, and read-only afterwards.
const CurlApi& Curl() {
    static const CurlApi api = LoadCurl();
    return api;
}

constexpr long kMaxRedirects = 3;
constexpr const char* kAllowedProtocols = "http,https";
constexpr const char* kUserAgent = "Brickfall/0.1";
constexpr const char* kBodyTooLarge = "body too large";

// Per-transfer state the libcurl callbacks see; lives on the worker's stack.
struct Transfer {
    std::size_t maxBody = 0;
    const std::atomic<bool>* stopping = nullptr;
    std::string body;
    bool tooLarge = false;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (bytes > transfer.maxBody - transfer.body.size()) {
        transfer.tooLarge = true;
        return 0;  // anything short of `bytes` makes libcurl abort the transfer
    }
    transfer.body.append(data, bytes);
    return bytes;
}

// Called about once a second even while waiting, so a closing client stops
// its transfers without waiting for the timeouts.
int CheckStop(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

WebResponse Failure(int code, std::string error) {
    WebResponse response;
    response.errorCode = code;
    response.error = std::move(error);
    return response;
}

// One blocking GET; runs on a worker thread.
WebResponse Fetch(const std::string& url, const WebLimits& limits, const std::atomic<bool>& stopping) {
    const CurlApi& api = Curl();
    if (!api.error.empty()) return Failure(CURLE_FAILED_INIT, api.error);
    CURL* curl = api.easyInit();
    if (curl == nullptr) return Failure(CURLE_FAILED_INIT, "could not start a transfer");

    Transfer transfer;
    transfer.maxBody = limits.maxBody;
    transfer.stopping = &stopping;
    char errorText[CURL_ERROR_SIZE] = {};

    CURLcode code = CURLE_OK;
    const auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK) code = api.easySetopt(curl, option, value);
    };
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_ERRORBUFFER, errorText);
    set(CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
    set(CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    set(CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, kMaxRedirects);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    set(CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // Refuses a declared oversized body up front; WriteBody catches the rest.
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBody));
    set(CURLOPT_USERAGENT, kUserAgent);
    set(CURLOPT_WRITEFUNCTION, &WriteBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &CheckStop);
    set(CURLOPT_XFERINFODATA, static_cast<void*>(&transfer));
    if (code == CURLE_OK) code = api.easyPerform(curl);

    WebResponse response;
    api.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    api.easyCleanup(curl);

    response.errorCode = static_cast<int>(code);
    if (code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && transfer.tooLarge)) {
        response.error = kBodyTooLarge;
    } else if (code != CURLE_OK) {
        response.error = errorText[0] != '\0' ? errorText : api.easyStrerror(code);
    } else if (response.status < 200 || response.status > 299) {
        response.error = "HTTP status " + std::to_string(response.status);
    } else {
        response.ok = true;
    }
    if (code == CURLE_OK) response.body = std::move(transfer.body);
    return response;
}

// Runs each GET on its own thread and hands the answers to the main thread in
// Poll(). Callbacks never leave the main thread, not even to be destroyed.
class CurlWebClient final : public WebClient {
public:
    explicit CurlWebClient(WebLimits limits) : limits_(limits) {}

    ~CurlWebClient() override {
        stopping_ = true;
        for (auto& [id, worker] : workers_) worker.join();
    }

    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    void Get(const std::string& url, Callback done) override {
        Curl();  // loaded here, on the main thread, before any worker needs it
        const std::uint64_t id = nextId_++;
        callbacks_.emplace(id, std::move(done));
        // The slot comes first so that a failed insert cannot drop a running thread.
        auto& worker = workers_[id];
        try {
            worker = std::thread([this, id, url] { Work(id, url); });
        } catch (const std::system_error& e) {
            workers_.erase(id);
            Finish(id, Failure(CURLE_FAILED_INIT, std::string("could not start a worker: ") + e.what()));
        }
    }

    void Poll() override {
        // An answer waits only for a request still held here (its callback or its
        // worker): with none, there is nothing to take, and no frame builds an empty deque.
        if (callbacks_.empty() && workers_.empty()) return;
        std::deque<std::pair<std::uint64_t, WebResponse>> ready;
        {
            const std::lock_guard lock(mutex_);
            ready.swap(finished_);
        }
        // Callbacks run with no lock held: they may well start a new Get.
        for (auto& [id, response] : ready) {
            if (const auto worker = workers_.find(id); worker != workers_.end()) {
                worker->second.join();  // it has already posted its answer
                workers_.erase(worker);
            }
            const auto entry = callbacks_.find(id);
            if (entry == callbacks_.end()) continue;
            const Callback done = std::move(entry->second);
            callbacks_.erase(entry);
            if (done) done(response);  // false once the asking component is gone
        }
    }

    int Pending() const override { return static_cast<int>(callbacks_.size()); }

private:
    void Work(std::uint64_t id, const std::string& url) {
        WebResponse response;
        try {
            response = Fetch(url, limits_, stopping_);
        } catch (const std::exception& e) {
            response = Failure(CURLE_OUT_OF_MEMORY, e.what());
        }
        Finish(id, std::move(response));
    }

    void Finish(std::uint64_t id, WebResponse response) {
        const std::lock_guard lock(mutex_);
        finished_.emplace_back(id, std::move(response));
    }

    const WebLimits limits_;
    std::atomic<bool> stopping_ = false;
    std::uint64_t nextId_ = 1;
    // Main thread only.
    std::map<std::uint64_t, Callback> callbacks_;
    std::map<std::uint64_t, std::thread> workers_;
    // Shared with the workers.
    std::mutex mutex_;
    std::deque<std::pair<std::uint64_t, WebResponse>> finished_;
};

}  // namespace

std::unique_ptr<WebClient> MakeCurlWebClient(WebLimits limits) {
    return std::make_unique<CurlWebClient>(limits);
}

}  // namespace platform
