#include "platform/web/WebStorage.h"

#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/Log.h"

// In page/library_brickfall.js. The getter returns a malloc'ed copy (null: no item).
extern "C" {
char* brickfall_js_storage_get(const char* item);
int brickfall_js_storage_set(const char* item, const char* value);
}

namespace platform::web {

WebStorage::WebStorage(std::filesystem::path dir, std::vector<std::string> files, Log& log)
    : dir_(std::move(dir)), files_(std::move(files)), log_(log) {}

bool WebStorage::Restore() {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    char* raw = brickfall_js_storage_get(kItem);
    if (raw == nullptr) return false;
    const std::string text = raw;
    free(raw);
    const auto saved = nlohmann::json::parse(text, nullptr, false);
    if (!saved.is_object()) {
        log_.Write("web: the stored save is not readable; starting without it");
        return false;
    }
    for (const std::string& name : files_) {
        const auto it = saved.find(name);
        if (it == saved.end() || !it->is_string()) continue;
        std::ofstream(dir_ / name, std::ios::binary) << it->get<std::string>();
    }
    flushed_ = Signature();
    return true;
}

// Inode, size and time of each file: a save replaces the file by a new one.
std::string WebStorage::Signature() const {
    std::string sig;
    for (const std::string& name : files_) {
        struct stat st {};
        if (stat((dir_ / name).c_str(), &st) != 0) {
            sig += "-;";
            continue;
        }
        sig += std::to_string(st.st_ino) + ',' + std::to_string(st.st_size) + ',' +
               std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec) + ';';
    }
    return sig;
}

bool WebStorage::FlushIfChanged() {
    const std::string sig = Signature();
    if (sig == flushed_) return false;
    nlohmann::json saved = nlohmann::json::object();
    for (const std::string& name : files_) {
        std::ifstream in(dir_ / name, std::ios::binary);
        if (!in) continue;
        std::ostringstream body;
        body << in.rdbuf();
        saved[name] = body.str();
    }
    const std::string text = saved.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (brickfall_js_storage_set(kItem, text.c_str()) == 0) {
        // Full or refused (a private window): the game plays on; try again at the next change.
        if (!failedOnce_) log_.Write("web: the browser refused to keep the save");
        failedOnce_ = true;
        return false;
    }
    flushed_ = sig;
    ++flushes_;
    return true;
}

}  // namespace platform::web
