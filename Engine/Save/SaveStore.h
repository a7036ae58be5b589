#pragma once
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Save/SaveFiles.h"

namespace Engine {

// The game's persistent key/value store over one data folder.
//
// Files
//   One file per key, at Folder() / key, no extension. Every save creates or
//   replaces the whole file: the UTF-8 byte-order mark (EF BB BF) followed by
//   compact JSON (no spaces, no newlines):
//     flag      true | false
//     integer   plain decimal digits, '-' for negatives        e.g. -5
//     record    an object with the record's keys in its order   {"Category":"Wheel","Level":3}
//     list      an array of such objects, [] when empty
//   Nothing else is written (no type or version keys). The folder is created
//   at the first write; constructing a store touches nothing on disk.
//
// Opening
//   The running game calls Open() once: it creates the folder, takes an
//   exclusive lock on its lock file ".merge-racer.lock" (held until the store
//   is destroyed; a second store on the folder, in this process or another,
//   gets InUse and touches nothing), finishes or discards a group that a crash
//   cut short (see Groups), removes the temporary files that writes cut short
//   left behind, and checks that a file can be created in the folder. A store
//   that is never opened reads and writes all the same. When the folder of an
//   open store disappears or is replaced under the running game, the next
//   write creates it again and takes its lock again; when another game holds
//   it by then, the write fails with "the data folder is in use by another
//   running game".
//
// Writes are atomic: the content goes to a temporary file in the same folder,
//   created exclusively under a fresh random name ".merge-racer-<16 hex
//   digits>.tmp", flushed to disk and renamed over the key's file. When any
//   step fails the temporary file is removed, the old file stays as it was and
//   "Save write failed: <key>: <reason>" is logged as an error. A record whose
//   text is not valid UTF-8 fails the same way, before any file is touched,
//   and so does a key that takes the name of the store's own files.
//
// Groups
//   Between BeginGroup and EndGroup (the application opens one around every
//   frame) saves and deletions are collected and committed together when the
//   outermost group ends: after a crash at any moment every key reads as it
//   was before the group or as the group left it (through the journal
//   ".merge-racer.journal", Engine/Save/SaveGroup.h). Within the group, HasKey
//   and the loads see the collected saves and deletions; a key saved several
//   times is written once. Outside a group every save and deletion is
//   committed at once. What is still collected when the store is destroyed is
//   committed then. A group that cannot be committed changes nothing on disk
//   and logs "Save write failed" (or "Save delete failed") for each of its keys.
//
// Loading reads the file once (at most 8 MiB) and parses it once:
//   - missing file: the caller's default, logged as information (a fresh
//     folder has no keys yet) with the text "Save key not found: <key>";
//   - a file that exists but cannot be read (a permission error, a folder or
//     something other than a file in its place, larger than 8 MiB) or
//     unreadable content (not JSON, truncated, empty, another JSON type, an
//     integer outside 32 bits or written with a fraction or exponent, a record
//     its reader rejects, a list with any unreadable element): a flag reads as
//     false, an integer as 0, a record or a list as the caller's default, with
//     the warning "Save data unreadable: <key>: <reason>";
//   - a file holds exactly one value: JSON's own whitespace may follow it,
//     anything else (a NUL byte, a second value) makes it unreadable;
//   - a file without the byte-order mark is read like one with it.
//
// Keys
//   A key that is empty, is "." or "..", or contains '/', '\' or NUL is refused
//   with the error "Invalid save key: <key>" (control characters shown as
//   \xNN): saves write nothing, loads return the caller's default, HasKey
//   returns false, DeleteKey removes nothing.
//
// Deleting
//   DeleteKey and DeleteAll remove regular files only, never the lock file; a
//   file that cannot be removed (or a folder in a key's place, or the lock
//   file) logs "Save delete failed: <key>: <reason>".
//
// Records
//   A record type T is default-constructible and supplies two free functions
//   in its own namespace (found by argument-dependent lookup):
//
//     void WriteSaveJson(const T& record, nlohmann::ordered_json& out);
//         `out` is an empty object; set the members in the order they are to
//         appear in the file: out["Category"] = "Wheel"; out["Level"] = 3;
//
//     bool ReadSaveJson(const nlohmann::json& in, T& inOut);
//         `in` is always an object. Read the members that are present into
//         inOut and leave the others untouched; ignore members of other names.
//         Return false when a present member cannot be read (wrong JSON type,
//         unknown enum name, ...). A nlohmann::json or std exception thrown
//         from here counts as false too.
//
//   LoadRecord starts from the record's blank value T{} and applies
//   ReadSaveJson, so a missing member keeps its blank value. JsonToInt and
//   JsonToBool apply the store's own rules to a member's value.
class SaveStore {
public:
    enum class OpenStatus { NotOpened, Opened, InUse, Failed };
    struct OpenResult {
        OpenStatus Status = OpenStatus::NotOpened;
        std::string Reason;  // why the folder cannot be used, unless Opened
    };

