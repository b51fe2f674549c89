// The names the window suggests for its files.
#include "gui/file_names.h"

#include "gui/gui_texts.h"
#include "gui/text_conversion.h"
#include "gui/text_cut.h"

#include <QFile>
#include <QStringList>

namespace tormela::gui {
namespace {

// Characters no file name may hold here or on Windows, where the file may be copied to.
bool forbiddenInFileName(QChar character) {
    return isInvisibleMark(character.unicode()) || QStringView(u"/\\:*?\"<>|").contains(character);
}

// File systems count a name's bytes, not its letters: a Cyrillic letter takes two.
constexpr qsizetype MaxFileNameBytes = 255;

// A text as a file name may hold it, cut to the given number of characters, never inside a
// surrogate pair.
QString safePart(const QString& part, qsizetype partLength) {
    QString safe;
    for (QChar character : cutToUnits(part, partLength))
        safe += forbiddenInFileName(character) ? QChar(u'_') : character;
    return safe.simplified();
}

QString fileNameWithParts(const QList<Person>& people, const QString& label, const QString& suffix,
                          qsizetype partLength) {
    QStringList bases;
    for (const Person& person : people) {
        QStringList parts;
        for (const QString& part : {person.surname, person.name, person.patronymic, person.date})
            if (const QString safe = safePart(part, partLength); !safe.isEmpty())
                parts << safe;
        if (!parts.isEmpty())
            bases << parts.join(u' ');
    }
    QString base = bases.join(fileNamePeopleJoiner());
    if (const QString safe = safePart(label, label.size()); !safe.isEmpty())
        base += (base.isEmpty() ? QString() : QStringLiteral(" ")) + safe;
    // A leading full stop would hide the file; trailing ones and blanks Windows drops.
    while (base.startsWith(u'.'))
        base[0] = u'_';
    while (base.endsWith(u'.') || base.endsWith(u' '))
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("tormela");
    return base + suffix;
}

} // namespace

QString suggestedFileName(const QList<Person>& people, const QString& extension,
                          const QString& label) {
    // Long names are cut to 40 characters a part, and further where the name's bytes would
    // not fit in a file system's 255.
    const QString suffix = u'.' + extension;
    for (qsizetype partLength = 40; partLength > 1; --partLength) {
        const QString name = fileNameWithParts(people, label, suffix, partLength);
        if (QFile::encodeName(name).size() <= MaxFileNameBytes)
            return name;
    }
    return fileNameWithParts(people, label, suffix, 1);
}

QString figureFileName(const Person& person, const QString& extension) {
    return suggestedFileName({person}, extension);
}

} // namespace tormela::gui
