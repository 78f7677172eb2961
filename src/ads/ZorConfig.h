#pragma once

// The ad framework's version label.

class ZorConfig {
public:
    static constexpr const char* Version = "Version-3.1.2";
};
