/*
 * Puts save data on disk so that a file appears under its final name only when complete, and reads
 * it back within a size limit. New content goes to an exclusively created temporary file, is
 * flushed and closed, and is then renamed over its target. Failures travel as text: an empty
 * string means success, and errno is turned into words before another system call can change it.
 * FolderLock keeps a second game out of the folder, and RemoveLeftovers depends on that, since it
 * cannot tell an abandoned temporary file from one being written.
 */
#include "Engine/Save/SaveFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <random>
#include <system_error>

namespace Engine::SaveFiles {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view HEX_DIGITS = "0123456789abcdef";

// One write may take only part of the content, so the loop advances by what was accepted until
// nothing is left. Empty content succeeds without a call. On failure `error` holds the errno value
// and the file may be partly written.
bool WriteAll(int fd, std::string_view content, int& error) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            // A signal arrived before any byte was taken, so the same range is tried again.
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            return false;
        }
        // No progress and no errno: without this exit the loop would spin forever, so it is
        // reported as an I/O error.
        if (written == 0) {
            error = EIO;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

std::string PrepareFolder(const fs::path& folder) {
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    // Links are followed, so a link to a folder passes. A status that could not be determined also
    // counts as not existing here, and create_directories then supplies the error text.
    if (fs::exists(status)) {
        return fs::is_directory(status) ? std::string() : "the data folder's path is not a folder";
    }
    fs::create_directories(folder, error);
    if (error) {
        return "cannot create the data folder: " + error.message();
    }
    return std::string();
}

namespace {

// Owns one open descriptor and closes it on every return path. Copying is deleted because two
// owners would close the same number twice, possibly after it was reused for another file.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _fd; }

private:
    int _fd;
};

}  // namespace

std::uint64_t SystemRandom() {
    std::uint64_t value = 0;
    // Anything but a full 8 bytes falls through to std::random_device, whose two 32-bit draws fill
    // the upper and lower halves.
    if (::getrandom(&value, sizeof value, 0) == static_cast<ssize_t>(sizeof value)) {
        return value;
    }
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

std::string TempFileName(std::uint64_t random) {
    std::string name(TEMP_PREFIX);
    // Goes from the highest hex digit to the lowest, so leading zeros are kept and the length is
    // fixed: 0x1f gives fifteen-digit padding as in 000000000000001f.
    for (std::size_t digit = TEMP_RANDOM_DIGITS; digit-- > 0;) {
        name += HEX_DIGITS[(random >> (digit * 4)) & 0xF];
    }
    name += TEMP_SUFFIX;
    return name;
}

bool IsTempFileName(std::string_view name) {
    // The length, 13 + 16 + 4 = 33 characters, is compared first, so the substr calls below stay
    // inside the name.
    if (name.size() != TEMP_PREFIX.size() + TEMP_RANDOM_DIGITS + TEMP_SUFFIX.size() ||
        name.substr(0, TEMP_PREFIX.size()) != TEMP_PREFIX ||
        name.substr(name.size() - TEMP_SUFFIX.size()) != TEMP_SUFFIX) {
        return false;
    }
    const std::string_view digits = name.substr(TEMP_PREFIX.size(), TEMP_RANDOM_DIGITS);
    // Only lowercase digits match, exactly as TempFileName writes them; a name with an uppercase A
    // is not a temporary file.
    return digits.find_first_not_of(HEX_DIGITS) == std::string_view::npos;
}

bool IsReservedName(std::string_view name) {
    return name == LOCK_FILE_NAME || name == JOURNAL_FILE_NAME || IsTempFileName(name);
}

std::string ErrorText(int error) { return std::generic_category().message(error); }

int CreateTempFile(const fs::path& folder, const RandomSource& random, fs::path& path, std::string& reason) {
    for (int attempt = 0; attempt < TEMP_NAME_ATTEMPTS; ++attempt) {
        path = folder / TempFileName(random());
        int fd = -1;
        do {
            // O_EXCL makes the call fail with EEXIST if the name is taken, even by a link, so
            // another file's content is not truncated or shared.
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            return fd;
        }
        // Only a taken name is worth a fresh draw; a full disk or missing permission would fail
        // the same way each time.
        if (errno != EEXIST) {
            reason = "cannot create a temporary file: " + ErrorText(errno);
            return -1;
        }
    }
    reason = "cannot create a temporary file: no free name in " + std::to_string(TEMP_NAME_ATTEMPTS) + " tries";
    return -1;
}

std::string WriteTempFile(const fs::path& folder, std::string_view content, const RandomSource& random, fs::path& temp) {
    std::string reason;
    const int fd = CreateTempFile(folder, random, temp, reason);
    if (fd < 0) {
        return reason;
    }
    int error = 0;
    if (!WriteAll(fd, content, error)) {
        reason = "cannot write a temporary file: " + ErrorText(error);
    } else if (::fsync(fd) != 0) {
        reason = "cannot flush a temporary file: " + ErrorText(errno);
    }
    // The descriptor is closed whatever happened before, but a close error is reported only when
    // there is no earlier reason to keep.
    if (::close(fd) != 0 && reason.empty()) {
        reason = "cannot flush a temporary file: " + ErrorText(errno);
    }
    if (!reason.empty()) {
        ::unlink(temp.c_str());
    }
    return reason;
}

std::string SyncFolder(const fs::path& folder) {
    int fd = -1;
    do {
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return "cannot flush the data folder: " + ErrorText(errno);
    }
    const Descriptor folderFd(fd);
    // EINVAL means that the file system does not support flushing a folder, which is accepted as
    // success.
    if (::fsync(folderFd.Get()) != 0 && errno != EINVAL) {
        return "cannot flush the data folder: " + ErrorText(errno);
    }
    return std::string();
}

std::string WriteAtomically(const fs::path& folder, const std::string& name, std::string_view content,
                            const RandomSource& random) {
    if (std::string reason = PrepareFolder(folder); !reason.empty()) {
        return reason;
    }
    fs::path temp;
    // The temporary file lies in the target's own folder because rename cannot move a file across
    // file systems.
    if (std::string reason = WriteTempFile(folder, content, random, temp); !reason.empty()) {
        return reason;
    }
    const fs::path target = folder / name;
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const std::string reason = "cannot replace the file: " + ErrorText(errno);
        ::unlink(temp.c_str());
        return reason;
    }
    // The rename is atomic: after a crash the key holds either the old or the
    // new content, never a mix, so the folder itself is not synced.
    return std::string();
}

