// ShellExecuteA: the verbs, the DOS path's way to the host path, and the
// result codes with their last errors.
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api_guard.h"
#include "drive_map.h"
#include "file_probe.h"
#include "host_text.h"
#include "program_start.h"
#include "shellapi.h"
#include "winbase.h"

namespace {

// Appended to a missing name without an extension when looking for a script beside it.
constexpr std::string_view kScriptExtension = ".sh";

// Only failures (32 or less) set the last error; the result travels as the HINSTANCE value itself.
HINSTANCE Result(const shell::Outcome& outcome) {
    if (outcome.result <= 32) SetLastError(outcome.last_error);
    return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(outcome.result));
}

HINSTANCE Result(int code) { return Result(shell::Failure(code)); }

// Called only for statuses other than Found; Found and any unlisted value fall through to 0.
int ResultOf(host::PathStatus status) {
    switch (status) {
    case host::PathStatus::Found: break;
    case host::PathStatus::FileNotFound: return SE_ERR_FNF;
    case host::PathStatus::PathNotFound: return SE_ERR_PNF;
    case host::PathStatus::AccessDenied: return SE_ERR_ACCESSDENIED;
    }
    return 0;
}

// Parameters split at blanks; double quotes keep blanks in an argument.
std::vector<std::string> SplitParameters(const char* text) {
    std::vector<std::string> args;
    if (text == nullptr) return args;
    std::string arg;
    bool in_arg = false;
    bool quoted = false;
    // A quote toggles quoting and is dropped, but it marks an argument, so a b c in quotes stays
    // one argument and an empty pair gives an empty one; an unclosed quote runs to the end.
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '"') {
            quoted = !quoted;
            in_arg = true;
        } else if ((*p == ' ' || *p == '\t') && !quoted) {
            if (in_arg) args.push_back(std::move(arg));
            arg.clear();
            in_arg = false;
        } else {
            arg += *p;
            in_arg = true;
        }
    }
    if (in_arg) args.push_back(std::move(arg));
    return args;
}

// For a missing extension-less name, the one script "<name>.sh" beside it
// (any letter case; the first in byte order where several match).
std::optional<std::string> ScriptNamed(const std::string& missing, const host::FileSystemProbe& probe) {
    const size_t slash = missing.rfind('/');
    // A name straight under the root has slash 0, so its folder is "/" rather than empty.
    const std::string folder = slash == 0 ? "/" : missing.substr(0, slash);
    const std::string name = missing.substr(slash + 1);
    // A name with a dot already has an extension and gets no script fallback.
    if (name.find('.') != std::string::npos) return std::nullopt;
    std::vector<std::string> entries;
    if (!probe.List(folder, entries)) return std::nullopt;
    std::optional<std::string> best;
    // Keeps the smallest matching entry in byte order that is a regular file; SETUP.SH wins over
    // setup.sh because capitals sort first.
    for (const std::string& entry : entries)
        if (host::EqualsIgnoringCase(entry, name + std::string(kScriptExtension)) && (!best || entry < *best) &&
            probe.Kind(folder + (folder == "/" ? "" : "/") + entry) == host::EntryKind::File)
            best = entry;
    if (!best) return std::nullopt;
    // Joins the parts without doubling the slash under the root.
    return folder + (folder == "/" ? "" : "/") + *best;
}

std::string CurrentFolder() {
    std::vector<char> buffer(4096);
    // A failing getcwd, for a folder that is gone or longer than the buffer, gives an empty
    // string.
    return getcwd(buffer.data(), buffer.size()) != nullptr ? std::string(buffer.data()) : std::string();
}

// base: where a relative path starts; working: the program's working folder
// (empty: ours).
shell::Outcome Open(const host::DriveMap& map, const char* file, const char* parameters, const std::string& base,
                    const std::string& working, const host::FileSystemProbe& probe) {
    // No file text at all counts as file not found.
    if (file == nullptr || *file == '\0') return shell::Failure(SE_ERR_FNF);
    host::HostPath target = host::DosToHost(map, file, base, probe);
    // Only a missing file, not a missing folder, tries the script beside it.
    if (target.status == host::PathStatus::FileNotFound)
        if (std::optional<std::string> script = ScriptNamed(target.path, probe))
            target = host::HostPath{host::PathStatus::Found, *script};
    if (target.status != host::PathStatus::Found) return shell::Failure(ResultOf(target.status));
    // Relative paths were resolved against base; the program itself runs in working, where empty
    // means our own folder.
    return shell::OpenPath(target.path, SplitParameters(parameters), working);
}

