/*
 * Sends GET requests to the page and hands the answers to their callbacks. Get files the callback
 * under a new id; the page calls brickfall_web_answer with that id, which stores the response
 * through the static Answer; Poll then pairs the two and runs the callback.
 */
#include "platform/web/WebFetch.h"

#include <emscripten.h>

#include <vector>

extern "C" void brickfall_js_fetch(int id, const char* url, int timeoutMs, int maxBody);

namespace platform::web {
namespace {
// The page's client for its answers; the page makes one.
WebFetchClient* current = nullptr;
}  // namespace

WebFetchClient::WebFetchClient(WebLimits limits) : limits_(limits) { current = this; }

WebFetchClient::~WebFetchClient() {
    // A newer client may have taken the place, and it must stay registered.
    if (current == this) current = nullptr;
}

void WebFetchClient::Get(const std::string& url, Callback done) {
    const int id = next_++;
    // Filed before the fetch starts, since Answer drops ids that are not waiting.
    waiting_.emplace(id, std::move(done));
    brickfall_js_fetch(id, url.c_str(), static_cast<int>(limits_.totalTimeoutMs), static_cast<int>(limits_.maxBody));
}

void WebFetchClient::Answer(int id, WebResponse response) {
    if (current == nullptr || current->waiting_.count(id) == 0) return;
    current->answered_[id] = std::move(response);
}

void WebFetchClient::Poll() {
    // Callbacks run only after both maps are settled, so one that calls Get cannot disturb the
    // loop.
    std::vector<std::pair<Callback, WebResponse>> ready;
    for (auto it = answered_.begin(); it != answered_.end(); it = answered_.erase(it)) {
        auto w = waiting_.find(it->first);
        if (w == waiting_.end()) continue;
        ready.emplace_back(std::move(w->second), std::move(it->second));
        waiting_.erase(w);
    }
    for (auto& [done, response] : ready) done(response);
}

}  // namespace platform::web

// The page's fetch calls this with the outcome: status 0 and an error when no answer arrived.
extern "C" EMSCRIPTEN_KEEPALIVE void brickfall_web_answer(int id, int status, const char* body, int length,
                                                          const char* error) {
    platform::WebResponse r;
    r.status = status;
    r.ok = status >= 200 && status < 300 && (error == nullptr || *error == '\0');
    if (error != nullptr) r.error = error;
    // A 404 without an error text becomes "HTTP status 404"; an error text from the page is kept.
    if (!r.ok && r.error.empty()) r.error = "HTTP status " + std::to_string(status);
    if (body != nullptr && length > 0) r.body.assign(body, static_cast<std::size_t>(length));
    platform::web::WebFetchClient::Answer(id, std::move(r));
}
