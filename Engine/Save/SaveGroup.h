#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Engine/Save/SaveFiles.h"

// Committing several keys' files together: after a crash at any moment every
// key reads as it was before the group or as the group left it, never a mix.
//
//   1. every new file is written to a temporary file, flushed and closed;
//   2. the journal ".merge-racer.journal", naming each key with its temporary
//      file (or as removed), is written under a temporary name, flushed and
//      renamed into place, and the folder is flushed: from here on the group
//      stands;
//   3. the temporary files are renamed over the keys' files and the removed
//      keys' files are unlinked; the folder is flushed;
//   4. the journal is removed.
// A group of one change needs no journal: the rename (or the unlink) alone is
// atomic.
//
// When the store opens a folder, Recover finishes a group whose journal is
// complete (step 3 again: temporary files still there are renamed, removed
// keys unlinked) and discards an incomplete or damaged journal (its group never
// stood; its temporary files are leftovers).
namespace Engine::SaveGroup {

// One key's new content, or its removal when Content is empty.
struct Change {
    std::string Key;
    std::optional<std::string> Content;
};

// A journal line: the key and the temporary file that becomes it, or an empty
// Temp when the key's file is removed.
struct JournalEntry {
    std::string Key;
    std::string Temp;
    bool operator==(const JournalEntry&) const = default;
};

// The journal's text: a header line, one line per entry (the key in hex, so
// any key fits on a line), and an end line with the entry count and a
// checksum of everything before it.
std::string EncodeJournal(const std::vector<JournalEntry>& entries);
// The entries of a complete, undamaged journal; nullopt for anything else
// (cut short, altered, naming a key the store refuses or a temporary file
// that is not one of the store's).
std::optional<std::vector<JournalEntry>> DecodeJournal(std::string_view text);

struct CommitResult {
    // Set when nothing was changed: why the group could not be committed.
    std::string Reason;
    // Keys whose own step failed after the group stood (rare: the folder
    // changed under the game), with the reason.
    std::vector<std::pair<std::string, std::string>> Failed;
};

// Commits the changes in `folder` (created when missing). Each key appears at
// most once. `folderDirty` carries between commits whether a journal's
// removal may not be on disk yet; a group without a journal flushes the
// folder first then, so that a stale journal can never come back after a
// power cut and undo a later write.
CommitResult Commit(const std::filesystem::path& folder, const std::vector<Change>& changes,
                    const SaveFiles::RandomSource& random, bool& folderDirty);

enum class Recovery { NoJournal, Finished, Discarded };

// Finishes or discards a journal left in `folder`. Only call it while holding
// the folder's lock, before the leftovers are removed.
Recovery Recover(const std::filesystem::path& folder);

}  // namespace Engine::SaveGroup
