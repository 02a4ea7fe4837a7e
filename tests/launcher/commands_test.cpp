// Install and Browse on real medium folders: what each finds, starts and
// says with KORVA running or not, Setup, Patch, both or neither there, the
// launcher in a folder below the root or deep enough that its path does not
// fit the module-path buffer, programs that are there but cannot start, no
// file manager, and a held key.
//
// Each case lays out a medium in a fresh folder (an autorun.inf at its
// root), links this test program into it as the launcher and runs the
// launcher there in a child process, so the module path, the drive mapping
// and the shell's lookups are the real ones. Only the program starts are
// recorded (through the shell's spawner seam), with a chosen answer. The
// child logs each start, each message box (then closed with Enter), and
// whether the launcher ended or was still open after the last input.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_test.h"
#include "descriptor_starvation.h"
#include "exe_path.h"
#include "launcher_fixture.h"
#include "program_start.h"
#include "spawner.h"

namespace {

namespace fs = std::filesystem;
using Log = std::vector<std::string>;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// ---- The child: runs the launcher on its medium and logs what happens ----

// Logs each start with its arguments, the medium's root shown as "<medium>"
// and the opener by its name; answers with the errno of COMMANDS_SPAWN_ERRNO.
class LoggingSpawner final : public host::Spawner {
public:
    LoggingSpawner(Log* log, std::string medium, int result) : log_(log), medium_(std::move(medium)), result_(result) {}
    int Spawn(const std::vector<std::string>& argv, const std::string&) override {
        std::string line = "start";
        for (std::size_t i = 0; i < argv.size(); ++i) {
            std::string arg = argv[i];
            if (i == 0 && fs::path(arg).filename() == "xdg-open") arg = "xdg-open";
            if (arg.rfind(medium_ + "/", 0) == 0) arg = arg.substr(medium_.size() + 1);
            if (arg == medium_) arg = "<medium>";
            line += " " + arg;
        }
        log_->push_back(line);
        return result_;
    }

private:
    Log* log_;
    std::string medium_;
    int result_;
};

class CommandsTest : public LauncherTest {
protected:
    // Plays the script's next input, then looks at what it brought.
    void Next() {
        if (script_.empty()) {
            if (IsWindow(launcher_.hwnd)) {
                log_.push_back("open");
                desktop().press(VK_ESCAPE);
            }
            return;
        }
        const std::string input = script_.front();
        script_.erase(script_.begin());
        if (input == "I" || input == "B") {
            desktop().press(static_cast<unsigned>(input[0]));
        } else if (input == "Enter") {
            desktop().press(VK_RETURN);
        } else if (input.rfind("hold", 0) == 0) {  // down, three repeats, up
            const unsigned vk = input == "holdEnter" ? VK_RETURN : static_cast<unsigned>(input[4]);
            desktop().key(vk, true);
            for (int i = 0; i < 3; ++i) desktop().key(vk, true, true);
            desktop().key(vk, false);
        } else if (input == "starve") {  // no descriptor left from here on
            starvation_ = std::make_unique<DescriptorStarvation>();
            Next();
            return;
        } else if (input.rfind("held", 0) == 0) {  // down since before the window: repeats, up
            const unsigned vk = input == "heldEnter" ? VK_RETURN : static_cast<unsigned>(input[4]);
            for (int i = 0; i < 3; ++i) desktop().key(vk, true, true);
            desktop().key(vk, false);
        } else if (input == "click:Install") {
            desktop().click(ScreenPoint({380, 140}));
        } else if (input == "dblclick:Install") {
            desktop().together([this] {
                desktop().click(ScreenPoint({380, 140}));
                desktop().click(ScreenPoint({381, 140}));
            });
        } else if (input == "click:Browse") {
            desktop().click(ScreenPoint({380, 190}));
        } else {
            ADD_FAILURE() << "unknown input " << input;
        }
        Then([this] { Look(); });
    }

    // Logs and closes the message box that is open, if any, then goes on.
    void Look() {
        const std::vector<display::SurfaceId> boxes = desktop().modal_surfaces();
        if (boxes.empty()) {
            Next();
            return;
        }
        const std::string caption = desktop().surface(boxes.back())->desc.title;
        log_.push_back("box " + caption + ": " + BoxText(FindWindowA("#32770", caption.c_str())));
        desktop().press(VK_RETURN);
        Then([this] { Look(); });
    }

