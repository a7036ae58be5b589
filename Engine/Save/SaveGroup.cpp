/*
 * Turns a list of key changes into one commit that a restart can complete. Commit prepares the
 * temporary files, records them with EncodeJournal and lets Apply do the renames and removals;
 * Recover reads the record back through DecodeJournal and runs the same Apply, this time skipping
 * finished steps. The flushes between the steps fix their order on disk. Until the journal is in
 * place a failure takes everything back; after that, Apply carries on past failing keys and
 * collects them.
 */
#include "Engine/Save/SaveGroup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "Engine/Save/SaveStore.h"

namespace Engine::SaveGroup {
namespace {

namespace fs = std::filesystem;

// DecodeJournal compares these bytes exactly, so a journal with any other first line is discarded
// along with its group.
constexpr std::string_view HEADER = "merge-racer save group 1\n";
constexpr std::string_view HEX_DIGITS = "0123456789abcdef";

std::uint64_t Checksum(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a, 64 bits
    for (char c : text) {
        // Goes through unsigned char because a negative char would be sign-extended and flip the
        // upper 56 bits. The multiplication wraps modulo 2^64 by design.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return hash;
}

std::string Hex(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // High half first: the key "ab" becomes 6162.
        text += HEX_DIGITS[byte >> 4];
        text += HEX_DIGITS[byte & 0x0F];
    }
    return text;
}

std::string Hex64(std::uint64_t value) {
    std::string text;
    for (int digit = 15; digit >= 0; --digit) text += HEX_DIGITS[(value >> (digit * 4)) & 0xF];
    return text;
}

// The inverse of Hex: 6162 gives "ab". An odd length or any character outside the lowercase digits
// is refused. Empty text gives an empty string, which IsKey then turns down.
std::optional<std::string> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const std::size_t high = HEX_DIGITS.find(text[i]);
        const std::size_t low = HEX_DIGITS.find(text[i + 1]);
        if (high == std::string_view::npos || low == std::string_view::npos) return std::nullopt;
        bytes += static_cast<char>((high << 4) | low);
    }
    return bytes;
}

// Applied to keys read from a journal, so that recovery acts only on names directly inside the
// folder and not on the store's own files.
bool IsKey(std::string_view key) { return SaveStore::IsValidKey(key) && !SaveFiles::IsReservedName(key); }

// The part of `text` up to the next '\n' (which is consumed); nullopt when there is none.
std::optional<std::string_view> NextLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    return line;
}

// lstat does not follow links, so a link to a folder is not a folder here; rename would replace
// the link itself.
bool IsDirectory(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Renames the temporary files over the keys and unlinks the removed keys;
// a missing temporary file was renamed before (a finished step).
std::vector<std::pair<std::string, std::string>> Apply(const fs::path& folder, const std::vector<JournalEntry>& entries,
                                                       bool recovering) {
    std::vector<std::pair<std::string, std::string>> failed;
    for (const JournalEntry& entry : entries) {
        const fs::path target = folder / entry.Key;
        if (entry.Temp.empty()) {
            // In recovery a missing file means that the removal was already done, and something
            // that is not a regular file is left alone.
            if (recovering && !IsRegularFile(target)) continue;
            // Already being gone is the wanted outcome, so ENOENT is no failure.
            if (::unlink(target.c_str()) != 0 && errno != ENOENT) {
                failed.emplace_back(entry.Key, SaveFiles::ErrorText(errno));
            }
            continue;
        }
        const fs::path temp = folder / entry.Temp;
        if (recovering && !IsRegularFile(temp)) continue;
        // After a failure the loop goes on with the next entry, because the other keys of a group
        // that stands must still get their new state.
        if (::rename(temp.c_str(), target.c_str()) != 0) {
            failed.emplace_back(entry.Key, "cannot replace the file: " + SaveFiles::ErrorText(errno));
            ::unlink(temp.c_str());
        }
    }
    return failed;
}

void RemoveTemps(const fs::path& folder, const std::vector<JournalEntry>& entries) {
    for (const JournalEntry& entry : entries) {
        if (!entry.Temp.empty()) ::unlink((folder / entry.Temp).c_str());
    }
}

}  // namespace

// Removing key "a" gives the line "remove 61". The temporary name needs no hex, since its fixed
// form holds no space or line break.
std::string EncodeJournal(const std::vector<JournalEntry>& entries) {
    std::string text(HEADER);
    for (const JournalEntry& entry : entries) {
        if (entry.Temp.empty()) {
            text += "remove " + Hex(entry.Key) + "\n";
        } else {
            text += "write " + Hex(entry.Key) + " " + entry.Temp + "\n";
        }
    }
    // Taken before the end line is added, so it covers the header and all entry lines but not
    // itself.
    const std::uint64_t sum = Checksum(text);
    text += "end " + std::to_string(entries.size()) + " " + Hex64(sum) + "\n";
    return text;
}

