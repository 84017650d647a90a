/*
 * Before main(), gives the test program a private folder under the temporary directory, with its
 * own HOME, XDG folders and TMPDIR inside it, so whatever the code under test writes stays out of
 * the real ones. The real HOME is kept in PIXARO_TEST_USER_HOME and the folder in
 * PIXARO_TEST_ROOT, and userHome() and root() read them back. A child process inherits both
 * variables and reuses its parent's folder. Only the program that made the folder removes it, when
 * it exits.
 */
#include "TestIsolation.h"

#include <QByteArray>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

// Set in the environment by the program that made the folder: its children
// find it there and keep it.
constexpr const char* RootVariable = "PIXARO_TEST_ROOT";
// Empty when HOME was unset.
constexpr const char* UserHomeVariable = "PIXARO_TEST_USER_HOME";

class Isolation
{
public:
    Isolation()
    {
        // A child leaves `folder` empty, so its destructor will not remove the parent's folder.
        if (const char* inherited = std::getenv(RootVariable); inherited && *inherited)
            return;
        const char* home = std::getenv("HOME");
        setenv(UserHomeVariable, home ? home : "", 1);
        const char* tmp = std::getenv("TMPDIR");
        // With TMPDIR unset and a program named fonttest, this gives "/tmp/fonttest-XXXXXX", and
        // mkdtemp replaces the X's in place, which needs writable data().
        std::string pattern = (tmp && *tmp ? std::string(tmp) : std::string("/tmp")) + '/' +
            program_invocation_short_name + "-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "cannot make a private test folder in %s: %s\n",
                         pattern.c_str(), std::strerror(errno));
            // Aborts rather than run the tests against the real home.
            std::abort();
        }
        folder = pattern;
        setenv(RootVariable, folder.c_str(), 1);
        const std::string homeFolder = make("home");
        setenv("HOME", homeFolder.c_str(), 1);
        setenv("XDG_CONFIG_HOME", make("home/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", make("home/.local/share").c_str(), 1);
        setenv("XDG_STATE_HOME", make("home/.local/state").c_str(), 1);
        setenv("XDG_CACHE_HOME", make("home/.cache").c_str(), 1);
        // TMPDIR now lies inside the folder, so temporary files go with it.
        setenv("TMPDIR", make("tmp").c_str(), 1);
    }

    ~Isolation()
    {
        if (folder.empty())
            return;
        // Tests take permissions away (a read-only folder, an unreadable
        // file); the owner gives them back to remove everything.
        namespace fs = std::filesystem;
        std::error_code error;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
        // Entries inside a directory can only be removed with owner write and execute on that
        // directory. Symlinks are skipped so that nothing outside the folder changes.
        for (auto entry = fs::recursive_directory_iterator(
                 folder, fs::directory_options::skip_permission_denied, error);
             !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
            if (entry->is_directory(error) && !entry->is_symlink(error))
                fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add,
                                error);
            // One entry that fails does not end the walk.
            error.clear();
        }
        fs::remove_all(folder, error);
        if (error)
            std::fprintf(stderr, "could not remove the test folder %s: %s\n", folder.c_str(),
                         error.message().c_str());
    }

private:
    std::string make(const char* name)
    {
        const std::string path = folder + '/' + name;
        std::error_code error;
        std::filesystem::create_directories(path, error);
        // Sets mode 0700 whatever the umask.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, error);
        return path;
    }

    std::string folder;
};

// Before main(), before any Qt object reads the environment.
const Isolation isolation;

} // namespace

QString TestIsolation::userHome()
{
    return QString::fromLocal8Bit(qgetenv(UserHomeVariable));
}

QString TestIsolation::root()
{
    return QString::fromLocal8Bit(qgetenv(RootVariable));
}
