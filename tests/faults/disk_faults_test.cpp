// Disk faults, for ferrolay-gen and for the core's file output alike: every
// failing run exits 1 (or throws RunError) naming the path and the cause,
// leaves no temporary file and leaves an existing target as it was.

#include "core/run.h"
#include "core/job.h"
#include "core/output.h"
#include "core/run_error.h"

#include <gtest/gtest.h>

#include "common/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <map>
#include <optional>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ferrolay;
namespace fs = std::filesystem;
using ferrolay::test::shellQuote;
using ferrolay::test::slurp;

namespace {

constexpr uid_t kNobody = 65534;
constexpr const char* kOld = "the old file\r\n";

// A 100 x 100 grid: about 400 kB, far more than the small disks below.
Job bigJob()
{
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
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it); it.increment(ec))
        out[fs::relative(it->path(), dir).string()] = it->is_regular_file() ? slurp(it->path()) : "<folder>";
    return out;
}

// A place on disk for one case; undoes its mounts when it goes.
class Place {
public:
    explicit Place(const std::string& name)
    {
        dir = fs::temp_directory_path() / ("ferrolay-faults-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                 | fs::perms::others_read | fs::perms::others_exec);
    }
    ~Place()
    {
        for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it)
            ::umount2(it->c_str(), MNT_DETACH);
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto& e : fs::recursive_directory_iterator(dir, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;

    // A tmpfs at `at`; the reason it cannot be had, or nothing.
    std::optional<std::string> mountTmpfs(const fs::path& at, const std::string& options)
    {
        if (::geteuid() != 0)
            return "mounting a tmpfs needs root (CI runs these as root)";
        fs::create_directories(at);
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0)
            return "cannot mount a tmpfs here: " + std::string(std::strerror(errno));
        mounts_.push_back(at.string());
        return std::nullopt;
    }
    std::optional<std::string> remountReadOnly(const fs::path& at, const std::string& options)
    {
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

struct FaultCase {
    const char* name;
    bool oldTarget; // an existing target to keep
    const char* cause;
    std::function<std::optional<std::string>(Place&, Broken&)> prepare;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

void writeOld(const fs::path& p) { std::ofstream(p, std::ios::binary) << kOld; }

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
    writeOld(s.target);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
                                | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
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
         if (auto why = fullDisk(p, s, true, "size=1m"))
             return why;
         return p.remountReadOnly(s.target.parent_path(), "size=1m");
     }},
    {"FolderWithoutWritePermission", true, "permissão negada", lockedFolder},
    {"PathIsAFolder", false, "o caminho é uma pasta",
     [](Place& p, Broken& s) -> std::optional<std::string> {
         s.target = p.dir / "a.pcb";
         fs::create_directories(s.target);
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
    int fds[2];
    if (::pipe(fds) != 0)
        return "pipe failed";
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string out;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0
            || ::setresuid(kNobody, kNobody, kNobody) != 0)
            out = "could not drop root";
        else
            out = f();
        ssize_t ignored = ::write(fds[1], out.data(), out.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out;
}

struct Outcome {
    int status = -1; // exit status of ferrolay-gen; 1 for a RunError of the core
    std::string message;
};

Outcome runGen(const fs::path& target, bool nobody, const fs::path& errFile,
               const std::vector<std::string>& args = kBigJobArgs)
{
    std::string cmd = nobody ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    cmd += shellQuote(FERROLAY_GEN);
    for (const auto& a : args)
        cmd += " " + shellQuote(a);
    cmd += " --output " + shellQuote(target.string()) + " 2>" + shellQuote(errFile.string());
    int st = std::system(cmd.c_str());
    Outcome o{WIFEXITED(st) ? WEXITSTATUS(st) : -1, slurp(errFile)};
    fs::remove(errFile);
    return o;
}

Outcome runCore(const fs::path& target, bool nobody, const Job& job = bigJob())
{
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
    return {r.empty() ? -1 : r[0] - '0', r.empty() ? r : r.substr(1)};
}

class DiskFault : public ::testing::TestWithParam<FaultCase> {
protected:
    void check(const std::function<Outcome(const Broken&)>& run)
    {
        const FaultCase& c = GetParam();
        Place place(c.name);
        Broken setup;
        if (auto why = c.prepare(place, setup))
            GTEST_SKIP() << *why;
        const auto before = snapshot(place.dir);

        Outcome o = run(setup);
        EXPECT_EQ(o.status, 1) << o.message;
        EXPECT_NE(o.message.find(setup.target.string()), std::string::npos) << o.message;
        EXPECT_NE(o.message.find(c.cause), std::string::npos) << o.message;
        // Nothing added, nothing changed: no temporary, the old target as it was.
        EXPECT_EQ(snapshot(place.dir), before);
        if (c.oldTarget) {
            EXPECT_EQ(slurp(setup.target), kOld);
        }
    }
};

TEST_P(DiskFault, FerrolayGenExits1AndChangesNothing)
{
    check([](const Broken& s) {
        return runGen(s.target, s.asNobody, fs::temp_directory_path()
                                                / ("ferrolay-faults-" + std::to_string(::getpid()) + ".err"));
    });
}

TEST_P(DiskFault, CoreFileOutputThrowsAndChangesNothing)
{
    check([](const Broken& s) { return runCore(s.target, s.asNobody); });
}

INSTANTIATE_TEST_SUITE_P(Cases, DiskFault, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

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
    const fs::path err = place.dir.string() + ".err";
    Job failing;
    failing.entries.Text3 = "70000"; // fails at the pin-1 marker, after the first pad

    for (bool gen : {true, false}) {
        SCOPED_TRACE(gen ? "ferrolay-gen" : "core");
        writeOld(target);
        ::chmod(target.c_str(), 0640);
        Outcome o = gen ? runGen(target, false, err, {"--a", "70000"}) : runCore(target, false, failing);
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.message.find("marcador"), std::string::npos) << o.message;
        EXPECT_EQ(snapshot(place.dir), (std::map<std::string, std::string>{{"a.pcb", kOld}}));

        o = gen ? runGen(target, false, err) : runCore(target, false);
        EXPECT_EQ(o.status, 0) << o.message;
        EXPECT_EQ(snapshot(place.dir), (std::map<std::string, std::string>{{"a.pcb", expectedBytes(bigJob())}}));
        struct stat st {};
        ::stat(target.c_str(), &st);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
    }
}

// The core's output driven call by call, to reach the failures a run hits
// only part way: the disk filling mid-file, and the rename at the end.
class AtomicFileOutputFault : public ::testing::Test {
protected:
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
    const std::string block(16 * 1024, 'x');
    std::string message;
    try {
        for (int i = 0; i < 16; ++i)
            out.write(block);
        out.commit();
    } catch (const RunError& e) {
        message = e.what();
    }
    EXPECT_NE(message.find(s.target.string()), std::string::npos) << message;
    EXPECT_NE(message.find("não há espaço livre no disco"), std::string::npos) << message;
    EXPECT_EQ(snapshot(s.target.parent_path()), (std::map<std::string, std::string>{{"a.pcb", kOld}}));
}

TEST_F(AtomicFileOutputFault, AFolderInTheWayAtCommitRemovesTheTemporary)
{
    const fs::path target = place.dir / "a.pcb";
    AtomicFileOutput out(target.string());
    out.open();
    out.write("PCB\r\n");
    fs::create_directories(target / "sub"); // a non-empty folder cannot be renamed over
    try {
        out.commit();
        ADD_FAILURE() << "commit over a folder succeeded";
    } catch (const RunError& e) {
        EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(snapshot(place.dir), (std::map<std::string, std::string>{{"a.pcb", "<folder>"}, {"a.pcb/sub", "<folder>"}}));
}

TEST_F(AtomicFileOutputFault, DroppedWithoutCommitLeavesTheOldFile)
{
    const fs::path target = place.dir / "a.pcb";
    writeOld(target);
    {
        AtomicFileOutput out(target.string());
        out.open();
        out.write("half a file");
    }
    EXPECT_EQ(snapshot(place.dir), (std::map<std::string, std::string>{{"a.pcb", kOld}}));
}

} // namespace
