// Folder creation and the system error codes of the file operations.
#include "platform/shell/Windows.h"

#include <cerrno>

#include <sys/stat.h>

namespace {
// Turns errno values into system error codes and keeps the latest code per thread, so one thread's
// failure does not disturb another's. CreateDirectoryA records a code on success as well as on
// failure. A caller therefore has to read GetLastError before its next such call.
thread_local unsigned lastError = ERROR_SUCCESS;
}

unsigned GetLastError() { return lastError; }
void SetLastError(unsigned code) { lastError = code; }

unsigned ErrorCodeFromErrno(int error) {
    switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT:
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    // Errors without a case of their own, such as EIO, come out as a general device error, never
    // as success.
    default: return ERROR_IO_DEVICE;
    }
}

bool CreateDirectoryA(const char* lpPathName, SECURITY_ATTRIBUTES*) {
    if (!lpPathName || !*lpPathName) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    if (::mkdir(lpPathName, 0777) != 0) {
        SetLastError(ErrorCodeFromErrno(errno));
        return false;
    }
    SetLastError(ERROR_SUCCESS);
    return true;
}
