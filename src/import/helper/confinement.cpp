#include "confinement.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/landlock.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace importer::confinement {

namespace {

// The sanitizers reserve terabytes of address space before main: a limit on it would
// leave them none. Their builds go without it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// ---- Resource limits ----------------------------------------------------------------

// Lowers limits, never raises them: the program may run under tighter ones itself.
bool limitResources(const Limits& limits)
{
    const auto set = [](int resource, rlim_t soft, rlim_t hard) {
        rlimit limit{};
        if (::getrlimit(resource, &limit) != 0)
            return false;
        limit.rlim_max = std::min(limit.rlim_max, hard);
        limit.rlim_cur = std::min({limit.rlim_cur, soft, limit.rlim_max});
        return ::setrlimit(resource, &limit) == 0;
    };
    return (kSanitized || set(RLIMIT_AS, limits.addressSpace, limits.addressSpace))
           && set(RLIMIT_CPU, limits.cpuSeconds, limits.cpuSeconds + 2) // SIGXCPU, then SIGKILL
           && set(RLIMIT_FSIZE, 0, 0) && set(RLIMIT_CORE, 0, 0);
}

// ---- Landlock -------------------------------------------------------------------------

// The rights of each Landlock version, named here so that an older kernel header does
// not hold back a newer kernel.
constexpr std::uint64_t kFsRightsV1 = (1ull << 13) - 1; // execute … make_sym
constexpr std::uint64_t kFsRefer = 1ull << 13, kFsTruncate = 1ull << 14, kFsIoctlDev = 1ull << 15;
constexpr std::uint64_t kNetBindTcp = 1ull << 0, kNetConnectTcp = 1ull << 1;
constexpr std::uint64_t kScopeAbstractUnixSocket = 1ull << 0, kScopeSignal = 1ull << 1;

struct RulesetAttr {
    std::uint64_t fs, net, scoped;
};

struct __attribute__((packed)) PathBeneath {
    std::uint64_t allowed;
    std::int32_t parentFd;
};

std::string home(const char* variable, const char* fallback)
{
    if (const char* value = std::getenv(variable); value && *value == '/')
        return value;
    const char* homeFolder = std::getenv("HOME");
    return homeFolder && *homeFolder == '/' ? std::string(homeFolder) + fallback : std::string();
}

// Reading (and mapping to run) is allowed beneath these folders and nowhere else.
void allowReading(int ruleset, std::uint64_t handled)
{
    constexpr std::uint64_t kRead = LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;
    constexpr std::uint64_t kLoad = kRead | LANDLOCK_ACCESS_FS_EXECUTE;
    const struct {
        std::string path;
        std::uint64_t rights;
    } allowed[] = {
        // libraries and Qt's plugins, loaded as a picture kind is first met
        {"/usr/lib", kLoad}, {"/usr/lib64", kLoad}, {"/lib", kLoad}, {"/lib64", kLoad}, {"/usr/local/lib", kLoad},
        {"/etc/ld.so.cache", LANDLOCK_ACCESS_FS_READ_FILE},
        // fonts and their configuration, for text in SVG and PDF pictures
        {"/usr/share/fonts", kRead}, {"/usr/local/share/fonts", kRead}, {"/usr/share/fontconfig", kRead},
        {"/etc/fonts", kRead}, {"/var/cache/fontconfig", kRead}, {"/usr/share/poppler", kRead},
        {home("XDG_DATA_HOME", "/.local/share") + "/fonts", kRead}, {home("HOME", "") + "/.fonts", kRead},
        {home("XDG_CACHE_HOME", "/.cache") + "/fontconfig", kRead},
        {home("XDG_CONFIG_HOME", "/.config") + "/fontconfig", kRead},
    };
    for (const auto& a : allowed) {
        if (a.path.empty() || a.path[0] != '/')
            continue;
        const int fd = ::open(a.path.c_str(), O_PATH | O_CLOEXEC);
        if (fd < 0)
            continue; // not on this system
        PathBeneath rule{a.rights & handled, fd};
        if (::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) != 0 && errno == EINVAL) {
            rule.allowed &= LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_EXECUTE; // a file, not a folder
            ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
        }
        ::close(fd);
    }
}

