#include "platform/Resources.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// "level_2" < "level_10": runs of digits compare by value, the rest by
// character. Equal-valued runs ("07" and "7") fall back to plain order so the
// result stays a strict ordering.
bool NaturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            std::size_t ie = i;
            std::size_t je = j;
            while (ie < a.size() && IsDigit(a[ie])) ++ie;
            while (je < b.size() && IsDigit(b[je])) ++je;
            std::size_t is = i;
            std::size_t js = j;
            while (is + 1 < ie && a[is] == '0') ++is;
            while (js + 1 < je && b[js] == '0') ++js;
            const std::string_view da(a.data() + is, ie - is);
            const std::string_view db(b.data() + js, je - js);
            if (da.size() != db.size()) return da.size() < db.size();
            if (da != db) return da < db;
            i = ie;
            j = je;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    if ((i < a.size()) != (j < b.size())) return j < b.size();
    return a < b;
}

bool IsHidden(const fs::path& path) {
    const std::string name = path.filename().string();
    return !name.empty() && name.front() == '.';
}

std::optional<std::string> ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

bool IsRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

Resources::Resources(fs::path root, Log& log) : root_(std::move(root)), log_(log) {}

std::optional<fs::path> Resources::Resolve(const std::string& relative) const {
    const fs::path rel(relative);
    bool refused = rel.has_root_directory() || rel.has_root_name();
    for (const auto& part : rel) {
        if (part == "..") refused = true;
    }
    if (!refused && !Inside(root_ / rel)) refused = true;
    if (refused) {
        ReportOnce("path:" + relative, "Resources: refused \"" + relative + "\": outside the resources folder");
        return std::nullopt;
    }
    return root_ / rel;
}

bool Resources::Inside(const fs::path& path) const {
    // Resolving symbolic links on both sides catches links that lead out of
    // the folder, which a textual test of the request cannot see.
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(root_, ec);
    if (ec) return false;
    const fs::path target = fs::weakly_canonical(path, ec);
    if (ec) return false;
    auto b = base.begin();
    auto t = target.begin();
    for (; b != base.end(); ++b, ++t) {
        if (b->empty() && std::next(b) == base.end()) break;   // trailing "/" of the root
        if (t == target.end() || *b != *t) return false;
    }
    return true;
}

void Resources::ReportOnce(const std::string& key, const std::string& line) const {
    if (reported_.insert(key).second) log_.Write(line);
}

std::optional<std::string> Resources::LoadText(const std::string& path) const {
    if (path.empty()) return std::nullopt;
    const auto base = Resolve(path);
    if (!base) return std::nullopt;
    for (const char* extension : {".json", ".txt", ""}) {
        fs::path candidate = *base;
        candidate += extension;
        if (!IsRegularFile(candidate)) continue;
        if (!Inside(candidate)) {
            ReportOnce("path:" + candidate.string(),
                       "Resources: refused \"" + path + "\": its file lies outside the resources folder");
            return std::nullopt;
        }
        if (auto text = ReadWhole(candidate)) return text;
        ReportOnce("read:" + candidate.string(), "Resources: cannot read " + candidate.string());
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::string> Resources::ListFolder(const std::string& folder) const {
    std::vector<std::string> names;
    const auto dir = Resolve(folder);
    if (!dir) return names;
    std::error_code ec;
    for (fs::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& entry = it->path();
        if (IsHidden(entry) || !IsRegularFile(entry)) continue;
        names.push_back(entry.stem().string());
    }
    std::sort(names.begin(), names.end(), NaturalLess);
    // "level_1.json" and "level_1.txt" are one asset.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<DataAsset> Resources::LoadDataAssets(const std::string& type, const std::string& folder) const {
    std::vector<std::pair<std::string, DataAsset>> found;   // relative path, asset
    const auto dir = Resolve(folder);
    if (!dir) return {};
    std::error_code ec;
    fs::recursive_directory_iterator it(*dir, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::path& entry = it->path();
        if (IsHidden(entry)) {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (entry.extension() != ".json" || !IsRegularFile(entry) || !Inside(entry)) continue;
        const std::string shown = entry.lexically_relative(root_).generic_string();
        const auto text = ReadWhole(entry);
        nlohmann::json value = nlohmann::json::parse(text.value_or(""), nullptr, false);
        if (value.is_discarded()) {
            ReportOnce("json:" + entry.string(), "Resources: skipped " + shown + ": not valid JSON");
            continue;
        }
        if (!value.is_object()) continue;
        const auto member = value.find("type");
        if (member == value.end() || !member->is_string() || *member != type) continue;
        found.emplace_back(shown, DataAsset{entry.stem().string(), std::move(value)});
    }
    // Directory order differs between machines; callers get a stable one.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return NaturalLess(a.first, b.first); });
    std::vector<DataAsset> assets;
    assets.reserve(found.size());
    for (auto& [path, asset] : found) assets.push_back(std::move(asset));
    return assets;
}

fs::path Resources::DefaultRoot(const fs::path& exePath) {
    std::error_code ec;
    fs::path nextToBinary = fs::absolute(exePath, ec).parent_path() / "resources";
    if (!ec && fs::is_directory(nextToBinary, ec)) return nextToBinary;
    const fs::path cwd = fs::current_path(ec);
    return ec ? fs::path("resources") : cwd / "resources";
}

}  // namespace platform
