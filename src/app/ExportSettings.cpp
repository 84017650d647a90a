/*
 * Loads and saves the Export dialog's choices under "export/" keys in the editor's settings. load
 * starts from a default ExportChoices and replaces a field only where the stored value passes its
 * check: the format must be one FontExporter knows, and the codes, the letter spacing and the
 * flash limit must be whole numbers in range. save writes every field back as given; load checks
 * them again on the way in.
 */
#include "app/ExportSettings.h"

#include "app/EditorSettings.h"
#include "export/FontExporter.h"

namespace {

const QString FormatKey = QStringLiteral("export/format");
const QString FirstCodeKey = QStringLiteral("export/firstCode");
const QString LastCodeKey = QStringLiteral("export/lastCode");
const QString LetterSpacingKey = QStringLiteral("export/letterSpacing");
const QString FlashKey = QStringLiteral("export/flashBytes");

// The stored whole number, or the default when it is none or out of range.
qint64 number(const QSettings& settings, const QString& key, qint64 lowest, qint64 highest,
              qint64 fallback)
{
    // A missing key and text that is not a number both fail toLongLong and give the fallback; so
    // does a stored letter spacing of 300, above 255.
    bool ok = false;
    const qint64 value = settings.value(key).toLongLong(&ok);
    return ok && value >= lowest && value <= highest ? value : fallback;
}

} // namespace

ExportChoices ExportSettings::load()
{
    const QSettings settings = EditorSettings::open();
    ExportChoices choices;
    const QString format = settings.value(FormatKey).toString();
    if (FontExporter::hasFormat(format))
        choices.format = format;
    // A range is kept whole or not at all.
    const qint64 first = number(settings, FirstCodeKey, 0, 255, -1);
    const qint64 last = number(settings, LastCodeKey, 0, 255, -1);
    // An unusable end reads as -1, so it fails this test; a stored first of 65 with a last of 32
    // is dropped too, and the default range stays.
    if (first >= 0 && last >= first) {
        choices.options.firstCode = int(first);
        choices.options.lastCode = int(last);
    }
    choices.options.letterSpacing =
        int(number(settings, LetterSpacingKey, 0, 255, choices.options.letterSpacing));
    // The flash limit must be at least 1 byte and at most 2^40 bytes.
    choices.options.flashLimit =
        number(settings, FlashKey, 1, qint64(1) << 40, choices.options.flashLimit);
    return choices;
}

void ExportSettings::save(const ExportChoices& choices)
{
    QSettings settings = EditorSettings::open();
    settings.setValue(FormatKey, choices.format);
    settings.setValue(FirstCodeKey, choices.options.firstCode);
    settings.setValue(LastCodeKey, choices.options.lastCode);
    settings.setValue(LetterSpacingKey, choices.options.letterSpacing);
    settings.setValue(FlashKey, choices.options.flashLimit);
}
