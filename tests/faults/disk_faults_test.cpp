// Disk faults, for ferrolay-gen and for the core's file output alike: every
// failing run exits 1 (or throws RunError) naming the path and the cause,
// leaves no temporary file and leaves an existing target as it was.

#include "core/record/job.h"
#include "core/record/run_error.h"
#include "core/save/output.h"
#include "core/tango/run.h"

#include <gtest/gtest.h>

#include "common/files.h"
#include "core/save/atomic_file_output.h"
#include "core/save/planned_outputs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <map>
#include <optional>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace ferrolay;
namespace fs = std::filesystem;
using ferrolay::test::shellQuote;
using ferrolay::test::slurp;

namespace {

// Serves as both user and group id. The setpriv commands in runGen() and runGenFor() spell the
// same 65534 out as text, so the three have to change together.
constexpr uid_t kNobody = 65534;
// Written and compared as raw bytes, line ending included, so a target that was rewritten or
// converted on the way no longer matches.
constexpr const char* kOld = "the old file\r\n";

// A 100 x 100 grid: about 400 kB, far more than the small disks below.
Job bigJob()
{
    // The entries have to describe the same job as kBigJobArgs: what ferrolay-gen writes from
    // those arguments is compared byte for byte with expectedBytes(bigJob()).
    Job j;
    j.family = Family::Bga;
    j.entries.Text2 = "100";
    j.entries.Text3 = "100";
    return j;
}
const std::vector<std::string> kBigJobArgs = {"--family", "bga", "--nx", "100", "--ny", "100"};

// Every file and folder below `dir`, with the bytes of each file.
std::map<std::string, std::string> snapshot(const fs::path& dir)
{
    // Keys are paths relative to `dir`, such as "disk/a.pcb", so two snapshots compare with a
    // plain ==. An error ends the walk instead of throwing, and a folder that cannot be opened
    // gives an empty map.
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        // The link itself is examined, not what it points to, so dangling links and link loops can
        // be recorded. Whatever is neither a regular file nor a link is stored as "<folder>",
        // devices, FIFOs and sockets included: reading a FIFO here could block the test.
        // expectKind() is what tells those kinds apart.
        const auto st = it->symlink_status(ec);
        out[it->path().lexically_relative(dir).string()] = fs::is_regular_file(st)
            ? slurp(it->path())
            : fs::is_symlink(st) ? "<link>"
                                 : "<folder>";
    }
    return out;
}

// A place on disk for one case; undoes its mounts when it goes.
class Place {
public:
    // The process id keeps test processes running side by side out of each other's folders, and
    // the name does the same for cases within one process.
    explicit Place(const std::string& name)
    {
        dir = fs::temp_directory_path()
            / ("ferrolay-faults-" + std::to_string(::getpid()) + "-" + name);
        // Process ids are reused, so an earlier run that ended abruptly may have left a folder of
        // the same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Set explicitly so that the umask has no say: a child that has dropped root must still be
        // able to enter the folder and read it, but not write to it.
        fs::permissions(dir,
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                            | fs::perms::others_read | fs::perms::others_exec);
    }
    ~Place()
    {
        // Mounts go first, the newest before the oldest, because a mount point cannot be removed
        // while something is mounted on it. MNT_DETACH takes the mount out of the tree even if a
        // file on it is still open.
        for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it)
            ::umount2(it->c_str(), MNT_DETACH);
        std::error_code ec;
        // Cases such as lockedFolder() take write permission away, and without it an ordinary user
        // could not delete what is inside. The owner's rights are added back from the top down,
        // before the removal.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto& e : fs::recursive_directory_iterator(dir, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    // A copy would unmount and delete the same folder a second time.
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;

    // A tmpfs at `at`; the reason it cannot be had, or nothing.
    std::optional<std::string> mountTmpfs(const fs::path& at, const std::string& options)
    {
        // A missing privilege is returned as text, not reported as a failure; the tests pass it to
        // GTEST_SKIP, so an ordinary user sees these cases skipped.
        if (::geteuid() != 0)
            return "mounting a tmpfs needs root (CI runs these as root)";
        fs::create_directories(at);
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0)
            return "cannot mount a tmpfs here: " + std::string(std::strerror(errno));
        // Recorded after the mount has succeeded, so the destructor unmounts nothing that was not
        // mounted here.
        mounts_.push_back(at.string());
        return std::nullopt;
    }
    std::optional<std::string> remountReadOnly(const fs::path& at, const std::string& options)
    {
        // A remount works on the mount already at `at`, which is why source and type are null.
        // Nothing is added to mounts_, since mountTmpfs() has already recorded that mount.
        if (::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, options.c_str()) != 0)
            return "cannot remount read-only: " + std::string(std::strerror(errno));
        return std::nullopt;
    }

    fs::path dir;

private:
    std::vector<std::string> mounts_;
};

// How a case breaks the disk; it sets `target` and may ask the run to drop
// root, since root writes into any folder whatever its permissions.
struct Broken {
    fs::path target;
    bool asNobody = false;
};

// One row of kCases. `prepare` builds the situation inside the Place and fills in Broken; it
// returns a reason to skip, or nothing when the case can run. `name` also becomes part of the
// folder name and of the test's name, so it has to be unique and made of characters that
// googletest accepts there.
struct FaultCase {
    const char* name;
    bool oldTarget; // an existing target to keep
    // Looked up as a substring of the message, so it must match the program's Portuguese wording
    // exactly, accents included.
    const char* cause;
    std::function<std::optional<std::string>(Place&, Broken&)> prepare;
};

// Found by googletest through argument lookup; without it a failing case would be printed as the
// raw bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// The stream is a temporary, so the file is flushed and closed by the time the function returns
// and a snapshot may follow at once.
void writeOld(const fs::path& p) { std::ofstream(p, std::ios::binary) << kOld; }

// Nothing is filled up beforehand: the disk is simply smaller than the output. With "size=64k" the
// roughly 400 kB of bigJob() run out of room part way, while the few bytes of kOld still fit.
std::optional<std::string> fullDisk(Place& place, Broken& s, bool old, const char* options)
{
    auto disk = place.dir / "disk";
    if (auto why = place.mountTmpfs(disk, options))
        return why;
    s.target = disk / "a.pcb";
    if (old)
        writeOld(s.target);
    return std::nullopt;
}