    explicit SaveStore(std::filesystem::path folder);
    // Commits what is still collected.
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // Locks the folder for this store and clears its leftovers (see above).
    // Opening again returns the first result.
    const OpenResult& Open();
    const OpenResult& OpenState() const { return _open; }

    const std::filesystem::path& Folder() const { return _folder; }

    // $MERGE_RACER_DATA_DIR when set and non-empty, else
    // $XDG_DATA_HOME/merge-racer when set to an absolute path, else
    // $HOME/.local/share/merge-racer when HOME is set and non-empty, else
    // ./merge-racer-data.
    static std::filesystem::path DefaultFolder();

    static bool IsValidKey(std::string_view key);

    // A JSON integer that fits in 32 bits; nullopt for anything else.
    static std::optional<int> JsonToInt(const nlohmann::json& value);
    // JSON true or false; nullopt for anything else.
    static std::optional<bool> JsonToBool(const nlohmann::json& value);

    // True when the key's file exists as a regular file.
    bool HasKey(const std::string& key) const;

    void SaveBool(const std::string& key, bool value);
    bool LoadBool(const std::string& key, bool defaultValue) const;

    void SaveInt(const std::string& key, int value);
    int LoadInt(const std::string& key, int defaultValue) const;

    template <class T>
    void SaveRecord(const std::string& key, const T& record) {
        nlohmann::ordered_json document = nlohmann::ordered_json::object();
        WriteSaveJson(record, document);
        WriteDocument(key, document);
    }

    template <class T>
    T LoadRecord(const std::string& key, T defaultValue) const {
        nlohmann::json document;
        if (ReadDocument(key, document) != ReadOutcome::Read) {
            return defaultValue;
        }
        T record{};
        if (!ReadRecordInto(document, record)) {
            ReportUnreadable(key, NOT_A_RECORD);
            return defaultValue;
        }
        return record;
    }

    template <class T>
    void SaveList(const std::string& key, const std::vector<T>& records) {
        nlohmann::ordered_json document = nlohmann::ordered_json::array();
        for (const T& record : records) {
            nlohmann::ordered_json element = nlohmann::ordered_json::object();
            WriteSaveJson(record, element);
            document.push_back(std::move(element));
        }
        WriteDocument(key, document);
    }

    template <class T>
    std::vector<T> LoadList(const std::string& key, std::vector<T> defaultValue) const {
        nlohmann::json document;
        if (ReadDocument(key, document) != ReadOutcome::Read) {
            return defaultValue;
        }
        if (document.is_array()) {
            std::vector<T> records;
            records.reserve(document.size());
            bool readable = true;
            for (const nlohmann::json& element : document) {
                T record{};
                if (!ReadRecordInto(element, record)) {
                    readable = false;
                    break;
                }
                records.push_back(std::move(record));
            }
            if (readable) {
                return records;
            }
        }
        ReportUnreadable(key, NOT_A_LIST);
        return defaultValue;
    }