// Returns whether the kernel took the rules of `version`; where it did not, the seccomp
// filter refuses opening any file.
bool restrictFiles(int version)
{
    if (!landlockWallsFiles(version))
        return false;
    RulesetAttr attr{kFsRightsV1, 0, 0};
    if (version >= 2)
        attr.fs |= kFsRefer;
    if (version >= 3)
        attr.fs |= kFsTruncate;
    if (version >= 5)
        attr.fs |= kFsIoctlDev;
    if (version >= 4)
        attr.net = kNetBindTcp | kNetConnectTcp;
    if (version >= 6)
        attr.scoped = kScopeAbstractUnixSocket | kScopeSignal;
    const std::size_t size = version >= 6 ? 24 : version >= 4 ? 16 : 8;
    const int ruleset = int(::syscall(SYS_landlock_create_ruleset, &attr, size, 0));
    if (ruleset < 0)
        return false;
    allowReading(ruleset, attr.fs);
    const bool restricted = ::syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    ::close(ruleset);
    return restricted;
}

// ---- seccomp ----------------------------------------------------------------------------

// What decoding, drawing and the C and C++ runtimes need, and nothing that reaches
// outside the process.
constexpr int kAllowed[] = {
    // reading the picture, fonts and libraries; writing the results to the pipe
    SCMP_SYS(read), SCMP_SYS(pread64), SCMP_SYS(readv), SCMP_SYS(preadv), SCMP_SYS(write), SCMP_SYS(writev),
    SCMP_SYS(lseek), SCMP_SYS(close), SCMP_SYS(fstat), SCMP_SYS(newfstatat), SCMP_SYS(statx), SCMP_SYS(stat),
    SCMP_SYS(lstat), SCMP_SYS(fstatfs), SCMP_SYS(statfs), SCMP_SYS(getdents64), SCMP_SYS(readlink),
    SCMP_SYS(readlinkat), SCMP_SYS(access), SCMP_SYS(faccessat), SCMP_SYS(faccessat2), SCMP_SYS(dup),
    SCMP_SYS(flock), SCMP_SYS(fadvise64), SCMP_SYS(getcwd),
    // a pipe within the process: the sanitizers test whether memory can be read with one
    SCMP_SYS(pipe2),
    // memory
    SCMP_SYS(brk), SCMP_SYS(mmap), SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(mprotect), SCMP_SYS(madvise),
    SCMP_SYS(mincore), SCMP_SYS(membarrier),
    // threads, time and signals within the process
    SCMP_SYS(futex), SCMP_SYS(set_robust_list), SCMP_SYS(get_robust_list), SCMP_SYS(rseq), SCMP_SYS(set_tid_address),
    SCMP_SYS(sched_yield), SCMP_SYS(sched_getaffinity), SCMP_SYS(sched_getparam), SCMP_SYS(sched_getscheduler),
    SCMP_SYS(getpriority), SCMP_SYS(clock_gettime), SCMP_SYS(clock_getres), SCMP_SYS(gettimeofday), SCMP_SYS(time),
    SCMP_SYS(nanosleep), SCMP_SYS(clock_nanosleep), SCMP_SYS(poll), SCMP_SYS(ppoll), SCMP_SYS(eventfd2),
    SCMP_SYS(rt_sigaction), SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigreturn), SCMP_SYS(sigaltstack),
    SCMP_SYS(restart_syscall), SCMP_SYS(exit), SCMP_SYS(exit_group),
    // asking about itself
    SCMP_SYS(getpid), SCMP_SYS(gettid), SCMP_SYS(getppid), SCMP_SYS(getuid), SCMP_SYS(geteuid), SCMP_SYS(getgid),
    SCMP_SYS(getegid), SCMP_SYS(getresuid), SCMP_SYS(getresgid), SCMP_SYS(uname), SCMP_SYS(sysinfo),
    SCMP_SYS(getrusage), SCMP_SYS(times), SCMP_SYS(getrandom), SCMP_SYS(arch_prctl),
};

// Not what a picture reader does, ever: the helper ends on the spot.
constexpr int kFatal[] = {
    SCMP_SYS(execve), SCMP_SYS(execveat), SCMP_SYS(fork), SCMP_SYS(vfork), SCMP_SYS(ptrace),
    SCMP_SYS(process_vm_readv), SCMP_SYS(process_vm_writev), SCMP_SYS(socket), SCMP_SYS(socketpair),
    SCMP_SYS(connect), SCMP_SYS(bind), SCMP_SYS(listen), SCMP_SYS(accept), SCMP_SYS(accept4), SCMP_SYS(sendto),
    SCMP_SYS(sendmsg), SCMP_SYS(recvfrom), SCMP_SYS(recvmsg), SCMP_SYS(tkill), SCMP_SYS(pidfd_open),
    SCMP_SYS(pidfd_send_signal), SCMP_SYS(kexec_load), SCMP_SYS(init_module), SCMP_SYS(bpf), SCMP_SYS(mount),
    SCMP_SYS(unshare), SCMP_SYS(setns),
};

// O_TMPFILE includes O_DIRECTORY, which reading a folder needs: only its own bit counts.
constexpr std::uint64_t kWriting = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND | (O_TMPFILE & ~O_DIRECTORY);

