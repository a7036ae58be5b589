#include "Engine/Save/SaveStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "Engine/Core/Log.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::string_view TEXT_NOT_FOUND = "Save key not found: ";
constexpr std::string_view TEXT_UNREADABLE = "Save data unreadable: ";
constexpr std::string_view TEXT_INVALID_KEY = "Invalid save key: ";
constexpr std::string_view TEXT_WRITE_FAILED = "Save write failed: ";
constexpr std::string_view TEXT_DELETE_FAILED = "Save delete failed: ";
// Temporary names keep at most this much of the key, so a long key still
// leaves room for the suffix within the file-name limit.
constexpr std::size_t TEMP_KEY_PREFIX = 64;
constexpr int TEMP_NAME_ATTEMPTS = 16;

// The key as it appears in log texts: control characters become \xNN.
std::string Printable(std::string_view key) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(key.size());
    for (char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            text += "\\x";
            text += HEX[byte >> 4];
            text += HEX[byte & 0x0F];
        } else {
            text += c;
        }
    }
    return text;
}

std::string Message(std::string_view prefix, std::string_view key) {
    std::string text(prefix);
    text += Printable(key);
    return text;
}

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool ReadWholeFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteAll(int fd, std::string_view content) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string TempName(std::string_view key) {
    static std::atomic<std::uint64_t> counter{0};
    std::string name(key.substr(0, TEMP_KEY_PREFIX));
    name += ".tmp";
    name += std::to_string(static_cast<long long>(::getpid()));
    name += '-';
    name += std::to_string(counter.fetch_add(1) + 1);
    return name;
}

// Writes `content` to a temporary file beside the target, flushes it and
// renames it over the target. On failure the temporary file is removed and
// the target is left as it was.
bool WriteFileAtomically(const fs::path& folder, std::string_view key, std::string_view content) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) {
        return false;
    }

    int fd = -1;
    fs::path temp;
    for (int attempt = 0; attempt < TEMP_NAME_ATTEMPTS && fd < 0; ++attempt) {
        temp = folder / TempName(key);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }

    bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
    if (::close(fd) != 0) {
        ok = false;
    }
    if (ok) {
        const fs::path target = folder / fs::path(std::string(key));
        ok = ::rename(temp.c_str(), target.c_str()) == 0;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is atomic: after a crash the key holds either the old or the
    // new content, never a mix, so the folder itself is not synced.
    return true;
}

}  // namespace

SaveStore::SaveStore(std::filesystem::path folder) : _folder(std::move(folder)) {}

std::filesystem::path SaveStore::DefaultFolder() {
    const std::string dataDir = EnvironmentValue("MERGE_RACER_DATA_DIR");
    if (!dataDir.empty()) {
        return fs::path(dataDir);
    }
    // A relative XDG_DATA_HOME is invalid by the base-directory convention.
    const std::string xdgDataHome = EnvironmentValue("XDG_DATA_HOME");
    if (!xdgDataHome.empty() && fs::path(xdgDataHome).is_absolute()) {
        return fs::path(xdgDataHome) / "merge-racer";
    }
    const std::string home = EnvironmentValue("HOME");
    if (!home.empty()) {
        return fs::path(home) / ".local" / "share" / "merge-racer";
    }
    return fs::path("./merge-racer-data");
}

bool SaveStore::IsValidKey(std::string_view key) {
    if (key.empty() || key == "." || key == "..") {
        return false;
    }
    return key.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<int> SaveStore::JsonToInt(const nlohmann::json& value) {
    constexpr std::int64_t MIN = std::numeric_limits<int>::min();
    constexpr std::int64_t MAX = std::numeric_limits<int>::max();
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(MAX)) {
            return static_cast<int>(number);
        }
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= MIN && number <= MAX) {
            return static_cast<int>(number);
        }
    }
    return std::nullopt;
}

std::optional<bool> SaveStore::JsonToBool(const nlohmann::json& value) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    return std::nullopt;
}

