#pragma once

// The four one-pixel moves of a whole glyph. The fixed underlying type keeps
// any stored value well defined; values beyond these four move nothing.
enum ShiftDirection : int { ShiftDown = 0, ShiftUp = 1, ShiftLeft = 2, ShiftRight = 3 };