// The fcntl commands decoding and the runtimes use. Left out, above all: F_SETOWN,
// F_SETOWN_EX and F_SETSIG, which with O_ASYNC make the kernel signal any process a
// descriptor's owner names; F_SETLEASE and F_NOTIFY, which signal too.
constexpr int kFcntlCommands[] = {
    F_DUPFD, F_DUPFD_CLOEXEC, F_GETFD, F_SETFD, F_GETFL, F_GETLK, F_SETLK, F_SETLKW,
    F_OFD_GETLK, F_OFD_SETLK, F_OFD_SETLKW, F_GETOWN, F_GET_SEALS, F_GETPIPE_SZ,
};

// No ioctl at all: among them FIOSETOWN, SIOCSPGRP and FIOASYNC, the same road to
// signals as fcntl's; and isatty() takes a refusal for "not a terminal".
bool filterSystemCalls(bool mayOpenFiles)
{
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ERRNO(EPERM)); // anything else is refused
    if (!filter)
        return false;
    const pid_t self = ::getpid();
    const uint32_t kill = SCMP_ACT_KILL_PROCESS;
    bool ok = seccomp_attr_set(filter, SCMP_FLTATR_ACT_BADARCH, kill) == 0;
    for (int call : kAllowed)
        ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0) == 0;
    for (int call : kFatal)
        ok = ok && seccomp_rule_add(filter, kill, call, 0) == 0;
    for (const int command : kFcntlCommands)
        ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(fcntl), 1, SCMP_A1(SCMP_CMP_EQ, std::uint64_t(command))) == 0;
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(fcntl), 2, SCMP_A1(SCMP_CMP_EQ, std::uint64_t(F_SETFL)),
                                SCMP_A2(SCMP_CMP_MASKED_EQ, std::uint64_t(O_ASYNC), 0)) == 0;
    // Files for reading only, where Landlock walls them in; none at all where it does not.
    if (mayOpenFiles) {
        ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(openat), 1, SCMP_A2(SCMP_CMP_MASKED_EQ, kWriting, 0)) == 0;
        ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(open), 1, SCMP_A1(SCMP_CMP_MASKED_EQ, kWriting, 0)) == 0;
    } else {
        for (const int call : {SCMP_SYS(open), SCMP_SYS(openat)})
            ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EACCES), call, 0) == 0;
    }
    // openat2 hides its flags in a structure: callers fall back to openat.
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(openat2), 0) == 0;
    // Threads, never processes; clone3 hides its flags too, and the C library then
    // falls back to clone.
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(clone), 1,
                                SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD)) == 0;
    ok = ok && seccomp_rule_add(filter, kill, SCMP_SYS(clone), 1, SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0)) == 0;
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0;
    // Signals to itself only (abort() raises one), never to the program or others.
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(kill), 1, SCMP_A0(SCMP_CMP_EQ, std::uint64_t(self))) == 0;
    ok = ok && seccomp_rule_add(filter, kill, SCMP_SYS(kill), 1, SCMP_A0(SCMP_CMP_NE, std::uint64_t(self))) == 0;
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 1, SCMP_A0(SCMP_CMP_EQ, std::uint64_t(self))) == 0;
    ok = ok && seccomp_rule_add(filter, kill, SCMP_SYS(tgkill), 1, SCMP_A0(SCMP_CMP_NE, std::uint64_t(self))) == 0;
    // Its own limits may be read, never raised; threads may be named.
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(prlimit64), 1, SCMP_A2(SCMP_CMP_EQ, 0)) == 0;
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(getrlimit), 0) == 0;
    for (const int option : {PR_SET_NAME, PR_GET_NAME})
        ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(prctl), 1, SCMP_A0(SCMP_CMP_EQ, std::uint64_t(option))) == 0;
    ok = ok && seccomp_load(filter) == 0;
    seccomp_release(filter);
    return ok;
}

} // namespace

int kernelLandlockVersion()
{
    return std::max(0, int(::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION)));
}

bool enter(const Limits& limits, int landlockVersion, std::string& whyNot)
{
    if (!limitResources(limits)) {
        whyNot = std::string("cannot limit its resources: ") + std::strerror(errno);
        return false;
    }
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        whyNot = std::string("cannot give up new privileges: ") + std::strerror(errno);
        return false;
    }
    const bool walledByLandlock = restrictFiles(std::min(landlockVersion, kernelLandlockVersion()));
    if (!filterSystemCalls(walledByLandlock)) {
        whyNot = "the kernel takes no seccomp filter";
        return false;
    }
    return true;
}

} // namespace importer::confinement