    std::vector<std::string> script_;
    Log log_;
    std::unique_ptr<DescriptorStarvation> starvation_;
};

TEST_F(CommandsTest, DISABLED_Child) {
    std::istringstream words(Env("COMMANDS_SCRIPT"));
    for (std::string word; words >> word;) script_.push_back(word);
    LoggingSpawner spawner(&log_, Env("COMMANDS_MEDIUM"), std::atoi(Env("COMMANDS_SPAWN_ERRNO").c_str()));
    shell::SetSpawner(&spawner);
    const std::string korva = Env("COMMANDS_KORVA");
    if (korva == "foreign") desktop().add_foreign_window("KORVA");
    if (korva == "own") {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "KORVA";
        RegisterClassA(&wc);
        decoy_ = CreateWindowExA(0, "KORVA", "Any title", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    RunLauncher([this](const Launcher&) { Next(); });
    starvation_.reset();
    shell::SetSpawner(nullptr);
    if (log_.empty() || log_.back() != "open") log_.push_back("ended");
    std::ofstream report(Env("COMMANDS_REPORT"));
    for (const std::string& line : log_) report << line << '\n';
}

// ---- The parent: lays out each medium and reads the child's log ----------

const std::string kElf = std::string(
                             "\x7f"
                             "ELF\x02\x01\x01",
                             7) +
                         std::string(64, '\0');

struct File {
    const char* path;  // below the medium's root
    const char* kind;  // "program"; "locked", one without execute permission; "broken", one
                       // whose "#!" line names no interpreter; "foreign", a program for another
                       // machine; "text", a text file; "dangling", a symbolic link that leads
                       // nowhere; "fifo", a named pipe
};

// An ELF header of another machine than x86-64 and arm64 (s390).
const std::string kForeignElf = std::string(
                                    "\x7f"
                                    "ELF\x02\x02\x01",
                                    7) +
                                std::string(9, '\0') + std::string("\0\x02\0\x16", 4) + std::string(44, '\0');

struct MediumCase {
    const char* what;
    std::vector<File> files;
    const char* script;
    Log log;
    const char* korva = "";  // "foreign": another program's window of class KORVA; "own": one of ours
    int spawnErrno = 0;      // what a start answers
    std::string launcher = "kits/disk1/launcher";
    bool opener = true;      // a file-manager opener on PATH
    const char* lang = "C";  // the locale (LANG; LANGUAGE, LC_ALL and LC_MESSAGES are empty)
};

const char* const kRunning = "box launcher: KORVA is currently running. / Please exit the program before installing.";
const char* const kNeither = "box launcher: Installation file or upgrade file not found at \"D:\\\"";
// The same in German and in French, in the ANSI code page (1252) as the box's texts are read.
const char* const kNeitherGerman =
    "box launcher: Installationsdatei oder Aktualisierungsdatei nicht gefunden in \"D:\\\"";
const char* const kNeitherFrench =
    "box launcher: Fichier d'installation ou de mise \xE0 jour introuvable dans \"D:\\\"";

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The launcher deep below the root: its path does not fit 200 characters.
const std::string kDeep = std::string(90, 'a') + "/" + std::string(90, 'b') + "/launcher";

std::vector<MediumCase> Cases() {
    return {
        {"Setup there", {{"Setup", "program"}}, "I", {"start Setup", "ended"}},
        {"Setup stored as SETUP, beside the launcher too",
         {{"SETUP", "program"}, {"kits/disk1/Setup", "program"}},
         "I",
         {"start SETUP", "ended"}},
        {"Setup there, clicked", {{"Setup", "program"}}, "click:Install", {"start Setup", "ended"}},
        {"Setup there, Enter", {{"Setup", "program"}}, "Enter", {"start Setup", "ended"}},
        {"the launcher in the root", {{"Setup", "program"}}, "I", {"start Setup", "ended"}, "", 0, "launcher"},
        {"the launcher's path longer than the buffer",
         {{"Setup", "program"}},
         "I",
         {"start Setup", "ended"},
         "",
         0,
         kDeep},
        {"KORVA running in another program", {{"Setup", "program"}}, "I I", {kRunning, kRunning, "open"}, "foreign"},
        {"KORVA running in a window of ours", {{"Setup", "program"}}, "I", {kRunning, "open"}, "own"},
        {"only Patch: started, and again", {{"Patch", "program"}}, "I I", {"start Patch", "start Patch", "open"}},
        {"neither", {}, "I I", {kNeither, kNeither, "open"}},
        {"only Patch, I held: one start",
         {{"Patch", "program"}},
         "holdI holdEnter",
         {"start Patch", "start Patch", "open"}},
        {"only Patch, keys down since before the window: none starts, a press does",
         {{"Patch", "program"}},
         "heldI heldEnter heldB I",
         {"start Patch", "open"}},
        {"only Patch, Install double-clicked: one start",
         {{"Patch", "program"}},
         "dblclick:Install",
         {"start Patch", "open"}},
        {"Setup that may not be run",
         {{"Setup", "locked"}, {"Patch", "program"}},
         "I",
         {"box launcher: The installer \"D:\\Setup\" could not be started: access was denied.", "open"}},
        {"Setup that is no program this system runs",
         {{"Setup", "broken"}},
         "I",
         {"start Setup",
          "box launcher: The installer \"D:\\Setup\" could not be started: it is not a program that this system "
          "can run.",
          "open"},
         "",
         ENOEXEC},
        {"Setup made for another machine",
         {{"Setup", "foreign"}, {"Patch", "program"}},
         "I",
         {"start Setup",
          "box launcher: The installer \"D:\\Setup\" could not be started: it is made for another kind of computer.",
          "open"},
         "",
         ENOEXEC},
        {"Patch made for another machine",
         {{"Patch", "foreign"}},
         "I",
         {"start Patch",
          "box launcher: The upgrade program \"D:\\Patch\" could not be started: it is made for another kind of "
          "computer.",
          "open"},
         "",
         ENOEXEC},
        {"Setup a named pipe",
         {{"Setup", "fifo"}, {"Patch", "program"}},
         "I",
         {"box launcher: The installer \"D:\\Setup\" could not be started: it is not a program that this system "
          "can run.",
          "open"}},
        {"Setup a dangling link: Patch is tried",
         {{"Setup", "dangling"}, {"Patch", "program"}},
         "I",
         {"start Patch", "open"}},
        {"Setup a text file",
         {{"Setup", "text"}, {"Patch", "program"}},
         "I",
         {"box launcher: The installer \"D:\\Setup\" could not be started: there is no program to open it.", "open"}},
        {"no descriptor left: the real reason, no wrong drive",
         {{"Setup", "program"}},
         "starve I",
         {"box launcher: The installer \"\\Setup\" could not be started: the launcher may not open any more files.",
          "open"}},
        {"Setup when memory runs out",
         {{"Setup", "program"}},
         "I",
         {"start Setup", "box launcher: The installer \"D:\\Setup\" could not be started: there is not enough memory.",
          "open"},
         "",
         ENOMEM},
        {"Patch that may not be run",
         {{"Patch", "locked"}},
         "I",
         {"box launcher: The upgrade program \"D:\\Patch\" could not be started: access was denied.", "open"}},
        {"Browse", {}, "B", {"start xdg-open <medium>", "ended"}},
        {"Browse clicked, with KORVA running", {}, "click:Browse", {"start xdg-open <medium>", "ended"}, "foreign"},
        {"Browse from deep below the root", {}, "B", {"start xdg-open <medium>", "ended"}, "", 0, kDeep},
        {"Browse without a file manager",
         {},
         "B B",
         {"box launcher: Explorer not found", "box launcher: Explorer not found", "open"},
         "",
         0,
         "kits/disk1/launcher",
         false},
        // The folder is there: what failed is the file manager's start.
        {"Browse when the opener may not be run",
         {},
         "B",
         {"start xdg-open <medium>",
          "box launcher: The file manager could not be started to open the folder \"D:\\\": access was denied.",
          "open"},
         "",
         EACCES},
        {"Browse when the opener's interpreter is missing",
         {},
         "B",
         {"start xdg-open <medium>",
          "box launcher: The file manager could not be started to open the folder \"D:\\\": it is not a program "
          "that this system can run.",
          "open"},
         "",
         ENOENT},
        // The messages in the user's language.
        {"neither, in German", {}, "I", {kNeitherGerman, "open"}, "", 0, "kits/disk1/launcher", true, "de_DE.UTF-8"},
        {"neither, in Austrian German",
         {},
         "I",
         {kNeitherGerman, "open"},
         "",
         0,
         "kits/disk1/launcher",
         true,
         "de_AT.UTF-8"},
        {"neither, in Canadian French",
         {},
         "I",
         {kNeitherFrench, "open"},
         "",
         0,
         "kits/disk1/launcher",
         true,
         "fr_CA.UTF-8"},
        {"neither, in Brazilian Portuguese: U.S. English",
         {},
         "I",
         {kNeither, "open"},
         "",
         0,
         "kits/disk1/launcher",
         true,
         "pt_BR.UTF-8"},
        {"KORVA running, in German",
         {{"Setup", "program"}},
         "I",
         {"box launcher: KORVA wird gerade ausgef\xFChrt. / Bitte beenden Sie das Programm vor der Installation.",
          "open"},
         "foreign",
         0,
         "kits/disk1/launcher",
         true,
         "de_DE.UTF-8"},
        {"no file manager, in German",
         {},
         "B",
         {"box launcher: Explorer nicht gefunden", "open"},
         "",
         0,
         "kits/disk1/launcher",
         false,
         "de_DE.UTF-8"},
        {"Setup that may not be run, in French",
         {{"Setup", "locked"}, {"Patch", "program"}},
         "I",
         {"box launcher: Le programme d'installation \"D:\\Setup\" n'a pas pu \xEAtre d\xE9marr\xE9 : "
          "l'acc\xE8s a \xE9t\xE9 refus\xE9.",
          "open"},
         "",
         0,
         "kits/disk1/launcher",
         true,
         "fr_FR.UTF-8"},
        {"Setup that fails to start, in German",
         {{"Setup", "program"}},
         "I",
         {"start Setup",
          "box launcher: Das Installationsprogramm \"D:\\Setup\" konnte nicht gestartet werden: das System "
          "konnte es nicht starten.",
          "open"},
         "",
         EIO,
         "kits/disk1/launcher",
         true,
         "de_DE.UTF-8"},
    };
}

void Write(const fs::path& path, const std::string& content, mode_t mode) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    chmod(path.c_str(), mode);
}

// Runs the child test in `program` with `env` added; its log.
Log RunChild(const std::string& program, const std::vector<std::string>& env, const fs::path& report) {
    // Ours replace the inherited ones of the same names; no drive setting.
    std::vector<std::string> overrides = {"WINLAYER_DRIVES"};
    overrides.insert(overrides.end(), env.begin(), env.end());
    const test_support::ChildTest child =
        test_support::RunTestInChild({program}, "CommandsTest.DISABLED_Child", overrides);
    if (!child.status) return {"spawn failed: " + child.errors};
    Log log;
    std::ifstream in(report);
    for (std::string line; std::getline(in, line);) log.push_back(line);
    if (child.status != 0) log.push_back("(the child failed)");
    return log;
}

TEST_F(CommandsTest, EachMediumGivesItsOutcome) {
    const fs::path self = host::ExecutablePath().value();
    std::string pattern = (self.parent_path() / "commands-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    Write(root / "bin" / "xdg-open", "#!/bin/sh\n", 0755);
    fs::create_directories(root / "nobin");
    for (const MediumCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        // The sanitizers' runtime needs descriptors of its own (the check of
        // a virtual call opens a pipe): a starved launcher is tried without
        // them; the platform's own tests of starvation run under them too.
        if (kSanitized && std::string(c.script).find("starve") != std::string::npos) continue;
        const fs::path medium = root / "medium";
        fs::remove_all(medium);
        Write(medium / "autorun.inf", "[autorun]\n", 0644);
        for (const File& f : c.files) {
            const std::string kind = f.kind;
            if (kind == "dangling") {
                fs::create_symlink("nowhere", medium / f.path);
                continue;
            }
            if (kind == "fifo") {
                mkfifo((medium / f.path).c_str(), 0755);
                continue;
            }
            Write(medium / f.path,
                  kind == "broken"    ? "#!\n"
                  : kind == "text"    ? "hello\n"
                  : kind == "foreign" ? kForeignElf
                                      : kElf,
                  kind == "locked" || kind == "text" ? 0644 : 0755);
        }
        const fs::path launcher = medium / c.launcher;
        fs::create_directories(launcher.parent_path());
        std::error_code linked;
        fs::create_hard_link(self, launcher, linked);
        if (linked) fs::copy_file(self, launcher);
        const fs::path report = root / "report";
        fs::remove(report);
        const Log log = RunChild(launcher.string(),
                                 {"COMMANDS_SCRIPT=" + std::string(c.script), "COMMANDS_REPORT=" + report.string(),
                                  "COMMANDS_MEDIUM=" + medium.string(), "COMMANDS_KORVA=" + std::string(c.korva),
                                  "COMMANDS_SPAWN_ERRNO=" + std::to_string(c.spawnErrno),
                                  "PATH=" + (root / (c.opener ? "bin" : "nobin")).string(),
                                  "LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG=" + std::string(c.lang)},
                                 report);
        EXPECT_EQ(log, c.log);
    }
    fs::remove_all(root);
}

}  // namespace
