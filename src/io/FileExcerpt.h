#pragma once

#include <QByteArrayView>
#include <QString>

// Text from a font file as a message quotes it: printable ASCII only (any
// other byte shows as '?') and at most 40 characters, then an ellipsis, so
// that a damaged or hostile file cannot fill or garble the message.
namespace FileExcerpt {

QString shown(QByteArrayView text);

} // namespace FileExcerpt