std::optional<std::string> lockedFolder(Place& place, Broken& s)
{
    auto folder = place.dir / "locked";
    fs::create_directories(folder);
    s.target = folder / "a.pcb";
    // The old file has to be in place before the folder loses its write permission on the next
    // step.
    writeOld(s.target);
    fs::permissions(folder,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
                        | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // An ordinary user is already bound by the folder's permissions, and could not switch to
    // another user anyway, so only a root run asks for the drop.
    s.asNobody = ::geteuid() == 0;
    return std::nullopt;
}

const FaultCase kCases[] = {
    {"FullDiskNewFile", false, "não há espaço livre no disco",
     [](Place& p, Broken& s) { return fullDisk(p, s, false, "size=64k"); }},
    {"FullDiskExistingTarget", true, "não há espaço livre no disco",
     [](Place& p, Broken& s) { return fullDisk(p, s, true, "size=64k"); }},
    // Room for the target but not for a temporary beside it.
    {"NoFreeInodeForTheTemporary", true, "não há espaço livre no disco",
     [](Place& p, Broken& s) { return fullDisk(p, s, true, "size=64k,nr_inodes=2"); }},
    {"ReadOnlyDisk", true, "o disco é somente leitura",
     [](Place& p, Broken& s) -> std::optional<std::string> {
         // The old target must be written while the disk still accepts writes, hence a normal
         // mount first and the read-only remount after it. The disk has room for the whole output,
         // so lack of space cannot be the cause that is reported.
         if (auto why = fullDisk(p, s, true, "size=1m"))
             return why;
         return p.remountReadOnly(s.target.parent_path(), "size=1m");
     }},
    {"FolderWithoutWritePermission", true, "permissão negada", lockedFolder},
    {"PathIsAFolder", false, "o caminho é uma pasta",
     [](Place& p, Broken& s) -> std::optional<std::string> {
         s.target = p.dir / "a.pcb";
         fs::create_directories(s.target);
         // A file inside makes the folder's content part of the snapshot, so a run that emptied or
         // replaced the folder would show.
         writeOld(s.target / "inside.pcb");
         return std::nullopt;
     }},
    {"PathIsAFolderWithSlash", false, "o caminho é uma pasta",
     [](Place& p, Broken& s) -> std::optional<std::string> {
         fs::create_directories(p.dir / "a.pcb");
         s.target = (p.dir / "a.pcb").string() + "/";
         return std::nullopt;
     }},
    {"FolderDoesNotExist", false, "a pasta não existe",
     [](Place& p, Broken& s) -> std::optional<std::string> {
         // The parent is not created, and the snapshot taken before the run is empty, so a run
         // that made the folder "missing" by itself would fail the case too.
         s.target = p.dir / "missing" / "a.pcb";
         return std::nullopt;
     }},
    {"PartOfThePathIsAFile", false, "uma parte do caminho não é uma pasta",
     [](Place& p, Broken& s) -> std::optional<std::string> {
         writeOld(p.dir / "notes.txt");
         s.target = p.dir / "notes.txt" / "a.pcb";
         return std::nullopt;
     }},
};

// Runs `f` in a child that has given up root; returns what it printed.
std::string asNobody(const std::function<std::string()>& f)
{
    // The child's memory is separate after fork(), so the result of `f` comes back as text through
    // a pipe. A child that dies before writing leaves an empty string, which the callers turn into
    // status -1.
    int fds[2];
    if (::pipe(fds) != 0)
        return "pipe failed";
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string out;
        // Order matters: supplementary groups first, then the group, then the user, because a
        // process that is no longer root may not change its groups. Real, effective and saved ids
        // are all set, which leaves no way back to root inside `f`.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0
            || ::setresuid(kNobody, kNobody, kNobody) != 0)
            out = "could not drop root";
        else
            out = f();
        // The child then leaves by _exit(), which skips exit handlers and does not flush the stdio
        // buffers it inherited, so the parent's pending test output is not printed twice.
        ssize_t ignored = ::write(fds[1], out.data(), out.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    // The read ends at end of file, which comes only because the parent has closed its own copy of
    // the write end. Draining the pipe before waitpid() matters as well: a child blocked on a full
    // pipe would never exit.
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out;
}

// The common result of both ways to save, so that one check can judge either. The default of -1
// stands for a run that gave no exit status, and no case expects it.
struct Outcome {
    int status = -1; // exit status of ferrolay-gen; 1 for a RunError of the core
    std::string message;
};

Outcome runGen(const fs::path& target, bool nobody, const fs::path& errFile,
               const std::vector<std::string>& args = kBigJobArgs)
{
    // The user is changed for the program alone. The shell that std::system() starts keeps its
    // rights and opens `errFile` itself, so the messages can be collected even when the program
    // runs as nobody.
    std::string cmd = nobody ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    cmd += shellQuote(FERROLAY_GEN);
    for (const auto& a : args)
        cmd += " " + shellQuote(a);
    cmd += " --output " + shellQuote(target.string()) + " 2>" + shellQuote(errFile.string());
    int st = std::system(cmd.c_str());
    // `errFile` is read and then removed, so the next run starts without one. Callers keep it
    // outside the Place, where a snapshot does not see it.
    Outcome o{WIFEXITED(st) ? WEXITSTATUS(st) : -1, slurp(errFile)};
    fs::remove(errFile);
    return o;
}

Outcome runCore(const fs::path& target, bool nobody, const Job& job = bigJob())
{
    // Status and message are packed into one string, "0" or "1" followed by the text of the
    // RunError, because that is the form in which asNobody() can carry them out of its child.
    auto attempt = [&]() -> std::string {
        FootprintState s = stateFor(job);
        s.filename = target.string();
        try {
            generateFile(s, job.entries);
        } catch (const RunError& e) {
            return std::string("1") + e.what();
        }
        return "0";
    };
    std::string r = nobody ? asNobody(attempt) : attempt();
    // Undoes the packing: "1abc" becomes status 1 with message "abc". An empty string, from a
    // child that gave no answer, becomes -1.
    return {r.empty() ? -1 : r[0] - '0', r.empty() ? r : r.substr(1)};
}

// Runs each row of kCases through the same steps: prepare, snapshot, run, compare. The two tests
// differ only in the function they hand to check(), so ferrolay-gen and the core are held to the
// same status, path, cause and leftovers.
class DiskFault : public ::testing::TestWithParam<FaultCase> {
protected:
    void check(const std::function<Outcome(const Broken&)>& run)
    {
        const FaultCase& c = GetParam();
        Place place(c.name);
        Broken setup;
        // The skip returns from check(), and Place's destructor still clears up whatever `prepare`
        // had done until then.
        if (auto why = c.prepare(place, setup))
            GTEST_SKIP() << *why;
        const auto before = snapshot(place.dir);

        Outcome o = run(setup);
        EXPECT_EQ(o.status, 1) << o.message;
        // The path must appear as it was given, so in the PathIsAFolderWithSlash case the trailing
        // slash is looked for too.
        EXPECT_NE(o.message.find(setup.target.string()), std::string::npos) << o.message;
        EXPECT_NE(o.message.find(c.cause), std::string::npos) << o.message;
        // Nothing added, nothing changed: no temporary, the old target as it was.
        EXPECT_EQ(snapshot(place.dir), before);
        if (c.oldTarget) {
            // Equal snapshots alone would also be found if `prepare` had never written the old
            // file; this pins the content itself.
            EXPECT_EQ(slurp(setup.target), kOld);
        }
    }
};

TEST_P(DiskFault, FerrolayGenExits1AndChangesNothing)
{
    // The file for standard error lies beside the places in the temporary folder, so it neither
    // uses space on the small disk nor shows in the snapshot.
    check([](const Broken& s) {
        return runGen(s.target, s.asNobody,
                      fs::temp_directory_path()
                          / ("ferrolay-faults-" + std::to_string(::getpid()) + ".err"));
    });
}

TEST_P(DiskFault, CoreFileOutputThrowsAndChangesNothing)
{
    check([](const Broken& s) { return runCore(s.target, s.asNobody); });
}

INSTANTIATE_TEST_SUITE_P(Cases, DiskFault, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Runs the generator into memory. The tests built on it therefore judge how the bytes are saved,
// and stay valid when the footprint's content changes.
std::string expectedBytes(const Job& j)
{
    FootprintState s = stateFor(j);
    StringOutput out;
    generate(s, j.entries, out);
    return out.text;
}

// An existing target: replaced on success with its permissions kept,
// untouched when the run fails after the file was opened.
TEST(ExistingTarget, ReplacedOnSuccessKeptOnFailure)
{
    Place place("existing");
    const fs::path target = place.dir / "a.pcb";
    // A sibling of the place, not a file inside it, so the snapshots below hold a.pcb and nothing
    // else.
    const fs::path err = place.dir.string() + ".err";
    Job failing;
    // The same entry that ferrolay-gen fills from --a for the default family; for bigJob() it
    // carries the value of --ny instead. Both ways of running must therefore name the same
    // dimension in the message.
    failing.entries.Text3 = "70000"; // fails at the pin-1 marker, after the first pad

    for (bool gen : {true, false}) {
        SCOPED_TRACE(gen ? "ferrolay-gen" : "core");
        // Each pass writes the old content and sets the mode again, because the pass before ended
        // with a successful save.
        writeOld(target);
        ::chmod(target.c_str(), 0640);
        Outcome o
            = gen ? runGen(target, false, err, {"--a", "70000"}) : runCore(target, false, failing);
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.message.find("\"Dimensão  A\" (70000 mils)"), std::string::npos) << o.message;
        // The failing run comes first, so the successful one below starts from a target that has
        // been shown to be untouched.
        EXPECT_EQ(snapshot(place.dir), (std::map<std::string, std::string>{{"a.pcb", kOld}}));

        o = gen ? runGen(target, false, err) : runCore(target, false);
        EXPECT_EQ(o.status, 0) << o.message;
        EXPECT_EQ(snapshot(place.dir),
                  (std::map<std::string, std::string>{{"a.pcb", expectedBytes(bigJob())}}));
        struct stat st {};
        ::stat(target.c_str(), &st);
        // 0640 is neither the 0644 a new file gets under the common umask 022 nor the 0600 of a
        // private temporary, so a match shows the old mode being carried over.
        EXPECT_EQ(st.st_mode & 0777, 0640u);
    }
}

// A disk with room for the footprint but not for its 3D model: the run
// fails naming the cause, and the library's footprint and the model's
// other file stay as they were.
TEST(ModelOnAFullDisk, LeavesTheFootprintAndTheModelAsTheyWere)
{
    Place place("model-full");
    const fs::path disk = place.dir / "disk";
    if (auto why = place.mountTmpfs(disk, "size=48k"))
        GTEST_SKIP() << *why;
    fs::create_directories(disk / "L.pretty");
    fs::create_directories(disk / "L.3dshapes");
    // Old files stand at the footprint's name and at one of the model's names, as given by --name
    // Q and the library L, so a save that had already replaced either would show in the snapshot.
    writeOld(disk / "L.pretty" / "Q.kicad_mod");
    writeOld(disk / "L.3dshapes" / "Q.wrl");
    const auto before = snapshot(place.dir);
    const fs::path err = place.dir.string() + ".err";
    std::string cmd = shellQuote(FERROLAY_GEN);
    // These words go to the shell unquoted, which works because none holds a space or a special
    // character. The paths are quoted below.
    for (const char* a :
         {"--family", "qfp",      "--unit", "mm",     "--n", "100",  "--a",    "15.4",
          "--b",      "1.5",      "--c",    "0.5",    "--d", "0.25", "--body", "14x14",
          "--3d",     "--height", "1.6",    "--name", "Q",   "-q"})
        cmd += std::string(" ") + a;
    cmd += " --kicad-lib " + shellQuote((disk / "L.pretty").string()) + " 2>"
        + shellQuote(err.string());
    const int st = std::system(cmd.c_str());
    const std::string message = slurp(err);
    fs::remove(err);
    EXPECT_EQ(WIFEXITED(st) ? WEXITSTATUS(st) : -1, 1) << message;
    EXPECT_NE(message.find("não há espaço livre no disco"), std::string::npos) << message;
    EXPECT_EQ(snapshot(place.dir), before);
}

// The core's output driven call by call, to reach the failures a run hits
// only part way: the disk filling mid-file, and the rename at the end.
class AtomicFileOutputFault : public ::testing::Test {
protected:
    // Named after the running test, so each test of the fixture has its own folder. googletest
    // sets the current test before it builds the fixture, which is what makes the lookup possible
    // here.
    Place place{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(AtomicFileOutputFault, DiskFullMidFileRemovesTheTemporary)
{
    Broken s;
    if (auto why = fullDisk(place, s, true, "size=64k"))
        GTEST_SKIP() << *why;
    AtomicFileOutput out(s.target.string());
    out.open();
    EXPECT_EQ(snapshot(s.target.parent_path()).size(), 1u); // the temporary has no name yet
    // Sixteen blocks of 16 KiB make 256 KiB, four times what the disk holds, so the space must run
    // out before the loop could have stored everything.
    const std::string block(16 * 1024, 'x');
    std::string message;
    try {
        // The error may surface in a write or only at the commit, depending on how much the output
        // holds back, so both stand in one try. If neither throws, `message` stays empty and the
        // checks below fail.
        for (int i = 0; i < 16; ++i)
            out.write(block);
        out.commit();
    } catch (const RunError& e) {
        message = e.what();
    }
    EXPECT_NE(message.find(s.target.string()), std::string::npos) << message;
    EXPECT_NE(message.find("não há espaço livre no disco"), std::string::npos) << message;
    // `out` is still alive at this point, so the disk has to be clean as soon as the error is
    // thrown, without waiting for the destructor.
    EXPECT_EQ(snapshot(s.target.parent_path()),
              (std::map<std::string, std::string>{{"a.pcb", kOld}}));
}

TEST_F(AtomicFileOutputFault, AFolderInTheWayAtCommitRemovesTheTemporary)
{
    const fs::path target = place.dir / "a.pcb";
    AtomicFileOutput out(target.string());
    out.open();
    out.write("PCB\r\n");
    // Made after open(), because a folder that is already there is refused earlier, as the
    // PathIsAFolder case shows. Here the path was free when the output was opened and is taken by
    // the time of the commit.
    fs::create_directories(target / "sub"); // a non-empty folder cannot be renamed over
    try {
        out.commit();
        ADD_FAILURE() << "commit over a folder succeeded";
    } catch (const RunError& e) {
        EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(
        snapshot(place.dir),
        (std::map<std::string, std::string>{{"a.pcb", "<folder>"}, {"a.pcb/sub", "<folder>"}}));
}

TEST_F(AtomicFileOutputFault, DroppedWithoutCommitLeavesTheOldFile)
{
    const fs::path target = place.dir / "a.pcb";
    writeOld(target);
    {
        // The inner scope destroys the output before the snapshot is taken; dropping it without a
        // commit is the whole point of the case.
        AtomicFileOutput out(target.string());
        out.open();
        out.write("half a file");
    }
    EXPECT_EQ(snapshot(place.dir), (std::map<std::string, std::string>{{"a.pcb", kOld}}));
}

// ---------------------------------------------------------------------------
// What a save does with every kind of target: devices, FIFOs, sockets,
// links, other users' files, two outputs of one run. Each case runs against
// ferrolay-gen and against the core, and checks the status, the message,
// what is there afterwards, and that nothing stray appeared.

struct Target {
    // What `prepare` sets up for one save, and what the check may accept afterwards. It is passed
    // on as const, yet the FIFO case still needs to join its thread and read its buffer, which the
    // shared pointers allow.
    fs::path output;
    std::optional<fs::path> second; // the SVG, for two-output runs
    bool asNobody = false;
    bool noTmpfile = false;            // as on a vfat stick
    // Written like the keys of snapshot(), relative to the place, for example "sub/x.PCB". A file
    // that a successful run creates must be listed here, or the check reports it as left behind.
    std::set<std::string> created;     // names below the place that may appear
    std::set<std::string> committed;   // written although the run failed
    std::shared_ptr<std::string> read; // what a FIFO's reader got
    // Must be joined before the Target goes away, since destroying a std::thread that is still
    // joinable ends the whole test program.
    std::shared_ptr<std::thread> reader;
};

// One row of kSaveCases. `prepare` returns a reason to skip or nothing. `after` looks at what only
// this case can judge and may be null, because check() already compares the snapshots itself.
struct SaveCase {
    const char* name;
    int status;          // 0 written, 1 failed, 2 usage error
    const char* message; // part of the message, or ""
    std::function<std::optional<std::string>(Place&, Target&)> prepare;
    std::function<void(const Target&)> after;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

const std::string& smallBytes()
{
    // Built once, on first use. The FIFO's reader thread calls this too, and the language
    // guarantees that a local static is initialised by one thread while others wait. An empty Job
    // corresponds to ferrolay-gen run without job options.
    static const std::string bytes = expectedBytes(Job{});
    return bytes;
}

struct stat statOf(const fs::path& p)
{
    // Zeroed first, so a path that does not exist yields a kind and a mode of 0 and the comparison
    // fails instead of reading garbage. lstat() describes a link itself, not its target.
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st;
}

// A tmpfs of our own, where device nodes may be made without touching /dev.
std::optional<std::string> devices(Place& p)
{
    return p.mountTmpfs(p.dir / "dev", "size=1m,mode=0755");
}

std::optional<std::string> node(Place& p, Target& t, mode_t kind, unsigned major, unsigned minor)
{
    if (auto why = devices(p))
        return why;
    t.output = p.dir / "dev" / "node";
    // mknod() cuts the mode by the umask, so 0666 would become 0644 under 022; the chmod()
    // restores it, and the tests can compare the exact mode later.
    if (::mknod(t.output.c_str(), kind | 0666, makedev(major, minor)) != 0
        || ::chmod(t.output.c_str(), 0666) != 0)
        return std::string("mknod: ") + std::strerror(errno);
    return std::nullopt;
}

void expectKind(const fs::path& p, mode_t kind)
{
    EXPECT_EQ(statOf(p).st_mode & S_IFMT, kind) << p;
}

// A folder nobody may write into, holding a file of `owner` with `mode`.
std::optional<std::string> fileFor(Place& p, Target& t, uid_t owner, mode_t mode, mode_t folderMode)
{
    // Giving a file to another user is a root privilege. `owner` is used as the group id as well,
    // so kNobody gives the file to nobody's user and group.
    if (::geteuid() != 0)
        return "needs root to give files to nobody (CI runs these as root)";
    const fs::path folder = p.dir / "f";
    fs::create_directories(folder);
    t.output = folder / "a.pcb";
    writeOld(t.output);
    // The folder itself stays root's, so `folderMode` decides what nobody can do there: with 0777
    // a temporary can be created and renamed over the file, with 0755 it cannot.
    if (::chown(t.output.c_str(), owner, owner) != 0 || ::chmod(t.output.c_str(), mode) != 0
        || ::chmod(folder.c_str(), folderMode) != 0)
        return std::string("chown: ") + std::strerror(errno);
    t.asNobody = true;
    return std::nullopt;
}

std::optional<std::string> needRoot()
{
    if (::geteuid() != 0)
        return std::string("needs root (CI runs these as root)");
    return std::nullopt;
}

// Every row runs twice, once through runGenFor() and once through runCoreFor(), each time in a
// fresh place. A `prepare` must therefore build its whole situation again and keep nothing between
// calls.
const SaveCase kSaveCases[] = {
    {"CharacterDeviceIsWrittenNotReplaced", 0, "",
     [](Place& p, Target& t) { return node(p, t, S_IFCHR, 1, 3); },
     [](const Target& t) {
         // Kind, device number and mode together show that the node itself was written to; a
         // rename over it would have left a regular file.
         expectKind(t.output, S_IFCHR);
         EXPECT_EQ(statOf(t.output).st_rdev, makedev(1, 3));
         EXPECT_EQ(statOf(t.output).st_mode & 07777, 0666u);
     }},
    {"FullDeviceFailsWithItsCause", 1, "não há espaço livre no disco",
     [](Place& p, Target& t) { return node(p, t, S_IFCHR, 1, 7); },
     [](const Target& t) { expectKind(t.output, S_IFCHR); }},
    {"BlockDeviceIsRefused", 1, "não é um arquivo comum",
     [](Place& p, Target& t) { return node(p, t, S_IFBLK, 7, 0); },
     [](const Target& t) { expectKind(t.output, S_IFBLK); }},
    {"FifoWithAReaderGetsTheBytes", 0, "",
     [](Place& p, Target& t) -> std::optional<std::string> {
         t.output = p.dir / "fifo";
         if (::mkfifo(t.output.c_str(), 0644) != 0)
             return std::string("mkfifo: ") + std::strerror(errno);
         // Open for both ends, so the writer finds a reader at once.
         const int fd = ::open(t.output.c_str(), O_RDWR);
         t.read = std::make_shared<std::string>();
         // The pointer is copied into the thread, so the buffer outlives this function whichever
         // side finishes last.
         t.reader = std::make_shared<std::thread>([fd, out = t.read] {
             char buf[65536];
             pollfd pfd{fd, POLLIN, 0};
             // Holding the FIFO open for both ends means that end of file never arrives, so the
             // loop stops by byte count. The 10 second limit on each wait ends the thread if the
             // bytes fail to come, and the comparison then reports it in place of a hang.
             while (out->size() < smallBytes().size() && ::poll(&pfd, 1, 10000) > 0) {
                 ssize_t n = ::read(fd, buf, sizeof buf);
                 if (n <= 0)
                     break;
                 out->append(buf, static_cast<std::size_t>(n));
             }
             ::close(fd);
         });
         return std::nullopt;
     },
     [](const Target& t) {
         // Joining comes first: only then is the buffer complete and free of a thread still
         // appending to it.
         t.reader->join();
         EXPECT_EQ(*t.read, smallBytes());
         expectKind(t.output, S_IFIFO);
     }},
    {"FifoWithoutAReaderFailsAtOnce", 1, "nenhum programa está lendo o FIFO",
     [](Place& p, Target& t) -> std::optional<std::string> {
         // No one opens the reading end. An ordinary blocking open for writing would wait here for
         // ever, so the case passes only if the saver does not wait for a reader.
         t.output = p.dir / "fifo";
         if (::mkfifo(t.output.c_str(), 0644) != 0)
             return std::string("mkfifo: ") + std::strerror(errno);
         return std::nullopt;
     },
     [](const Target& t) { expectKind(t.output, S_IFIFO); }},
    {"SocketFailsWithItsCause", 1, "socket",
     [](Place& p, Target& t) -> std::optional<std::string> {
         t.output = p.dir / "sock";
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         // One byte less than the field is copied, and the struct was zeroed, so the path stays
         // terminated.
         std::strncpy(addr.sun_path, t.output.c_str(), sizeof addr.sun_path - 1);
         // It is bind() that creates the socket's name on disk. Closing the descriptor leaves that
         // name behind, which gives a socket with no one listening.
         const int r = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
         ::close(fd);
         if (r != 0)
             return std::string("bind: ") + std::strerror(errno);
         return std::nullopt;
     },
     [](const Target& t) { expectKind(t.output, S_IFSOCK); }},
    {"KernelFileIsRefused", 1, "não é um arquivo comum",
     [](Place&, Target& t) -> std::optional<std::string> {
         // Lies outside the place, so the snapshots say nothing about it; the check afterwards
         // reads its first bytes instead.
         t.output = "/proc/version";
         return std::nullopt;
     },
     [](const Target& t) { EXPECT_EQ(slurp(t.output).substr(0, 5), "Linux"); }},
    {"PathThroughAFileWithASlash", 1, "termina em \"/\"",
     [](Place& p, Target& t) -> std::optional<std::string> {
         writeOld(p.dir / "afile");
         t.output = (p.dir / "afile").string() + "/";
         return std::nullopt;
     },
     [](const Target& t) {
         const std::string file = t.output.string();
         // With the slash the path cannot be opened as a file, so it is stripped before reading.
         EXPECT_EQ(slurp(file.substr(0, file.size() - 1)), kOld);
     }},
    {"SameFileByTwoNames", 2, "mesmo arquivo",
     [](Place& p, Target& t) -> std::optional<std::string> {
         t.output = p.dir / "x.PCB";
         writeOld(t.output);
         // Joining paths does not normalise them, so the "." stays and the two names differ as
         // text while meaning one file.
         t.second = p.dir / "." / "x.PCB";
         return std::nullopt;
     },
     [](const Target& t) { EXPECT_EQ(slurp(t.output), kOld); }},
    {"SameFileThroughASymbolicLink", 2, "mesmo arquivo",
     [](Place& p, Target& t) -> std::optional<std::string> {
         t.output = p.dir / "x.PCB";
         writeOld(t.output);
         // The link's text is relative and resolves from the link's own folder, so it leads to the
         // x.PCB beside it.
         fs::create_symlink("x.PCB", p.dir / "x.svg");
         t.second = p.dir / "x.svg";
         return std::nullopt;
     },
     [](const Target& t) { EXPECT_EQ(slurp(t.output), kOld); }},
    {"SameFileThroughAHardLink", 2, "mesmo arquivo",
     [](Place& p, Target& t) -> std::optional<std::string> {
         t.output = p.dir / "x.PCB";
         writeOld(t.output);
         // Neither name refers to the other here; what the two share is the inode, so comparing
         // resolved paths would not find the conflict.
         fs::create_hard_link(t.output, p.dir / "x.svg");
         t.second = p.dir / "x.svg";
         return std::nullopt;
     },
     [](const Target& t) { EXPECT_EQ(slurp(t.output), kOld); }},
    {"SameNewFileByTwoPaths", 2, "mesmo arquivo",
     [](Place& p, Target& t) -> std::optional<std::string> {
         // "sub" has to exist, or the ".." behind it would not resolve. The file itself does not
         // exist yet, so there is no inode to compare and the conflict must be seen from the
         // folder and the name.
         fs::create_directories(p.dir / "sub");
         t.output = p.dir / "x.PCB";
         t.second = p.dir / "sub" / ".." / "x.PCB";
         return std::nullopt;
     },
     nullptr},
    {"BothToStandardOutput", 2, "saída padrão",
     [](Place&, Target& t) -> std::optional<std::string> {
         t.output = "-";
         // Two spellings of standard output. runGenFor() sends that stream to /dev/null, yet a
         // conflict is still expected, unlike the case below where both outputs name a device
         // directly.
         t.second = "/dev/stdout";
         return std::nullopt;
     },
     nullptr},
    {"TwoOutputsToOneDeviceAreAllowed", 0, "",
     [](Place& p, Target& t) -> std::optional<std::string> {
         if (auto why = node(p, t, S_IFCHR, 1, 3))
             return why;
         // The very same path is given twice and still accepted: the rule against one file for two
         // outputs does not cover a character device, which has no content to overwrite.
         t.second = t.output;
         return std::nullopt;
     },
     [](const Target& t) { expectKind(t.output, S_IFCHR); }},
    {"ALateFailureNamesWhatWasWritten", 1, "Já gravado: o arquivo .PCB",
     [](Place& p, Target& t) -> std::optional<std::string> {
         if (auto why = node(p, t, S_IFCHR, 1, 7))
             return why;
         // node() left the failing device in `output`. It moves to the second place, so the
         // ordinary file is saved first and the failure comes when that one is already done.
         t.second = t.output;
         t.output = p.dir / "x.PCB";
         writeOld(t.output);
         // The run fails, but x.PCB keeps its new bytes. Listing it here makes check() leave it
         // out of the comparison with the state before.
         t.committed = {"x.PCB"};
         return std::nullopt;
     },
     [](const Target& t) { EXPECT_EQ(slurp(t.output), smallBytes()); }},
    {"NobodyMayNotReplaceRootsReadOnlyFile", 1, "permissão negada",
     [](Place& p, Target& t) { return fileFor(p, t, 0, 0444, 0777); },
     [](const Target& t) { EXPECT_EQ(slurp(t.output), kOld); }},
    {"NobodyMayNotReplaceItsOwnReadOnlyFile", 1, "permissão negada",
     [](Place& p, Target& t) { return fileFor(p, t, kNobody, 0444, 0777); },
     [](const Target& t) {
         // The folder is open to everyone and the file is nobody's own, so a rename would succeed.
         // The refusal has to come from the file's read-only mode being respected.
         EXPECT_EQ(slurp(t.output), kOld);
         EXPECT_EQ(statOf(t.output).st_mode & 07777, 0444u);
     }},
    {"WritableFileInALockedFolderIsWrittenInPlace", 0, "",
     [](Place& p, Target& t) { return fileFor(p, t, kNobody, 0640, 0755); },
     [](const Target& t) {
         // The folder is root's with mode 0755, so nobody cannot create a temporary there, but may
         // write to the file it owns. The new bytes have to go into the existing file.
         EXPECT_EQ(slurp(t.output), smallBytes());
         EXPECT_EQ(statOf(t.output).st_uid, kNobody);
         EXPECT_EQ(statOf(t.output).st_mode & 07777, 0640u);
     }},
    {"RootKeepsAnotherUsersOwnerAndMode", 0, "",
     [](Place& p, Target& t) -> std::optional<std::string> {
         // fileFor() asks for a run as nobody; the next line takes that back, so root saves over a
         // file that belongs to someone else.
         auto why = fileFor(p, t, kNobody, 0640, 0755);
         t.asNobody = false;
         return why;
     },
     [](const Target& t) {
         EXPECT_EQ(slurp(t.output), smallBytes());
         // A file newly created by root would belong to root, so owner and group have to be
         // carried over from the old file.
         EXPECT_EQ(statOf(t.output).st_uid, kNobody);
         EXPECT_EQ(statOf(t.output).st_gid, kNobody);
         EXPECT_EQ(statOf(t.output).st_mode & 07777, 0640u);
     }},
    {"HardLinkedFileKeepsItsOtherName", 0, "",
     [](Place& p, Target& t) -> std::optional<std::string> {
         t.output = p.dir / "a.pcb";
         writeOld(t.output);
         fs::create_hard_link(t.output, p.dir / "b.pcb");
         return std::nullopt;
     },
     [](const Target& t) {
         // Renaming a new file over a.pcb would leave b.pcb with the old bytes and a link count of
         // 1. New bytes under the other name and a count of 2 show that the shared file was
         // written in place.
         EXPECT_EQ(slurp(t.output.parent_path() / "b.pcb"), smallBytes());
         EXPECT_EQ(statOf(t.output).st_nlink, 2u);
     }},
    {"DanglingLinkCreatesItsTarget", 0, "",
     [](Place& p, Target& t) -> std::optional<std::string> {
         fs::create_symlink("new.pcb", p.dir / "link.pcb");
         t.output = p.dir / "link.pcb";
         // The link exists already; the file it points to is the one new name the run may add.
         t.created = {"new.pcb"};
         return std::nullopt;
     },
     [](const Target& t) {
         EXPECT_TRUE(fs::is_symlink(t.output));
         EXPECT_EQ(slurp(t.output.parent_path() / "new.pcb"), smallBytes());
     }},
    {"AnotherUsersLinkInASharedFolderIsNotFollowed", 1, "ligação simbólica",
     [](Place& p, Target& t) -> std::optional<std::string> {
         if (auto why = needRoot())
             return why;
         const fs::path shared = p.dir / "shared";
         fs::create_directories(shared);
         ::chmod(shared.c_str(), 01777);
         fs::create_symlink("new.pcb", shared / "link.pcb");
         // lchown() changes the link itself; chown() would follow it to new.pcb, which does not
         // exist. The folder is sticky and open to all, and the link now belongs to nobody while
         // root does the saving.
         if (::lchown((shared / "link.pcb").c_str(), kNobody, kNobody) != 0)
             return std::string("lchown: ") + std::strerror(errno);
         t.output = shared / "link.pcb";
         return std::nullopt;
     },
     nullptr},
    {"LinkLoopNamesItsCause", 1, "laço de ligações simbólicas",
     [](Place& p, Target& t) -> std::optional<std::string> {
         // l1 points to l2 and l2 back to l1, so resolving either name never reaches a file.
         fs::create_symlink("l2", p.dir / "l1");
         fs::create_symlink("l1", p.dir / "l2");
         t.output = p.dir / "l1";
         return std::nullopt;
     },
     nullptr},
    {"NameOf255Bytes", 0, "",
     [](Place& p, Target& t) -> std::optional<std::string> {
         // 255 bytes is the longest name common Linux file systems take, so a temporary named by
         // adding something to the target's name could not be created.
         t.output = p.dir / std::string(255, 'n');
         t.created = {t.output.filename().string()};
         return std::nullopt;
     },
     [](const Target& t) { EXPECT_EQ(slurp(t.output), smallBytes()); }},
    {"PathNearPathMax", 0, "",
     [](Place& p, Target& t) -> std::optional<std::string> {
         fs::path deep = p.dir;
         std::string rel;
         // With PATH_MAX at 4096 the loop runs while the folder path is shorter than 3540 bytes,
         // and each turn adds 201. It therefore stops between 3540 and 3740 bytes, which leaves
         // room for a file name of full length.
         while (deep.string().size() + 256 < PATH_MAX - 300) {
             deep /= std::string(200, 'd');
             rel += (rel.empty() ? "" : "/") + std::string(200, 'd');
             t.created.insert(rel);
         }
         fs::create_directories(deep);
         // One byte is kept for the terminating null and one for the slash. A folder path of 3600
         // bytes leaves 494, which is capped at 255, so the whole path comes to 3856.
         const std::size_t room = PATH_MAX - 1 - deep.string().size() - 1;
         t.output = deep / std::string(std::min<std::size_t>(room, 255), 'n');
         t.created.insert(rel + "/" + t.output.filename().string());
         return std::nullopt;
     },
     [](const Target& t) { EXPECT_EQ(slurp(t.output), smallBytes()); }},
    {"WithoutONamelessTemporary", 0, "",
     [](Place& p, Target& t) -> std::optional<std::string> {
         t.output = p.dir / "a.pcb";
         writeOld(t.output);
         // Asks the run functions to set the hook variable; check() skips the case when the hooks
         // are not built in.
         t.noTmpfile = true;
         return std::nullopt;
     },
     [](const Target& t) { EXPECT_EQ(slurp(t.output), smallBytes()); }},
};

#ifdef FERROLAY_TEST_HOOKS
// A constant instead of conditional tests, so the cases that need the hooks compile in either
// build and are skipped at run time. The macro must be set alike for the saver and for this test.
constexpr bool kHooks = true;
#else
constexpr bool kHooks = false;
#endif
constexpr const char* kNoHooks = "the saver was built without FERROLAY_TEST_HOOKS";

Outcome runGenFor(const Target& t, const fs::path& errFile)
{
    // The assignment stands before setpriv, which passes its environment on, so the program sees
    // the variable whether or not the user is changed.
    std::string cmd = t.noTmpfile ? "FERROLAY_TEST_HOOK_NO_TMPFILE=1 " : "";
    if (t.asNobody)
        cmd += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    cmd += shellQuote(FERROLAY_GEN) + " --output " + shellQuote(t.output.string());
    if (t.second)
        cmd += " --svg " + shellQuote(t.second->string());
    cmd += " >/dev/null 2>" + shellQuote(errFile.string());
    int st = std::system(cmd.c_str());
    Outcome o{WIFEXITED(st) ? WEXITSTATUS(st) : -1, slurp(errFile)};
    fs::remove(errFile);
    return o;
}

Outcome runCoreFor(const Target& t)
{
    auto attempt = [&]() -> std::string {
        // Set inside the attempt: for a run as nobody it changes only the child's environment. In
        // a direct run it is the test's own, so it is unset again before the result is returned,
        // or later cases would inherit it.
        if (t.noTmpfile)
            ::setenv("FERROLAY_TEST_HOOK_NO_TMPFILE", "1", 1);
        std::string r = "0";
        const Job job;
        // Starts from a fresh state at each call, so it can fill both outputs. The second one gets
        // footprint bytes too instead of a drawing; these cases are about the paths, not the
        // figure.
        auto footprint = [&](Output& out) {
            FootprintState s = stateFor(job);
            generate(s, job.entries, out);
        };
        try {
            if (t.second) {
                // The labels are part of the messages: a failure of the second output is expected
                // to say "Já gravado: o arquivo .PCB".
                writeOutputs({{t.output.string(), "o arquivo .PCB", footprint},
                              {t.second->string(), "a figura SVG", footprint}});
            } else {
                FootprintState s = stateFor(job);
                s.filename = t.output.string();
                generateFile(s, job.entries);
            }
        } catch (const OutputConflict& e) {
            // A conflict gets 2, the status ferrolay-gen gives for a usage error, so one row's
            // status holds for both ways of running.
            r = std::string("2") + e.what();
        } catch (const RunError& e) {
            r = std::string("1") + e.what();
        }
        ::unsetenv("FERROLAY_TEST_HOOK_NO_TMPFILE");
        return r;
    };
    std::string r = t.asNobody ? asNobody(attempt) : attempt();
    return {r.empty() ? -1 : r[0] - '0', r.empty() ? r : r.substr(1)};
}

// Takes one row of kSaveCases through prepare, snapshot, save and comparison, for ferrolay-gen or
// for the core. The general rules on leftovers are checked here, and the row's own `after` adds
// the rest.
class SaveTarget : public ::testing::TestWithParam<SaveCase> {
protected:
    void check(bool gen)
    {
        const SaveCase& c = GetParam();
        Place place(std::string(c.name) + (gen ? "-gen" : "-core"));
        Target t;
        if (auto why = c.prepare(place, t))
            GTEST_SKIP() << *why;
        // Comes after `prepare`, since that is what sets the flag.
        if (t.noTmpfile && !kHooks)
            GTEST_SKIP() << kNoHooks;
        const auto before = snapshot(place.dir);

        Outcome o = gen ? runGenFor(t, place.dir.string() + ".err") : runCoreFor(t);
        EXPECT_EQ(o.status, c.status) << o.message;
        EXPECT_NE(o.message.find(c.message), std::string::npos) << o.message;
        if (c.status == 0) {
            // A file replaced by the batch tool is named; nothing else is said.
            std::string said;
            std::istringstream lines(o.message);
            // Lines ending in ": substituído" are dropped; whatever remains is collected and must
            // come to nothing. The core's message is empty on success, so this holds for it as
            // well.
            for (std::string line; std::getline(lines, line);)
                if (!line.ends_with(": substituído"))
                    said += line + '\n';
            EXPECT_EQ(said, "");
        }

        const auto after = snapshot(place.dir);
        // Applies to failed runs too, so a stray temporary is reported by name whatever the
        // status.
        for (const auto& [name, bytes] : after)
            EXPECT_TRUE(before.count(name) || t.created.count(name)) << "left behind: " << name;
        if (c.status != 0) {
            auto unchanged = after;
            // For ALateFailureNamesWhatWasWritten, x.PCB holds new bytes in `after`; its old bytes
            // are put back here and the rest must then be equal. at() throws for an unknown name,
            // so only files that existed before the run may be listed as committed.
            for (const auto& name : t.committed)
                unchanged[name] = before.at(name);
            EXPECT_EQ(unchanged, before);
        }
        // A row without its own check must still have its reader joined, if it started one.
        if (c.after)
            c.after(t);
        else if (t.reader)
            t.reader->join();
    }
};

TEST_P(SaveTarget, FerrolayGen) { check(true); }
TEST_P(SaveTarget, Core) { check(false); }

INSTANTIATE_TEST_SUITE_P(Cases, SaveTarget, ::testing::ValuesIn(kSaveCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Saves bigJob() to `target` in a child, by ferrolay-gen or by the core,
// with the signal hook set and standard error to `err` when given; returns
// the child's wait status.
int saveInChild(bool gen, const std::string& hook, const fs::path& target, bool noTmpfile,
                const fs::path& err = {})
{
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("FERROLAY_TEST_HOOK_SIGNAL_AFTER_BYTES", hook.c_str(), 1);
        if (noTmpfile)
            ::setenv("FERROLAY_TEST_HOOK_NO_TMPFILE", "1", 1);
        // Ignored signals are inherited through fork() and exec. A test started with SIGHUP
        // ignored, as nohup does, would otherwise leave a child that the signal cannot end.
        for (int s : {SIGINT, SIGTERM, SIGHUP})
            ::signal(s, SIG_DFL);
        // Replaces the descriptor itself, so the redirection holds for the core in this process
        // and, after execv(), for ferrolay-gen.
        if (!err.empty())
            ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
        if (gen) {
            std::vector<std::string> args = {FERROLAY_GEN};
            args.insert(args.end(), kBigJobArgs.begin(), kBigJobArgs.end());
            args.insert(args.end(), {"--quiet", "--output", target.string()});
            std::vector<char*> argv;
            // The pointers lead into the strings of `args`, so they are taken once that list is
            // complete; adding to it later could move the strings.
            for (auto& a : args)
                argv.push_back(a.data());
            // execv() needs the closing null. It returns only on failure, and the child then exits
            // with 127, which the callers see as an exit and not as a death by signal.
            argv.push_back(nullptr);
            ::execv(FERROLAY_GEN, argv.data());
            ::_exit(127);
        }
        FootprintState s = stateFor(bigJob());
        s.filename = target.string();
        try {
            // Whatever is thrown is swallowed, so the child cannot unwind into the test framework
            // it was forked from.
            generateFile(s, bigJob().entries);
        } catch (...) {
        }
        ::_exit(0); // not reached: the signal ends the child
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return status;
}

// A run interrupted in the middle of writing a large file leaves the old
// file and nothing else, with or without a nameless temporary.
class Interrupted : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(Interrupted, LeavesNoTemporary)
{
    const auto [sig, noTmpfile] = GetParam();
    if (!kHooks)
        GTEST_SKIP() << kNoHooks;
    for (bool gen : {true, false}) {
        SCOPED_TRACE(gen ? "ferrolay-gen" : "core");
        Place place(std::string("interrupted-") + std::to_string(sig) + (gen ? "g" : "c"));
        const fs::path target = place.dir / "a.pcb";
        writeOld(target);
        // The hook reads as signal number, colon, byte count: SIGINT gives "2:100000".
        const std::string hook = std::to_string(sig) + ":100000"; // a quarter of the file
        const int status = saveInChild(gen, hook, target, noTmpfile);
        // An assertion that stops the test, because the signal number read next means something
        // only for a child that a signal ended.
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(snapshot(place.dir), (std::map<std::string, std::string>{{"a.pcb", kOld}}));
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted,
                         ::testing::Combine(::testing::Values(SIGINT, SIGTERM, SIGHUP),
                                            ::testing::Bool()),
                         [](const auto& test) {
                             // Builds names such as "INTNamedTemporary". True means that the
                             // nameless temporary is switched off, so the saver has to fall back
                             // to one with a name.
                             const int sig = std::get<0>(test.param);
                             return std::string(sig == SIGINT        ? "INT"
                                                    : sig == SIGTERM ? "TERM"
                                                                     : "HUP")
                                 + (std::get<1>(test.param) ? "NamedTemporary"
                                                            : "NamelessTemporary");
                         });

} // namespace

namespace {

// A file with a second hard link is rewritten in place. A signal at any
// point of that write waits for the flush: the file is then the whole new
// content, the run says so, and the signal ends it as it would have.
TEST(InterruptedInPlace, FinishesTheFileThenStops)
{
    if (!kHooks)
        GTEST_SKIP() << kNoHooks;
    const std::string whole = expectedBytes(bigJob());
    // From the first byte to the last but one, so the signal arrives while the target is already
    // partly overwritten. With three signals and two ways of running, the five points make thirty
    // saves.
    const std::vector<unsigned long long> points
        = {1, 4096, whole.size() / 3, whole.size() / 2, whole.size() - 1};
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        for (unsigned long long at : points)
            for (bool gen : {true, false}) {
                SCOPED_TRACE(std::string(gen ? "ferrolay-gen" : "core") + ", signal "
                             + std::to_string(sig) + " after " + std::to_string(at) + " bytes");
                Place place("in-place-" + std::to_string(sig) + "-" + std::to_string(at)
                            + (gen ? "g" : "c"));
                const fs::path target = place.dir / "a.pcb";
                const fs::path err = place.dir.string() + ".err";
                writeOld(target);
                // The second link is what forces the write in place; without it the target would
                // be replaced as a whole, as in the Interrupted cases.
                fs::create_hard_link(target, place.dir / "link.pcb");
                const std::string hook = std::to_string(sig) + ":" + std::to_string(at);
                const int status = saveInChild(gen, hook, target, false, err);
                ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
                EXPECT_EQ(WTERMSIG(status), sig);
                // The opposite of what Interrupted expects: the old bytes are gone once writing in
                // place has begun, so finishing the new content is what leaves a usable file.
                EXPECT_EQ(slurp(target), whole);
                EXPECT_EQ(fs::hard_link_count(target), 2u);
                // Expected from ferrolay-gen although it was started with --quiet, and from the
                // core, whose standard error saveInChild() sent to the same kind of file.
                EXPECT_NE(slurp(err).find("o arquivo \"" + target.string()
                                          + "\" foi gravado por inteiro antes de o programa parar"),
                          std::string::npos)
                    << slurp(err);
            }
}

} // namespace