std::optional<std::vector<JournalEntry>> DecodeJournal(std::string_view text) {
    const std::string_view whole = text;
    if (text.substr(0, HEADER.size()) != HEADER) return std::nullopt;
    text.remove_prefix(HEADER.size());
    std::vector<JournalEntry> entries;
    for (;;) {
        // Offset of the current line in the whole text. After the 25-byte header and the 10 bytes
        // of "remove 61" with its line break, an end line starts at 35, and the checksum covers
        // bytes 0 to 34.
        const std::size_t lineStart = whole.size() - text.size();
        const std::optional<std::string_view> line = NextLine(text);
        if (!line) return std::nullopt;  // cut short before its end line
        if (line->substr(0, 4) == "end ") {
            const std::string expected =
                "end " + std::to_string(entries.size()) + " " + Hex64(Checksum(whole.substr(0, lineStart)));
            // Rebuilding the line and comparing it whole checks the count and the checksum
            // together. Bytes after the end line also make the journal invalid.
            if (*line != expected || !text.empty()) return std::nullopt;
            return entries;
        }
        JournalEntry entry;
        std::string_view rest;
        if (line->substr(0, 7) == "remove ") {
            rest = line->substr(7);
        } else if (line->substr(0, 6) == "write ") {
            rest = line->substr(6);
            const std::size_t space = rest.find(' ');
            if (space == std::string_view::npos) return std::nullopt;
            entry.Temp = std::string(rest.substr(space + 1));
            rest = rest.substr(0, space);
            // Apply renames this file, so a name of any other form, including one with a path in
            // it, rejects the journal.
            if (!SaveFiles::IsTempFileName(entry.Temp)) return std::nullopt;
        } else {
            return std::nullopt;
        }
        const std::optional<std::string> key = FromHex(rest);
        if (!key || !IsKey(*key)) return std::nullopt;
        entry.Key = *key;
        entries.push_back(std::move(entry));
    }
}

CommitResult Commit(const fs::path& folder, const std::vector<Change>& changes, const SaveFiles::RandomSource& random,
                    bool& folderDirty) {
    CommitResult result;
    if (changes.empty()) return result;
    if (result.Reason = SaveFiles::PrepareFolder(folder); !result.Reason.empty()) return result;

    // A folder in a key's place would stop its rename half-way through the
    // group: refuse the group before anything is written.
    for (const Change& change : changes) {
        if (change.Content && IsDirectory(folder / change.Key)) {
            result.Reason = "cannot replace the file: " + SaveFiles::ErrorText(EISDIR);
            return result;
        }
    }

    // 1. The new files, flushed.
    std::vector<JournalEntry> entries;
    entries.reserve(changes.size());
    for (const Change& change : changes) {
        // An empty Temp marks a removal, and it stays empty unless the change has content.
        JournalEntry entry{change.Key, {}};
        if (change.Content) {
            fs::path temp;
            if (result.Reason = SaveFiles::WriteTempFile(folder, *change.Content, random, temp);
                !result.Reason.empty()) {
                // Deletes the files of the earlier changes; WriteTempFile has already deleted the
                // one that failed.
                RemoveTemps(folder, entries);
                return result;
            }
            entry.Temp = temp.filename().string();
        }
        entries.push_back(std::move(entry));
    }

    if (entries.size() == 1) {
        // An earlier journal's removal may exist only in memory. If that journal came back after a
        // power cut, Recover would act on it and could unlink the key written here, so its removal
        // is flushed first.
        if (folderDirty) {
            SaveFiles::SyncFolder(folder);
            folderDirty = false;
        }
        result.Failed = Apply(folder, entries, false);
        if (!result.Failed.empty()) {
            // With one change, a failed step means that nothing changed, so it is reported as the
            // reason for the whole commit and not as a key that failed afterwards.
            result.Reason = result.Failed.front().second;
            result.Failed.clear();
        }
        return result;
    }

    // 2. The journal: from its rename on, the group stands.
    fs::path journalTemp;
    const fs::path journal = folder / std::string(SaveFiles::JOURNAL_FILE_NAME);
    // Written under a temporary name and renamed, so the journal's name does not show a
    // half-written text.
    if (result.Reason = SaveFiles::WriteTempFile(folder, EncodeJournal(entries), random, journalTemp);
        !result.Reason.empty()) {
        RemoveTemps(folder, entries);
        return result;
    }
    if (::rename(journalTemp.c_str(), journal.c_str()) != 0) {
        result.Reason = "cannot write the save journal: " + SaveFiles::ErrorText(errno);
        ::unlink(journalTemp.c_str());
        RemoveTemps(folder, entries);
        return result;
    }
    if (result.Reason = SaveFiles::SyncFolder(folder); !result.Reason.empty()) {
        // Not known to stand: take the group back while its files are still temporary.
        ::unlink(journal.c_str());
        RemoveTemps(folder, entries);
        return result;
    }

    // 3. The renames and removals, flushed; 4. the journal goes.
    result.Failed = Apply(folder, entries, false);
    // Must come before the journal is unlinked. If the unlink reached the disk first, a power cut
    // could leave some renames undone with no record to finish them.
    SaveFiles::SyncFolder(folder);
    ::unlink(journal.c_str());
    // The unlink above is not flushed here; the flag hands that flush to the next commit of a
    // single change.
    folderDirty = true;
    return result;
}

Recovery Recover(const fs::path& folder) {
    const fs::path journal = folder / std::string(SaveFiles::JOURNAL_FILE_NAME);
    std::string text;
    const SaveFiles::ReadResult read = SaveFiles::ReadFile(journal, text);
    if (read.Status == SaveFiles::ReadStatus::Missing) return Recovery::NoJournal;
    std::optional<std::vector<JournalEntry>> entries;
    // A journal that exists but cannot be read leaves `entries` unset and is discarded like a
    // damaged one.
    if (read.Status == SaveFiles::ReadStatus::Read) entries = DecodeJournal(text);
    if (entries) {
        Apply(folder, *entries, true);
        // Flushed while the journal still exists, for the same reason as in Commit: a power cut
        // here only means that recovery runs again.
        SaveFiles::SyncFolder(folder);
    }
    ::unlink(journal.c_str());
    SaveFiles::SyncFolder(folder);
    return entries ? Recovery::Finished : Recovery::Discarded;
}

}  // namespace Engine::SaveGroup
