#pragma once

#include <QString>

// The names that the C and C++ standard libraries, avr-libc and the Arduino
// core declare at file scope (functions, objects, types, macros), which an
// exported font must not take: a font object named "clock" does not compile
// next to <time.h>. Names without a small letter and names that start with an
// underscore are not listed; see CIdentifier for how those are kept out.
// LibraryNames.cpp is written by scripts/library-names.py.
class LibraryNames
{
public:
    enum class Library { None, Standard, AvrLibc, Arduino };

    // The first library that declares the name, in the order above.
    static Library find(const QString& name);
};