shell::Outcome Explore(const host::DriveMap& map, const char* file, const std::string& folder,
                       const host::FileSystemProbe& probe) {
    // Empty text is the root of the medium, as "\" is.
    const host::HostPath target = host::DosToHost(map, file == nullptr || *file == '\0' ? "\\" : file, folder, probe);
    if (target.status == host::PathStatus::AccessDenied) return shell::Failure(SE_ERR_ACCESSDENIED);
    // A missing folder is a path error; SE_ERR_FNF is kept for a missing file manager.
    if (target.status != host::PathStatus::Found || probe.Kind(target.path) != host::EntryKind::Directory)
        return shell::Failure(SE_ERR_PNF);
    return shell::ExploreFolder(target.path);
}

// A null verb matches no name; the comparison ignores case.
bool IsVerb(const char* verb, std::string_view name) { return verb != nullptr && host::EqualsIgnoringCase(verb, name); }

}  // namespace

extern "C" HINSTANCE WINAPI ShellExecuteA(HWND, LPCSTR lpVerb, LPCSTR lpAnsiFile, LPCSTR lpAnsiParameters,
                                          LPCSTR lpAnsiDirectory, INT) try {
    // The host's names and argument vectors are UTF-8; the caller's text is
    // in the ANSI code page.
    const auto host_text = [](LPCSTR ansi) { return ansi ? std::optional(kernel::HostFromAnsi(ansi)) : std::nullopt; };
    // Null text stays nullopt, so null and empty stay distinct below.
    const std::optional<std::string> file = host_text(lpAnsiFile);
    const std::optional<std::string> parameters = host_text(lpAnsiParameters);
    const std::optional<std::string> directory_text = host_text(lpAnsiDirectory);
    // These pointers stay valid while the optionals above live, which is the whole call.
    const char* const lpFile = file ? file->c_str() : nullptr;
    const char* const lpParameters = parameters ? parameters->c_str() : nullptr;
    const char* const lpDirectory = directory_text ? directory_text->c_str() : nullptr;
    const host::HostFileSystem probe;
    const std::optional<host::DriveMap> found = host::CurrentDriveMap();
    // The errno left by the failed lookup picks between the two last errors that go with result 0.
    if (!found)  // the host cannot be asked: "out of memory or resources"
        return Result(shell::Outcome{
            0, static_cast<DWORD>(errno == ENOMEM ? ERROR_NOT_ENOUGH_MEMORY : ERROR_TOO_MANY_OPEN_FILES)});
    const host::DriveMap& map = *found;
    const std::string current = CurrentFolder();
    std::string working;
    if (lpDirectory != nullptr && *lpDirectory != '\0') {
        // The working folder is resolved against the current folder and must exist as a directory.
        const host::HostPath directory = host::DosToHost(map, lpDirectory, current, probe);
        if (directory.status == host::PathStatus::AccessDenied) return Result(SE_ERR_ACCESSDENIED);
        if (directory.status != host::PathStatus::Found || probe.Kind(directory.path) != host::EntryKind::Directory)
            return Result(SE_ERR_PNF);
        working = directory.path;
    }
    // Relative file names start from the working folder when one is given, otherwise from the
    // current one.
    const std::string& base = working.empty() ? current : working;
    // A null or empty verb is the default verb, the same as open.
    if (lpVerb == nullptr || *lpVerb == '\0' || IsVerb(lpVerb, "open"))
        return Result(Open(map, lpFile, lpParameters, base, working, probe));
    if (IsVerb(lpVerb, "explore")) return Result(Explore(map, lpFile, base, probe));
    // Any other verb has no association.
    return Result(SE_ERR_NOASSOC);
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<HINSTANCE>(nullptr); }
