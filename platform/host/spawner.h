// Starting programs: with an argument vector (never a shell command line),
// detached from the caller, inheriting none of its descriptors. Behind the
// Spawner interface, so that tests record what would be started.
#ifndef HOST_SPAWNER_H
#define HOST_SPAWNER_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Spawner {
public:
    virtual ~Spawner() = default;
    // Starts the program at the absolute host path argv[0], handing it argv
    // as its argument vector, in working_folder (empty: the caller's
    // current folder). Returns 0 once the program's image has replaced the
    // new process, else the errno of the failure (ENOENT, EACCES, ENOEXEC,
    // ENOMEM ... of fork, chdir or exec). Never waits for the program.
    // argv must not be empty.
    virtual int Spawn(const std::vector<std::string>& argv, const std::string& working_folder) = 0;
};

// The real one. The program runs in a session of its own and is no child
// of the caller (it outlives the caller and never becomes its zombie); it
// receives the caller's environment and standard streams 0, 1 and 2, no
// other descriptor, default signal dispositions and an empty signal mask.
class ProcessSpawner final : public Spawner {
public:
    int Spawn(const std::vector<std::string>& argv, const std::string& working_folder) override;
};

// The test double: records each call and answers with a set errno.
class RecordingSpawner final : public Spawner {
public:
    struct Call {
        std::vector<std::string> argv;
        std::string working_folder;
    };
    std::vector<Call> calls;
    int result = 0;

    int Spawn(const std::vector<std::string>& argv, const std::string& working_folder) override {
        calls.push_back(Call{argv, working_folder});
        return result;
    }
};

// The absolute path of the executable regular file called name in the
// first folder of search_path (a PATH value: absolute folders joined by
// ":"; empty and relative entries are skipped, never the current folder).
std::optional<std::string> FindProgram(std::string_view name, std::string_view search_path);

}  // namespace host

#endif
