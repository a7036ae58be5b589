/*
 * Keeps small JSON values in one file per key and collects changes so that a group reaches the
 * disk together. Saves and deletions go through Stage into _pending, and Commit hands them to
 * SaveGroup, at once or when the outermost group ends. Loads look in _pending first, so a value
 * saved in an open group is read back before it is on disk. Open takes the folder lock, then
 * recovers, then cleans up, in that order. Problems with keys and files are logged, and the caller
 * gets a plain value.
 */
#include "Engine/Save/SaveStore.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "Engine/Core/Log.h"
#include "Engine/Save/SaveGroup.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// WriteDocument puts these three bytes before the JSON, and ReadText drops them when present, so a
// file without them loads as well.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::string_view TEXT_NOT_FOUND = "Save key not found: ";
constexpr std::string_view TEXT_UNREADABLE = "Save data unreadable: ";
constexpr std::string_view TEXT_INVALID_KEY = "Invalid save key: ";
constexpr std::string_view TEXT_WRITE_FAILED = "Save write failed: ";
constexpr std::string_view TEXT_DELETE_FAILED = "Save delete failed: ";
constexpr std::string_view RESERVED = "the name of one of the store's own files";
constexpr std::string_view NOT_A_FLAG = "not true or false";
constexpr std::string_view NOT_AN_INTEGER = "not a 32-bit integer";

