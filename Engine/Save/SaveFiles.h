#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// The file work under the save store: atomic writes through temporary files,
// bounded reads, the folder lock and the clean-up of leftovers.
namespace Engine::SaveFiles {

// The store's own files in a data folder. No save key may take these names.
//   lock file        .merge-racer.lock
//   journal          .merge-racer.journal   (names the files of a group being committed)
//   temporary file   .merge-racer-<16 lowercase hex digits>.tmp
inline constexpr std::string_view LOCK_FILE_NAME = ".merge-racer.lock";
inline constexpr std::string_view JOURNAL_FILE_NAME = ".merge-racer.journal";
inline constexpr std::string_view TEMP_PREFIX = ".merge-racer-";
inline constexpr std::string_view TEMP_SUFFIX = ".tmp";
inline constexpr std::size_t TEMP_RANDOM_DIGITS = 16;
// Fresh random names tried before a temporary file is given up.
inline constexpr int TEMP_NAME_ATTEMPTS = 32;
// A save file larger than this is not read.
inline constexpr std::uintmax_t MAX_FILE_BYTES = 8u * 1024u * 1024u;

using RandomSource = std::function<std::uint64_t()>;

// 64 bits from the system's random source.
std::uint64_t SystemRandom();

std::string TempFileName(std::uint64_t random);
bool IsTempFileName(std::string_view name);
// The lock file's name, the journal's or a temporary file's.
bool IsReservedName(std::string_view name);

// The system's text for an errno value, e.g. "Permission denied".
std::string ErrorText(int error);

// Creates a temporary file in `folder` exclusively (never opening an existing
// one), drawing a fresh name from `random` after each collision. Returns the
// open descriptor and sets `path`, or returns -1 and sets `reason`.
int CreateTempFile(const std::filesystem::path& folder, const RandomSource& random, std::filesystem::path& path,
                   std::string& reason);

// Empty when `folder` is (now) a folder, creating it when missing; else the reason.
std::string PrepareFolder(const std::filesystem::path& folder);

// Writes `content` to a fresh temporary file in `folder`, flushes it to disk
// and closes it. Returns "" and sets `temp`, or the reason (no file is left).
std::string WriteTempFile(const std::filesystem::path& folder, std::string_view content, const RandomSource& random,
                          std::filesystem::path& temp);

// Flushes the folder's own entries (creations, renames, removals) to disk.
// Returns "" or the reason.
std::string SyncFolder(const std::filesystem::path& folder);

// Writes `content` to a temporary file in `folder` (created when missing),
// flushes it and renames it over folder / name. Returns "" on success, else
// the reason; on failure the temporary file is gone and the old file is as it
// was.
std::string WriteAtomically(const std::filesystem::path& folder, const std::string& name, std::string_view content,
                            const RandomSource& random = SystemRandom);

enum class ReadStatus { Read, Missing, Unreadable };

struct ReadResult {
    ReadStatus Status = ReadStatus::Missing;
    std::string Reason;  // set when Unreadable
};

// Reads a whole regular file of at most MAX_FILE_BYTES into `out`, in one pass.
// A missing file (or a missing folder on the way) is Missing; anything else
// that stops the read (a folder or other non-file in its place, a permission
// error, a file that is too large) is Unreadable with the reason.
ReadResult ReadFile(const std::filesystem::path& path, std::string& out);

// Removes the temporary files left in `folder` by writes that never finished.
// Only call it while holding the folder's lock. Returns how many were removed.
int RemoveLeftovers(const std::filesystem::path& folder);

// An exclusive lock on a folder's lock file, held until Release or
// destruction. Separate locks conflict whether they are in one process or in
// several; the lock ends with the process.
class FolderLock {
public:
    enum class Status { Locked, InUse, Failed };

    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Creates the folder when missing and takes the lock without waiting.
    // Sets `reason` when the result is not Locked.
    Status Acquire(const std::filesystem::path& folder, std::string& reason);
    void Release();
    bool Held() const { return _fd >= 0; }
    // True while the lock is held and `folder`'s lock file is still the file
    // it was taken on (false once the folder or its lock file was removed or
    // replaced under the running game).
    bool Guards(const std::filesystem::path& folder) const;

private:
    int _fd = -1;
    std::uintmax_t _device = 0;
    std::uintmax_t _inode = 0;
};

}  // namespace Engine::SaveFiles
