#include "platform/Log.h"

#include <iostream>

namespace platform {

void Log::Write(const std::string& line) {
    if (echo_) std::cerr << line << '\n';
    recent_.push_back(line);
    if (recent_.size() > kKeep) recent_.pop_front();
    undrained_.push_back(line);
    if (undrained_.size() > kKeep) undrained_.erase(undrained_.begin());
}

std::vector<std::string> Log::Drain() {
    std::vector<std::string> out;
    out.swap(undrained_);
    return out;
}

bool Log::Contains(const std::string& fragment) const {
    for (const auto& l : recent_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace platform
