// The names the window suggests for its files: one rule for Save as, printing to a file, the
// report and the comparison.
#pragma once

#include "gui/person.h"

#include <QList>
#include <QString>

namespace tormela::gui {

// «Фамилия Имя Отчество ДД.ММ.ГГГГ» for each person, joined by « и », then the label when
// given and the extension: the whole date, never cut by the extension. What file names
// cannot hold here or on Windows is replaced; long parts are cut so that the name fits a
// file system's 255 bytes.
QString suggestedFileName(const QList<Person>& people, const QString& extension,
                          const QString& label = {});

// One person's figure: suggestedFileName({person}, extension).
QString figureFileName(const Person& person, const QString& extension);

} // namespace tormela::gui
