#pragma once

#include <QIcon>

// The drawing tools' icons: each an 8 × 8 glyph, as the application's icon
// is, scaled by whole steps so every size stays sharp.
class ToolIcon
{
public:
    // By the tool's id ("pencil", "line", "rectangle", "fill", "select");
    // null for any other.
    static QIcon forTool(const char* id);
};
