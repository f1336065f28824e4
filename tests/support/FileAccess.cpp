/*
 * Takes the capabilities that bypass file permission checks out of the calling thread's effective
 * set on construction and puts them back on destruction, through the raw capget and capset system
 * calls.
 */
#include "tests/support/FileAccess.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Capabilities 1, 2 and 3, so the mask is 0xE, all within the first data word.
constexpr unsigned overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool getCaps(__user_cap_header_struct& header, __user_cap_data_struct (&data)[2]) {
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0;
    return ::syscall(SYS_capget, &header, data) == 0;
}

}  // namespace

ObeyFilePermissions::ObeyFilePermissions() {
    __user_cap_header_struct header{};
    __user_cap_data_struct data[2]{};
    if (!getCaps(header, data) || (data[0].effective & overrides) == 0) return;
    // Only the effective set shrinks; the permitted set keeps the bits, which is what lets the
    // destructor raise them again.
    data[0].effective &= ~overrides;
    lowered_ = ::syscall(SYS_capset, &header, data) == 0;
}

ObeyFilePermissions::~ObeyFilePermissions() {
    if (!lowered_) return;
    __user_cap_header_struct header{};
    __user_cap_data_struct data[2]{};
    if (!getCaps(header, data)) return;
    data[0].effective |= overrides & data[0].permitted;
    ::syscall(SYS_capset, &header, data);
}