bool SaveStore::CheckKey(std::string_view key) const {
    if (IsValidKey(key)) {
        return true;
    }
    Log::Error(Message(TEXT_INVALID_KEY, key));
    return false;
}

bool SaveStore::HasKey(const std::string& key) const {
    if (!CheckKey(key)) {
        return false;
    }
    std::error_code error;
    return fs::is_regular_file(_folder / key, error);
}

void SaveStore::SaveBool(const std::string& key, bool value) { WriteDocument(key, nlohmann::ordered_json(value)); }

bool SaveStore::LoadBool(const std::string& key, bool defaultValue) const {
    nlohmann::json document;
    switch (ReadDocument(key, document)) {
        case ReadOutcome::Read: break;
        case ReadOutcome::Unreadable: return false;
        case ReadOutcome::Missing:
        case ReadOutcome::Refused: return defaultValue;
    }
    if (const std::optional<bool> value = JsonToBool(document)) {
        return *value;
    }
    ReportUnreadable(key);
    return false;
}

void SaveStore::SaveInt(const std::string& key, int value) { WriteDocument(key, nlohmann::ordered_json(value)); }

int SaveStore::LoadInt(const std::string& key, int defaultValue) const {
    nlohmann::json document;
    switch (ReadDocument(key, document)) {
        case ReadOutcome::Read: break;
        case ReadOutcome::Unreadable: return 0;
        case ReadOutcome::Missing:
        case ReadOutcome::Refused: return defaultValue;
    }
    if (const std::optional<int> value = JsonToInt(document)) {
        return *value;
    }
    ReportUnreadable(key);
    return 0;
}

void SaveStore::DeleteKey(const std::string& key) {
    if (!CheckKey(key)) {
        return;
    }
    const fs::path path = _folder / key;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (!fs::exists(status)) {
        return;
    }
    if (fs::is_directory(status) || (!fs::remove(path, error) && error)) {
        Log::Error(Message(TEXT_DELETE_FAILED, key));
    }
}

void SaveStore::DeleteAll() {
    std::error_code error;
    fs::directory_iterator it(_folder, error);
    if (error) {
        return;
    }
    for (const fs::directory_entry& entry : it) {
        std::error_code entryError;
        if (!entry.is_regular_file(entryError)) {
            continue;
        }
        if (!fs::remove(entry.path(), entryError) && entryError) {
            Log::Error(Message(TEXT_DELETE_FAILED, entry.path().filename().string()));
        }
    }
}

SaveStore::ReadOutcome SaveStore::ReadDocument(const std::string& key, nlohmann::json& out) const {
    if (!CheckKey(key)) {
        return ReadOutcome::Refused;
    }
    const fs::path path = _folder / key;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) {
        Log::Warning(Message(TEXT_NOT_FOUND, key));
        return ReadOutcome::Missing;
    }
    std::string text;
    if (!fs::is_regular_file(status) || !ReadWholeFile(path, text)) {
        ReportUnreadable(key);
        return ReadOutcome::Unreadable;
    }
    std::string_view json = text;
    if (json.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
        json.remove_prefix(BYTE_ORDER_MARK.size());
    }
    out = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (out.is_discarded()) {
        ReportUnreadable(key);
        return ReadOutcome::Unreadable;
    }
    return ReadOutcome::Read;
}

void SaveStore::WriteDocument(const std::string& key, const nlohmann::ordered_json& document) {
    if (!CheckKey(key)) {
        return;
    }
    std::string content(BYTE_ORDER_MARK);
    try {
        content += document.dump();
    } catch (const nlohmann::json::exception&) {
        // A string member that is not valid UTF-8.
        Log::Error(Message(TEXT_WRITE_FAILED, key));
        return;
    }
    if (!WriteFileAtomically(_folder, key, content)) {
        Log::Error(Message(TEXT_WRITE_FAILED, key));
    }
}

void SaveStore::ReportUnreadable(const std::string& key) const { Log::Warning(Message(TEXT_UNREADABLE, key)); }

}  // namespace Engine