// The key as it appears in log texts: control characters become \xNN.
std::string Printable(std::string_view key) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(key.size());
    for (char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        // A line break in a key is logged as \x0A and cannot start a new log line. Bytes from 0x80
        // up pass unchanged, which keeps UTF-8 text readable.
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

std::string Message(std::string_view prefix, std::string_view key, std::string_view reason) {
    std::string text = Message(prefix, key);
    text += ": ";
    text += reason;
    return text;
}

// An unset variable and an empty one give the same result, so DefaultFolder skips both.
std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

SaveStore::SaveStore(std::filesystem::path folder) : _folder(std::move(folder)) {}

// Writes what a group left open has collected. The lock is a member and is destroyed after this
// body, so it is still held during the write.
SaveStore::~SaveStore() { Commit(); }

const SaveStore::OpenResult& SaveStore::Open() {
    // The first outcome is kept, a failure included: later calls return it without trying again.
    if (_open.Status != OpenStatus::NotOpened) {
        return _open;
    }
    std::string reason;
    switch (_lock.Acquire(_folder, reason)) {
        case SaveFiles::FolderLock::Status::Locked: break;
        case SaveFiles::FolderLock::Status::InUse: _open = {OpenStatus::InUse, reason}; return _open;
        case SaveFiles::FolderLock::Status::Failed: _open = {OpenStatus::Failed, reason}; return _open;
    }
    // Only the holder of the lock may finish a group or clear temporary
    // files: another game's could still be in the middle of a write.
    if (SaveGroup::Recover(_folder) == SaveGroup::Recovery::Finished) {
        Log::Info("Save group finished after an interrupted commit");
    }
    // Has to follow Recover, which still needs the temporary files that a complete journal names;
    // clearing them first would lose the new content of the group.
    SaveFiles::RemoveLeftovers(_folder);
    fs::path probe;
    // Creating and deleting a file shows now whether the folder can be written, before the first
    // save depends on it.
    const int fd = SaveFiles::CreateTempFile(_folder, SaveFiles::SystemRandom, probe, reason);
    if (fd < 0) {
        // A store that failed to open must not keep other games out of the folder.
        _lock.Release();
        _open = {OpenStatus::Failed, reason};
        return _open;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    _open = {OpenStatus::Opened, {}};
    return _open;
}

// The first usable setting wins: MERGE_RACER_DATA_DIR as it stands, then XDG_DATA_HOME and HOME
// with the game's subfolder added. With HOME=/home/u alone the result is
// /home/u/.local/share/merge-racer; with none of them it is a folder under the working directory.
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

// A key is used directly as a file name, so it must name one entry inside the folder: no
// separators, and neither of the two dot names, which stand for the folder itself and its parent.
bool SaveStore::IsValidKey(std::string_view key) {
    if (key.empty() || key == "." || key == "..") {
        return false;
    }
    // The length 3 is given because the set ends in a NUL character, where a plain literal would
    // be taken to stop.
    return key.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<int> SaveStore::JsonToInt(const nlohmann::json& value) {
    constexpr std::int64_t MIN = std::numeric_limits<int>::min();
    constexpr std::int64_t MAX = std::numeric_limits<int>::max();
    // Tested first because is_number_integer is also true for unsigned values, and
    // 18446744073709551615 read as a signed number would come out as -1.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // 2147483647 passes and 2147483648 is refused, not wrapped.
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
    // Reached by every other kind of value, also by 5.0, which the parser stores as a
    // floating-point number.
    return std::nullopt;
}

// No conversion: the number 1 and the string "true" are both refused.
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
    // A collected change outranks the disk: a key saved in the open group exists already, and one
    // deleted in it is gone although its file is still there.
    if (const auto it = _pending.find(key); it != _pending.end()) {
        return it->second.has_value();
    }
    std::error_code error;
    return fs::is_regular_file(_folder / key, error);
}

void SaveStore::SaveBool(const std::string& key, bool value) { WriteDocument(key, nlohmann::ordered_json(value)); }

bool SaveStore::LoadBool(const std::string& key, bool defaultValue) const {
    nlohmann::json document;
    switch (ReadDocument(key, document)) {
        case ReadOutcome::Read: break;
        // The default stands only for a key that is absent or refused. Data that exists but cannot
        // be used gives false, whatever the default is.
        case ReadOutcome::Unreadable: return false;
        case ReadOutcome::Missing:
        case ReadOutcome::Refused: return defaultValue;
    }
    if (const std::optional<bool> value = JsonToBool(document)) {
        return *value;
    }
    ReportUnreadable(key, NOT_A_FLAG);
    return false;
}

void SaveStore::SaveInt(const std::string& key, int value) { WriteDocument(key, nlohmann::ordered_json(value)); }

int SaveStore::LoadInt(const std::string& key, int defaultValue) const {
    nlohmann::json document;
    switch (ReadDocument(key, document)) {
        case ReadOutcome::Read: break;
        // As in LoadBool, damaged data gives a fixed value, here 0, and not the caller's default.
        case ReadOutcome::Unreadable: return 0;
        case ReadOutcome::Missing:
        case ReadOutcome::Refused: return defaultValue;
    }
    if (const std::optional<int> value = JsonToInt(document)) {
        return *value;
    }
    ReportUnreadable(key, NOT_AN_INTEGER);
    return 0;
}

void SaveStore::DeleteKey(const std::string& key) {
    if (!CheckKey(key)) {
        return;
    }
    const fs::path path = _folder / key;
    std::error_code error;
    // Looks at the entry itself without following a link, so a link whose target is missing still
    // counts as present and can be deleted.
    const fs::file_status status = fs::symlink_status(path, error);
    if (!fs::exists(status)) {
        // Nothing on disk: only a collected save to forget.
        _pending.erase(key);
        return;
    }
    if (SaveFiles::IsReservedName(key)) {
        Log::Error(Message(TEXT_DELETE_FAILED, key, RESERVED));
        return;
    }
    if (fs::is_directory(status)) {
        Log::Error(Message(TEXT_DELETE_FAILED, key, SaveFiles::ErrorText(EISDIR)));
        return;
    }
    Stage(key, std::nullopt);
}

void SaveStore::DeleteAll() {
    // Collected saves of keys that are not on disk are simply forgotten.
    _pending.clear();
    std::error_code error;
    fs::directory_iterator it(_folder, error);
    if (!error) {
        for (const fs::directory_entry& entry : it) {
            std::error_code entryError;
            const std::string name = entry.path().filename().string();
            // The lock file has to survive: unlinking it would let another game lock a new file of
            // the same name. Folders and other entries that are not regular files stay as well.
            if (!entry.is_regular_file(entryError) || SaveFiles::IsReservedName(name) || !IsValidKey(name)) {
                continue;
            }
            // Only recorded here, so all files found go in one commit, or together with the rest
            // of an open group.
            _pending[name] = std::nullopt;
        }
    }
    if (!InGroup()) {
        Commit();
    }
}

void SaveStore::BeginGroup() { ++_groupDepth; }

void SaveStore::EndGroup() {
    // Nested groups commit once, at the outermost end: after two BeginGroup calls the first
    // EndGroup lowers the depth to 1 and writes nothing. An EndGroup without a matching BeginGroup
    // is ignored and the depth stays at 0.
    if (_groupDepth > 0 && --_groupDepth == 0) {
        Commit();
    }
}

// Called by Commit before it touches the folder. An empty result lets the commit go ahead; any
// other text becomes the reason logged for every change.
std::string SaveStore::GuardFolder() {
    if (_open.Status != OpenStatus::Opened || _lock.Guards(_folder)) {
        return std::string();
    }
    // The folder (or its lock file) went away under the running game: take
    // the lock of the folder as it is now before writing into it, so that no
    // second game can open it meanwhile and clear this game's files.
    std::string reason;
    switch (_lock.Acquire(_folder, reason)) {
        case SaveFiles::FolderLock::Status::Locked: return std::string();
        case SaveFiles::FolderLock::Status::InUse: return "the data folder is in use by another running game";
        case SaveFiles::FolderLock::Status::Failed: return reason;
    }
    return reason;
}

void SaveStore::Commit() {
    if (_pending.empty()) {
        return;
    }
    std::vector<SaveGroup::Change> changes;
    changes.reserve(_pending.size());
    for (auto& [key, content] : _pending) {
        // Moving the text out leaves the optional in `changes` set or unset as it was, and that is
        // what tells a write from a deletion below.
        changes.push_back({key, std::move(content)});
    }
    // Emptied before the attempt, so each change is tried once; one that fails is logged and not
    // collected again.
    _pending.clear();
    const auto failedText = [](const SaveGroup::Change& change) {
        return change.Content ? TEXT_WRITE_FAILED : TEXT_DELETE_FAILED;
    };
    SaveGroup::CommitResult result;
    result.Reason = GuardFolder();
    if (result.Reason.empty()) {
        result = SaveGroup::Commit(_folder, changes, SaveFiles::SystemRandom, _folderDirty);
    }
    if (!result.Reason.empty()) {
        // Nothing was changed on disk, so each key of the group gets its own line with the shared
        // reason.
        for (const SaveGroup::Change& change : changes) {
            Log::Error(Message(failedText(change), change.Key, result.Reason));
        }
        return;
    }
    // Here the group as a whole was carried out, and only the keys listed missed their step.
    for (const auto& [key, reason] : result.Failed) {
        // The failure list holds only key and reason; the matching change tells whether to log a
        // failed write or a failed delete.
        const auto it = std::find_if(changes.begin(), changes.end(),
                                     [&key = key](const SaveGroup::Change& change) { return change.Key == key; });
        Log::Error(Message(it != changes.end() ? failedText(*it) : TEXT_WRITE_FAILED, key, reason));
    }
}

void SaveStore::Stage(const std::string& key, std::optional<std::string> content) {
    // The last change to a key wins: saving 1, then 2, then deleting it within a group leaves just
    // the deletion.
    _pending[key] = std::move(content);
    if (!InGroup()) {
        Commit();
    }
}

SaveStore::ReadOutcome SaveStore::ReadText(const std::string& key, std::string& text) const {
    if (!CheckKey(key)) {
        return ReadOutcome::Refused;
    }
    SaveFiles::ReadResult read;
    // A key deleted in the group leaves `read` at its initial status, Missing, so the loads return
    // their default without looking at the file.
    if (const auto it = _pending.find(key); it != _pending.end()) {
        // Saved (or deleted) earlier in the open group.
        if (it->second) {
            text = *it->second;
            read.Status = SaveFiles::ReadStatus::Read;
        }
    } else {
        read = SaveFiles::ReadFile(_folder / key, text);
    }
    if (read.Status == SaveFiles::ReadStatus::Missing) {
        // A fresh folder has no keys: this is no fault.
        Log::Info(Message(TEXT_NOT_FOUND, key));
        return ReadOutcome::Missing;
    }
    if (read.Status == SaveFiles::ReadStatus::Unreadable) {
        ReportUnreadable(key, read.Reason);
        return ReadOutcome::Unreadable;
    }
    // substr stops at the end of a shorter text, so an empty or one-byte file is simply unequal.
    if (std::string_view(text).substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
        text.erase(0, BYTE_ORDER_MARK.size());
    }
    return ReadOutcome::Read;
}

// Adds parsing to ReadText and passes its other outcomes through. The parser runs without
// exceptions and marks bad input as discarded; an embedded NUL is given the same mark, so both end
// as Unreadable with one report.
SaveStore::ReadOutcome SaveStore::ReadDocument(const std::string& key, nlohmann::json& out) const {
    std::string text;
    if (const ReadOutcome outcome = ReadText(key, text); outcome != ReadOutcome::Read) {
        return outcome;
    }
    // The parser takes a NUL byte for the end of the text: a value followed by
    // one would read as if nothing followed it.
    out = text.find('\0') == std::string::npos ? nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false)
                                                : nlohmann::json(nlohmann::json::value_t::discarded);
    if (out.is_discarded()) {
        ReportUnreadable(key, NOT_JSON);
        return ReadOutcome::Unreadable;
    }
    return ReadOutcome::Read;
}

void SaveStore::WriteDocument(const std::string& key, const nlohmann::ordered_json& document) {
    if (!CheckKey(key)) {
        return;
    }
    // Such a name is a valid file name and passes CheckKey, but writing it would replace the lock
    // file or journal, or create a file that the next clean-up deletes.
    if (SaveFiles::IsReservedName(key)) {
        Log::Error(Message(TEXT_WRITE_FAILED, key, RESERVED));
        return;
    }
    std::string content(BYTE_ORDER_MARK);
    try {
        // The whole text is built before Stage is called, so a document that cannot be written
        // leaves the key's earlier value in place.
        content += document.dump();
    } catch (const nlohmann::json::exception&) {
        // A string member that is not valid UTF-8.
        Log::Error(Message(TEXT_WRITE_FAILED, key, "text that is not valid UTF-8"));
        return;
    }
    Stage(key, std::move(content));
}

void SaveStore::ReportUnreadable(const std::string& key, std::string_view reason) const {
    // Logged as a warning, while refused keys and failed writes are errors.
    Log::Warning(Message(TEXT_UNREADABLE, key, reason));
}

}  // namespace Engine