    // Like LoadList, except that an unreadable list keeps what can be read of
    // it instead of giving a default: every element of the top-level array
    // that reads as a record, in order, up to where the text breaks off;
    // onSkipped(index) is called for each element that does not read. A key
    // that is missing, refused or unreadable as a file gives an empty list.
    // The file is read once and parsed once, element by element.
    template <class T, class OnSkipped>
    std::vector<T> LoadReadableList(const std::string& key, OnSkipped&& onSkipped) const {
        std::string text;
        if (ReadText(key, text) != ReadOutcome::Read) {
            return {};
        }
        // The text breaks off at a NUL byte (the parser would stop there
        // quietly).
        const std::size_t nul = text.find('\0');
        const bool cutShort = nul != std::string::npos;
        if (cutShort) {
            text.resize(nul);
        }
        std::vector<T> records;
        bool topIsArray = false;
        bool everyElementRead = true;
        int index = 0;
        auto onEvent = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
            using Event = nlohmann::json::parse_event_t;
            if (depth == 0 && event == Event::array_start) {
                topIsArray = true;
            }
            if (!topIsArray || depth != 1) {
                return true;
            }
            if (event != Event::object_end && event != Event::array_end && event != Event::value) {
                return true;
            }
            T record{};
            if (ReadRecordInto(parsed, record)) {
                records.push_back(std::move(record));
            } else {
                everyElementRead = false;
                onSkipped(index);
            }
            ++index;
            return false;  // the element itself is not kept in the parsed result
        };
        const nlohmann::json whole = nlohmann::json::parse(text, onEvent, /*allow_exceptions=*/false);
        if (whole.is_discarded() || cutShort) {
            ReportUnreadable(key, NOT_JSON);
        } else if (!topIsArray || !everyElementRead) {
            ReportUnreadable(key, NOT_A_LIST);
        }
        return records;
    }

    // Removes the key's file; a missing file is no error.
    void DeleteKey(const std::string& key);
    // Removes every regular file directly in the folder (sub-folders and the
    // store's own files stay), and whatever the open group has collected.
    void DeleteAll();

    // Groups (nested groups join the outermost one).
    void BeginGroup();
    void EndGroup();
    bool InGroup() const { return _groupDepth > 0; }
    // Commits what is collected now, inside a group or not.
    void Commit();

    // Opens a group for its lifetime.
    class Group {
    public:
        explicit Group(SaveStore& store) : _store(store) { _store.BeginGroup(); }
        ~Group() { _store.EndGroup(); }
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

    private:
        SaveStore& _store;
    };

private:
    enum class ReadOutcome { Read, Missing, Unreadable, Refused };

    static constexpr std::string_view NOT_JSON = "not valid JSON";
    static constexpr std::string_view NOT_A_RECORD = "not a readable record";
    static constexpr std::string_view NOT_A_LIST = "not a list of readable records";

    // Validates the key, reads the file and drops a leading byte-order mark;
    // logs the outcome's warning or error.
    ReadOutcome ReadText(const std::string& key, std::string& text) const;
    // ReadText, then parses the JSON.
    ReadOutcome ReadDocument(const std::string& key, nlohmann::json& out) const;
    void WriteDocument(const std::string& key, const nlohmann::ordered_json& document);
    // Collects the change (content, or the key's removal when empty) and
    // commits it at once outside a group.
    void Stage(const std::string& key, std::optional<std::string> content);
    // Empty when the folder may be written (taking its lock again when the
    // open store lost it), else the reason.
    std::string GuardFolder();
    void ReportUnreadable(const std::string& key, std::string_view reason) const;
    // Logs the refusal when the key is invalid.
    bool CheckKey(std::string_view key) const;

    template <class T>
    static bool ReadRecordInto(const nlohmann::json& in, T& record) {
        if (!in.is_object()) {
            return false;
        }
        try {
            return ReadSaveJson(in, record);
        } catch (const std::exception&) {
            return false;
        }
    }

    std::filesystem::path _folder;
    SaveFiles::FolderLock _lock;
    OpenResult _open;
    // The collected changes by key: the new file content, or nullopt for a removal.
    std::map<std::string, std::optional<std::string>> _pending;
    int _groupDepth = 0;
    bool _folderDirty = false;
};

}  // namespace Engine
