#pragma once

// Web GET on a worker thread; the answer reaches the main thread in a later
// frame through Poll(), and only if the callback's owner still lives.
// Connect timeout 5 s, total 10 s, body capped at 64 KiB, TLS verification on.

#include <memory>
#include <string>

#include "platform/OwnedCallback.h"

namespace platform {

struct WebResponse {
    bool ok = false;         // transfer finished with a 2xx status
    long status = 0;         // HTTP status, 0 when no answer arrived
    int errorCode = 0;       // libcurl's code, 0 on a finished transfer
    std::string error;       // why it failed, empty when ok
    std::string body;
};

class WebClient {
public:
    // Owned by the component that asked (see OwnedCallback): dropped if it is gone.
    using Callback = OwnedCallback<void(const WebResponse&)>;
    virtual ~WebClient() = default;
    virtual void Get(const std::string& url, Callback done) = 0;
    // Main thread: runs the callbacks of finished requests.
    virtual void Poll() = 0;
    virtual int Pending() const = 0;
};

struct WebLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 10000;
    std::size_t maxBody = 64 * 1024;
};

std::unique_ptr<WebClient> MakeCurlWebClient(WebLimits limits = {});

}  // namespace platform