ReadResult ReadFile(const fs::path& path, std::string& out) {
    // Cleared at once, so `out` is empty after every result other than Read.
    out.clear();
    int raw = -1;
    do {
        // Non-blocking, so a pipe in the file's place cannot stall the game.
        raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (raw < 0 && errno == EINTR);
    if (raw < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return {ReadStatus::Missing, {}};
        }
        return {ReadStatus::Unreadable, ErrorText(errno)};
    }
    const Descriptor fd(raw);
    struct stat info {};
    // Asks the open descriptor, not the path, so the checks below concern the very file that is
    // read, even if the name is replaced meanwhile.
    if (::fstat(fd.Get(), &info) != 0) {
        return {ReadStatus::Unreadable, ErrorText(errno)};
    }
    if (S_ISDIR(info.st_mode)) {
        return {ReadStatus::Unreadable, ErrorText(EISDIR)};
    }
    if (!S_ISREG(info.st_mode)) {
        return {ReadStatus::Unreadable, "not a regular file"};
    }
    const std::string tooLarge = "larger than " + std::to_string(MAX_FILE_BYTES / (1024 * 1024)) + " MiB";
    if (static_cast<std::uintmax_t>(info.st_size) > MAX_FILE_BYTES) {
        return {ReadStatus::Unreadable, tooLarge};
    }
    // The file may still grow while it is read: stop one byte past the limit.
    out.reserve(static_cast<std::size_t>(info.st_size));
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            out.clear();
            return {ReadStatus::Unreadable, ErrorText(error)};
        }
        if (got == 0) {
            break;
        }
        out.append(buffer.data(), static_cast<std::size_t>(got));
        // The size from fstat was only a snapshot. `out` can pass the limit by at most one 64 KiB
        // buffer before the read is refused and the memory given back.
        if (out.size() > MAX_FILE_BYTES) {
            out.clear();
            out.shrink_to_fit();
            return {ReadStatus::Unreadable, tooLarge};
        }
    }
    return {ReadStatus::Read, {}};
}

int RemoveLeftovers(const fs::path& folder) {
    int removed = 0;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        return 0;
    }
    for (const fs::directory_entry& entry : it) {
        if (!IsTempFileName(entry.path().filename().string())) {
            continue;
        }
        std::error_code entryError;
        // is_regular_file follows links, so links are ruled out first; folders with a matching
        // name are left alone too.
        if (entry.is_symlink(entryError) || !entry.is_regular_file(entryError)) {
            continue;
        }
        if (fs::remove(entry.path(), entryError)) {
            ++removed;
        }
    }
    return removed;
}

FolderLock::Status FolderLock::Acquire(const fs::path& folder, std::string& reason) {
    // A flock belongs to the open file it was taken on, so a lock still held here would make the
    // new attempt report InUse against itself.
    Release();
    if (reason = PrepareFolder(folder); !reason.empty()) {
        return Status::Failed;
    }
    const fs::path lockPath = folder / std::string(LOCK_FILE_NAME);
    int fd = -1;
    do {
        // O_CLOEXEC keeps a started child program from inheriting the descriptor, which would hold
        // the lock after the game ends.
        fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        reason = "cannot open the lock file: " + ErrorText(errno);
        return Status::Failed;
    }
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Saved because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            reason = "in use by another running game";
            return Status::InUse;
        }
        reason = "cannot lock the folder: " + ErrorText(error);
        return Status::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0) {
        // Device and inode identify the locked file itself; Guards compares them with whatever the
        // path names later.
        _device = static_cast<std::uintmax_t>(info.st_dev);
        _inode = static_cast<std::uintmax_t>(info.st_ino);
    }
    _fd = fd;
    return Status::Locked;
}

bool FolderLock::Guards(const fs::path& folder) const {
    if (_fd < 0) {
        return false;
    }
    const fs::path lockPath = folder / std::string(LOCK_FILE_NAME);
    struct stat info {};
    // A lock file deleted and created anew has the same path but is a different file, and the lock
    // on the old one no longer keeps others out.
    if (::lstat(lockPath.c_str(), &info) != 0) {
        return false;
    }
    return static_cast<std::uintmax_t>(info.st_dev) == _device && static_cast<std::uintmax_t>(info.st_ino) == _inode;
}

// Closing the descriptor drops the lock. The lock file stays in the folder, and the -1 makes a
// repeated call do nothing.
void FolderLock::Release() {
    if (_fd >= 0) {
        ::close(_fd);
        _fd = -1;
    }
}

}  // namespace Engine::SaveFiles
