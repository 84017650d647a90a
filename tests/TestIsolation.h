#pragma once

#include <QString>

// Every test program runs in a home of its own: before main() it points
// HOME, the XDG folders (settings, data, cache, state) and TMPDIR at a new
// private folder, which it removes when the program ends, read-only corners
// included. Settings, recent files, recovery files and temporary folders of
// the code under test, and of every program a test starts (they inherit the
// environment), land there, never in the user's own. A test program started
// by another test program shares the first one's folder.
namespace TestIsolation {

// The home folder the program was started with: the user's own, which no
// test may write to.
QString userHome();

// The folder every other one lies in.
QString root();

} // namespace TestIsolation
