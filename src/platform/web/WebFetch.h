#pragma once

// Web GET through the browser's fetch: the answer comes back between frames
// and its callback runs in the next Poll, on the main thread, only if its
// owner still lives. The same limits as the desktop client (10 s in all,
// 64 KiB of body). The browser applies its own rules on top (CORS).

#include <map>
#include <memory>

#include "platform/Web.h"

namespace platform::web {

class WebFetchClient final : public WebClient {
public:
    explicit WebFetchClient(WebLimits limits = {});
    ~WebFetchClient() override;
    void Get(const std::string& url, Callback done) override;
    void Poll() override;
    int Pending() const override { return static_cast<int>(waiting_.size()); }

    // From the page: the answer to request `id`.
    static void Answer(int id, WebResponse response);

private:
    WebLimits limits_;
    std::map<int, Callback> waiting_;
    std::map<int, WebResponse> answered_;
    int next_ = 1;
};

}  // namespace platform::web
